/*
 * Checks how ParseXml turns text into a tree of XmlNode, how FindXmlNode and GetXmlElementText
 * search that tree, and how it is freed. Bad markup and entity declarations must give a null tree
 * instead of a partial one. Very wide, very deep and mangled documents test that parsing,
 * searching and freeing hold up at such sizes. A separate test covers CXmlParser, whose events go
 * either to virtual handlers or to callbacks.
 */
#include "common/XmlTree.h"

#include "common/TextConversion.h"
#include "common/XmlParser.h"
#include "tests/support/MangledInput.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// The true flag makes the reference own the tree, so it is freed along with the reference. A
// failed parse gives a reference whose Get() is null.
XmlNodeRef ParseOwned(const std::string& text)
{
    return XmlNodeRef(ParseXml(text.data(), text.size()), true);
}

} // namespace

TEST(XmlTreeTest, ReadsTheTextsOfAVersionFile)
{
    // Declares GBK but holds UTF-8: read as UTF-8 all the same.
    const XmlNodeRef root = ParseOwned("<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n"
                                       "<update>\r\n"
                                       "<version>2.1.0.7</version>\r\n"
                                       "<state>1</state>\r\n"
                                       "<url>http://host/get?a=1&amp;b=2</url>\r\n"
                                       "<content><![CDATA[\xE6\x96\xB0<b>&]]></content>\r\n"
                                       "<md5file>&#x4E2D;&lt;&gt;&quot;&apos;</md5file>\r\n"
                                       "</update>\r\n");
    ASSERT_NE(root.Get(), nullptr);
    EXPECT_EQ(root.Get()->name, L"update");
    struct Case {
        const wchar_t* name;
        std::wstring text;
    };
    // Entities and character references are decoded, while the CDATA content keeps <b>& as plain
    // text. An element that doesn't exist gives an empty string, so this lookup alone can't tell
    // it from one without text.
    const std::vector<Case> cases = {
        {L"version", L"2.1.0.7"},
        {L"state", L"1"},
        {L"url", L"http://host/get?a=1&b=2"},
        {L"content", L"\x65B0<b>&"},
        {L"md5file", L"\x4E2D<>\"'"},
        {L"missing", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8A(c.name));
        EXPECT_EQ(GetXmlElementText(root, c.name), c.text);
    }
    // Line breaks between elements reach no text.
    EXPECT_FALSE(root.Get()->text.has_value());
}

TEST(XmlTreeTest, TextIsTheDataSinceThePreviousEndTag)
{
    struct Case {
        const char* note;
        std::string document;
        const wchar_t* element;
        std::optional<std::wstring> text;
    };
    // Text collects until the next end tag, goes to the element that ends there, and starts anew.
    // In <r>x<b/>y</r> the x is pending when b ends, so b gets it, and r gets y. In these cases a
    // line feed is dropped while no text is pending and kept after some: the two in "\n\n" both
    // vanish, but "p\n" stays whole. Spaces aren't dropped, so indentation ends up in front of the
    // child's text.
    const std::vector<Case> cases = {
        {"leaf on one line", "<r><a>1</a><b>2</b></r>", L"a", L"1"},
        {"root of leaves has none", "<r><a>1</a><b>2</b></r>", L"r", std::nullopt},
        {"empty element takes the text before it", "<r>x<b/>y</r>", L"b", L"x"},
        {"root takes the text after the last child", "<r>x<b/>y</r>", L"r", L"y"},
        {"indentation opens the child's text", "<r>\n  <a>v</a>\n</r>", L"a", L"  v"},
        {"line feed after a child is dropped", "<r>\n  <a>v</a>\n</r>", L"r", std::nullopt},
        {"empty element without text", "<r><a></a></r>", L"a", std::nullopt},
        {"blank text is kept", "<r><a> </a></r>", L"a", L" "},
        {"lone line feeds are dropped one by one", "<r><a>\n\n</a></r>", L"a", std::nullopt},
        {"a line feed after text is kept", "<r><a>p\n</a></r>", L"a", L"p\n"},
        {"carriage returns are normalised", "<r><a>p\r\nq</a></r>", L"a", L"p\nq"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const XmlNodeRef root = ParseOwned(c.document);
        // The search includes the held node itself, which is how the cases that ask for r find the
        // root.
        const XmlNode* node = FindXmlNode(root, c.element, false, kXmlUnlimitedDepth);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text, c.text);
    }
}

TEST(XmlTreeTest, NamesAndAttributesKeepDocumentOrderAndDecodeUtf8)
{
    const XmlNodeRef root =
        ParseOwned("<r z=\"1\" a=\"&lt;\xE4\xB8\xAD&#65;\"><\xE5\x90\x8D k=\"v\">x</\xE5\x90\x8D>"
                   "<second/><third/></r>");
    ASSERT_NE(root.Get(), nullptr);
    const auto& attributes = root.Get()->attributes;
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0].name, L"z");
    EXPECT_EQ(attributes[0].value, L"1");
    EXPECT_EQ(attributes[1].name, L"a");
    // The literal is split because A is a hex digit: written in one piece, the escape would run on
    // and read 4E2DA.
    EXPECT_EQ(attributes[1].value, L"<\x4E2D"
                                   L"A");

    const XmlNode* named = root.Get()->firstChild;
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name, L"\x540D");
    EXPECT_EQ(named->parent, root.Get());
    // The search returns the node of the tree itself, not a copy, so the pointers are equal.
    EXPECT_EQ(FindXmlNode(root, L"\x540D", false, 1), named);
    ASSERT_NE(named->nextSibling, nullptr);
    EXPECT_EQ(named->nextSibling->name, L"second");
    ASSERT_NE(named->nextSibling->nextSibling, nullptr);
    EXPECT_EQ(named->nextSibling->nextSibling->name, L"third");
    EXPECT_EQ(named->nextSibling->nextSibling->nextSibling, nullptr);
}

TEST(XmlTreeTest, SearchFollowsDocumentOrderDepthAndSiblings)
{
    const XmlNodeRef root =
        ParseOwned("<r><list><item>1</item><deep><item>d</item></deep></list><item>2</item>"
                   "<tail><x>t</x></tail></r>");
    ASSERT_NE(root.Get(), nullptr);
    // Borrows the node without owning it, as the tree belongs to root; root must outlive this
    // reference.
    const XmlNodeRef list(root.Get()->firstChild, false);
    struct Case {
        const char* note;
        const XmlNodeRef& holder;
        const wchar_t* name;
        bool siblings;
        int depth;
        const wchar_t* text; // null: not found
    };
    // Depth counts from the held node, which is 0. Siblings of the held node share its depth, so
    // tail is found from list at depth 0 and x below it at depth 1. The first case shows that the
    // walk goes down before it goes across: the item inside list comes before the second item,
    // although that one lies nearer to the root.
    const std::vector<Case> cases = {
        {"first item in document order", root, L"item", false, kXmlUnlimitedDepth, L"1"},
        {"depth 1 sees direct children", root, L"tail", false, 1, L""},
        {"depth 1 misses grandchildren", root, L"x", false, 1, nullptr},
        {"depth 2 reaches grandchildren", root, L"x", false, 2, L"t"},
        {"held node itself at depth 0", root, L"r", false, 0, L""},
        {"without siblings the search stays below list", list, L"tail", false, kXmlUnlimitedDepth,
         nullptr},
        {"with siblings it goes on after list", list, L"tail", true, 0, L""},
        {"siblings' subtrees within the depth", list, L"x", true, 1, L"t"},
        {"names are case-sensitive", root, L"ITEM", false, kXmlUnlimitedDepth, nullptr},
        {"empty name matches nothing", root, L"", true, kXmlUnlimitedDepth, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const XmlNode* node = FindXmlNode(c.holder, c.name, c.siblings, c.depth);
        if (c.text == nullptr) {
            EXPECT_EQ(node, nullptr);
        } else {
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->name, c.name);
            // A node without text compares equal to an empty string here; a null in the table
            // stands for no node at all.
            EXPECT_EQ(node->text.value_or(L""), c.text);
        }
    }
    // An empty reference is a valid start and finds nothing.
    EXPECT_EQ(FindXmlNode(XmlNodeRef(), L"r", true, kXmlUnlimitedDepth), nullptr);
}

TEST(XmlTreeTest, BadDocumentsGiveNull)
{
    struct Case {
        const char* note;
        std::string document;
    };
    // The s suffix on the NUL case keeps the full length; a plain literal would end at the NUL and
    // test a truncated document instead. Declaring an entity is enough for refusal, even if
    // nothing uses it. The last case leaves 100000 elements open, so the parser has to give up on
    // a very deep, unfinished tree.
    const std::vector<Case> cases = {
        {"empty buffer", ""},
        {"blank", "  \n"},
        {"second root", "<a/><b/>"},
        {"truncated", "<r><a>text"},
        {"mismatched tags", "<r><a></b></r>"},
        {"not XML", "{\"json\":1}"},
        {"NUL byte inside", "<r>a\0b</r>"s},
        {"undefined entity", "<r>&nbsp;</r>"},
        {"internal entity", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>"},
        {"unused entity declaration", "<!DOCTYPE r [<!ENTITY e \"x\">]><r/>"},
        {"parameter entity", "<!DOCTYPE r [<!ENTITY % p \"x\">]><r/>"},
        {"external entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>"},
        {"invalid UTF-8", "<r>\xFF</r>"},
        {"deep and never closed",
         [] {
             std::string open;
             for (int i = 0; i < 100000; ++i)
                 open += "<a>x";
             return open;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(ParseOwned(c.document).Get(), nullptr);
    }
    EXPECT_EQ(ParseXml(nullptr, 0), nullptr);
    EXPECT_EQ(ParseXml(nullptr, 10), nullptr);
}

TEST(XmlTreeTest, DoctypeWithoutEntitiesIsRead)
{
    // A document type alone is no reason to refuse; the refused ones declare entities.
    const XmlNodeRef root = ParseOwned("<!DOCTYPE r><r>a</r>");
    ASSERT_NE(root.Get(), nullptr);
    EXPECT_EQ(root.Get()->text, L"a");
}

TEST(XmlTreeTest, BillionLaughsFailsFast)
{
    std::string document = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    // Each level refers ten times to the one before, so lol9 stands for 10^9 copies of "lol",
    // about 3 GB, from a document of less than 1 KB.
    for (int level = 1; level <= 9; ++level) {
        document += "<!ENTITY lol" + std::to_string(level) + " \"";
        const std::string previous = level == 1 ? "lol" : "lol" + std::to_string(level - 1);
        for (int i = 0; i < 10; ++i)
            document += "&" + previous + ";";
        document += "\">";
    }
    document += "]><lolz>&lol9;</lolz>";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ParseOwned(document).Get(), nullptr);
    // A generous bound: expanding the entities would take far longer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(XmlTreeTest, ManySiblingsAndDeepNestingAreSearchedAndFreed)
{
    // With one stack frame per sibling or level, 200000 of them could overflow the stack, so
    // searching and freeing mustn't recurse that way.
    constexpr int kCount = 200000;
    std::string wide = "<r>\n";
    for (int i = 0; i < kCount; ++i)
        wide += "<i>" + std::to_string(i) + "</i>\n";
    wide += "<last>end</last>\n</r>";
    XmlNodeRef siblings = ParseOwned(wide);
    ASSERT_NE(siblings.Get(), nullptr);
    EXPECT_EQ(GetXmlElementText(siblings, L"last"), L"end");
    EXPECT_EQ(FindXmlNode(siblings, L"missing", true, kXmlUnlimitedDepth), nullptr);
    siblings.Release();

    std::string deep;
    for (int i = 0; i < kCount; ++i)
        deep += "<a>";
    deep += "<b>bottom</b>";
    for (int i = 0; i < kCount; ++i)
        deep += "</a>";
    XmlNodeRef nested = ParseOwned(deep);
    ASSERT_NE(nested.Get(), nullptr);
    EXPECT_EQ(GetXmlElementText(nested, L"b"), L"bottom");
    // The outermost a has depth 0, so with two of them b would be at depth 2, and with kCount of
    // them it is at kCount. One less must miss it.
    EXPECT_EQ(FindXmlNode(nested, L"b", false, kCount - 1), nullptr);
    EXPECT_NE(FindXmlNode(nested, L"b", false, kCount), nullptr);
    nested.Release();
}

TEST(XmlTreeTest, FreeingANodeTakesItsFollowingSiblings)
{
    // The length is passed by hand and must match the 22 characters of the literal.
    XmlNode* first = ParseXml("<r><a><c/></a><b/></r>", 22);
    ASSERT_NE(first, nullptr);
    XmlNode* a = first->firstChild;
    // The child is unhooked first; otherwise freeing the root afterwards would free a, b and c a
    // second time.
    first->firstChild = nullptr;
    FreeXmlTree(a); // a, its child c and its sibling b
    FreeXmlTree(first);
    FreeXmlTree(nullptr);
}

namespace {

// Records the events it receives through the virtual handlers.
class RecordingParser : public DaxXmlWork::CXmlParser {
public:
    std::string events;

    void OnStartElement(const char* name, const char** attributes) override
    {
        events += "<" + std::string(name);
        // The attributes come as name and value in turn, ended by a null pointer, hence the step
        // of two.
        for (; *attributes != nullptr; attributes += 2)
            events += " " + std::string(attributes[0]) + "=" + attributes[1];
        events += ">";
    }
    void OnEndElement(const char* name) override { events += "</" + std::string(name) + ">"; }
    // Uses the length given and doesn't rely on a terminating NUL.
    void OnCharacterData(const char* data, int length) override { events.append(data, length); }
};

} // namespace

TEST(XmlParserTest, VirtualHandlersRunUnlessCallbacksAreSet)
{
    const std::string document = "<r k=\"v\">t<e/></r>";
    RecordingParser plain;
    EXPECT_TRUE(plain.Parse(document.data(), document.size()));
    EXPECT_EQ(plain.events, "<r k=v>t<e></e></r>");

    RecordingParser redirected;
    std::string calls;
    // The lambdas capture nothing and reach the string through the user pointer, so it must stay
    // alive until Parse returns.
    redirected.SetUserData(&calls);
    redirected.SetCallbacks(
        [](void* user, const char*, const char**) { *static_cast<std::string*>(user) += "S"; },
        [](void* user, const char*) { *static_cast<std::string*>(user) += "E"; },
        [](void* user, const char*, int) { *static_cast<std::string*>(user) += "C"; });
    EXPECT_TRUE(redirected.Parse(document.data(), document.size()));
    // Start of r, the text t, start and end of e, end of r: the empty element still gives both
    // events. The virtual handlers get none of them.
    EXPECT_EQ(calls, "SCSEE");
    EXPECT_EQ(redirected.events, "");

    RecordingParser broken;
    EXPECT_FALSE(broken.Parse("<r>", 3));
}

TEST(XmlTreeTest, MangledDocumentsNeverCrash)
{
    const std::string sample = "<?xml version=\"1.0\"?>\n<template name=\"a\">\n"
                               "  <field index=\"1\" ischeck=\"1\"><fieldname>tid</fieldname>"
                               "<![CDATA[x<y]]></field>\n  <field>&amp;&#x4E2D;</field>\n"
                               "</template>\n";
    daxtest::ForEachMangledCopy(sample, "<>/&;=\"'![]?- \n\x80\xFF", 3000, 4242,
                                [](const std::string& text) {
                                    // Many copies no longer parse, so both lookups must also cope
                                    // with an empty reference; where a tree does result, they walk
                                    // it. The results don't matter here.
                                    const XmlNodeRef root = ParseOwned(text);
                                    GetXmlElementText(root, L"fieldname");
                                    FindXmlNode(root, L"field", true, 1);
                                });
}
