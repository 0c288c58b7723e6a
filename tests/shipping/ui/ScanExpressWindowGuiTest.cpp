/*
 * Scans a waybill number into the express print window and checks that just the matching package
 * is printed and marked. The fixture points the print settings at a test component, and its
 * factory builds the batch print dialog with the filter the scan window supplies. The test's steps
 * wait for the result row before ending the modal loop, then compare the row, the component's
 * tasks and the database flags.
 */
#include "printing/PrintComponentSettings.h"
#include "printing/ui/CaiNiaoBatchPrintDlg.h"
#include "shipping/ui/ScanCommands.h"
#include "tests/printing/WaybillPrintFixture.h"
#include "tests/shipping/ui/ScanGuiSupport.h"
#include "tests/ui/UiTestPump.h"

using namespace daxtest;

namespace {

class ScanExpressWindowGuiTest : public WaybillPrintTest {
protected:
    void SetUp() override
    {
        WaybillPrintTest::SetUp();
        InstallUiStopPump();
        PrintComponentSettings settings;
        // Must be set before a print dialog is made, so that its tasks go to the test component.
        settings.address = m_component.Url();
        SetPrintComponentSettings(settings);
    }
    void TearDown() override
    {
        // The settings are not part of the fixture, so defaults are put back before the component
        // they point at is torn down.
        SetPrintComponentSettings(PrintComponentSettings());
        WaybillPrintTest::TearDown();
    }
    ScanWindowServices Services()
    {
        ScanWindowServices services;
        services.tradeDB = [this] { return static_cast<CUserDB*>(&m_db); };
        services.makeExpressPrint = [this](const std::wstring& filter) {
            auto* dialog = new CCaiNiaoBatchPrintDlg(m_db);
            dialog->SetFilter(filter);
            // Reports success without opening anything on the desktop.
            dialog->SetUrlOpener([](std::string_view) { return true; });
            return dialog;
        };
        return services;
    }
};

} // namespace

TEST_F(ScanExpressWindowGuiTest, AWaybillNumberPrintsThatPackagesWaybillOnly)
{
    StorePackage(L"T1", kTemplateX);
    const int second = StorePackage(L"T2", kTemplateX);
    CPrintExpressScanInputTextDlg dialog(nullptr, ScanCodeKind::WaybillCode, Services());
    DriveModal({[&] {
                    if (!dialog.IsShown())
                        return false;
                    EXPECT_EQ(dialog.GetTitle(), wxString(L"扫描打印快递单"));
                    Scan(dialog, L"WT2");
                    return true;
                },
                [&] {
                    if (ResultRows(dialog).size() < 1)
                        return false;
                    dialog.EndModal(wxID_CANCEL);
                    return true;
                }},
               [&] { dialog.ShowModal(); });
    EXPECT_EQ(ResultTexts(dialog), std::vector<std::wstring>{L"1|WT2|成功|WT2|PCT2"});
    EXPECT_EQ(Tasks().size(), 1u);
    // The count shows that one package was marked, the query by id that it was the second; neither
    // would prove it alone.
    EXPECT_EQ(m_db.execScalar("select count(*) from packageinfo where is_express_print=1;"), 1);
    EXPECT_EQ(m_db.execScalar(("select is_express_print from packageinfo where id=" +
                               std::to_string(second) + ";")
                                  .c_str()),
              1);
}
