/*
 * Runs the xls read in a forked child and carries its result and rows back over a pipe. The parent
 * gathers the whole answer under a time limit, reaps the child and parses the bytes only after a
 * normal exit with code 0. A timeout, a crash, a failed send or an answer that does not parse
 * becomes Damaged, with the caller's rows left as they were.
 */
#include "common/XlsReader.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The system's freexl crashes on some damaged workbooks (and may loop on
// others); a seller's import must not end the program. The child reads and
// sends the rows back as raw wide characters: count, then per row its cell
// count and each cell's length and characters.

namespace {

using namespace std::chrono_literals;

// Generous: a whole workbook within the import's cell cap reads in seconds.
constexpr auto kReadLimit = 120s;

// A pipe may take fewer bytes than offered, so the loop goes on from where the last write ended;
// an interrupted write is simply retried.
bool WriteAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Counts travel in the machine's own byte order and size, which fits because both ends are the
// same program.
bool WriteCount(int fd, uint64_t count)
{
    return WriteAll(fd, &count, sizeof count);
}

[[noreturn]] void ReadInChild(const std::wstring& path, int fd)
{
    // A crash here is the file's: no crash report of the program for it.
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(signal, SIG_DFL);
    CsvRowList rows;
    const WorkbookReadResult result = ReadXlsWorkbookHere(path, rows);
    // Rows are sent whatever the result, so sheets read before a TooLarge still reach the caller.
    // After the first failed write the flag stops all further sending.
    bool sent = WriteCount(fd, static_cast<uint64_t>(result)) && WriteCount(fd, rows.size());
    for (const CsvRow& row : rows) {
        sent = sent && WriteCount(fd, row.size());
        for (const std::wstring& cell : row)
            sent = sent && WriteCount(fd, cell.size()) &&
                   WriteAll(fd, cell.data(), cell.size() * sizeof(wchar_t));
    }
    // _exit skips the exit handlers and stream buffers copied from the parent, which must not run
    // or be flushed a second time.
    _exit(sent ? 0 : 1);
}

// Reads the child's answer until it closes its end, or the time is up.
bool ReadAnswer(int fd, std::string& answer)
{
    const auto deadline = std::chrono::steady_clock::now() + kReadLimit;
    char buffer[65536];
    for (;;) {
        // Worked out anew each round, so a child that trickles bytes cannot stretch the limit.
        // Less than a whole millisecond left rounds to 0 and counts as expired.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms)
            return false;
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        // End of file comes only when the last write end is closed, so it also follows a crash;
        // the exit status tells the two apart.
        if (got == 0)
            return true;
        answer.append(buffer, static_cast<size_t>(got));
    }
}

class AnswerReader {
public:
    explicit AnswerReader(const std::string& answer) : m_answer(answer) {}

    bool Count(uint64_t& count) { return Take(&count, sizeof count); }
    bool Cell(std::wstring& cell)
    {
        uint64_t length = 0;
        // The length is checked by division before the resize, so a huge value can neither
        // overflow a product nor ask for that much memory. With 12 bytes left and 4-byte
        // characters, at most 3 pass.
        if (!Count(length) || length > (m_answer.size() - m_at) / sizeof(wchar_t))
            return false;
        cell.resize(length);
        return Take(cell.data(), length * sizeof(wchar_t));
    }
    bool AtEnd() const { return m_at == m_answer.size(); }

private:
    bool Take(void* into, size_t size)
    {
        if (m_answer.size() - m_at < size)
            return false;
        std::memcpy(into, m_answer.data() + m_at, size);
        m_at += size;
        return true;
    }

    const std::string& m_answer;
    size_t m_at = 0;
};

bool ParseAnswer(const std::string& answer, WorkbookReadResult& result, CsvRowList& rows)
{
    AnswerReader reader(answer);
    uint64_t code = 0, rowCount = 0;
    if (!reader.Count(code) || code > static_cast<uint64_t>(WorkbookReadResult::Damaged) ||
        !reader.Count(rowCount))
        return false;
    // Rows gather in a local list and move to the caller's only once the whole answer has parsed,
    // so a bad answer adds nothing.
    CsvRowList read;
    for (uint64_t r = 0; r < rowCount; ++r) {
        uint64_t cells = 0;
        if (!reader.Count(cells))
            return false;
        CsvRow row;
        for (uint64_t c = 0; c < cells; ++c) {
            std::wstring cell;
            if (!reader.Cell(cell))
                return false;
            row.push_back(std::move(cell));
        }
        read.push_back(std::move(row));
    }
    if (!reader.AtEnd())
        return false;
    result = static_cast<WorkbookReadResult>(code);
    rows.insert(rows.end(), std::make_move_iterator(read.begin()),
                std::make_move_iterator(read.end()));
    return true;
}

} // namespace

WorkbookReadResult ReadXlsWorkbook(const std::wstring& path, CsvRowList& rows)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return WorkbookReadResult::NotOpened;
    const pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return WorkbookReadResult::NotOpened;
    }
    if (child == 0) {
        close(ends[0]);
        ReadInChild(path, ends[1]);
    }
    // The parent must drop its own write end before reading, or the pipe would never report end of
    // file and each read would run into the time limit.
    close(ends[1]);
    std::string answer;
    const bool answered = ReadAnswer(ends[0], answer);
    close(ends[0]);
    // Without the kill, the wait below could block forever on a child that hangs.
    if (!answered)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    WorkbookReadResult result = WorkbookReadResult::Damaged;
    if (!answered || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !ParseAnswer(answer, result, rows))
        return WorkbookReadResult::Damaged;
    return result;
}
