#pragma once

// CSelectCaiNiaoPrinterNameDialog: lets the user pick one of the print
// component's usable printers. DoModal connects and asks for the printers on
// a worker under a progress box (cancellable), so the window never freezes
// while the component is slow; then it shows the not-running warning, a
// message box, or the task dialog with one radio button per printer.
// The embedded client's connection ends with DoModal. UI thread only.

#include "net/ui/DialogMessage.h"
#include "printing/TBCaiNiaoPrinterManage.h"
#include "ui/TaskDialog.h"

#include <string>
#include <vector>

inline constexpr const wchar_t* kNoUsablePrinterText =
    L"没有检测到可用的打印机，请你检查打印机连接";
inline constexpr const wchar_t* kChoosePrinterTitle = L"选择电子面单打印机";
inline constexpr const wchar_t* kChoosePrinterPrompt =
    L"请你选择打印电子面单的打印机名称，然后“确定”";

class CSelectCaiNiaoPrinterNameDialog : public CTaskDialog {
public:
    explicit CSelectCaiNiaoPrinterNameDialog(wxWindow* parent);

    /// 1 when a printer was confirmed (SelectedName), 0 when none could be
    /// offered, else the id of the button that closed the dialog (2 also
    /// when the wait for the component was cancelled).
    int DoModal();
    /// The name at the selected index; empty when there is none.
    std::wstring SelectedName() const;

    CTBCaiNiaoPrinterManage m_client;
    std::wstring m_prompt; ///< main instruction; empty: the default
    std::wstring m_okText; ///< button 1; empty: "确定"
    std::vector<std::wstring> m_names;
    int m_firstRadioId = 1030;
    int m_selected = 0;
    /// The message boxes; empty: wxMessageBox.
    DialogMessageFunction m_message;
    PrintComponentUrlOpener m_openUrl = DefaultPrintComponentUrlOpener();

protected:
    bool OnButtonClicked(int id) override;
    void OnRadioButtonClicked(int id) override;

private:
    int ShowBuilt(const TaskDialogText& text);
    void Warn(const wchar_t* text);

    wxWindow* m_parent;
};
