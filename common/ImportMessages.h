#pragma once

// The information messages of the file imports, and the function through
// which the owning dialog shows them (the importer itself has no windows).

#include <functional>
#include <string>
#include <string_view>

/// Shows one information message; called on the importer's thread.
using ImportMessageFn = std::function<void(const std::wstring& text)>;

/// A text file (or a temporary file) that cannot be mapped.
std::wstring OpenFileFailedMessage(std::wstring_view path);

inline constexpr const wchar_t* kCsvImportErrorMessage =
    L"导入CSV文件出错，请检查你的CSV文件是否合法";
inline constexpr const wchar_t* kWorkbookImportErrorMessage =
    L"导入excel文件出错，请检查你的excel文件是否合法";
