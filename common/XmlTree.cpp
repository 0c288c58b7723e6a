/*
 * Builds a tree of elements from expat events, searches and frees it, and writes text and elements
 * as XML. ParseXml hands a TreeBuilder to three handlers: a start tag links a new node and makes
 * it current, character data gathers in pending, and an end tag stores that text and steps back to
 * the parent. A failed parse frees whatever was built, so the caller gets a whole tree or null.
 */
#include "common/XmlTree.h"

#include "common/TextConversion.h"
#include "common/TreeSearch.h"
#include "common/XmlParser.h"

#include <new>
#include <utility>

namespace {

// State of one ParseXml call. openLastChild holds, for every element still
// open, its last child so far, so appending a child costs the same for the
// first and the 200,000th sibling.
struct TreeBuilder {
    DaxXmlWork::CXmlParser* parser = nullptr;
    XmlNode* root = nullptr;
    XmlNode* current = nullptr;
    std::vector<XmlNode*> openLastChild;
    // Gathers from the last end tag, not from the start tag: when a holds 1, then a child b
    // holding 2, then 3, b gets the text 12 and a gets 3.
    std::string pending;
    bool pendingDropped = false;
};

XmlNode* MakeNode(const char* name, const char** attributes)
{
    auto* node = new XmlNode;
    // expat hands names over as UTF-8 like everything else.
    node->name = Utf8ToWide(name);
    // Expat lists names and values alternately and ends with a null, hence the step of two.
    for (const char** attribute = attributes; attribute != nullptr && *attribute != nullptr;
         attribute += 2)
        node->attributes.push_back({Utf8ToWide(attribute[0]), Utf8ToWide(attribute[1])});
    return node;
}

void OnStartElement(void* userData, const char* name, const char** attributes)
{
    auto& builder = *static_cast<TreeBuilder*>(userData);
    XmlNode* node = nullptr;
    try {
        node = MakeNode(name, attributes);
        // The slot for this node's own children is added before the node is linked, so if that
        // allocation fails the tree is unchanged and the node can simply be deleted.
        builder.openLastChild.push_back(nullptr);
    } catch (const std::bad_alloc&) {
        delete node;
        builder.parser->Abort();
        return;
    }
    if (builder.root == nullptr) {
        builder.root = node;
    } else if (builder.current != nullptr) {
        node->parent = builder.current;
        // The new node's slot is on top and its parent's one below: for a child of the root there
        // are two slots, and the root's is index 0. It is a reference because the slot itself is
        // updated after linking.
        XmlNode*& lastChild = builder.openLastChild[builder.openLastChild.size() - 2];
        (lastChild == nullptr ? builder.current->firstChild : lastChild->nextSibling) = node;
        lastChild = node;
    }
    builder.current = node;
}

void OnCharacterData(void* userData, const char* data, int length)
{
    auto& builder = *static_cast<TreeBuilder*>(userData);
    if (builder.pendingDropped || length <= 0)
        return;
    // Expat reports a line break as an event of its own. Leading ones are skipped here, so an
    // element with nothing but line breaks has no text.
    if (length == 1 && (*data == '\r' || *data == '\n') && builder.pending.empty())
        return;
    try {
        builder.pending.append(data, static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        // The swap releases the memory, and the flag ignores further data until the next end tag,
        // so the text is left out whole rather than cut short.
        std::string().swap(builder.pending);
        builder.pendingDropped = true;
    }
}

void OnEndElement(void* userData, const char*)
{
    auto& builder = *static_cast<TreeBuilder*>(userData);
    if (builder.current != nullptr && !builder.pending.empty()) {
        try {
            builder.current->text = Utf8ToWide(builder.pending);
        } catch (const std::bad_alloc&) {
            builder.parser->Abort();
            return;
        }
    }
    std::string().swap(builder.pending);
    builder.pendingDropped = false;
    if (builder.current != nullptr) {
        builder.current = builder.current->parent;
        // Keeps one slot per open element. After the root's end tag current is null and the stack
        // is empty.
        builder.openLastChild.pop_back();
    }
}

} // namespace

XmlNode* ParseXml(const char* bytes, size_t length)
{
    DaxXmlWork::CXmlParser parser;
    TreeBuilder builder;
    builder.parser = &parser;
    parser.SetUserData(&builder);
    parser.SetCallbacks(OnStartElement, OnEndElement, OnCharacterData);
    if (!parser.Parse(bytes, length)) {
        FreeXmlTree(builder.root);
        return nullptr;
    }
    return builder.root;
}

void FreeXmlTree(XmlNode* node)
{
    // Each entry is a sibling chain still to free; children are queued rather
    // than recursed into, so depth costs heap, not stack.
    std::vector<XmlNode*> chains;
    if (node != nullptr)
        chains.push_back(node);
    while (!chains.empty()) {
        XmlNode* chain = chains.back();
        chains.pop_back();
        while (chain != nullptr) {
            if (chain->firstChild != nullptr)
                chains.push_back(chain->firstChild);
            // The exchange moves chain on before the old node is deleted, since its nextSibling
            // cannot be read afterwards.
            delete std::exchange(chain, chain->nextSibling);
        }
    }
}

XmlNode* FindXmlNode(const XmlNodeRef& holder, std::wstring_view name, bool searchSiblings,
                     int depth)
{
    if (name.empty())
        return nullptr;
    return FindInTreePreorder(
        holder.Get(), searchSiblings, depth, [](XmlNode* node) { return node->firstChild; },
        [](XmlNode* node) { return node->nextSibling; },
        [name](XmlNode* node) { return node->name == name; });
}

std::wstring GetXmlElementText(const XmlNodeRef& holder, std::wstring_view name)
{
    const XmlNode* node = FindXmlNode(holder, name, false, kXmlUnlimitedDepth);
    // Only the first match counts: if it has no text the result is empty, even when a later
    // element of that name has some.
    return node != nullptr && node->text ? *node->text : std::wstring();
}

void AppendXmlText(std::wstring& out, std::wstring_view text)
{
    // A single pass over the input, so the ampersand of an entity just written is not escaped
    // again.
    for (const wchar_t c : text) {
        switch (c) {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        default:
            out += c;
        }
    }
}

const std::wstring* GetXmlChildText(const XmlNode* node, std::wstring_view name)
{
    for (const XmlNode* child = node->firstChild; child; child = child->nextSibling) {
        // The pointer leads into the tree and is valid only until the tree is freed.
        if (child->name == name)
            return child->text ? &*child->text : nullptr;
    }
    return nullptr;
}

void AppendXmlElement(std::wstring& out, std::wstring_view tag, std::wstring_view text)
{
    // The tag is written unescaped, so it must already be a valid element name.
    out += L'<';
    out += tag;
    out += L'>';
    AppendXmlText(out, text);
    out += L"</";
    out += tag;
    out += L'>';
}
