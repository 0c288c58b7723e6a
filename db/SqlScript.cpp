/*
 * Cuts an SQL text at its top-level semicolons in one forward pass. For each piece NextPiece
 * builds a normalized copy and collects its literals, FirstKeyword classifies that copy, and the
 * constructor decides whether to keep it or leave the statement to run from its original text. A
 * "create" ends the pass and leaves the remainder unsplit.
 */
#include "db/SqlScript.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr size_t kMaxLiterals = 250;

// One statement as the splitter reads it.
struct Piece {
    std::string normalized; // literals replaced by "?"
    std::vector<std::string> literals;
    bool parameterizable = true; // no parameters of its own, no blob literal
};

// Returns the index just past the closing quote, or the text's end when none follows. A doubled
// quote stays inside: for 'a''b' the pair at 2 and 3 is stepped over and the result is 6. Brackets
// have no such escape, so the first ] closes.
size_t SkipQuoted(std::string_view sql, size_t i, char close)
{
    for (++i; i < sql.size(); ++i) {
        if (sql[i] == close) {
            if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    return sql.size();
}

// A line comment takes its newline along; an unclosed comment of either kind runs to the end of
// the text.
size_t SkipComment(std::string_view sql, size_t i)
{
    if (sql.compare(i, 2, "--") == 0) {
        const size_t end = sql.find('\n', i);
        return end == std::string_view::npos ? sql.size() : end + 1;
    }
    const size_t end = sql.find("*/", i + 2);
    return end == std::string_view::npos ? sql.size() : end + 2;
}

// The characters that start something the splitter must look at: runs of
// any other character are copied in one step.
struct SpecialCharacters {
    bool special[256] = {};
    SpecialCharacters()
    {
        for (const unsigned char c : std::string_view(";'\"`[-/?:@$"))
            special[c] = true;
    }
};

bool IsSpecial(char c)
{
    static const SpecialCharacters table;
    // The cast keeps bytes above 127, as in UTF-8 text, from becoming negative indexes where char
    // is signed.
    return table.special[static_cast<unsigned char>(c)];
}

// The value of the quoted literal at sql[open, end): its doubled quotes
// made single. An unterminated literal loses its last character, which
// SQLite then refuses anyway.
std::string LiteralValue(std::string_view sql, size_t open, size_t end)
{
    std::string value;
    if (end < open + 2)
        return value;
    std::string_view body = sql.substr(open + 1, end - open - 2);
    value.reserve(body.size());
    // Each turn copies up to and including one quote and drops its twin: it''s yields it' and then
    // s, giving it's.
    for (size_t quote; (quote = body.find('\'')) != std::string_view::npos;) {
        value.append(body.substr(0, quote + 1));
        body.remove_prefix(std::min(quote + 2, body.size()));
    }
    value.append(body);
    return value;
}

// Reads the statement starting at `pos` up to a semicolon outside quotes and
// comments; returns its end (the semicolon or the end of the text).
size_t NextPiece(std::string_view sql, size_t pos, Piece& piece)
{
    size_t i = pos;
    while (i < sql.size() && sql[i] != ';') {
        size_t run = i;
        while (run < sql.size() && !IsSpecial(sql[run]))
            ++run;
        if (run > i) {
            piece.normalized.append(sql.substr(i, run - i));
            i = run;
            continue;
        }
        const char c = sql[i];
        if (c == '\'') {
            // The x before the quote was already copied by the run above, so appending the quoted
            // part unchanged keeps the blob literal whole.
            const bool blob = i > pos && (sql[i - 1] == 'x' || sql[i - 1] == 'X');
            const size_t end = SkipQuoted(sql, i, '\'');
            if (blob) {
                piece.parameterizable = false;
                piece.normalized.append(sql.substr(i, end - i));
            } else {
                piece.literals.push_back(LiteralValue(sql, i, end));
                piece.normalized += '?';
            }
            i = end;
        } else if (c == '"' || c == '`' || c == '[') {
            const size_t end = SkipQuoted(sql, i, c == '[' ? ']' : c);
            piece.normalized.append(sql.substr(i, end - i));
            i = end;
        } else if (sql.compare(i, 2, "--") == 0 || sql.compare(i, 2, "/*") == 0) {
            i = SkipComment(sql, i);
            // A space stands in for the comment so that the words on both sides do not join into
            // one.
            piece.normalized += ' ';
        } else {
            // A parameter of the statement's own would mix with the "?" put in for literals, and
            // the binding by position would no longer match.
            if (c == '?' || c == ':' || c == '@' || c == '$')
                piece.parameterizable = false;
            // A lone - or / also lands here and is copied as plain text.
            piece.normalized += c;
            ++i;
        }
    }
    return i;
}

// Reads the normalized copy, where comments are already spaces, so a leading comment does not hide
// the keyword. The result is lower case, and empty when the text starts with something other than
// a letter.
std::string FirstKeyword(std::string_view normalized)
{
    size_t i = 0;
    while (i < normalized.size() && std::isspace(static_cast<unsigned char>(normalized[i])))
        ++i;
    std::string word;
    while (i < normalized.size() && std::isalpha(static_cast<unsigned char>(normalized[i])))
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(normalized[i++])));
    return word;
}

} // namespace

SqlScript::SqlScript(std::string text) : m_text(std::move(text))
{
    // The view must be taken from the member, since the parameter has been moved from.
    const std::string_view sql(m_text);
    size_t pos = 0;
    while (pos < sql.size()) {
        Piece piece;
        const size_t end = NextPiece(sql, pos, piece);
        const std::string keyword = FirstKeyword(piece.normalized);
        // Statements already split off stay in the list; everything from this one on, including
        // what follows the create, is left as one remainder.
        if (keyword == "create") {
            m_restAt = pos;
            return;
        }
        // Drops pieces that hold only whitespace or comments, such as the one between two adjacent
        // semicolons.
        if (piece.normalized.find_first_not_of(" \t\r\n") != std::string::npos) {
            // Offsets rather than views are stored, so they stay valid when the object is copied
            // or moved.
            Statement statement{pos, end - pos};
            const bool writes = keyword == "insert" || keyword == "update" || keyword == "delete" ||
                                keyword == "replace";
            // Only quoted literals are lifted: insert into t values('a',1) becomes insert into t
            // values(?,1) with the literal a, so texts with different numbers still differ.
            if (writes && piece.parameterizable && piece.literals.size() <= kMaxLiterals) {
                statement.normalized = std::move(piece.normalized);
                statement.literals = std::move(piece.literals);
            }
            m_statements.push_back(std::move(statement));
        }
        // Steps over the semicolon; at the end of the text this goes past the size and ends the
        // loop.
        pos = end + 1;
    }
}
