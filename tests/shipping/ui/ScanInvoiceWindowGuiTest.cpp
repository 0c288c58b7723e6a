/*
 * Covers the delivery note scan window, both when a template is chosen and when the choice ends
 * without one. The fixture supplies the template chooser, the template manager and the print
 * dialog as callbacks and counts the calls of the first two. With a template, a scanned package
 * number leads to one printed note and one marked package; without one, the window closes itself
 * before its controls are built.
 */
#include "shipping/ui/ScanCommands.h"
#include "tests/printing/ui/InvoicePrintDialogFixture.h"
#include "tests/shipping/ui/ScanGuiSupport.h"

using namespace daxtest;

namespace {

class ScanInvoiceWindowGuiTest : public InvoiceBatchPrintDlgTest {
protected:
    ScanWindowServices Services(int chosen)
    {
        ScanWindowServices services;
        services.tradeDB = [this] { return static_cast<CUserDB*>(&m_db); };
        services.chooseInvoiceTemplate = [this, chosen](wxWindow*) {
            ++m_asked;
            return chosen;
        };
        services.manageInvoiceTemplates = [this](wxWindow*) { ++m_managed; };
        services.makeInvoicePrint = [this](int templateId, const std::wstring& filter) {
            // release() gives up the smart pointer's hold, so ownership passes to the caller.
            return Make(filter, templateId).release();
        };
        return services;
    }
    int m_asked = 0;
    int m_managed = 0;
};

} // namespace

TEST_F(ScanInvoiceWindowGuiTest, APackageNumberPrintsItsDeliveryNote)
{
    Store(10, 1);
    Store(11, 1);
    CPrintInvoiceScanInputTextDlg dialog(nullptr, ScanCodeKind::PackageCode,
                                         Services(kInvoiceTemplateId));
    DriveModal({[&] {
                    if (!dialog.IsShown())
                        return false;
                    EXPECT_EQ(dialog.GetTitle(), wxString(L"扫描打印发货单"));
                    EXPECT_EQ(dialog.TemplateId(), kInvoiceTemplateId);
                    Scan(dialog, L"P11");
                    return true;
                },
                [&] {
                    if (ResultRows(dialog).size() < 1)
                        return false;
                    dialog.EndModal(wxID_CANCEL);
                    return true;
                }},
               [&] { dialog.ShowModal(); });
    EXPECT_EQ(ResultTexts(dialog), std::vector<std::wstring>{L"1|P11|成功|W11|P11"});
    // An ASSERT, since element 0 is read next.
    ASSERT_EQ(m_host.scanned.size(), 1u) << "only the scanned package's note";
    EXPECT_EQ(m_host.scanned[0].at(1), "P11");
    EXPECT_EQ(Marked(), std::vector<std::string>{"11"});
    // The template is asked for once per window, not once per scan.
    EXPECT_EQ(m_asked, 1);
}

TEST_F(ScanInvoiceWindowGuiTest, NoTemplateOpensTheManagerAndACancelledChoiceClosesTheWindow)
{
    // 0 stands for no template to choose and opens the manager; -1 stands for a cancelled choice
    // and does not.
    for (int chosen : {0, -1}) {
        SCOPED_TRACE(chosen);
        // Both rounds share one fixture, so the count of the first would otherwise carry over.
        m_managed = 0;
        CPrintInvoiceScanInputTextDlg dialog(nullptr, ScanCodeKind::WaybillCode, Services(chosen));
        // A window shown without its controls would take a scanner's Enter.
        int shown = 0;
        dialog.Bind(wxEVT_SHOW, [&](wxShowEvent& event) {
            shown += event.IsShown() ? 1 : 0;
            event.Skip();
        });
        // No steps are needed: ShowModal has to return by itself with wxID_CANCEL.
        DriveModal({}, [&] { EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL); });
        EXPECT_EQ(m_managed, chosen == 0 ? 1 : 0);
        EXPECT_EQ(dialog.Grid(), nullptr) << "the window closed before it was built";
        EXPECT_EQ(shown, 0) << "never shown without a template";
    }
}
