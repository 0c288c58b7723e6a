// dax_fake_print_component [<printer name>]...: the Cainiao print component
// on 127.0.0.1 for scenarios that drive the program from outside. It offers
// the named printers (all usable) to getPrinters and answers print requests
// with "success". It prints its address ("ws://127.0.0.1:PORT") on the first
// line; each empty input line is answered with the number of requests so
// far, each line "tasks" with one line per print task received ("<number
// of documents><TAB><printer>"), then "end"; it ends when its input ends.

#include "tests/fakes/FakePrintComponent.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Each document of a print task carries its own id.
constexpr const char* kDocumentKey = "\"documentID\"";

// The text value of a task's "printer" member; empty when it has none.
std::string PrinterOf(const std::string& frame)
{
    const size_t key = frame.find("\"printer\"");
    const size_t colon = key == std::string::npos ? key : frame.find(':', key);
    const size_t open = colon == std::string::npos ? colon : frame.find('"', colon);
    const size_t close = open == std::string::npos ? open : frame.find('"', open + 1);
    return close == std::string::npos ? "" : frame.substr(open + 1, close - open - 1);
}

} // namespace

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
        if (line == "tasks") {
            for (const std::string& frame : component.Frames()) {
                size_t documents = 0;
                for (size_t at = frame.find(kDocumentKey); at != std::string::npos;
                     at = frame.find(kDocumentKey, at + 1))
                    ++documents;
                // Only a print task carries documents.
                if (documents > 0)
                    std::printf("%zu\t%s\n", documents, PrinterOf(frame).c_str());
            }
            std::printf("end\n");
            std::fflush(stdout);
            continue;
        }
        std::printf("%d\n", component.Requests());
        std::fflush(stdout);
    }
    return 0;
}
