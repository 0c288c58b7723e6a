// CStringParser and the key-value readers over arbitrary text and options.
#include "common/KeyValueText.h"
#include "common/StringParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    // The first four bytes choose the options, the rest is the text.
    StringParserOptions options;
    const wchar_t specials[] = {L';', L':', L'"', L'\\', L'&', L',', L'\t', 0};
    options.separator = specials[data[0] % 7];
    options.quote = specials[(data[1] % 8)];
    options.escape = specials[(data[2] % 8)];
    options.collapseSeparators = data[3] & 1;
    options.noTrailingEmpty = (data[3] >> 1) & 1;
    options.keepQuotes = (data[3] >> 2) & 1;
    std::wstring text;
    for (size_t i = 4; i < size; ++i)
        text += data[i] ? static_cast<wchar_t>(data[i]) : L'\x4E2D';

    CStringParser parser;
    int count = parser.Parse(text, options);
    size_t characters = 0;
    for (int i = 0; i < count; ++i)
        characters += parser.Token(i).size();
    // Tokens never hold more characters than the text.
    if (characters > text.size())
        std::abort();

    StringMap map;
    ParseKeyValuePairs(text.c_str(), map);
    UrlParamMap params;
    params.Parse(text.c_str());
    return 0;
}
