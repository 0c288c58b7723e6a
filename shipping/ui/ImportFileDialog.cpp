/*
 * Runs a modal open dialog that takes one existing file; any result but OK becomes an empty
 * string, so empty means nothing was chosen.
 */
#include "shipping/ui/ImportFileDialog.h"

#include <wx/filedlg.h>

std::wstring ChooseImportFile(wxWindow* parent)
{
    wxFileDialog dialog(parent, L"打开导入文件", wxEmptyString, wxEmptyString,
                        L"导入文件(*.csv;*.txt)|*.csv;*.txt|csv文件(*.csv)|*.csv|"
                        L"txt文件(*.txt)|*.txt|所有文件(*.*)|*.*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return {};
    return dialog.GetPath().ToStdWstring();
}
