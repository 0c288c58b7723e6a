/*
 * Asks the print component for its printers, then offers their names as radio buttons. DoModal
 * fills m_names and ShowBuilt runs the task dialog, while a radio button's id minus m_firstRadioId
 * is the position in m_names that SelectedName reads later. Every way out of DoModal disconnects
 * m_client, either directly or through ShowBuilt.
 */
#include "printing/ui/SelectCaiNiaoPrinterNameDialog.h"

#include "net/ui/PlatformCallProgressDlg.h"

#include <wx/msgdlg.h>

CSelectCaiNiaoPrinterNameDialog::CSelectCaiNiaoPrinterNameDialog(wxWindow* parent)
    : m_parent(parent)
{
}

void CSelectCaiNiaoPrinterNameDialog::Warn(const wchar_t* text)
{
    ShowDialogMessage(m_message, m_parent, text, L"DaxClient", wxOK | wxICON_WARNING);
}

int CSelectCaiNiaoPrinterNameDialog::ShowBuilt(const TaskDialogText& text)
{
    Create(m_parent, text);
    const int result = ShowModal();
    // The dialog is done with the component: its connection ends here.
    m_client.Disconnect();
    return result;
}

int CSelectCaiNiaoPrinterNameDialog::DoModal()
{
    bool connected = false;
    int count = 0;
    // The worker fills connected, count and printers by reference, so they have to outlive it and
    // are read only after the progress call has returned.
    std::vector<_tag_CaiNiaoPrinterInfo> printers;
    // Connecting and the answer may take long: a worker waits, not the window.
    const ApiResult result = RunPlatformCallWithProgress(
        m_parent, kChoosePrinterTitle, [&](ManualResetEvent* cancel) -> ApiResult {
            connected = m_client.Connect() >= 0;
            if (connected)
                count = m_client.GetPrinters(printers, cancel);
            // A failed connection also ends as kApiOk: the failure travels in connected and count,
            // and the result only tells whether the user cancelled.
            return cancel->IsSet() ? kApiCancelled : kApiOk;
        });
    // Tested before connected and count, because a cancelled wait can leave those at false and 0
    // and would otherwise show a warning to a user who just gave up.
    if (result == kApiCancelled) {
        m_client.Disconnect();
        return TaskDialogText::kCancel;
    }
    if (!connected)
        return ShowBuilt(PrintComponentNotRunningText(kNotRunningPrinterChoiceContent, true));
    if (count <= 0) {
        m_client.Disconnect();
        Warn(kGetPrintersFailedText);
        return 0;
    }
    m_names = UsablePrinterNames(printers);
    if (m_names.empty()) {
        m_client.Disconnect();
        Warn(kNoUsablePrinterText);
        return 0;
    }
    TaskDialogText text;
    text.title = kChoosePrinterTitle;
    text.icon = TaskDialogText::Icon::Information;
    text.instruction = m_prompt.empty() ? std::wstring(kChoosePrinterPrompt) : m_prompt;
    text.buttons = {{TaskDialogText::kOk, m_okText.empty() ? std::wstring(L"确定") : m_okText},
                    {TaskDialogText::kCancel, L"取消"}};
    text.allowCancel = true;
    // Ids follow the order of m_names: with m_firstRadioId at 1030, three printers get 1030, 1031
    // and 1032, and a click on 1032 sets m_selected to 2.
    for (size_t i = 0; i < m_names.size(); ++i)
        text.radios.push_back({m_firstRadioId + static_cast<int>(i), m_names[i]});
    text.defaultRadio = m_firstRadioId;
    // Matches the default radio button, so confirming without touching one yields the first name,
    // and an index from an earlier run does not linger.
    m_selected = 0;
    return ShowBuilt(text);
}

std::wstring CSelectCaiNiaoPrinterNameDialog::SelectedName() const
{
    return m_selected >= 0 && m_selected < static_cast<int>(m_names.size())
               ? m_names[static_cast<size_t>(m_selected)]
               : std::wstring();
}

bool CSelectCaiNiaoPrinterNameDialog::OnButtonClicked(int id)
{
    OpenPrintComponentPage(id, m_openUrl);
    return true;
}

void CSelectCaiNiaoPrinterNameDialog::OnRadioButtonClicked(int id)
{
    m_selected = id - m_firstRadioId;
}
