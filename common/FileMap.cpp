/*
 * Maps a whole regular file read-only into memory and turns system error codes into text. An
 * object holds at most one mapping: Open refuses while m_view is set, and Close, which the
 * destructor also calls, unmaps it and makes Open possible again.
 */
#include "common/FileMap.h"

#include "common/FilePath.h"
#include "common/Log.h"
#include "common/TextConversion.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CFileMap::~CFileMap()
{
    Close();
}

// Pointers into the view are invalid afterwards. A second call does nothing, since m_view is null
// by then.
void CFileMap::Close()
{
    if (m_view)
        munmap(const_cast<unsigned char*>(m_view), m_size);
    m_view = nullptr;
    m_size = 0;
}

int CFileMap::Open(const wchar_t* path)
{
    if (!path || m_view)
        return 0;
    int fd = ::open(Utf8Path(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::wstring error;
        GetSystemErrorText(errno, error);
        LogError("CFileMap::Open Error:%ls", error.c_str());
        return 0;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        // An empty file cannot be mapped, so it returns 0 like a failure but sets m_emptyFile. If
        // fstat fails, the zeroed info is no regular file and the flag becomes false.
        m_emptyFile = S_ISREG(info.st_mode) && info.st_size == 0;
        ::close(fd);
        return 0;
    }
    auto size = static_cast<uint64_t>(info.st_size);
    // The mapping keeps the file open; the descriptor is not needed after it.
    void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (view == MAP_FAILED)
        return 0;
    madvise(view, size, MADV_SEQUENTIAL);
    m_view = static_cast<const unsigned char*>(view);
    m_size = size;
    return 1;
}

int GetSystemErrorText(int code, std::wstring& text)
{
    char buffer[256];
    // GNU strerror_r may return a static text instead of filling the buffer.
    const char* message = strerror_r(code, buffer, sizeof buffer);
    // Codes without a message of their own are shown as numbers: 9999 gives Error 9999, -1 gives
    // Error 0xffffffff.
    if (!message || std::strncmp(message, "Unknown error", 13) == 0) {
        char fallback[32];
        if (code < 0)
            std::snprintf(fallback, sizeof fallback, "Error 0x%08x", static_cast<unsigned>(code));
        else
            std::snprintf(fallback, sizeof fallback, "Error %u", static_cast<unsigned>(code));
        text = Utf8ToWide(fallback);
        // The count is in UTF-16 units, which can exceed text.size() where wchar_t is wider.
        return static_cast<int>(Utf16Length(text));
    }
    std::string_view raw(message);
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r'))
        raw.remove_suffix(1);
    std::string cleaned;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            cleaned += ' ';
            ++i;
        } else {
            cleaned += raw[i];
        }
    }
    text = Utf8ToWide(cleaned);
    return static_cast<int>(Utf16Length(text));
}
