// dax_fake_print_component [<printer name>]...: the Cainiao print component
// on 127.0.0.1 for scenarios that drive the program from outside. It offers
// the named printers (all usable) to getPrinters and answers print requests
// with "success". It prints its address ("ws://127.0.0.1:PORT") on the first
// line; each empty input line is answered with the number of requests so
// far; it ends when its input ends.

#include "tests/fakes/FakePrintComponent.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    daxfake::FakePrintComponent component;
    std::vector<daxfake::FakePrinter> printers;
    for (int i = 1; i < argc; ++i)
        printers.push_back({argv[i], "enable", "local"});
    component.SetPrinters(printers);
    component.SetPrintAnswer("success", "");
    std::printf("%s\n", component.Url().c_str());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::printf("%d\n", component.Requests());
        std::fflush(stdout);
    }
    return 0;
}
