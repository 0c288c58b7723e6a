/*
 * Asks the user and opens printers on the window's thread, turning a hand-off that gives no result
 * into a no, no printer or no device. ShowPrintDialog keeps the output file chosen along with the
 * file target, and the next CreateDevice uses it up. The device made there is returned inside a
 * wrapper that sends the job's later calls to the same thread.
 */
#include "printing/ui/WxPrintHost.h"

#include "common/MainFrameCommands.h"
#include "printing/PrintToFile.h"
#include "printing/ui/CupsQueuePrintDevice.h"
#include "printing/ui/PdfFilePrintDevice.h"
#include "printing/ui/SystemPrintDialog.h"
#include "printing/ui/WindowThreadPrintDevice.h"

#include <utility>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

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
    // Shared with the call, so that a dialog still open when a stop ends the wait writes into
    // living memory and not into this method's finished frame.
    auto chosen = std::make_shared<SystemPrinterChoice>();
    const auto answer = SendToWindow(
        m_window,
        [chosen](wxWindow& window) -> long {
            auto choice = ShowSystemPrintDialog(&window);
            if (!choice)
                return 0;
            *chosen = std::move(*choice);
            return 1;
        },
        m_stop);
    // A cancelled dialog, a wait that was ended and an empty printer name all count as no choice.
    if (answer.value_or(0) == 0 || chosen->printer.empty())
        return std::nullopt;
    // Read only once the UI thread is done with it.
    m_chosenOutputFile = chosen->outputFile;
    return chosen->printer;
}

std::unique_ptr<CPrintDevice> CWxPrintHost::CreateDevice(const PrinterSetup& setup)
{
    // The outer pointer keeps the result slot alive for a call that finishes late; the inner one
    // is the device itself, which then goes with the slot.
    auto device = std::make_shared<std::shared_ptr<CPrintDevice>>();
    // The call captures this pointer and not the host, so a late call does not touch the host's
    // members. The lookup itself must still exist then.
    const CPrinterLookup* lookup = &m_lookup;
    // The file chosen with the file target in the print dialog, once.
    std::string outputFile = std::exchange(m_chosenOutputFile, std::string());
    const auto made = SendToWindow(
        m_window,
        [device, setup, lookup, outputFile](wxWindow& window) -> long {
            if (!IsPrintToFile(setup.printerName)) {
                *device = std::make_shared<CCupsQueuePrintDevice>(setup, *lookup);
                return 1;
            }
            // Empty unless a file was chosen since the last device was made, as making a device
            // takes the kept path; the user is then asked for one.
            std::string path = outputFile;
            if (path.empty()) {
                wxFileDialog ask(&window, wxString::FromUTF8("打印到文件"), wxString(),
                                 wxString::FromUTF8("打印.pdf"), "PDF (*.pdf)|*.pdf",
                                 wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
                if (ask.ShowModal() != wxID_OK)
                    return 0;
                path = ask.GetPath().utf8_string();
            }
            auto pdf = std::make_shared<CPdfFilePrintDevice>(setup, path);
            // A file that cannot be opened fails the set-up here, before the job starts a document
            // on it.
            if (!pdf->IsOpen())
                return 0;
            *device = std::move(pdf);
            return 1;
        },
        m_stop);
    // Read only once the UI thread is done with it.
    if (made.value_or(0) == 0 || !*device)
        return nullptr;
    return std::make_unique<CWindowThreadPrintDevice>(*device, m_window, m_stop);
}
