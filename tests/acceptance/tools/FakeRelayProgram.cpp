// dax_fake_relay <app key> <secret> [<code> <nick> <user id> <token>]...:
// the platform's relay on 127.0.0.1 for scenarios that drive the program from
// outside. It knows the application and exchanges the given codes for their
// shops' tokens. It prints its address ("http://127.0.0.1:PORT") on the first
// line, then one line per call ("<method>" and its "code" where it has one), and
// ends when its input ends.

#include "tests/fakes/FakePlatformRelay.h"
#include "tests/fakes/FakeShopAuthorization.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3 || (argc - 3) % 4 != 0) {
        std::fprintf(stderr, "usage: dax_fake_relay <app key> <secret> "
                             "[<code> <nick> <user id> <token>]...\n");
        return 1;
    }
    daxfake::FakePlatformRelay relay;
    daxfake::FakeShopAuthorization platform(relay);
    relay.AddApp(argv[1], argv[2]);
    for (int i = 3; i + 3 < argc; i += 4)
        platform.AddCode(argv[i], {argv[i + 1], argv[i + 2], argv[i + 3]});
    std::printf("%s\n", relay.Url("").c_str());
    std::fflush(stdout);

    size_t reported = 0;
    std::string line;
    // The scenario asks for the calls so far with an empty line.
    while (std::getline(std::cin, line)) {
        const auto calls = relay.Calls();
        for (; reported < calls.size(); ++reported) {
            const auto& params = calls[reported].params;
            const auto method = params.find("method");
            const auto code = params.find("code");
            std::printf("%s %s\n", method == params.end() ? "-" : method->second.c_str(),
                        code == params.end() ? "" : code->second.c_str());
        }
        std::printf("end\n");
        std::fflush(stdout);
    }
    return 0;
}
