/*
 * Keeps a condition being edited as a tree in which a start bracket owns the rows inside it, its
 * end bracket included. NewRow and RowFromItem make rows, AddRow puts them into the bracket m_open
 * points to (null for the top level), and DeleteRow takes them out and tidies what is left. Load
 * and Collect convert from and to the flat item list. The level vectors own the rows; parent and
 * m_open are plain pointers that each change must keep in step.
 */
#include "search/ConditionRowTree.h"

#include "search/ConditionCodeTables.h"
#include "search/ConditionFieldCatalogue.h"

#include <algorithm>

namespace {

const std::vector<std::wstring> kYesNo{L"有", L"无"};

// The size of the level means not found, which DeleteRow tests for.
size_t IndexIn(const std::vector<std::unique_ptr<ConditionRow>>& rows, const ConditionRow* row)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].get() == row)
            return i;
    }
    return rows.size();
}

// A bracket counts as inside itself, and a null row is inside nothing.
bool IsInside(const ConditionRow* row, const ConditionRow* bracket)
{
    for (; row; row = row->parent) {
        if (row == bracket)
            return true;
    }
    return false;
}

// Only the first value counts: {"", "5"} gives the fallback. The result refers to one of the
// arguments and must not outlive them.
const std::wstring& FirstOr(const std::vector<std::wstring>& values, const std::wstring& fallback)
{
    return values.empty() || values.front().empty() ? fallback : values.front();
}

int ValidJoiner(int relation)
{
    return relation == kJoinerOr || relation == kJoinerAnd ? relation : kJoinerNone;
}

void CollectRow(const ConditionRow& row, int id, int depth, CustomConditionItems& items,
                int& result);

/// Numbers the rows of one level from `id`; the R of the level's last row.
int CollectLevel(const std::vector<std::unique_ptr<ConditionRow>>& rows, int id, int depth,
                 CustomConditionItems& items)
{
    // Starting one below id means that an empty level uses up no number.
    int result = id - 1;
    for (const auto& row : rows) {
        // The test relies on the numeric order of the row kinds; a row outside the range is left
        // out and takes no id.
        if (row->kind < kConditionDigits || row->kind > kConditionBracketEnd)
            continue;
        CollectRow(*row, id, depth, items, result);
        id = result + 1;
    }
    return result;
}

void CollectRow(const ConditionRow& row, int id, int depth, CustomConditionItems& items,
                int& result)
{
    CustomConditionItem item;
    item.id = id;
    item.depth = depth;
    item.type = row.kind;
    item.fieldid = row.fieldid;
    item.relation = row.joiner;
    switch (row.kind) {
    case kConditionDigits:
    case kConditionText:
    case kConditionChoice:
        item.condition = row.relationWord;
        // These kinds store exactly one value, an empty one when the row has none.
        item.params.push_back(row.values.empty() ? std::wstring() : row.values.front());
        break;
    case kConditionCheckList:
        item.condition = row.relationWord;
        for (size_t i = 0; i < row.choices.size(); ++i) {
            // A choice without an entry in checked counts as not ticked.
            if (i < row.checked.size() && row.checked[i])
                item.params.push_back(row.choices[i]);
        }
        break;
    case kConditionEditList:
        item.condition = row.relationWord;
        item.params = row.values;
        break;
    default:
        break;
    }
    // The item goes in before its children, so a bracket precedes its content, the order in which
    // Load needs them.
    items.push_back(std::move(item));
    // Each row takes two numbers, its id and a closing one after all its children. For the rows A
    // ( X ) the ids are 0, 2, 3, 5 and the closing numbers 1, 7, 4, 6: the bracket's children
    // start at 3 and end at 6, so it closes at 7 and the next row would get 8.
    result =
        row.children.empty() ? id + 1 : CollectLevel(row.children, id + 1, depth + 1, items) + 1;
}

} // namespace

ConditionRowTree::ConditionRowTree(std::vector<std::wstring> shopNicks)
    : m_shopNicks(std::move(shopNicks))
{
}

std::vector<std::wstring> ConditionRowTree::ChoicesOf(int fieldid) const
{
    // Shop nicks are known only at run time and come from the constructor; the other choices are
    // captions from the code tables.
    if (fieldid == 3)
        return m_shopNicks;
    std::vector<std::wstring> captions;
    for (const ConditionCode& entry : ConditionCodeTables::OfField(fieldid))
        captions.emplace_back(entry.caption);
    return captions;
}

std::unique_ptr<ConditionRow> ConditionRowTree::NewRow(int fieldid) const
{
    const ConditionField* field = ConditionFieldCatalogue::Find(fieldid);
    if (!field)
        return nullptr;
    auto row = std::make_unique<ConditionRow>();
    row->fieldid = fieldid;
    row->kind = field->type;
    row->caption = field->caption;
    row->relations = field->relations;
    row->relationWord = ConditionRelationLists::Of(field->relations).defaultWord;
    // AddRow clears this joiner again when the row turns out to be the first of its level.
    row->joiner = row->IsBracketEnd() ? kJoinerNone : kJoinerAnd;
    switch (row->kind) {
    case kConditionDigits:
        row->values = {L"1"};
        break;
    case kConditionText:
        row->values = {L"8.88"};
        break;
    case kConditionChoice:
        row->choices = kYesNo;
        row->values = {L"有"};
        break;
    case kConditionCheckList:
        row->choices = ChoicesOf(fieldid);
        row->checked.assign(row->choices.size(), true);
        break;
    default:
        break;
    }
    return row;
}

std::unique_ptr<ConditionRow> ConditionRowTree::RowFromItem(const CustomConditionItem& item) const
{
    static const std::wstring kOne = L"1";
    static const std::wstring kYes = L"有";
    // The kind follows from the field id alone; the type stored with the item is not used.
    const ConditionRowShape shape = ConditionFieldCatalogue::ShapeOfStoredField(item.fieldid);
    auto row = std::make_unique<ConditionRow>();
    row->fieldid = item.fieldid;
    row->kind = shape.type;
    row->relations = shape.relations;
    if (const ConditionField* field = ConditionFieldCatalogue::Find(item.fieldid))
        row->caption = field->caption;
    row->joiner = row->IsBracketEnd() ? kJoinerNone : ValidJoiner(item.relation);
    row->relationWord = item.condition;
    switch (row->kind) {
    case kConditionDigits:
    case kConditionText:
        row->values = {FirstOr(item.params, kOne)};
        break;
    case kConditionChoice:
        // Yes/no rows always read "等于", whatever was stored.
        row->relationWord = ConditionRelationLists::Of(shape.relations).defaultWord;
        row->choices = kYesNo;
        row->values = {FirstOr(item.params, kYes)};
        break;
    case kConditionCheckList:
        row->choices = ChoicesOf(item.fieldid);
        // Ticks are restored by comparing captions. A stored value that is no longer among the
        // choices, such as a shop nick not in m_shopNicks, is dropped and will not be collected
        // again.
        for (const std::wstring& choice : row->choices)
            row->checked.push_back(std::find(item.params.begin(), item.params.end(), choice) !=
                                   item.params.end());
        break;
    case kConditionEditList:
        row->values = item.params;
        break;
    default:
        row->relationWord.clear();
        break;
    }
    return row;
}

std::vector<std::unique_ptr<ConditionRow>>& ConditionRowTree::SiblingsOf(ConditionRow* parent)
{
    return parent ? parent->children : m_top;
}

const std::vector<std::unique_ptr<ConditionRow>>&
ConditionRowTree::SiblingsOf(const ConditionRow* parent) const
{
    return parent ? parent->children : m_top;
}

AddRowResult ConditionRowTree::AddRow(std::unique_ptr<ConditionRow> row)
{
    // Taken before m_open moves, so that an end bracket lands inside the bracket it closes. The
    // row must not be null, which NewRow returns for an unknown field id. A refused row is
    // destroyed and the tree stays as it was.
    ConditionRow* parent = m_open;
    if (row->IsBracketEnd()) {
        if (!m_open)
            return AddRowResult::NoOpenBracket;
        if (m_open->children.empty())
            return AddRowResult::EmptyBracket;
        m_open = m_open->parent;
    }
    auto& level = SiblingsOf(parent);
    if (level.empty() || row->IsBracketEnd())
        row->joiner = kJoinerNone;
    row->parent = parent;
    level.push_back(std::move(row));
    // Later rows go into the new bracket. The pointer survives growth of the vector, because the
    // row itself lives on the heap.
    if (level.back()->IsBracketStart())
        m_open = level.back().get();
    return AddRowResult::Added;
}

void ConditionRowTree::RemoveAt(ConditionRow* parent, size_t index)
{
    auto& level = SiblingsOf(parent);
    // Must come before the erase: it walks up from m_open through rows that the erase may destroy,
    // and m_open would be left pointing at one of them.
    if (IsInside(m_open, level[index].get()))
        m_open = parent;
    level.erase(level.begin() + static_cast<std::ptrdiff_t>(index));
}

DeleteRowResult ConditionRowTree::DeleteRow(ConditionRow* row)
{
    // Saved now, because RemoveAt destroys the row and its parent can't be read afterwards.
    ConditionRow* parent = row->parent;
    size_t index = IndexIn(SiblingsOf(parent), row);
    if (index == SiblingsOf(parent).size())
        return DeleteRowResult::Removed;
    if (row->IsBracketEnd()) {
        if (AnyRowFollows(*row))
            return DeleteRowResult::RowsFollowBracketEnd;
        RemoveAt(parent, index);
        // Without its end the bracket is open again, so the next AddRow continues inside it.
        m_open = parent;
    } else {
        RemoveAt(parent, index);
    }
    // The row that now leads its level shows no joiner; a bracket that is
    // left holding only its end is removed, and the same holds one level up.
    while (index == 0) {
        auto& level = SiblingsOf(parent);
        // A bracket that is still open and has lost its last row stays, ready for new rows.
        if (level.empty())
            break;
        if (!level.front()->IsBracketEnd() || !parent) {
            level.front()->joiner = kJoinerNone;
            break;
        }
        // Deleting X from ( X ) leaves only the end, so the whole bracket goes. Its own index then
        // decides: at 0 the loop goes on one level up, otherwise the first row there is unchanged
        // and the loop ends.
        ConditionRow* bracket = parent;
        parent = bracket->parent;
        index = IndexIn(SiblingsOf(parent), bracket);
        RemoveAt(parent, index);
    }
    return DeleteRowResult::Removed;
}

bool ConditionRowTree::AnyRowFollows(const ConditionRow& row) const
{
    // Rows after an enclosing bracket follow too, and so does that bracket's end: in ( ( X ) ) the
    // inner end can be deleted only after the outer one.
    for (const ConditionRow* node = &row; node; node = node->parent) {
        const auto& level = SiblingsOf(node->parent);
        if (IndexIn(level, node) + 1 < level.size())
            return true;
    }
    return false;
}

bool ConditionRowTree::HasDeleteButton(const ConditionRow& row) const
{
    // The same test by which DeleteRow refuses an end bracket; the two must change together.
    return !row.IsBracketEnd() || !AnyRowFollows(row);
}

void ConditionRowTree::Load(const CustomConditionItems& items)
{
    // m_open has to be reset along with this, as it may point at a row just destroyed.
    m_top.clear();
    m_open = nullptr;
    // Nesting is rebuilt from the order of the bracket rows; stored ids and depths are not used.
    // An end bracket that AddRow refuses is left out and loading goes on.
    for (const CustomConditionItem& item : items)
        AddRow(RowFromItem(item));
}

CustomConditionItems ConditionRowTree::Collect() const
{
    CustomConditionItems items;
    CollectLevel(m_top, 0, 0, items);
    return items;
}

std::vector<ConditionRow*> ConditionRowTree::RowsInOrder() const
{
    std::vector<ConditionRow*> rows;
    // Each stack entry is a level and the index of its next row, which gives a bracket first and
    // then its content, as in Collect.
    std::vector<std::pair<const std::vector<std::unique_ptr<ConditionRow>>*, size_t>> stack{
        {&m_top, 0}};
    while (!stack.empty()) {
        auto& [level, next] = stack.back();
        if (next == level->size()) {
            stack.pop_back();
            continue;
        }
        // level and next refer into the stack, which the push below may reallocate, so the index
        // is advanced before it and neither name is used after it.
        ConditionRow* row = (*level)[next++].get();
        rows.push_back(row);
        if (!row->children.empty())
            stack.push_back({&row->children, 0});
    }
    return rows;
}
