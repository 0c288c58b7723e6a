#pragma once

// Conversion of a text file into a UTF-16 little-endian file without mark,
// the input of the waybill-number import. Holds no data of its own; belongs
// to its caller's thread.

#include "common/ImportMessages.h"

#include <string>
#include <utility>

class CWideCharFile {
public:
    explicit CWideCharFile(ImportMessageFn showMessage) : m_showMessage(std::move(showMessage)) {}
    virtual ~CWideCharFile() = default;

    /// Converts a non-empty file from the ANSI code page into a newly created
    /// target. 1 on success; 0 when the source cannot be mapped or is empty,
    /// or the target cannot be written.
    int ConvertAnsiFileToUtf16(const std::wstring& source, const std::wstring& target);
    /// The same from UTF-8, skipping a leading three-byte mark when asked; 0
    /// also when nothing follows the skipped mark.
    int ConvertUtf8FileToUtf16(const std::wstring& source, const std::wstring& target,
                               bool skipMark);

    /// Brings a text file to a new temporary file by its mark or content and
    /// returns that file's path, which the caller reads and deletes; empty
    /// when no temporary file could be made or filled (the open message is
    /// shown when the file cannot be mapped).
    std::wstring ConvertTextFileToUtf16(const std::wstring& path);

private:
    ImportMessageFn m_showMessage;
};

/// A new empty file with the prefix "NEW" in the user's temporary folder;
/// empty when none could be made.
std::wstring MakeImportTempFile();
