// The Code 128 encoder over arbitrary bytes: it encodes whole or not at all,
// its modules are its symbols' patterns, and drawing them covers exactly the
// bars.
#include "printing/Code128.h"
#include "printing/PrintPage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

// Encodes the input and checks the outcome step by step: a refusal must leave no modules, the
// returned symbols appended one by one must rebuild the same modules, and the widths drawn must
// add up to the sum of the modules.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Code128Modules buffer;
    std::vector<int> symbols;
    if (!Code128Encode(text, buffer, &symbols)) {
        if (buffer.count != 0)
            std::abort();
        return 0;
    }
    if (buffer.count > kCode128MaxModules || symbols.front() != kCode128StartB ||
        symbols.back() != kCode128Stop)
        std::abort();
    Code128Modules rebuilt;
    rebuilt.count = 0;
    for (const int value : symbols) {
        if (!Code128AppendSymbol(rebuilt, value))
            std::abort();
    }
    // Counts are compared first, so the element comparison stays within what both buffers have
    // filled.
    if (rebuilt.count != buffer.count ||
        !std::equal(rebuilt.modules.begin(), rebuilt.modules.begin() + rebuilt.count,
                    buffer.modules.begin()))
        std::abort();
    CPrintPage page;
    DrawCode128(page, buffer, 0, 0, 1, 1);
    int bars = 0;
    // Call 0 is left out of the sum; from call 1 on, each width counts as bar.
    for (size_t i = 1; i < page.Calls().size(); ++i)
        bars += page.Calls()[i].rect.Width();
    int expected = 0;
    for (int i = 0; i < buffer.count; ++i)
        expected += buffer.modules[i];
    if (bars != expected)
        std::abort();
    return 0;
}
