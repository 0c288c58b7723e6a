#pragma once

// A read-only tree of the elements of a small XML document (version file,
// print templates, export field templates, stored search conditions), and the
// search by element name over it. A tree belongs to the thread that parsed it.

#include "common/TreeNodeRef.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct XmlAttribute {
    std::wstring name;
    std::wstring value;
};

/// One element. Children keep document order through firstChild and
/// nextSibling; nodes are not changed after parsing.
struct XmlNode {
    std::wstring name;
    /// The character data received since the previous end tag when this
    /// element's end tag came; none when there was none.
    std::optional<std::wstring> text;
    std::vector<XmlAttribute> attributes;
    XmlNode* parent = nullptr;
    XmlNode* nextSibling = nullptr;
    XmlNode* firstChild = nullptr;
};

/// Parses a complete document read as UTF-8 and returns its root, or null
/// when the document is not well-formed (an empty buffer included) or
/// declares entities. The caller frees the root with FreeXmlTree, normally
/// through an owning XmlNodeRef.
XmlNode* ParseXml(const char* bytes, size_t length);

/// Frees the node with its subtree, then each of its following siblings with
/// theirs. Null does nothing. Uses no stack in proportion to the tree.
void FreeXmlTree(XmlNode* node);

/// A node, owned (freed with FreeXmlTree, which also frees the node's
/// following siblings) or only referred to. Readers own the parsed root.
using XmlNodeRef = TreeNodeRef<XmlNode, FreeXmlTree>;

/// Depth that searches the whole subtree.
inline constexpr int kXmlUnlimitedDepth = 0x7FFFFFFF;

/// The first node in document order whose name is exactly name: the held
/// node, its descendants down to depth levels, then, when searchSiblings is
/// set, the held node's following siblings and their descendants. Null when
/// none; an empty name matches nothing.
XmlNode* FindXmlNode(const XmlNodeRef& holder, std::wstring_view name, bool searchSiblings,
                     int depth);

/// The text of the first element called name anywhere under the held node
/// (siblings not searched); empty when there is none or it has no text.
std::wstring GetXmlElementText(const XmlNodeRef& holder, std::wstring_view name);

/// Appends the text as XML character data: "&", "<" and ">" written as
/// entities, everything else as it is (quotes stay: element text only).
void AppendXmlText(std::wstring& out, std::wstring_view text);

/// Appends "<tag>text</tag>", the text as AppendXmlText writes it.
void AppendXmlElement(std::wstring& out, std::wstring_view tag, std::wstring_view text);

/// The text of the node's first child element called name; null when there
/// is no such child or it has no text.
const std::wstring* GetXmlChildText(const XmlNode* node, std::wstring_view name);
