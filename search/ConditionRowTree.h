#pragma once

// The rows of the condition editor as a tree, without any window: condition
// rows and brackets (a bracket start holds the rows inside it, then its
// bracket end), the bracket that receives new rows, the joiner and delete
// button rules, and the collection of the rows into stored items. The
// editor's grid shows the tree and edits the rows' values in place. UI
// thread only.

#include "search/ConditionRelationLists.h"
#include "search/CustomConditionItem.h"

#include <memory>
#include <string>
#include <vector>

struct ConditionRow {
    int fieldid = 0;
    int kind = 0;             ///< ConditionRowKind
    int joiner = kJoinerNone; ///< kJoinerNone: the joiner cell is hidden
    std::wstring caption;
    ConditionRelationKind relations = ConditionRelationKind::None;
    std::wstring relationWord;
    /// Kinds 1, 2 and 3: the one value; kind 5: every entry.
    std::vector<std::wstring> values;
    /// Kinds 3 and 4: what the row offers; kind 4 ticks them in `checked`.
    std::vector<std::wstring> choices;
    std::vector<bool> checked;

    ConditionRow* parent = nullptr;
    std::vector<std::unique_ptr<ConditionRow>> children;

    bool IsBracketStart() const { return kind == kConditionBracketStart; }
    bool IsBracketEnd() const { return kind == kConditionBracketEnd; }
};

enum class AddRowResult {
    Added,
    NoOpenBracket, ///< "没有找到匹配的子条件项括号"
    EmptyBracket,  ///< "当前括号内没有子条件，不能添加括号结束"
};

enum class DeleteRowResult {
    Removed,
    RowsFollowBracketEnd, ///< "不能删除子条件项结束右括号，…"
};

class ConditionRowTree {
public:
    /// The nicks of the logged-in shops fill the seller-nick check list.
    explicit ConditionRowTree(std::vector<std::wstring> shopNicks = {});

    /// A row of the catalogue field with the defaults of a new row and the
    /// joiner "与"; null for a field id the catalogue does not offer.
    std::unique_ptr<ConditionRow> NewRow(int fieldid) const;
    /// A row as a stored item is shown again.
    std::unique_ptr<ConditionRow> RowFromItem(const CustomConditionItem& item) const;

    /// Places the row in the open bracket (or at the top level).
    AddRowResult AddRow(std::unique_ptr<ConditionRow> row);
    DeleteRowResult DeleteRow(ConditionRow* row);
    /// Replaces the rows with those of a stored condition text.
    void Load(const CustomConditionItems& items);

    /// The items of the rows in display order, numbered for saving.
    CustomConditionItems Collect() const;

    const std::vector<std::unique_ptr<ConditionRow>>& TopRows() const { return m_top; }
    ConditionRow* OpenBracket() const { return m_open; }
    /// A bracket end has its delete button only while no row follows it at
    /// its own or an enclosing level; every other row has one.
    bool HasDeleteButton(const ConditionRow& row) const;
    /// Rows in display order (a bracket's rows after it).
    std::vector<ConditionRow*> RowsInOrder() const;

private:
    std::vector<std::unique_ptr<ConditionRow>>& SiblingsOf(ConditionRow* parent);
    const std::vector<std::unique_ptr<ConditionRow>>& SiblingsOf(const ConditionRow* parent) const;
    bool AnyRowFollows(const ConditionRow& row) const;
    void RemoveAt(ConditionRow* parent, size_t index);
    std::vector<std::wstring> ChoicesOf(int fieldid) const;

    std::vector<std::wstring> m_shopNicks;
    std::vector<std::unique_ptr<ConditionRow>> m_top;
    ConditionRow* m_open = nullptr;
};
