#pragma once

#include <cstdint>
#include <string>

/// Application types that double as credential kinds.
inline constexpr int kCredentialTradeShop = 1;
inline constexpr int kCredentialGoodsAccount = 2;
inline constexpr int kCredentialApplication = 6;
inline constexpr int kCredentialDoudian = 7;

/// One application or account credential; identified by (name, kind).
struct CredentialEntry {
    std::wstring name; ///< the account's nick, or the application key itself
    std::wstring appKey;
    std::wstring appSecret;
    std::wstring session; ///< empty for application entries
    std::wstring userId;  ///< "0" for application entries
    std::wstring refreshToken;
    std::wstring randomNumber; ///< sent as "random_num" when fetching the field secret
    int64_t expiry = 0;        ///< seconds since 1970: last add or update plus three days
    int kind = 0;
};
