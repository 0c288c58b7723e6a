#pragma once

// Splits the decoded text of a receiver file into its lines while the text
// arrives piece by piece. A line ends at a line feed; the carriage return of
// a CR LF pair is dropped; the text after the last line feed is the last
// line. A line keeps at most its first 1,023 characters (the rest is
// dropped), and lines of at most 3 characters are skipped, so blank lines
// and stray marks never reach the address parser. One thread at a time.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class CAddressLineSplitter {
public:
    static constexpr size_t kMaxLineLength = 1023;
    static constexpr size_t kShortestLine = 4;

    /// Receives one line; returns false to stop splitting.
    using LineFn = std::function<bool(const std::wstring& line)>;

    explicit CAddressLineSplitter(LineFn line) : m_line(std::move(line)) {}

    /// Feeds the next piece; false once the receiver asked to stop.
    bool Feed(std::wstring_view piece);
    /// Hands over the last line (the text after the last line feed).
    bool Finish();

private:
    bool EndLine();

    LineFn m_line;
    std::wstring m_current;
    bool m_stopped = false;
};
