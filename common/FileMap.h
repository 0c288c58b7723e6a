#pragma once

// A read-only memory mapping of a whole file, the input of the text-file and
// waybill imports. The file is opened for reading only, so read-only files
// and files another program holds open can be mapped. One object maps at
// most one file; it belongs to its caller's thread.

#include <cstdint>
#include <string>

class CFileMap {
public:
    CFileMap() = default;
    virtual ~CFileMap();
    CFileMap(const CFileMap&) = delete;
    CFileMap& operator=(const CFileMap&) = delete;

    /// 1 when the whole file is mapped, else 0: a null path, a second Open, an
    /// empty file or anything that is not a regular file gives 0. A file that
    /// cannot be opened is also logged.
    int Open(const wchar_t* path);
    /// True after an Open that found a regular file without bytes: the file
    /// is there and holds nothing, which is not a failure to open it.
    bool IsEmptyFile() const { return m_emptyFile; }
    /// Unmaps the view early; the object can then map another file.
    void Close();

    /// The first byte of the mapped file (null when nothing is mapped).
    const unsigned char* View() const { return m_view; }
    uint64_t Size() const { return m_size; }

private:
    const unsigned char* m_view = nullptr;
    uint64_t m_size = 0;
    bool m_emptyFile = false;
};

/// The system's message for an error code without line breaks at its end (CR
/// LF pairs inside become a space), or "Error %u" ("Error 0x%08x" for a
/// negative code) when there is none. Returns the text's length.
int GetSystemErrorText(int code, std::wstring& text);
