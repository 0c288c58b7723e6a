// Any bytes as an XML document: parse, search by name, read texts, free.

#include "common/XmlTree.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const XmlNodeRef root(ParseXml(reinterpret_cast<const char*>(data), size), true);
    GetXmlElementText(root, L"version");
    FindXmlNode(root, L"item", true, 2);
    if (const XmlNode* node = FindXmlNode(root, L"a", false, kXmlUnlimitedDepth)) {
        const XmlNodeRef sub(node->firstChild, false);
        FindXmlNode(sub, L"b", true, kXmlUnlimitedDepth);
    }
    return 0;
}
