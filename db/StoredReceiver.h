#pragma once

// How a stored trade (and the package built from it) keeps its receiver. The
// download leaves a masked receiver with an OAID as an empty encrypted name
// and the OAID in the encrypted address; any other receiver keeps its own
// texts in the encrypted columns, in plain or as protected values the
// download could not decrypt. Rows written before those columns existed (or
// typed in by hand) have only the receiver columns, in plain.

#include <string>
#include <string_view>

/// The receiver is masked and only its OAID decrypts it.
inline bool IsOaidReceiver(std::wstring_view encryptName, std::wstring_view encryptAddress)
{
    return encryptName.empty() && !encryptAddress.empty();
}

struct ReceiverTexts {
    std::wstring name;
    std::wstring address;
    std::wstring mobile;
    std::wstring phone;
};

/// The receiver's own texts as the record keeps them (a trade or a package):
/// the encrypted columns when the name is there, else the receiver columns
/// (masked for an OAID receiver).
template <class Record> ReceiverTexts StoredReceiverTexts(const Record& record)
{
    if (!record.encrypt_receiver_name.empty())
        return {record.encrypt_receiver_name, record.encrypt_receiver_address,
                record.encrypt_receiver_mobile, record.encrypt_receiver_phone};
    return {record.receiver_name, record.receiver_address, record.receiver_mobile,
            record.receiver_phone};
}
