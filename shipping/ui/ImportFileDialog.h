#pragma once

// The open-file dialog of the shipping imports ("打开导入文件", .csv and
// .txt files first). UI thread.

#include <string>

class wxWindow;

/// The chosen path; empty when the user cancelled.
std::wstring ChooseImportFile(wxWindow* parent);
