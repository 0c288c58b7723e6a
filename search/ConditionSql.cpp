/*
 * Turns stored condition rows into one SQL boolean expression. The builder walks the items once
 * with a stack of levels: a bracket start pushes a level, a bracket end folds the top level into
 * one parenthesised piece of the level below, and other rows go to the piece function that their
 * field's SQL form selects. An empty string means that a row adds nothing, and the builder then
 * drops it. Stored relation words are either checked as comparison words or merely choose between
 * fixed SQL fragments.
 */
#include "search/ConditionSql.h"

#include "common/SqlLiteral.h"
#include "search/ConditionCodeTables.h"
#include "search/ConditionFieldCatalogue.h"
#include "search/ConditionRelationLists.h"

#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

struct Piece {
    int joiner;
    std::wstring text;
};

/// One nesting level being built: its pieces and the joiner of the bracket
/// that opened it.
struct Level {
    int bracketJoiner = kJoinerNone;
    std::vector<Piece> pieces;
};

// The first piece's joiner is ignored, because the rows before it may have given nothing. Pieces
// x, y (or) and z (and) become "x or y and z", where SQL binds the "and" first; any other grouping
// needs bracket rows.
std::wstring JoinLevel(const std::vector<Piece>& pieces)
{
    std::wstring out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            // A later piece without a joiner would run into the one before it.
            out += pieces[i].joiner == kJoinerOr ? L" or " : L" and ";
        }
        out += pieces[i].text;
    }
    return out;
}

// Decides whether a typed value may stand unquoted in the statement. "-1.5", "5." and ".5" pass;
// an empty text, a lone sign or point, "1e3" and "1.2.3" do not.
bool IsDecimalNumber(std::wstring_view text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        // The 0x80 limit keeps to ASCII digits, whatever else iswdigit accepts in the current
        // locale.
        if (std::iswdigit(text[i]) && text[i] < 0x80) {
            digits = true;
        } else if (text[i] == L'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

// Only the first entry counts: if it is empty the result is null, even when later entries are
// filled. The pointer refers into the item and lives no longer than it.
const std::wstring* FirstValue(const CustomConditionItem& item)
{
    if (item.params.empty() || item.params.front().empty())
        return nullptr;
    return &item.params.front();
}

// The literals must arrive already quoted, since they are copied in as they are. With none left
// the row gives no piece instead of "in ()".
std::wstring InList(const ConditionField& field, const CustomConditionItem& item,
                    const std::vector<std::wstring>& literals)
{
    if (literals.empty())
        return std::wstring();
    std::wstring out(field.column);
    out += ConditionRelationLists::IsNegating(item.condition) ? L" not in " : L" in ";
    out += L'(';
    for (size_t i = 0; i < literals.size(); ++i) {
        if (i > 0)
            out += L',';
        out += literals[i];
    }
    out += L')';
    return out;
}

// A value without a code in the field's table is skipped. If no value has one, the row drops out
// of the expression; it does not become a condition that matches nothing.
std::wstring CodedListPiece(const ConditionField& field, const CustomConditionItem& item)
{
    std::vector<std::wstring> codes;
    const ConditionCodeTable table = ConditionCodeTables::OfField(field.fieldid);
    for (const std::wstring& value : item.params) {
        if (auto code = FindConditionCode(table, value))
            codes.push_back(SqlQuote(*code));
    }
    return InList(field, item, codes);
}

std::wstring ValueListPiece(const ConditionField& field, const CustomConditionItem& item)
{
    std::vector<std::wstring> values;
    for (const std::wstring& value : item.params) {
        if (!value.empty())
            values.push_back(SqlQuote(value));
    }
    return InList(field, item, values);
}

// One pattern per non-empty value: "red", "" and "blue" under a non-negating word give (col like
// '%red%' or col like '%blue%'). The outer brackets keep this "or" list together when the level
// joins its pieces with "and".
std::wstring TextMatchPiece(const ConditionField& field, const CustomConditionItem& item)
{
    const wchar_t* like =
        ConditionRelationLists::IsNegating(item.condition) ? L" not like " : L" like ";
    std::wstring joined;
    for (const std::wstring& value : item.params) {
        if (value.empty())
            continue;
        if (!joined.empty())
            joined += L" or ";
        joined += field.column;
        joined += like;
        joined += SqlQuote(L"%" + value + L"%");
    }
    return joined.empty() ? joined : L"(" + joined + L")";
}

std::wstring NumberPiece(const ConditionField& field, const CustomConditionItem& item)
{
    const std::wstring* value = FirstValue(item);
    // The word is stored text: only the comparison words may enter the statement.
    if (!value || !ConditionRelationLists::IsComparisonWord(item.condition))
        return std::wstring();
    std::wstring out(field.column);
    out += item.condition;
    // Text that is no plain number still takes part, but as a quoted literal: ">=" with 12.5 gives
    // col>=12.5, with "12a" it gives col>='12a'.
    out += IsDecimalNumber(*value) ? *value : SqlQuote(*value);
    return out;
}

// The word compares the column's time, not its age: "<" with 3 selects times earlier than now
// minus 259200 seconds, so longer ago than three days. Unlike the other forms, a missing or
// non-numeric value still gives a piece, because it counts as 0 days and compares with now itself.
std::wstring DaysPiece(const ConditionField& field, const CustomConditionItem& item, TimeValue now)
{
    if (!ConditionRelationLists::IsComparisonWord(item.condition))
        return std::wstring();
    const long long days =
        item.params.empty() ? 0 : std::wcstoll(item.params.front().c_str(), nullptr, 10);
    std::wstring out(field.column);
    out += item.condition;
    out += SqlQuote(FormatTime(now - days * 86400));
    return out;
}

// The relation word plays no part here. A non-empty value other than "有" counts as no.
std::wstring YesNoPiece(const ConditionField& field, const CustomConditionItem& item)
{
    const std::wstring* value = FirstValue(item);
    if (!value)
        return std::wstring();
    std::wstring out(field.column);
    out += L" = ";
    out += *value == L"有" ? L"1" : L"0";
    return out;
}

std::wstring RowPiece(const CustomConditionItem& item, TimeValue now)
{
    const ConditionField* field = ConditionFieldCatalogue::Find(item.fieldid);
    // An unknown field id or a field without a column gives no piece, so a stored row the
    // catalogue no longer knows leaves the rest of the condition usable.
    if (!field || field->column.empty())
        return std::wstring();
    switch (field->sqlForm) {
    case ConditionSqlForm::CodedList:
        return CodedListPiece(*field, item);
    case ConditionSqlForm::ValueList:
        return ValueListPiece(*field, item);
    case ConditionSqlForm::TextMatch:
        return TextMatchPiece(*field, item);
    case ConditionSqlForm::Number:
        return NumberPiece(*field, item);
    case ConditionSqlForm::Days:
        return DaysPiece(*field, item, now);
    case ConditionSqlForm::YesNo:
        return YesNoPiece(*field, item);
    case ConditionSqlForm::None:
        break;
    }
    return std::wstring();
}

// Needs at least two levels on the stack, as the result goes to the one below. The folded piece
// takes the joiner stored at the bracket start; an empty bracket returns early, and its joiner
// goes with it.
void CloseLevel(std::vector<Level>& levels)
{
    Level closed = std::move(levels.back());
    levels.pop_back();
    if (closed.pieces.empty())
        return;
    levels.back().pieces.push_back({closed.bracketJoiner, L"(" + JoinLevel(closed.pieces) + L")"});
}

} // namespace

// Rows A, bracket start (or), B, C (and), bracket end give "A or (B and C)".
std::wstring BuildConditionSql(const CustomConditionItems& items, TimeValue now)
{
    std::vector<Level> levels(1);
    for (const CustomConditionItem& item : items) {
        if (item.fieldid == kFieldBracketStart) {
            levels.push_back({item.relation, {}});
        } else if (item.fieldid == kFieldBracketEnd) {
            // An unmatched bracket end is ignored, which keeps the bottom level in place for the
            // rows after it.
            if (levels.size() > 1)
                CloseLevel(levels);
        } else if (std::wstring piece = RowPiece(item, now); !piece.empty()) {
            levels.back().pieces.push_back({item.relation, std::move(piece)});
        }
    }
    while (levels.size() > 1)
        CloseLevel(levels);
    return JoinLevel(levels.front().pieces);
}
