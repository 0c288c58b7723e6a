// Delivery notes printed through the suite's CUPS queue: read back from the
// PDF it writes, a batch as a few jobs of many pages, a job the queue
// refuses failing its own notes only, and with the queue stopped in the
// middle of the batch, where the job waits for the queue and every way of
// stopping it ends that wait at once.
#include "printing/CupsPrinterLookup.h"
#include "tests/printing/ui/InvoicePrintDialogFixture.h"
#include "tests/printing/ui/PdfReadBack.h"
#include "tests/printing/ui/cups/PrintServer.h"
#include "ui/DStatusBar.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <regex>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The CUPS lookup that takes a step at its n-th ask for a printer (the first
// ask is the printer set-up's, then one per document), before CUPS answers
// or after.
class SteppingLookup final : public CPrinterLookup {
public:
    // Before lets the step change the queue or the database first, so CUPS already answers for the
    // changed state. After keeps the answer CUPS gave before the step, so the program goes on with
    // one that may no longer be true.
    enum class When { Before, After };
    SteppingLookup(int at, When when, std::function<void()> step)
        : m_at(at), m_when(when), m_step(std::move(step))
    {
    }
    std::optional<PrinterInfo> FindPrinter(const std::wstring& name) const override
    {
        // Compared for equality and counted from 1, so the step is taken once however often the
        // program asks again. With m_at 3, the set-up and the first document pass and the second
        // document meets the step.
        const bool now = ++finds == m_at;
        if (now && m_when == When::Before)
            m_step();
        auto printer = m_cups.FindPrinter(name);
        if (now && m_when == When::After)
            m_step();
        return printer;
    }
    std::optional<PrinterInfo> DefaultPrinter() const override { return m_cups.DefaultPrinter(); }
    std::vector<PrinterInfo> ListPrinters() const override { return m_cups.ListPrinters(); }

    // Mutable because the lookup's methods are const, atomic so a test can read it while a run is
    // asking.
    mutable std::atomic<int> finds{0};

private:
    int m_at;
    When m_when;
    std::function<void()> m_step;
    CCupsPrinterLookup m_cups;
};

void QueueCommand(const char* command)
{
    daxtest::PrintServerCommand(std::string(command) + " " + daxtest::kPdfQueue);
}

// The PDFs written since `before`, by job number.
std::vector<std::filesystem::path> NewPdfs(const std::vector<std::filesystem::path>& before)
{
    // Keyed by number, not name, so job 10 comes after job 9, where file names would put job_10
    // before job_9. Tests can then compare pages in the order of the jobs.
    std::map<int, std::filesystem::path> byJob;
    const std::regex job("job_([0-9]+)\\.pdf$");
    for (const auto& file : daxtest::WrittenPdfs()) {
        std::smatch number;
        const std::string name = file.filename().string();
        if (std::find(before.begin(), before.end(), file) == before.end() &&
            std::regex_search(name, number, job))
            byJob[std::stoi(number[1])] = file;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& [number, file] : byJob)
        files.push_back(file);
    return files;
}

// The package codes on each page of the PDFs, pages in order.
std::vector<std::string> PackageCodesByPage(const std::vector<std::filesystem::path>& pdfs)
{
    std::vector<std::string> codes;
    for (const auto& pdf : pdfs) {
        const std::string info = daxtest::CommandOutput("pdfinfo " + daxtest::Quoted(pdf));
        std::smatch pages;
        const int count = std::regex_search(info, pages, std::regex("Pages:\\s+([0-9]+)"))
                              ? std::stoi(pages[1])
                              : 0;
        for (int page = 1; page <= count; ++page) {
            // The -singlefile option leaves the page number out of the picture's name, so the file
            // to scan and remove is this name with .png added.
            const std::string image = pdf.string() + ".page";
            daxtest::CommandOutput("pdftoppm -r 300 -gray -singlefile -png -f " +
                                   std::to_string(page) + " -l " + std::to_string(page) + " " +
                                   daxtest::Quoted(pdf) + " " + daxtest::Quoted(image));
            const std::string out = daxtest::CommandOutput("zbarimg -q --raw -Scode128.enable " +
                                                           daxtest::Quoted(image + ".png"));
            std::filesystem::remove(image + ".png");
            std::smatch code;
            // A page may also carry a waybill code, so the search picks the one that starts with
            // P: W21 and P21 give P21. A page without such a code still adds an entry, which keeps
            // the others in step with their pages.
            codes.push_back(std::regex_search(out, code, std::regex("P[0-9]+")) ? code.str()
                                                                                : "(none)");
        }
    }
    return codes;
}

class CupsQueueTest : public daxtest::InvoiceBatchPrintDlgTest {
protected:
    void SetUp() override
    {
        daxtest::UsePrintServer();
        // A queue left stopped or refusing would hold its jobs or take none, so it is started and
        // opened before the wait for it to empty.
        ASSERT_EQ(daxtest::PrintServerCommand(std::string("cupsenable ") + daxtest::kPdfQueue), 0);
        ASSERT_EQ(daxtest::PrintServerCommand(std::string("cupsaccept ") + daxtest::kPdfQueue), 0);
        ASSERT_TRUE(daxtest::WaitForEmptyQueue());
        InvoiceBatchPrintDlgTest::SetUp();
        // Comes after the base set-up, since the templates have to be in the database before they
        // can be pointed at the queue.
        ASSERT_GE(m_db.ExecDML("update custom_invoice_print_templates2 set printer_name='DaxPDF';"),
                  1);
    }
    void TearDown() override
    {
        // Some tests leave the queue stopped or refusing jobs. A stopped queue would never empty,
        // so it is started again before the wait, and the next test finds no jobs of this one.
        daxtest::PrintServerCommand(std::string("cupsenable ") + daxtest::kPdfQueue);
        daxtest::PrintServerCommand(std::string("cupsaccept ") + daxtest::kPdfQueue);
        EXPECT_TRUE(daxtest::WaitForEmptyQueue());
        InvoiceBatchPrintDlgTest::TearDown();
    }
};

} // namespace

// Each case stores three notes, of which the first gets through and the second finds the queue
// stopped. The driver holds off until the run is waiting, stops it in one of three ways and then,
// except in the closing case, lets the run end before it closes the window.
TEST_F(CupsQueueTest, PauseCloseAndClosingEachEndTheWaitForAStoppedQueue)
{
    enum class Stop { Pause, Close, Closing };
    const struct {
        Stop stop;
        const char* note;
    } cases[] = {
        {Stop::Pause, "暂停打印, then 关闭"},
        {Stop::Close, "关闭 pauses the run, the second 关闭 closes"},
        {Stop::Closing, "the window goes while the job waits"},
    };
    // Carried on through the cases, so each has notes of its own: 1 to 3, 4 to 6, 7 to 9.
    int nextId = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // The case before left the queue stopped, and this one's first note has to print.
        daxtest::PrintServerCommand(std::string("cupsenable ") + daxtest::kPdfQueue);
        std::string ids;
        for (int i = 0; i < 3; ++i, ++nextId) {
            Store(nextId, 1);
            ids += (ids.empty() ? "" : ",") + std::to_string(nextId);
        }
        const int first = nextId - 3;
        // The queue stops just before the batch's second document asks for it.
        SteppingLookup lookup(3, SteppingLookup::When::Before, [] { QueueCommand("cupsdisable"); });
        auto dialog = std::make_unique<CInvoiceBatchPrintDlg>(m_db, daxtest::kInvoiceTemplateId,
                                                              L" id in(" + Utf8ToWide(ids) + L")",
                                                              nullptr, nullptr, &lookup);
        dialog->SetProgramFolder(m_folder.wstring() + L"/");
        Clock::time_point asked{};
        Clock::duration stopTook{};
        bool stopped = false;
        daxtest::CModalDriver driver([&] {
            // Waiting: the queue was stopped and asked again after 2 s.
            if (asked == Clock::time_point{}) {
                // Asks 1 to 3 are the set-up and the two documents, the third finding the queue
                // stopped; the fourth is the repeated ask of a run that is waiting.
                if (lookup.finds < 4)
                    return false;
                asked = Clock::now();
                if (c.stop == Stop::Pause)
                    dialog->OnPause();
                else if (c.stop == Stop::Close)
                    dialog->OnCancel();
                else
                    dialog->EndModal(wxID_ABORT);
                // EndModal has ended the dialog already, so the driver is finished; the other two
                // cases go on to the next stage.
                return c.stop == Stop::Closing;
            }
            if (!stopped) {
                // The count reaches 1 once the run has ended, which is when the time it took to
                // stop is read.
                if (dialog->GetJobsFinished() != 1)
                    return false;
                stopped = true;
                stopTook = Clock::now() - asked;
                EXPECT_TRUE(dialog->GetButton(CBatchPrintDialog::kResumeId)->IsEnabled());
                EXPECT_FALSE(dialog->GetButton(CBatchPrintDialog::kPauseId)->IsEnabled());
            }
            // With no run going, this closes the window with wxID_CANCEL; in the Close case it is
            // the second press.
            dialog->OnCancel();
            return true;
        });
        const Clock::time_point shown = Clock::now();
        const int code = dialog->ShowModal();
        if (c.stop == Stop::Closing) {
            EXPECT_EQ(code, wxID_ABORT);
            // No stage of the driver saw this run end, so the time counts until ShowModal has
            // returned.
            stopTook = Clock::now() - asked;
        } else {
            EXPECT_EQ(code, wxID_CANCEL);
        }
        // Shorter than the 2 s between asks, and the stop comes soon after an ask, so a wait that
        // ended only at the next one would take too long.
        EXPECT_LT(stopTook, 1s) << "the wait for the queue ends at once";
        EXPECT_LT(Clock::now() - shown, 60s);
        dialog.reset();
        // Limited to this case's notes, as each earlier case has marked one of its own.
        EXPECT_EQ(Rows("select count(*) from packageinfo where is_invoice_print=1 and id>=" +
                       std::to_string(first)),
                  (std::vector<std::string>{"1"}))
            << "the first note printed, the others wait";
    }
}

TEST_F(CupsQueueTest, NotesReachTheQueueAndScanBackWithTheirBarcodesAndQrCode)
{
    // The same text twice: the template is XML and needs the ampersand written as an entity, and
    // the scanned code must show it turned back.
    const std::string qrText = "https://shop.example/订单?id=10&who='O Neil'";
    const std::string qrXml = "https://shop.example/订单?id=10&amp;who='O Neil'";
    std::ofstream(m_folder / "SystemTemplates" / "invoice_printtemplate_3.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?><elements>"
        << daxtest::Item(1, "waybill_code", 1, 9, "面单号", 300, 300, 9700, 1800)
        << daxtest::Item(2, "package_code", 1, 9, "包裹号", 300, 2200, 9700, 3700)
        << daxtest::Item(3, "receiver_name", 0, 12, "收货姓名", 300, 4200, 9700, 5200)
        << daxtest::Item(4, "goodslist", 2, 10, "宝贝列表", 300, 5400, 9700, 8000)
        << daxtest::Item(5, "qrbarcode", 5, 10, qrXml, 300, 8200, 4300, 12200) << "</elements>";
    Store(10, 2);
    const auto before = daxtest::WrittenPdfs();
    auto dialog = std::make_unique<CInvoiceBatchPrintDlg>(m_db, daxtest::kInvoiceTemplateId,
                                                          L" id in(10)", nullptr);
    dialog->SetProgramFolder(m_folder.wstring() + L"/");
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(Marked(), (std::vector<std::string>{"10"}));
    EXPECT_EQ(Rows("select invoice_printer_name from packageinfo where id=10"),
              (std::vector<std::string>{"DaxPDF"}));

    std::vector<std::filesystem::path> written;
    ASSERT_TRUE(daxtest::PumpUntil(
        [&] {
            // Built anew at each poll; otherwise the same file would be added again and the size
            // would pass 1.
            written.clear();
            for (const auto& file : daxtest::WrittenPdfs())
                if (std::find(before.begin(), before.end(), file) == before.end())
                    written.push_back(file);
            // Complete once the queue has no job left.
            return written.size() == 1 &&
                   daxtest::CommandOutput(std::string("lpstat -o ") + daxtest::kPdfQueue).empty();
        },
        std::chrono::seconds(60)));
    // CUPS-PDF redraws the page through PostScript and keeps no text layer
    // for these fonts: the codes are what can be read back.
    EXPECT_EQ(daxtest::PdfSymbols(written[0]),
              (std::vector<std::string>{"CODE-128:P10", "CODE-128:W10", "QR-Code:" + qrText}));
}

TEST_F(CupsQueueTest, ABatchGoesAsFewJobsOfOnePagePerNoteInOrderAndEveryNoteIsMarked)
{
    std::vector<std::string> ids;
    std::vector<std::string> codes;
    for (int id = 21; id <= 26; ++id) {
        Store(id, 1);
        ids.push_back(std::to_string(id));
        codes.push_back("P" + std::to_string(id));
    }
    const auto before = daxtest::WrittenPdfs();
    auto dialog = std::make_unique<CInvoiceBatchPrintDlg>(m_db, daxtest::kInvoiceTemplateId,
                                                          L" id>=21 and id<=26", nullptr);
    dialog->SetProgramFolder(m_folder.wstring() + L"/");
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(Marked(), ids);
    dialog.reset();

    ASSERT_TRUE(daxtest::WaitForEmptyQueue());
    const auto pdfs = NewPdfs(before);
    // Six notes make at least two jobs, because the first goes alone, and fewer than six, because
    // the others share.
    ASSERT_GE(pdfs.size(), 2u);
    EXPECT_LT(pdfs.size(), 6u) << "notes share jobs";
    EXPECT_EQ(PackageCodesByPage({pdfs[0]}), std::vector<std::string>{"P21"})
        << "the first note goes alone, at once";
    // Comparing all pages in job order also shows that no note was printed twice, left out or
    // given a second page.
    EXPECT_EQ(PackageCodesByPage(pdfs), codes);
    const std::string size = daxtest::CommandOutput("pdfinfo " + daxtest::Quoted(pdfs.back()));
    // The size is in points of 1/72 inch: 100 / 25.4 * 72 = 283.46 and 150 / 25.4 * 72 = 425.2.
    EXPECT_NE(size.find("283 x 425 pts"), std::string::npos) << "100 × 150 mm: " << size;
}

TEST_F(CupsQueueTest, ARefusedJobFailsTheRunAndMarksNoneOfItsNotes)
{
    for (int id = 31; id <= 34; ++id)
        Store(id, 1);
    const auto before = daxtest::WrittenPdfs();
    // The queue refuses jobs once it has let the second document start: the
    // document is drawn, and its job is refused.
    SteppingLookup lookup(3, SteppingLookup::When::After, [] { QueueCommand("cupsreject"); });
    auto dialog = std::make_unique<CInvoiceBatchPrintDlg>(
        m_db, daxtest::kInvoiceTemplateId, L" id>=31 and id<=34", nullptr, nullptr, &lookup);
    dialog->SetProgramFolder(m_folder.wstring() + L"/");
    std::wstring status;
    int nextRow = -1;
    auto driver = CloseAfterFirstRun(*dialog, [&] {
        status = dialog->GetStatusBar()->GetStatusText(0).ToStdWstring();
        nextRow = dialog->GetNextRow();
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    dialog.reset();
    EXPECT_EQ(Marked(), std::vector<std::string>{"31"}) << "only the first job was taken";
    // Rows count from 0, so 1 is note 32: the refused job held notes 32 to 34, and none of them is
    // passed over.
    EXPECT_EQ(nextRow, 1) << "the next run starts with the refused job's first note";
    EXPECT_EQ(status, L"打印机拒绝了打印文档：DaxPDF");
    ASSERT_TRUE(daxtest::WaitForEmptyQueue());
    EXPECT_EQ(PackageCodesByPage(NewPdfs(before)), std::vector<std::string>{"P31"});
}

TEST_F(CupsQueueTest, APackageGoneInTheMiddleOfAJobFailsItsRowAloneAndTheRunGoesOnPastIt)
{
    for (int id = 41; id <= 45; ++id)
        Store(id, 1);
    const auto before = daxtest::WrittenPdfs();
    // Removed as the first document starts, after the window listed it.
    SteppingLookup lookup(2, SteppingLookup::When::Before,
                          [&] { m_db.ExecDML("delete from packageinfo where id=43;"); });
    auto dialog = std::make_unique<CInvoiceBatchPrintDlg>(
        m_db, daxtest::kInvoiceTemplateId, L" id>=41 and id<=45", nullptr, nullptr, &lookup);
    dialog->SetProgramFolder(m_folder.wstring() + L"/");
    std::vector<std::wstring> states;
    int nextRow = -1;
    auto driver = CloseAfterFirstRun(*dialog, [&] {
        states = Column(*dialog, 1);
        nextRow = dialog->GetNextRow();
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL) << "a failed row keeps the window open";
    dialog.reset();
    EXPECT_EQ(Marked(), (std::vector<std::string>{"41", "42", "44", "45"}));
    ASSERT_EQ(states.size(), 5u);
    // Row 2 is note 43, the deleted one; row 3 is note 44, which the same run still prints after
    // it.
    EXPECT_EQ(states[2], CInvoiceBatchPrintDlg::kPackageMissingText);
    EXPECT_EQ(states[3], L"打印完成");
    // One past the last row, which is 4, so the next run would not go back to the failed row.
    EXPECT_EQ(nextRow, 5);
    ASSERT_TRUE(daxtest::WaitForEmptyQueue());
    EXPECT_EQ(PackageCodesByPage(NewPdfs(before)),
              (std::vector<std::string>{"P41", "P42", "P44", "P45"}));
}

TEST_F(CupsQueueTest, APackageGoneWhileARefusedJobGathersLeavesTheNextRunAtTheRefusedNote)
{
    for (int id = 51; id <= 53; ++id)
        Store(id, 1);
    // As the second document (note 52) starts, the queue will refuse its job
    // and note 53's package goes: its row fails while note 52 waits.
    SteppingLookup lookup(3, SteppingLookup::When::After, [&] {
        // Both happen after CUPS has answered for the second document, so note 52 is still drawn
        // and its job meets the refusal only when it is handed over.
        QueueCommand("cupsreject");
        m_db.ExecDML("delete from packageinfo where id=53;");
    });
    auto dialog = std::make_unique<CInvoiceBatchPrintDlg>(
        m_db, daxtest::kInvoiceTemplateId, L" id>=51 and id<=53", nullptr, nullptr, &lookup);
    dialog->SetProgramFolder(m_folder.wstring() + L"/");
    int nextRow = -1;
    auto driver = CloseAfterFirstRun(*dialog, [&] { nextRow = dialog->GetNextRow(); });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    dialog.reset();
    EXPECT_EQ(Marked(), std::vector<std::string>{"51"});
    // Row 2, note 53, failed while row 1 was still waiting in its job. Had the failed row moved
    // the start on, it would be 3 and the next run would leave note 52 out.
    EXPECT_EQ(nextRow, 1) << "note 52 was never taken: the next run starts with it";
}
