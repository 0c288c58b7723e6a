#include "printing/ui/WxPrintHost.h"

#include "common/MainFrameCommands.h"
#include "printing/ui/WindowThreadPrintDevice.h"
#include "printing/ui/WxPrinterDevice.h"

#include <wx/msgdlg.h>
#include <wx/printdlg.h>

CWxPrintHost::CWxPrintHost(WindowLinkPtr window, const CPrinterLookup& lookup,
                           const CStopEvent* stop)
    : m_window(std::move(window)), m_lookup(lookup), m_stop(stop)
{
}

bool CWxPrintHost::AskYesNo(const std::wstring& question)
{
    const auto answer = SendToWindow(
        m_window,
        [question](wxWindow& window) -> long {
            return wxMessageBox(wxString(question.c_str(), question.size()), kMainFrameTitle,
                                wxYES_NO | wxICON_QUESTION, &window) == wxYES;
        },
        m_stop);
    return answer.value_or(0) != 0;
}

std::optional<std::wstring> CWxPrintHost::ShowPrintDialog()
{
    auto chosen = std::make_shared<std::wstring>();
    const auto answer = SendToWindow(
        m_window,
        [chosen](wxWindow& window) -> long {
            wxPrintDialogData data;
            data.EnablePrintToFile(false);
            wxPrintDialog dialog(&window, &data);
            if (dialog.ShowModal() != wxID_OK)
                return 0;
            *chosen = dialog.GetPrintDialogData().GetPrintData().GetPrinterName().ToStdWstring();
            return 1;
        },
        m_stop);
    if (answer.value_or(0) == 0 || chosen->empty())
        return std::nullopt;
    return *chosen;
}

std::unique_ptr<CPrintDevice> CWxPrintHost::CreateDevice(const PrinterSetup& setup)
{
    auto device = std::make_shared<std::shared_ptr<CPrintDevice>>();
    const CPrinterLookup* lookup = &m_lookup;
    const auto made = SendToWindow(
        m_window,
        [device, setup, lookup](wxWindow&) -> long {
            *device = std::make_shared<CWxPrinterDevice>(setup, *lookup);
            return 1;
        },
        m_stop);
    // Read only once the UI thread is done with it.
    if (!made || !*device)
        return nullptr;
    return std::make_unique<CWindowThreadPrintDevice>(*device, m_window, m_stop);
}
