/*
 * Moves a report grid's column arrangement, sort and grouping orders and view flags to and from a
 * small XML file. Saving captures the grid into a ReportLayout, turns that into XML text and
 * writes it; loading parses the file back into a ReportLayout, which is then matched against the
 * grid's present columns. The ReportLayout between the two halves holds plain values and names
 * columns by item index, so it stays usable when the grid's columns have changed. Applying a
 * layout only sets the orders, so the rows follow at the grid's next Populate.
 */
#include "common/ReportLayout.h"

#include "common/PrivateFiles.h"
#include "common/ReportGridCore.h"
#include "common/TextConversion.h"
#include "common/XmlTree.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

// A nonzero layoutId alone picks the file; instanceNumber counts only when it is 0. Id 3 gives
// reportstate/dreportctrl3.xml, while id 0 with instance 3 gives reportstate/reportctrl3.xml, so
// the two numberings cannot collide.
fs::path ReportLayoutFilePath(const fs::path& programFolder, int layoutId, int instanceNumber)
{
    std::string name = layoutId != 0 ? "dreportctrl" + std::to_string(layoutId) + ".xml"
                                     : "reportctrl" + std::to_string(instanceNumber) + ".xml";
    return programFolder / "reportstate" / name;
}

// Columns are stored from left to right with their position as order: a display order of {2, 0, 1}
// stores column number 2 first, with order 0. Hidden columns are stored too if the display order
// lists them.
ReportLayout CaptureReportLayout(const CReportGridCore& grid)
{
    ReportLayout layout;
    const std::vector<int>& order = grid.GetDisplayOrder();
    for (size_t position = 0; position < order.size(); ++position) {
        const CDReportColumn* column = grid.GetColumn(order[position]);
        layout.columns.push_back({column->GetItemIndex(), column->GetCaption(), column->GetWidth(),
                                  column->IsVisible(), int(position)});
    }
    for (const auto& entry : grid.SortOrder())
        layout.sortOrder.push_back({entry.column->GetItemIndex(), entry.ascending});
    for (const auto& entry : grid.GroupOrder())
        layout.groupOrder.push_back({entry.column->GetItemIndex(), entry.ascending});
    layout.groupBoxVisible = grid.IsGroupBoxVisible();
    layout.multilineView = grid.IsMultilineView();
    return layout;
}

namespace {

// Item index and caption must both agree. A saved entry whose index now belongs to a column with
// another caption counts as unknown, so its width and position are not given to the wrong column.
CDReportColumn* MatchColumn(const CReportGridCore& grid, const ReportLayoutColumn& saved)
{
    CDReportColumn* column = grid.FindColumnByItem(saved.itemIndex);
    return column && column->GetCaption() == saved.caption ? column : nullptr;
}

// Orders whose columns are known to the layout and to the grid, each column once.
std::vector<ReportOrderEntry> MatchOrder(const CReportGridCore& grid,
                                         const std::vector<ReportLayoutOrder>& saved,
                                         const std::set<int>& matchedItems, bool groups)
{
    std::vector<ReportOrderEntry> entries;
    // The first entry for an item index wins; a repeat is dropped, so no column appears twice in
    // the resulting order.
    std::set<int> used;
    for (const ReportLayoutOrder& order : saved) {
        CDReportColumn* column = grid.FindColumnByItem(order.itemIndex);
        if (!column || !matchedItems.count(order.itemIndex) || !used.insert(order.itemIndex).second)
            continue;
        // Checked for grouping only: a column that may not be grouped can still be sorted by.
        if (groups && !column->IsGroupable())
            continue;
        entries.push_back({column, order.ascending});
    }
    return entries;
}

} // namespace

// Returns false with the grid untouched when no saved column matches; after one match the rest of
// the layout is applied as far as its columns are known. The caller must Populate afterwards for
// the new orders to reach the rows.
bool ApplyReportLayout(CReportGridCore& grid, const ReportLayout& layout)
{
    std::vector<std::pair<const ReportLayoutColumn*, int>> matched; // saved entry, column number
    std::set<int> matchedItems;
    for (const ReportLayoutColumn& saved : layout.columns) {
        CDReportColumn* column = MatchColumn(grid, saved);
        // A second saved entry with the same item index fails the insert and is ignored, so each
        // grid column is matched once.
        if (column && matchedItems.insert(saved.itemIndex).second)
            matched.emplace_back(&saved, grid.IndexOfColumn(column));
    }
    if (matched.empty())
        return false;

    for (const auto& [saved, number] : matched) {
        CDReportColumn* column = grid.GetColumn(number);
        column->SetWidth(saved->width);
        if (!column->IsLocked())
            column->SetVisible(saved->visible);
    }
    // The matched columns take the slots they hold now, in the saved order;
    // columns the file does not know stay where the owner put them.
    std::vector<int> order = grid.GetDisplayOrder();
    // Example: the display order is {0, 1, 2, 3}, column 1 is unknown to the file and the saved
    // order is 3, 0, 2. The slots are 0, 2 and 3, and filling them gives {3, 1, 0, 2}, with column
    // 1 unmoved.
    std::vector<size_t> slots;
    std::set<int> matchedNumbers;
    for (const auto& entry : matched)
        matchedNumbers.insert(entry.second);
    for (size_t i = 0; i < order.size(); ++i)
        if (matchedNumbers.count(order[i]))
            slots.push_back(i);
    // Stable, so entries with equal order values keep their sequence in the file.
    std::stable_sort(matched.begin(), matched.end(),
                     [](const auto& a, const auto& b) { return a.first->order < b.first->order; });
    for (size_t i = 0; i < slots.size(); ++i)
        order[slots[i]] = matched[i].second;
    grid.SetDisplayOrder(std::move(order));

    // Replaces the whole sort order; a column the layout does not match drops out even if the grid
    // was sorted by it.
    grid.SortOrder() = MatchOrder(grid, layout.sortOrder, matchedItems, false);
    // Locked columns keep their place at the head of the grouping order.
    std::vector<ReportOrderEntry> groups;
    for (const ReportOrderEntry& entry : grid.GroupOrder())
        if (entry.column->IsLocked())
            groups.push_back(entry);
    // Locked columns in the saved order are skipped because the grid's own were added above. With
    // locked A in the grid and B, A in the file, the result is A, B.
    for (const ReportOrderEntry& entry : MatchOrder(grid, layout.groupOrder, matchedItems, true))
        if (!entry.column->IsLocked())
            groups.push_back(entry);
    grid.GroupOrder() = std::move(groups);
    grid.ShowGroupBox(layout.groupBoxVisible);
    return true;
}

namespace {

void AppendEscaped(std::string& out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        // Line breaks and tabs go out as character references, because an XML parser turns the
        // literal characters into spaces within an attribute value.
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\t':
            out += "&#9;";
            break;
        // The cast matters for UTF-8: where char is signed, bytes from 0x80 up are negative and
        // would otherwise be dropped as control characters.
        default:
            // Other control characters cannot appear in XML 1.0 at all.
            if (static_cast<unsigned char>(c) >= 0x20)
                out += c;
        }
    }
}

// Only the value is escaped; the name is written as given and must already be a valid XML name.
void AppendAttribute(std::string& out, const char* name, const std::string& value)
{
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(out, value);
    out += '"';
}

// The sequence of the elements carries the precedence of the columns. An empty order still writes
// its section, which reads back as an empty list.
void AppendOrder(std::string& out, const char* element, const std::vector<ReportLayoutOrder>& order)
{
    out += "  <";
    out += element;
    out += ">\n";
    for (const ReportLayoutOrder& entry : order) {
        out += "    <Column";
        AppendAttribute(out, "ItemIndex", std::to_string(entry.itemIndex));
        AppendAttribute(out, "Ascending", entry.ascending ? "1" : "0");
        out += "/>\n";
    }
    out += "  </";
    out += element;
    out += ">\n";
}

} // namespace

std::string WriteReportLayoutXml(const ReportLayout& layout)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ReportControl>\n  <Columns>\n";
    for (const ReportLayoutColumn& column : layout.columns) {
        out += "    <Column";
        AppendAttribute(out, "ItemIndex", std::to_string(column.itemIndex));
        AppendAttribute(out, "Caption", WideToUtf8A(column.caption));
        AppendAttribute(out, "Width", std::to_string(column.width));
        AppendAttribute(out, "Visible", column.visible ? "1" : "0");
        AppendAttribute(out, "Order", std::to_string(column.order));
        out += "/>\n";
    }
    out += "  </Columns>\n";
    AppendOrder(out, "SortOrder", layout.sortOrder);
    AppendOrder(out, "GroupOrder", layout.groupOrder);
    out += "  <GroupBox";
    AppendAttribute(out, "Show", layout.groupBoxVisible ? "1" : "0");
    out += "/>\n  <Others";
    AppendAttribute(out, "MultilineView", layout.multilineView ? "1" : "0");
    out += "/>\n</ReportControl>\n";
    return out;
}

namespace {

// Null means the attribute is absent, as distinct from present but empty. The pointer refers into
// the node and must not outlive it.
const std::wstring* FindAttribute(const XmlNode& node, std::wstring_view name)
{
    for (const XmlAttribute& attribute : node.attributes)
        if (attribute.name == name)
            return &attribute.value;
    return nullptr;
}

// The whole text must be a number that fits an int: "12" gives 12, while "12px", an empty text or
// a null pointer gives nothing.
std::optional<int> ParseInt(const std::wstring* text)
{
    if (!text || text->empty())
        return std::nullopt;
    // wcstol reports overflow through errno but does not clear it on success, so an older error
    // would reject a good number.
    errno = 0;
    wchar_t* end = nullptr;
    long value = std::wcstol(text->c_str(), &end, 10);
    if (errno || *end || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

// The match is exact and case-sensitive; "True" or "yes" gives the fallback, just as a missing
// attribute does.
bool ParseBool(const std::wstring* text, bool fallback)
{
    if (!text)
        return fallback;
    if (*text == L"1" || *text == L"true")
        return true;
    if (*text == L"0" || *text == L"false")
        return false;
    return fallback;
}

void ReadColumns(const XmlNode& section, std::vector<ReportLayoutColumn>& columns)
{
    for (const XmlNode* node = section.firstChild; node; node = node->nextSibling) {
        std::optional<int> item = ParseInt(FindAttribute(*node, L"ItemIndex"));
        if (node->name != L"Column" || !item)
            continue;
        const std::wstring* caption = FindAttribute(*node, L"Caption");
        ReportLayoutColumn column;
        column.itemIndex = *item;
        column.caption = caption ? *caption : std::wstring();
        // A missing or unreadable width becomes 0, and the rest are held within 0 to 10000: "-5"
        // gives 0 and "20000" gives 10000.
        column.width = std::clamp(ParseInt(FindAttribute(*node, L"Width")).value_or(0), 0, 10000);
        column.visible = ParseBool(FindAttribute(*node, L"Visible"), true);
        // Without a usable Order the column takes the count read so far, which is its place among
        // the accepted columns.
        column.order = ParseInt(FindAttribute(*node, L"Order")).value_or(int(columns.size()));
        columns.push_back(std::move(column));
    }
}

// Entries without a readable ItemIndex are skipped and a missing Ascending means ascending.
// Duplicates are kept here; MatchOrder drops them.
void ReadOrder(const XmlNode& section, std::vector<ReportLayoutOrder>& order)
{
    for (const XmlNode* node = section.firstChild; node; node = node->nextSibling) {
        std::optional<int> item = ParseInt(FindAttribute(*node, L"ItemIndex"));
        if (node->name == L"Column" && item)
            order.push_back({*item, ParseBool(FindAttribute(*node, L"Ascending"), true)});
    }
}

} // namespace

// Gives nothing only when there is no root or it has another name. Sections may come in any order,
// unknown ones are ignored, and an absent one leaves the ReportLayout default.
std::optional<ReportLayout> ReadReportLayoutXml(std::string_view xml)
{
    XmlNodeRef root(ParseXml(xml.data(), xml.size()), true);
    if (!root.Get() || root.Get()->name != L"ReportControl")
        return std::nullopt;
    ReportLayout layout;
    for (const XmlNode* section = root.Get()->firstChild; section; section = section->nextSibling) {
        if (section->name == L"Columns")
            ReadColumns(*section, layout.columns);
        else if (section->name == L"SortOrder")
            ReadOrder(*section, layout.sortOrder);
        else if (section->name == L"GroupOrder")
            ReadOrder(*section, layout.groupOrder);
        else if (section->name == L"GroupBox")
            layout.groupBoxVisible = ParseBool(FindAttribute(*section, L"Show"), false);
        else if (section->name == L"Others")
            layout.multilineView = ParseBool(FindAttribute(*section, L"MultilineView"), false);
    }
    return layout;
}

// A file that cannot be opened and one that is not a layout both give an empty result, so the
// caller cannot tell them apart.
std::optional<ReportLayout> LoadReportLayoutFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return ReadReportLayoutXml(text);
}

bool SaveReportLayoutFile(const fs::path& path, const ReportLayout& layout)
{
    return !ReplaceFileContent(path, WriteReportLayoutXml(layout));
}
