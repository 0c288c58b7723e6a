// dax_protected_value <secret> <chain value> <version> <plain>: prints the
// plain text as the platform protects a buyer field of a shop whose secret
// (of that version) is given: "~" + the Base64 cipher text + "~" + version +
// "~". A scenario stores such values in trades before the start, and the
// relay fake hands out the secret (DAX_FAKE_SECRET).

#include "tests/net/ProtectedCipherText.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: dax_protected_value <secret> <chain value> <version> "
                             "<plain>\n");
        return 1;
    }
    const std::string cipher = daxtest::Base64Of(daxtest::AesCbcEncrypt(argv[4], argv[1], argv[2]));
    std::printf("~%s~%s~\n", cipher.c_str(), argv[3]);
    return 0;
}
