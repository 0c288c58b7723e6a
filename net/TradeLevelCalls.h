#pragma once

// The platform calls a seller makes on one known trade: change, clear or
// append the seller memo and flag, read the memo's history, extend the
// buyer's confirmation period, decrypt the receiver by OAID and extend a
// virtual receiver number. Each runs synchronously on the caller's thread
// (the batch operations' workers; the detail views and the memo history on
// the UI thread) and leaves a failure's text in g_TradeErrorText.
//
// A decrypted mobile that the platform marks as privacy-protected, or that
// carries an extension after its first character, is a virtual number: it
// is shown with kVirtualNumberMarker and kept in the trade database's
// virtualmobile table.

#include "db/TradeRecord.h"
#include "net/PlatformCallContext.h"
#include "net/TradeListCalls.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const wchar_t* kVirtualNumberMarker = L"[虚拟号]";
/// Days a decrypted virtual number stays valid, and days an extension adds.
inline constexpr int kOaidDecryptDays = 30;
inline constexpr int kSecretExtendDays = 10;

/// On kApiOk the answer's "modified" goes to modified and the call is
/// counted; otherwise modified is untouched. An answer without the trade
/// `tid` and its readable "modified" is kApiBadAnswer.
ApiResult TradeMemoUpdate(const std::wstring& nick, const std::wstring& tid,
                          const std::wstring& memo, int32_t flag, ManualResetEvent* cancel,
                          std::wstring& modified,
                          const PlatformCallContext& context = DefaultPlatformCallContext());
/// The memo update with reset: the platform empties the memo. Its answer is
/// checked as TradeMemoUpdate's; modified as there.
ApiResult TradeMemoReset(const std::wstring& nick, const std::wstring& tid,
                         ManualResetEvent* cancel, std::wstring& modified,
                         const PlatformCallContext& context = DefaultPlatformCallContext());
/// On kApiOk the answer's "created" goes to created and the call is counted;
/// kApiBadAnswer as TradeMemoUpdate, with "created".
ApiResult TradeMemoAdd(const std::wstring& nick, const std::wstring& tid, const std::wstring& memo,
                       int32_t flag, const std::wstring& flagTag, const std::wstring& operatorName,
                       ManualResetEvent* cancel, std::wstring& created,
                       const PlatformCallContext& context = DefaultPlatformCallContext());

/// One line per history entry, "操作时间:" + local time + memo + "\r\n", in
/// the answer's order; empty when the call fails or there is no entry.
/// cancel also ends the call's retry waits.
std::wstring GetSellerMemoHistory(const std::wstring& nick, const std::wstring& tid,
                                  const PlatformCallContext& context = DefaultPlatformCallContext(),
                                  ManualResetEvent* cancel = nullptr);

/// Decrypts the receiver of the trade by its OAID into the record's
/// receiver_name, receiver_address, receiver_mobile and receiver_phone (the
/// receiver whose oaid, and tid where it carries one, are the ones asked)
/// and reports the decryption. A privacy-protected mobile gets the marker
/// and is stored as a virtual number (scene 1005). kApiBadAnswer, with
/// nothing filled or stored, when no receiver is this order's or it has
/// neither name nor address.
ApiResult OaidDecryptToRecord(const std::wstring& nick, const std::wstring& tid,
                              const std::wstring& oaid, TradeRecord& record,
                              const PlatformCallContext& context = DefaultPlatformCallContext(),
                              ManualResetEvent* cancel = nullptr);

/// The five receiver texts: 0 firstText (null: empty), 1 name, 2 address,
/// 3 mobile (marked when virtual), 4 phone. On failure the texts are
/// untouched. The reserved arguments are not read.
ApiResult OaidDecrypt(const std::wstring& nick, const std::wstring& tid, const std::wstring& oaid,
                      const TradeRecord* reserved1, const wchar_t* firstText,
                      const TradeRecord* reserved2, std::vector<std::wstring>& receiverTexts,
                      const PlatformCallContext& context = DefaultPlatformCallContext(),
                      ManualResetEvent* cancel = nullptr);

/// The extension was stored (scene 1006) and the outputs filled.
inline constexpr ApiResult kSecretExtended = 1;

/// Extends the trade's virtual number by kSecretExtendDays: kSecretExtended
/// when stored, 0 (nothing stored, outputs untouched) when the answer has no
/// "result", an empty "secret_no" or an "expire_time" that does not read,
/// else the call's code.
ApiResult SecretExtend(const std::wstring& nick, const std::wstring& tid, const std::wstring& oaid,
                       const TradeRecord* reserved1, const TradeRecord* reserved2,
                       std::wstring& secretNo, std::wstring& expireTime,
                       const PlatformCallContext& context = DefaultPlatformCallContext(),
                       ManualResetEvent* cancel = nullptr);

/// A mobile with a '-' after its first character (a number with an
/// extension) is a virtual number.
bool HasNumberExtension(const std::wstring& mobile);
