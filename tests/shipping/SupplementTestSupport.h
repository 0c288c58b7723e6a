#pragma once

// Shared by the supplementary-order tests: the vendor's address parser on
// the loopback relay (tests/fakes/SupplementRelayAnswers.h) and receiver
// files in any encoding.

#include "common/TextConversion.h"
#include "net/DaxAddress.h"
#include "shipping/SupplementReceiver.h"
#include "tests/fakes/SupplementRelayAnswers.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace daxtest {

inline constexpr const char* kAddressParse = "dax.address.parse";

/// Serves the parser on the relay's "/dax/rest".
inline void ServeAddressParser(daxfake::FakePlatformRelay& relay)
{
    relay.Respond(kAddressParse, daxfake::AddressParseAnswer);
}

/// The parser through the given clients.
inline AddressParseFn AddressParserOf(CDaxHttpClient& client, const CCredentialList& list)
{
    return
        [&client, &list](const std::wstring& text, DaxAddress& address, ManualResetEvent* cancel) {
            return ParseAddressByDax(text, address, client, list, cancel);
        };
}

enum class FileEncoding { Utf8, Utf8Mark, Utf16Le, Utf16Be, Gbk };

/// The text's bytes in the encoding, with its mark where it has one.
inline std::string EncodeText(const std::wstring& text, FileEncoding encoding)
{
    switch (encoding) {
    case FileEncoding::Utf8:
        return WideToUtf8A(text);
    case FileEncoding::Utf8Mark:
        return "\xEF\xBB\xBF" + WideToUtf8A(text);
    case FileEncoding::Gbk:
        return WideToAnsi(text);
    case FileEncoding::Utf16Le:
    case FileEncoding::Utf16Be: {
        const bool little = encoding == FileEncoding::Utf16Le;
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (wchar_t c : text) {
            const auto unit = static_cast<unsigned>(c); // the test texts stay in the BMP
            const char low = char(unit & 0xFF), high = char((unit >> 8) & 0xFF);
            bytes += little ? std::string{low, high} : std::string{high, low};
        }
        return bytes;
    }
    }
    return {};
}

inline std::wstring WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
    return path.wstring();
}

} // namespace daxtest
