/*
 * Builds an element tree from XML by passing expat's callbacks to a TreeBuilder, which keeps a
 * stack with one entry per open tag. Start looks at the top entry to decide whether a tag becomes
 * an element, a grid definition or part of a skipped region, and End pops the entry. A Start that
 * does not fail must therefore push exactly once. Character data is buffered and becomes runs at
 * the next tag, start or end. A failure stops the parser, and Take then gives null in place of a
 * partial tree.
 */
#include "common/MarkupParser.h"

#include "common/MarkupValues.h"
#include "common/TextConversion.h"

#include <cstring>
#include <expat.h>
#include <functional>
#include <string>
#include <unordered_map>

namespace {

// More elements than any of the program's texts holds by far; the cap keeps
// a hostile text from exhausting memory.
constexpr std::size_t kMaxElements = 200000;

// Covers just the four characters that XML counts as white space, so a no-break space is kept as
// text and is neither collapsed nor trimmed.
bool IsXmlSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

bool IsBlank(std::wstring_view text)
{
    for (wchar_t c : text)
        if (!IsXmlSpace(c))
            return false;
    return true;
}

/// Runs of white space become one space, as in XAML text content.
std::wstring CollapseSpaces(std::wstring_view text)
{
    // A space at either end is kept, because it may separate this text from a neighbouring inline:
    // "  a \n b " becomes " a b ". TrimTextBlockEdges removes the ones that turn out to be
    // superfluous.
    std::wstring out;
    out.reserve(text.size());
    bool inSpace = false;
    for (wchar_t c : text) {
        if (IsXmlSpace(c)) {
            if (!inSpace)
                out.push_back(L' ');
            inSpace = true;
        } else {
            out.push_back(c);
            inSpace = false;
        }
    }
    return out;
}

const std::unordered_map<std::string_view, MarkupKind>& ElementNames()
{
    static const std::unordered_map<std::string_view, MarkupKind> names{
        {"Border", MarkupKind::Border},       {"StackPanel", MarkupKind::StackPanel},
        {"Grid", MarkupKind::Grid},           {"TextBlock", MarkupKind::TextBlock},
        {"Image", MarkupKind::Image},         {"Run", MarkupKind::Run},
        {"Span", MarkupKind::Span},           {"Bold", MarkupKind::Bold},
        {"Italic", MarkupKind::Italic},       {"Underline", MarkupKind::Underline},
        {"Hyperlink", MarkupKind::Hyperlink}, {"LineBreak", MarkupKind::LineBreak},
    };
    return names;
}

using Setter = std::function<void(MarkupElement&, std::wstring_view)>;

// A value that does not parse leaves the field as it was. A parsed false is still stored, so
// FontStyle="Normal" differs from no FontStyle at all.
template <typename T, typename Parse>
Setter SetOptional(std::optional<T> MarkupProperties::*field, Parse parse)
{
    return [field, parse](MarkupElement& e, std::wstring_view v) {
        if (auto value = parse(v))
            e.props.*field = *value;
    };
}

Setter SetIndex(int MarkupProperties::*field, int minimum)
{
    // The minimum is 0 for positions and 1 for spans, so Grid.RowSpan="0" is ignored and the
    // default span stays.
    return [field, minimum](MarkupElement& e, std::wstring_view v) {
        if (auto value = ParseMarkupIndex(v); value && *value >= minimum)
            e.props.*field = *value;
    };
}

Setter SetText(std::wstring MarkupProperties::*field)
{
    return [field](MarkupElement& e, std::wstring_view v) { e.props.*field = std::wstring(v); };
}

std::optional<double> ParseLength(std::wstring_view v)
{
    // Negative lengths are refused here, which makes Width="-5" the same as no Width.
    auto value = ParseMarkupNumber(v);
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

std::optional<bool> ParseItalic(std::wstring_view v)
{
    if (v == L"Italic" || v == L"Oblique")
        return true;
    if (v == L"Normal")
        return false;
    return std::nullopt;
}

std::optional<bool> ParseUnderline(std::wstring_view v)
{
    if (v == L"Underline")
        return true;
    // An empty value switches underlining off, like None; an unknown word gives no value and
    // leaves the property alone.
    if (v == L"None" || v.empty())
        return false;
    return std::nullopt;
}

const std::unordered_map<std::string_view, Setter>& AttributeSetters()
{
    // Built once, on first use. The table is not split by element kind, so an attribute listed
    // here is stored on whichever element carries it.
    static const std::unordered_map<std::string_view, Setter> setters{
        {"Margin", SetOptional(&MarkupProperties::margin, ParseMarkupThickness)},
        {"Padding", SetOptional(&MarkupProperties::padding, ParseMarkupThickness)},
        {"BorderThickness", SetOptional(&MarkupProperties::borderThickness, ParseMarkupThickness)},
        {"Background", SetOptional(&MarkupProperties::background, ParseMarkupColor)},
        {"BorderBrush", SetOptional(&MarkupProperties::borderBrush, ParseMarkupColor)},
        {"Width", SetOptional(&MarkupProperties::width, ParseLength)},
        {"Height", SetOptional(&MarkupProperties::height, ParseLength)},
        {"HorizontalAlignment",
         SetOptional(&MarkupProperties::horizontalAlignment, ParseMarkupHAlign)},
        {"VerticalAlignment", SetOptional(&MarkupProperties::verticalAlignment, ParseMarkupVAlign)},
        {"Orientation", SetOptional(&MarkupProperties::orientation, ParseMarkupOrientation)},
        {"Stretch", SetOptional(&MarkupProperties::stretch, ParseMarkupStretch)},
        {"Foreground", SetOptional(&MarkupProperties::foreground, ParseMarkupColor)},
        {"FontSize", SetOptional(&MarkupProperties::fontSize, ParseMarkupFontSize)},
        {"FontWeight", SetOptional(&MarkupProperties::bold, ParseMarkupFontWeightBold)},
        {"FontStyle", SetOptional(&MarkupProperties::italic, ParseItalic)},
        {"TextDecorations", SetOptional(&MarkupProperties::underline, ParseUnderline)},
        {"FontFamily",
         [](MarkupElement& e, std::wstring_view v) {
             // A family list ("Tahoma, Arial") falls back to its first entry.
             std::wstring_view first = v.substr(0, v.find(L','));
             // " Tahoma , Arial" gives "Tahoma", and a value without a comma is taken whole. When
             // nothing is left, as with ", Arial", the family stays unset.
             while (!first.empty() && IsXmlSpace(first.back()))
                 first.remove_suffix(1);
             while (!first.empty() && IsXmlSpace(first.front()))
                 first.remove_prefix(1);
             if (!first.empty())
                 e.props.fontFamily = std::wstring(first);
         }},
        {"TextAlignment", SetOptional(&MarkupProperties::textAlignment, ParseMarkupTextAlign)},
        {"TextWrapping", SetOptional(&MarkupProperties::textWrapping, ParseMarkupWrapping)},
        {"Grid.Row", SetIndex(&MarkupProperties::gridRow, 0)},
        {"Grid.Column", SetIndex(&MarkupProperties::gridColumn, 0)},
        {"Grid.RowSpan", SetIndex(&MarkupProperties::gridRowSpan, 1)},
        {"Grid.ColumnSpan", SetIndex(&MarkupProperties::gridColumnSpan, 1)},
        {"Tag", SetText(&MarkupProperties::tag)},
        {"ToolTip", SetText(&MarkupProperties::toolTip)},
        {"Source", SetText(&MarkupProperties::source)},
        {"Text", [](MarkupElement& e, std::wstring_view v) { e.text = CollapseSpaces(v); }},
    };
    return setters;
}

/// The attached forms of the text properties ("TextBlock.FontFamily" set on a
/// panel for every text block inside) mean the plain property here.
std::string_view StripAttachedOwner(std::string_view name)
{
    // "TextBlock.FontSize" becomes "FontSize", while "Grid.Row" passes through whole because the
    // setter table lists it with its owner. The result points into the name passed in.
    for (std::string_view owner : {"TextBlock.", "TextElement."})
        if (name.substr(0, owner.size()) == owner)
            return name.substr(owner.size());
    return name;
}

enum class Frame {
    Element,     // a kept element
    Skip,        // an ignored element and everything inside it
    Definitions, // Grid.ColumnDefinitions or Grid.RowDefinitions
    Definition,  // one ColumnDefinition or RowDefinition
};

// The element pointer does not own anything; it is null for Skip and Definition frames.
struct StackEntry {
    Frame frame;
    MarkupElement* element = nullptr; // Element frames; the grid for Definitions
    bool columns = false;             // Definitions: columns or rows
};

class TreeBuilder {
public:
    explicit TreeBuilder(XML_Parser parser) : m_parser(parser) {}

    void Start(const char* name, const char** attributes)
    {
        // Text read so far belongs to the element still on top, so it has to be attached before
        // the new tag is pushed. In "a<Bold>b</Bold>" this puts the run "a" ahead of the Bold.
        FlushText();
        // Skipped tags count towards the depth too. The limit also bounds the recursion in
        // CollectRuns.
        if (m_stack.size() >= static_cast<std::size_t>(kMarkupMaxDepth))
            return Fail();
        std::string_view tag(name);
        // With an empty stack the parent is an Element frame without an element, which Accepts
        // takes to mean the root.
        StackEntry parent = m_stack.empty() ? StackEntry{Frame::Element} : m_stack.back();

        // Tags inside a skipped region are pushed as well, so that their end tags pop the right
        // entries.
        if (parent.frame == Frame::Skip || parent.frame == Frame::Definition)
            return Push({Frame::Skip});
        if (parent.frame == Frame::Definitions)
            return StartDefinition(parent, tag, attributes);
        // These two names are not in ElementNames, so they must be caught before the lookup;
        // outside a Grid they are skipped as unknown.
        if (parent.element && parent.element->kind == MarkupKind::Grid &&
            (tag == "Grid.ColumnDefinitions" || tag == "Grid.RowDefinitions"))
            return Push({Frame::Definitions, parent.element, tag == "Grid.ColumnDefinitions"});

        auto known = ElementNames().find(tag);
        // Without a root yet, this tag would have been the root, and skipping it would leave no
        // tree; deeper down only the unknown tag and its content are lost.
        if (known == ElementNames().end())
            return m_root ? Push({Frame::Skip}) : Fail();
        MarkupKind kind = known->second;
        // The same choice applies to a known element in the wrong place, such as a Border inside a
        // TextBlock.
        if (!Accepts(parent.element, kind))
            return m_root ? Push({Frame::Skip}) : Fail();

        auto element = NewElement(kind);
        if (!element)
            return Fail();
        // Expat passes names and values in turn, ended by a null name. They are applied after
        // NewElement's presets, so FontStyle="Normal" on an Italic wins.
        for (const char** a = attributes; a && a[0]; a += 2) {
            auto setter = AttributeSetters().find(StripAttachedOwner(a[0]));
            if (setter != AttributeSetters().end())
                setter->second(*element, Utf8ToWide(a[1]));
        }
        // The pointer stays valid after the move, since only ownership changes hands and the
        // element itself stays where it is.
        MarkupElement* raw = element.get();
        if (parent.element)
            parent.element->children.push_back(std::move(element));
        else
            m_root = std::move(element);
        Push({Frame::Element, raw});
    }

    void End()
    {
        // Must run before the pop, while the closing element is still on top to receive its last
        // text.
        FlushText();
        // Expat can still report the end of an empty element after its start has failed without a
        // push, so the stack may be empty.
        if (m_stack.empty())
            return;
        StackEntry top = m_stack.back();
        m_stack.pop_back();
        // Trimming waits for the end tag because it needs the runs of all the inlines inside the
        // block.
        if (top.frame == Frame::Element && top.element->kind == MarkupKind::TextBlock)
            TrimTextBlockEdges(*top.element);
    }

    void Text(const char* data, int length)
    {
        // Expat may deliver one stretch of text in several calls, for instance around "&amp;".
        // Joining the pieces first yields a single run and lets spaces collapse across them.
        m_text.append(data, static_cast<std::size_t>(length));
    }

    void Fail()
    {
        // The flag is kept because stopping the parser does not rule out a few more callbacks;
        // whatever they add is dropped in Take.
        m_failed = true;
        XML_StopParser(m_parser, XML_FALSE);
    }

    MarkupDocumentPtr Take()
    {
        if (m_failed || !m_root)
            return nullptr;
        // Element indexes are all below the count passed here. The root is moved out, so a second
        // call returns null.
        return std::make_shared<const MarkupDocument>(std::move(m_root), m_count);
    }

private:
    void Push(StackEntry entry) { m_stack.push_back(entry); }

    static bool Accepts(const MarkupElement* parent, MarkupKind child)
    {
        if (!parent)
            return !IsMarkupInline(child); // the root is a block element
        switch (parent->kind) {
        case MarkupKind::Border:
            // A Border holds one child, and a block made from bare text counts: in
            // <Border>Hi<Image/></Border> the text is flushed first and the Image is then skipped.
            return !IsMarkupInline(child) && parent->children.empty();
        case MarkupKind::StackPanel:
        case MarkupKind::Grid:
            return !IsMarkupInline(child);
        case MarkupKind::TextBlock:
        case MarkupKind::Span:
        case MarkupKind::Bold:
        case MarkupKind::Italic:
        case MarkupKind::Underline:
        case MarkupKind::Hyperlink:
            return IsMarkupInline(child);
        default: // Image, Run, LineBreak hold no elements
            return false;
        }
    }

    std::unique_ptr<MarkupElement> NewElement(MarkupKind kind)
    {
        // Runs and blocks created for bare text count towards the cap as well as tags.
        if (m_count >= kMaxElements)
            return nullptr;
        auto element = std::make_unique<MarkupElement>();
        element->kind = kind;
        // Indexes run from 0 without gaps in order of creation, since callers check Accepts before
        // asking for an element.
        element->index = m_count++;
        if (kind == MarkupKind::Bold)
            element->props.bold = true;
        else if (kind == MarkupKind::Italic)
            element->props.italic = true;
        else if (kind == MarkupKind::Underline)
            element->props.underline = true;
        return element;
    }

    void StartDefinition(const StackEntry& parent, std::string_view tag, const char** attributes)
    {
        std::string_view expected = parent.columns ? "ColumnDefinition" : "RowDefinition";
        if (tag != expected)
            return Push({Frame::Skip});
        // Keeps its default value if the size attribute is absent or does not parse.
        MarkupGridLength length;
        const char* lengthName = parent.columns ? "Width" : "Height";
        for (const char** a = attributes; a && a[0]; a += 2)
            if (std::strcmp(a[0], lengthName) == 0)
                if (auto parsed = ParseMarkupGridLength(Utf8ToWide(a[1])))
                    length = *parsed;
        auto& list = parent.columns ? parent.element->columns : parent.element->rows;
        // Definitions past the first 1000 are dropped, yet their frame is still pushed for End to
        // pop.
        if (list.size() < 1000)
            list.push_back(length);
        Push({Frame::Definition});
    }

    void FlushText()
    {
        if (m_text.empty())
            return;
        std::wstring text = Utf8ToWide(m_text);
        // Cleared before the checks below, so that text inside a skipped or definition tag is
        // discarded and cannot leak into a later element.
        m_text.clear();
        if (m_stack.empty() || m_stack.back().frame != Frame::Element)
            return;
        MarkupElement* owner = m_stack.back().element;
        if (owner->kind == MarkupKind::Run) {
            // Appends because a Run may already have text from its Text attribute or from before a
            // skipped tag: <Run Text="a">b</Run> gives "ab".
            owner->text += CollapseSpaces(text);
            return;
        }
        if (IsMarkupInline(owner->kind) || owner->kind == MarkupKind::TextBlock) {
            if (owner->kind == MarkupKind::LineBreak)
                return;
            // Blank text is kept here, as the space between </Bold> and <Bold> may be what
            // separates two words.
            AddRun(*owner, CollapseSpaces(text));
            return;
        }
        // Blank text between blocks is mere indentation. Other text is dropped where no block
        // fits, as in an Image or a Border that already has its child.
        if (IsBlank(text) || !Accepts(owner, MarkupKind::TextBlock))
            return;
        // Bare text in a panel shows as a text block of its own.
        auto block = NewElement(MarkupKind::TextBlock);
        if (!block)
            return Fail();
        AddRun(*block, CollapseSpaces(text));
        // This block has no end tag of its own, so End will not trim it.
        TrimTextBlockEdges(*block);
        owner->children.push_back(std::move(block));
    }

    void AddRun(MarkupElement& owner, std::wstring text)
    {
        auto run = NewElement(MarkupKind::Run);
        if (!run)
            return Fail();
        run->text = std::move(text);
        owner.children.push_back(std::move(run));
    }

    /// White space at the start and end of a text block's content is not
    /// shown, and a space that follows one across inlines is dropped.
    static void TrimTextBlockEdges(MarkupElement& block)
    {
        std::vector<MarkupElement*> runs;
        CollectRuns(block, runs);
        // Forward pass: "a " followed by " b " becomes "a " and "b ", since the second run starts
        // after a space.
        bool afterSpace = true; // the block's start counts as a space
        for (MarkupElement* run : runs) {
            if (run->kind == MarkupKind::LineBreak) {
                afterSpace = true;
                continue;
            }
            if (afterSpace && !run->text.empty() && run->text.front() == L' ')
                run->text.erase(0, 1);
            // An empty run leaves the state unchanged, so a space before it still counts for the
            // run after it.
            if (!run->text.empty())
                afterSpace = run->text.back() == L' ';
        }
        // Backward pass: a run that is or becomes empty hands the trimming on to the one before
        // it. "a " and " " are "a " and "" after the first pass and end as "a" and "".
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
            if ((*it)->kind == MarkupKind::LineBreak)
                break;
            if (!(*it)->text.empty() && (*it)->text.back() == L' ')
                (*it)->text.pop_back();
            if (!(*it)->text.empty())
                break;
        }
    }

    static void CollectRuns(MarkupElement& element, std::vector<MarkupElement*>& runs)
    {
        // Collects in document order, which both trimming passes depend on.
        for (auto& child : element.children) {
            if (child->kind == MarkupKind::Run)
                runs.push_back(child.get());
            else if (child->kind == MarkupKind::LineBreak)
                runs.push_back(child.get()); // trimming stops at a line break
            else
                CollectRuns(*child, runs);
        }
    }

    // Not owned; ParseMarkupUtf8 creates and frees it.
    XML_Parser m_parser;
    std::vector<StackEntry> m_stack;
    std::unique_ptr<MarkupElement> m_root;
    std::size_t m_count = 0;
    // UTF-8 text received since the last tag.
    std::string m_text;
    bool m_failed = false;
};

} // namespace

bool IsMarkupInline(MarkupKind kind)
{
    // Relies on the order of the enum: inline kinds come from Run onwards, so a block kind added
    // after Run would be taken for an inline.
    return kind >= MarkupKind::Run;
}

MarkupDocumentPtr ParseMarkupUtf8(std::string_view markup)
{
    // XML_Parse takes the length as an int, so a longer text would not survive the cast below.
    if (markup.size() > static_cast<std::size_t>(INT32_MAX))
        return nullptr;
    // Naming the encoding overrides one declared in the text, which matters for ParseMarkup, where
    // the text has been converted to UTF-8 whatever its declaration says.
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser)
        return nullptr;
    TreeBuilder builder(parser);
    // The handlers are plain C callbacks and cannot capture, so they reach the builder through the
    // user data.
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            static_cast<TreeBuilder*>(data)->Start(name, attributes);
        },
        [](void* data, const XML_Char*) { static_cast<TreeBuilder*>(data)->End(); });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        static_cast<TreeBuilder*>(data)->Text(text, length);
    });
    XML_SetStartDoctypeDeclHandler(parser,
                                   [](void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                      int) { static_cast<TreeBuilder*>(data)->Fail(); });
    // The whole text goes in as the final piece, which makes an unclosed tag an error.
    bool parsed = XML_Parse(parser, markup.data(), static_cast<int>(markup.size()), XML_TRUE) ==
                  XML_STATUS_OK;
    XML_ParserFree(parser);
    return parsed ? builder.Take() : nullptr;
}

MarkupDocumentPtr ParseMarkup(std::wstring_view markup)
{
    return ParseMarkupUtf8(WideToUtf8A(markup));
}
