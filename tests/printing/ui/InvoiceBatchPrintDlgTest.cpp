/*
 * Runs the delivery-note window modally and checks the results in its rows, in the barcodes
 * decoded from the pages, in the marks on the packages and in the operation log. ShowModal blocks,
 * so whatever has to happen during a run is arranged beforehand: m_host.afterPage acts when a page
 * is done, and a driver is polled until the run has stopped and then resumes, reprints or closes.
 * wxID_OK means the window closed by itself without a failure; wxID_CANCEL means it was kept open
 * or could not print at all.
 */
#include "printing/ui/InvoiceBatchPrintDlg.h"

#include "tests/printing/ui/BatchPrintRuns.h"
#include "tests/printing/ui/InvoicePrintDialogFixture.h"
#include "ui/DStatusBar.h"

using daxtest::CModalDriver;
using daxtest::InvoiceBatchPrintDlgTest;
namespace fs = std::filesystem;

TEST_F(InvoiceBatchPrintDlgTest, EveryLivePackagePrintsInIdOrderWithItsBarcodesAndIsMarked)
{
    // Stored out of order, and with 11 flagged as removed, so the expected 10 and 12 prove both
    // the order by id and the filter. The second argument is the number of sub-orders: 12 has
    // O12-1 and O12-2.
    Store(12, 2);
    Store(10, 1);
    daxtest::StoredPackage removed = Simple(11);
    removed.dbflag = 1;
    Store(removed);
    auto dialog = Make(L"", daxtest::kInvoiceTemplateId);
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(dialog->TemplateRowName(), L"发货单 'A'");
    EXPECT_EQ(dialog->GetTemplateName(), L"invoice_printtemplate_3");
    EXPECT_EQ(Column(*dialog, 0), (std::vector<std::wstring>{L"1", L"2"}));
    EXPECT_EQ(Column(*dialog, 1), (std::vector<std::wstring>(2, L"打印完成")));
    EXPECT_EQ(Column(*dialog, 2), (std::vector<std::wstring>{L"W10", L"W12"}));
    EXPECT_EQ(Column(*dialog, 3), (std::vector<std::wstring>{L"P10", L"P12"}));
    EXPECT_EQ(Column(*dialog, 4).at(0), L"张三 O'Neil");
    EXPECT_EQ(Column(*dialog, 5).at(0), L"13800000001");
    EXPECT_EQ(Column(*dialog, 6).at(1).size(), 19u);
    EXPECT_EQ(Color(*dialog, 0), CInvoiceBatchPrintDlg::kPrintedColor);

    ASSERT_EQ(m_host.scanned.size(), 2u);
    // The codes of a page are listed alphabetically, not in the order the template places them
    // (package, waybill, tid, oid). The two sub-orders of 12 share one barcode, joined by a comma.
    EXPECT_EQ(m_host.scanned[0], (std::vector<std::string>{"O10-1", "P10", "T10", "W10"}));
    EXPECT_EQ(m_host.scanned[1], (std::vector<std::string>{"O12-1,O12-2", "P12", "T12", "W12"}));
    // The last note's texts.
    EXPECT_EQ(ElementText(*dialog, 5), L"收货姓名：张三 O'Neil");
    EXPECT_EQ(ElementText(*dialog, 6), L"") << "the first print has no previous time";
    EXPECT_EQ(ElementText(*dialog, 7), L"2");
    EXPECT_EQ(ElementText(*dialog, 8), L"①商品1， 1， \r\n②商品2， 2， \r\n");

    EXPECT_EQ(Marked(), (std::vector<std::string>{"10", "12"}));
    EXPECT_EQ(Rows("select invoice_facesheet_templatename,invoice_facesheet_templateid,"
                   "invoice_printer_name from packageinfo where id=12"),
              (std::vector<std::string>{"发货单 'A'|3|Label"}));
    EXPECT_EQ(Rows("select opertype,count(*) from oper_log group by opertype"),
              (std::vector<std::string>{"3|5"}))
        << "three sub-orders and two packages";

    // Read before the second print, so it can only be the time the first one stored.
    const std::string firstTime =
        Rows("select invoice_print_time from packageinfo where id=12").at(0);
    auto again = Make(L" id in(12)", daxtest::kInvoiceTemplateId);
    EXPECT_EQ(again->ShowModal(), wxID_OK);
    EXPECT_EQ(ElementText(*again, 6), Utf8ToWide(firstTime)) << "a reprint shows the last time";
}

TEST_F(InvoiceBatchPrintDlgTest, PauseDuringTheSecondOfFiveAndResumePrintsTheRest)
{
    for (int id = 1; id <= 5; ++id)
        Store(id, 1);
    auto dialog = Make(L" id in(1,2,3,4,5)", daxtest::kInvoiceTemplateId);
    // The pause is asked for when page 2 is done. That note is still marked, and the next row is
    // 2, which counts from 0 and so means note 3.
    m_host.afterPage = [&] {
        if (m_host.scanned.size() == 2)
            dialog->OnPause();
    };
    std::vector<std::string> markedAtPause;
    int nextAtPause = -1;
    CModalDriver driver([&] {
        if (dialog->GetJobsFinished() != 1 ||
            !dialog->GetButton(CBatchPrintDialog::kResumeId)->IsEnabled())
            return false;
        markedAtPause = Marked();
        nextAtPause = dialog->GetNextRow();
        m_host.afterPage = nullptr;
        dialog->OnResume();
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(markedAtPause, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(nextAtPause, 2);
    EXPECT_EQ(Marked(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(m_host.scanned.size(), 5u) << "no note printed twice";
}

TEST_F(InvoiceBatchPrintDlgTest, ARemovedPackageIsShownSkippedAndKeepsTheWindowOpen)
{
    for (int id = 1; id <= 3; ++id)
        Store(id, 1);
    auto dialog = Make(L"", daxtest::kInvoiceTemplateId);
    // All three rows are already listed when package 2 disappears, so the loss shows only when its
    // turn comes. That row fails and the run goes on to note 3.
    m_host.afterPage = [&] {
        if (m_host.scanned.size() == 1)
            ASSERT_GE(m_db.ExecDML("delete from packageinfo where id=2;"), 0);
    };
    std::wstring status;
    auto driver = CloseAfterFirstRun(
        *dialog, [&] { status = dialog->GetStatusBar()->GetStatusText(0).ToStdWstring(); });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL) << "not closed by itself";
    EXPECT_EQ(Column(*dialog, 1),
              (std::vector<std::wstring>{L"打印完成", L"包裹不存在", L"打印完成"}));
    EXPECT_EQ(Color(*dialog, 1), CInvoiceBatchPrintDlg::kErrorColor);
    EXPECT_EQ(status, L"包裹不存在");
    EXPECT_EQ(Marked(), (std::vector<std::string>{"1", "3"}));
}

TEST_F(InvoiceBatchPrintDlgTest, AFailedMarkingIsShownAndKeepsTheWindowOpen)
{
    Store(1, 2);
    // The trigger makes the log insert fail. Marking and logging succeed or fail together, so the
    // package must stay unmarked too, and the trigger's message has to reach the row's status.
    ASSERT_GE(m_db.ExecDML("create trigger no_log before insert on oper_log begin select "
                           "raise(abort,'log full'); end;"),
              0);
    auto dialog = Make(L"", daxtest::kInvoiceTemplateId);
    auto driver = CloseAfterFirstRun(*dialog, [] {});
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    ASSERT_EQ(Column(*dialog, 1).size(), 1u);
    EXPECT_NE(Column(*dialog, 1)[0].find(L"log full"), std::wstring::npos);
    EXPECT_EQ(Color(*dialog, 0), CInvoiceBatchPrintDlg::kErrorColor);
    EXPECT_TRUE(Marked().empty()) << "rolled back whole";
}

TEST_F(InvoiceBatchPrintDlgTest, UnreadableRowsFailEveryRunWithTheReasonAndMarkNothing)
{
    Store(1, 1);
    Store(2, 1);
    // The select fails from its first step: the package list cannot be read.
    ASSERT_GE(m_db.ExecDML("alter table packageinfo rename column waybill_code to gone;"), 0);
    auto dialog = Make(L"", daxtest::kInvoiceTemplateId);
    std::wstring status;
    // A second run fails the same way: it must not print "no rows".
    auto driver = daxtest::ReprintOnceThenClose(*dialog, status);
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL) << "never OK";
    // rfind limited to position 0 tests for a prefix, so the status may go on with the reason
    // after the fixed text.
    EXPECT_EQ(status.rfind(CInvoiceBatchPrintDlg::kRowsUnreadableText, 0), 0u) << status;
    EXPECT_TRUE(m_host.scanned.empty());
    EXPECT_EQ(Rows("select count(*) from oper_log"), (std::vector<std::string>{"0"}));
}

TEST_F(InvoiceBatchPrintDlgTest, MissingTemplateNoMatchAndMissingElementFile)
{
    Store(1, 1);
    // There is no driver here or in the next case, because the window ends by itself: with cancel
    // for an unknown template and with OK for a filter that matches nothing. The missing element
    // file further down leaves it open, so that case needs a driver to close it.
    auto missing = Make(L"", 99);
    EXPECT_EQ(missing->ShowModal(), wxID_CANCEL);

    auto none = Make(L" id in(42)", daxtest::kInvoiceTemplateId);
    EXPECT_EQ(none->ShowModal(), wxID_OK);
    EXPECT_TRUE(none->GetGrid()->GetCore().GetRecords().empty());

    fs::remove(m_folder / "SystemTemplates" / "invoice_printtemplate_3.xml");
    auto noFile = Make(L"", daxtest::kInvoiceTemplateId);
    auto driver = CloseAfterFirstRun(*noFile, [] {});
    EXPECT_EQ(noFile->ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(m_host.scanned.empty());
    EXPECT_TRUE(Marked().empty());
}

namespace {

/// Asks for a pause once note 2 is marked, after the window's own check:
/// the request is first noticed when note 3 is fetched.
class PauseBeforeThirdDlg : public CInvoiceBatchPrintDlg {
public:
    using CInvoiceBatchPrintDlg::CInvoiceBatchPrintDlg;

protected:
    void OnRecordPrinted(int record) override
    {
        // The base call comes first, so the note is marked before the pause is asked for.
        // GetNextRow() counts from 0: a value of 2 means that notes 1 and 2 are done and 3 is
        // next.
        CInvoiceBatchPrintDlg::OnRecordPrinted(record);
        if (GetNextRow() == 2 && !m_paused) {
            m_paused = true;
            RunOnWindow([](CBatchPrintDialog& window) { window.OnPause(); });
        }
    }

private:
    // Limits the window to one request, so the run started by the reprint is not paused again.
    bool m_paused = false;
};

} // namespace

TEST_F(InvoiceBatchPrintDlgTest, APauseNoticedAtTheFetchOfNoteThreeLeavesItForTheReprint)
{
    for (int id = 1; id <= 5; ++id)
        Store(id, 1);
    auto dialog = Make<PauseBeforeThirdDlg>(L"", daxtest::kInvoiceTemplateId);
    std::vector<std::string> markedAtPause;
    size_t printedAtPause = 0;
    CModalDriver driver([&] {
        // Reprint is the button to wait for here, not Resume as in the earlier pause test.
        // Returning false has the driver ask again later; true ends its work.
        if (dialog->GetJobsFinished() != 1 ||
            !dialog->GetButton(CBatchPrintDialog::kReprintId)->IsEnabled())
            return false;
        markedAtPause = Marked();
        printedAtPause = m_host.scanned.size();
        dialog->OnReprint();
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(markedAtPause, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(printedAtPause, 2u) << "note 3 was fetched but not printed";
    // Two pages from before the pause and three from the reprint, which therefore did not start
    // over at note 1.
    ASSERT_EQ(m_host.scanned.size(), 5u);
    EXPECT_EQ(m_host.scanned[2], (std::vector<std::string>{"O3-1", "P3", "T3", "W3"}))
        << "the reprint starts again with note 3";
    EXPECT_EQ(Marked(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}
