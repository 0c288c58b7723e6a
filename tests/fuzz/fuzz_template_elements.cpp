// Any bytes as a print template's element file, which a seller may copy in
// from another machine: the XML reader and the conversion of hundredths of a
// millimetre to pixels at a printer's and at the screen's resolution.

#include "printing/PrintElementList.h"
#include "printing/TemplateElementFile.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = InputAsFile("elements", data, size);
    if (path.empty())
        return 0;
    for (const int ppi : {600, 0}) {
        CPrintElementList list;
        const int highest = LoadTemplateElements(path, ppi, ppi, list, {96, 96});
        if (highest < 0)
            std::abort(); // an id, or 0 for nothing usable
        TemplateElementsDocument(list, 96, 96);
    }
    return 0;
}
