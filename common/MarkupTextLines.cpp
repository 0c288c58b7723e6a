/*
 * Turns styled text pieces into measured lines in one greedy pass that does not go back to
 * finished lines. Characters gather into a pending word, which may run across several pieces; at
 * each permitted break the word moves to the current line, which is closed first if the word does
 * not fit. Finished lines hold fragments that name a piece by its index and a character range, so
 * the caller needs the same piece list to make use of them. The working state lives in a breaker
 * object built for each call.
 */
#include "common/MarkupTextLines.h"

#include <algorithm>

namespace {

// A no-break space or a line feed does not count, so neither permits a break by itself; forced
// breaks arrive as pieces of their own.
bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// Characters a line may break beside without a space. The last range can match only where wchar_t
// has more than 16 bits.
bool IsWide(wchar_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsClosingPunctuation(wchar_t c)
{
    static constexpr std::wstring_view kClosing = L"，。、；：？！）》」』】〕〉”’…,.;:?!)]}%";
    return kClosing.find(c) != std::wstring_view::npos;
}

bool IsOpeningPunctuation(wchar_t c)
{
    static constexpr std::wstring_view kOpening = L"（《「『【〔〈“‘([{";
    return kOpening.find(c) != std::wstring_view::npos;
}

bool CanBreakBetween(wchar_t before, wchar_t after)
{
    // The prohibitions are tested first and win over the wide-character rule: "中，" stays together
    // although 中 is wide. Refusing a break before a space keeps spaces at the end of the word they
    // follow.
    if (IsSpace(after) || IsClosingPunctuation(after) || IsOpeningPunctuation(before))
        return false;
    return IsSpace(before) || IsWide(before) || IsWide(after);
}

class LineBreaker {
public:
    LineBreaker(const std::vector<MarkupTextPiece>& pieces, double maxWidth, bool splitWords,
                int blockFontId, MarkupMetricsCache& metrics)
        : m_pieces(pieces), m_maxWidth(maxWidth), m_splitWords(splitWords),
          m_blockFontId(blockFontId), m_metrics(metrics)
    {
    }

    // Good for one call per object, since the finished lines are moved out at the end.
    std::vector<MarkupTextLine> Run()
    {
        // The previous character is kept from piece to piece, so a change of style inside a word
        // does not open a break. A forced break clears it.
        bool havePrevious = false;
        wchar_t previous = 0;
        for (std::size_t p = 0; p < m_pieces.size(); ++p) {
            const MarkupTextPiece& piece = m_pieces[p];
            if (piece.lineBreak) {
                CommitWord();
                EndLine(true);
                havePrevious = false;
                continue;
            }
            for (std::size_t i = 0; i < piece.text.size(); ++i) {
                wchar_t c = piece.text[i];
                if (havePrevious && CanBreakBetween(previous, c))
                    CommitWord();
                AddChar(p, i, m_metrics.CharWidth(piece.fontId, c), IsSpace(c));
                previous = c;
                havePrevious = true;
            }
        }
        CommitWord();
        // Empty input still gives one line, and a forced break at the very end gives an empty line
        // after it: "a" plus a break makes two lines.
        if (!m_line.fragments.empty() || m_lines.empty() || m_endedByBreak)
            EndLine(false);
        return std::move(m_lines);
    }

private:
    struct WordPart {
        std::size_t piece, start, length;
        double width;
    };

    // Spaces count as trailing until a later non-space character makes them inner content, as in
    // "a ,", where no break is allowed before the comma.
    void AddChar(std::size_t piece, std::size_t index, double width, bool space)
    {
        if (!m_word.empty() && m_word.back().piece == piece &&
            m_word.back().start + m_word.back().length == index)
            ++m_word.back().length, m_word.back().width += width;
        else
            m_word.push_back({piece, index, 1, width});
        m_wordWidth += width;
        if (space)
            m_wordTrailing += width;
        else
            m_wordTrailing = 0;
    }

    void CommitWord()
    {
        if (m_word.empty())
            return;
        // Trailing spaces are left out of the fit test and may hang past the edge. With a limit of
        // 50 and 10 per character, "ab cd ef" places "ab " up to 30; "cd" fits as 30 + 20 is not
        // above 50; the line grows to 60 with its space, and "ef" opens the next one.
        double content = m_wordWidth - m_wordTrailing;
        if (!m_line.fragments.empty() && m_lineWidth + content > m_maxWidth)
            EndLine(false);
        if (m_splitWords && m_line.fragments.empty() && content > m_maxWidth)
            PlaceSplit();
        else
            for (const WordPart& part : m_word)
                Place(part);
        // Place counted the word's closing spaces as content; they come off here because the line
        // may end after this word.
        m_lineContent = m_lineWidth - m_wordTrailing;
        m_word.clear();
        m_wordWidth = m_wordTrailing = 0;
    }

    /// Places a word too wide for any line, as many characters per line as fit.
    void PlaceSplit()
    {
        for (const WordPart& part : m_word) {
            const MarkupTextPiece& piece = m_pieces[part.piece];
            WordPart chunk{part.piece, part.start, 0, 0};
            for (std::size_t i = part.start; i < part.start + part.length; ++i) {
                double width = m_metrics.CharWidth(piece.fontId, piece.text[i]);
                // A line takes at least one character even when that alone is too wide, otherwise
                // an empty line would come before it. With a limit of 25 and 10 per character,
                // "abcde" becomes "ab", "cd" and "e".
                bool lineHasText = !m_line.fragments.empty() || chunk.length > 0;
                if (lineHasText && !IsSpace(piece.text[i]) &&
                    m_lineWidth + chunk.width + width > m_maxWidth) {
                    if (chunk.length > 0)
                        Place(chunk);
                    m_lineContent = m_lineWidth;
                    EndLine(false);
                    chunk = {part.piece, i, 0, 0};
                }
                ++chunk.length;
                chunk.width += width;
            }
            if (chunk.length > 0)
                Place(chunk);
        }
    }

    void Place(const WordPart& part)
    {
        // Words of one piece on one line are drawn as one stretch of text.
        if (!m_line.fragments.empty() && m_line.fragments.back().piece == part.piece &&
            m_line.fragments.back().start + m_line.fragments.back().length == part.start) {
            m_line.fragments.back().length += part.length;
            m_line.fragments.back().width += part.width;
        } else {
            m_line.fragments.push_back(
                {part.piece, part.start, part.length, m_lineWidth, part.width});
        }
        m_lineWidth += part.width;
        m_lineContent = m_lineWidth;
    }

    void EndLine(bool byBreak)
    {
        m_line.width = std::max(0.0, m_lineContent);
        double ascent = 0, descent = 0;
        // Ascent and descent are maximised separately so that mixed fonts share a baseline. Ascent
        // 10 of height 12 beside ascent 8 of height 14 gives 10 + 6 = 16, taller than either font.
        for (const MarkupTextFragment& f : m_line.fragments) {
            const MarkupFontMetrics& fm = m_metrics.Metrics(m_pieces[f.piece].fontId);
            ascent = std::max(ascent, fm.ascent);
            descent = std::max(descent, fm.height - fm.ascent);
        }
        if (m_line.fragments.empty()) {
            const MarkupFontMetrics& fm = m_metrics.Metrics(m_blockFontId);
            ascent = fm.ascent;
            descent = fm.height - fm.ascent;
        }
        m_line.ascent = ascent;
        m_line.height = ascent + descent;
        m_lines.push_back(std::move(m_line));
        m_line = {};
        m_lineWidth = m_lineContent = 0;
        m_endedByBreak = byBreak;
    }

    const std::vector<MarkupTextPiece>& m_pieces;
    double m_maxWidth;
    bool m_splitWords;
    int m_blockFontId;
    MarkupMetricsCache& m_metrics;

    std::vector<MarkupTextLine> m_lines;
    MarkupTextLine m_line;
    double m_lineWidth = 0;   // placed so far, trailing spaces included
    double m_lineContent = 0; // placed so far, without trailing spaces
    bool m_endedByBreak = false;
    // The word not yet on a line, one part per piece it touches. The two widths below cover all
    // its parts and just its closing spaces.
    std::vector<WordPart> m_word;
    double m_wordWidth = 0;
    double m_wordTrailing = 0;
};

} // namespace

std::vector<MarkupTextLine> BreakMarkupLines(const std::vector<MarkupTextPiece>& pieces,
                                             double maxWidth, MarkupWrapping wrapping,
                                             int blockFontId, MarkupMetricsCache& metrics)
{
    // No width test can exceed infinity, so only forced breaks end a line.
    if (wrapping == MarkupWrapping::NoWrap)
        maxWidth = kMarkupInfinity;
    return LineBreaker(pieces, maxWidth, wrapping == MarkupWrapping::Wrap, blockFontId, metrics)
        .Run();
}
