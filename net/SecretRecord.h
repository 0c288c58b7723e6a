#pragma once

// One decryption secret of a shop for protected buyer fields, as the
// platform's secret call delivers it.

#include <string>

struct SecretRecord {
    int interval = 0;
    std::string secret; ///< the key bytes (the answer's Base64 decoded)
    int secretVersion = 0;
    int maxInterval = 0;
    std::wstring appConfig;
    std::wstring nick; ///< the nick it was asked for
};
