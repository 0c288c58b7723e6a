/*
 * Runs the exchange batch print dialog as a modal window over a temporary database and program
 * folder, with a bitmap back-end in the printer's place. A test fills the shared sheet list,
 * builds the dialog on it and calls ShowModal. The host keeps the barcodes read back from each
 * page and offers a hook after a page, from which a test can pause the job. Where a second job is
 * needed, a driver working inside the modal loop waits for the first to finish, notes the state
 * and then resumes or reprints. Results are read from the grid rows, the scanned codes and the
 * elements' last texts.
 */
#include "printing/ui/ExchangeBatchPrintDlg.h"

#include "db/UserTradeDB.h"
#include "printing/MulDiv.h"
#include "printing/ui/PrintReportRecord.h"
#include "tests/db/DbTestSupport.h"
#include "tests/printing/RecordPrint.h"
#include "tests/printing/ui/BatchPrintRuns.h"
#include "tests/printing/ui/BitmapPrintHost.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DReportCtrl.h"
#include "ui/DStatusBar.h"

#include <filesystem>
#include <fstream>
#include <wx/button.h>

using daxtest::CModalDriver;

namespace {

namespace fs = std::filesystem;

// The insert in SetUp and the element file name in WriteElements spell out the same 5, so changing
// this constant alone leaves MakeDialog asking for a template that has no row.
constexpr int kTemplateId = 5;

class ExchangeBatchPrintDlgTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        InstallUiStopPump();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        // Page size and offset are in millimetres: 100 by 150, moved 2 right and 1 up. The paper
        // and offset test depends on these numbers.
        ASSERT_GT(m_db.ExecInsert(
                      "insert into custom_exchange_print_templates(id,state,name,position,"
                      "page_width,page_height,printer_name,client_left,client_top,picfilename,"
                      "printpic) values(5,1,'顺丰纸单',1,100,150,'Label',2,-1,'',0);"),
                  0);
        m_folder = daxtest::MakeTempDir("exchange-print");
        // The folder has to exist before WriteElements, because an ofstream creates no directories
        // and would fail without a word.
        fs::create_directory(m_folder / "SystemTemplates");
        WriteElements();
    }
    void TearDown() override
    {
        fs::remove_all(m_folder);
        DatabaseFolderTest::TearDown();
    }
    // Kept apart from SetUp so that a test can delete the file and put it back while the dialog is
    // open. The temporary stream closes at the end of the statement, so the file is complete on
    // return.
    void WriteElements()
    {
        // The last four numbers of an item are its edges in hundredths of a millimetre. 500 is 5
        // mm, and the rectangle from 100,100 to 9900,14900 stays 1 mm inside the 100 by 150 mm
        // page. Items 3 and 5 have an empty title on purpose, to show the value printed alone.
        std::ofstream(m_folder / "SystemTemplates" / "exchange_printtemplate_5.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?><elements>"
            << daxtest::Item(1, "waybill_code", 1, 9, "waybill_code", 500, 500, 9500, 2000)
            << daxtest::Item(2, "receiver_name", 0, 12, "收货人", 500, 2500, 9500, 3500)
            << daxtest::Item(3, "receiver_mobile", 0, 10, "", 500, 3500, 9500, 4500)
            << daxtest::Item(4, "g_seller_name", 0, 10, "寄件人", 500, 4500, 9500, 5500)
            << daxtest::Item(5, "receiver_full", 0, 10, "", 500, 5500, 9500, 7000)
            << daxtest::Item(6, "const_str", 3, 10, "签收", 500, 7000, 9500, 8000)
            << daxtest::Item(7, "const_rect", 4, 10, "", 100, 100, 9900, 14900) << "</elements>";
    }
    // Sheet i gets numbers built from 1000 + i, so sheet 3 has waybill SF001003 and mobile
    // 13800001003. Counting from 1000 keeps the width fixed. Sheets are appended, so a second call
    // would repeat the same numbers.
    void AddSheets(int count)
    {
        for (int i = 1; i <= count; ++i) {
            auto sheet = std::make_unique<_tag_ExchangePrintTemplateFieldContent>();
            sheet->sequence = i;
            sheet->waybill_code = L"SF00" + std::to_wstring(1000 + i);
            sheet->receiver_name = L"收件人" + std::to_wstring(i);
            sheet->receiver_mobile = L"1380000" + std::to_wstring(1000 + i);
            sheet->receiver_state = L"浙江省";
            sheet->receiver_city = L"杭州市";
            sheet->receiver_district = L"西湖区";
            sheet->receiver_address = L"文三路" + std::to_wstring(i) + L"号";
            sheet->g_seller_name = L"王五";
            m_sheets.push_back(std::move(sheet));
        }
    }
    // The dialog is given the addresses of the fixture's list, host and lookup, so it must not
    // outlive the test. The host has one link, replaced on each call: a test with two dialogs has
    // to finish the first before it makes the second.
    std::unique_ptr<CExchangeBatchPrintDlg> MakeDialog(int templateId = kTemplateId)
    {
        auto dialog = std::make_unique<CExchangeBatchPrintDlg>(m_db, &m_sheets, templateId, nullptr,
                                                               &m_host, &m_lookup);
        dialog->SetProgramFolder(m_folder.wstring() + L"/");
        m_host.link = CWindowLink::Create(dialog.get());
        return dialog;
    }
    // The cast is unchecked and relies on the grid holding nothing but CPrintReportRecord rows.
    // The grid must exist, which is not so after a missing template row.
    static std::vector<std::wstring> Column(CExchangeBatchPrintDlg& dialog, int column)
    {
        std::vector<std::wstring> texts;
        for (const auto& record : dialog.GetGrid()->GetCore().GetRecords())
            texts.push_back(static_cast<const CPrintReportRecord&>(*record).ColumnText(column));
        return texts;
    }
    // Joins the codes of all pages into one list, so page borders are lost. Tests that count pages
    // use m_host.scanned.size() instead.
    std::vector<std::string> ScannedCodes() const
    {
        std::vector<std::string> codes;
        for (const auto& page : m_host.scanned)
            codes.insert(codes.end(), page.begin(), page.end());
        return codes;
    }
    // The elements are reused from sheet to sheet, so after a job this gives the text of the last
    // one printed. The "(none)" result tells a missing element from one with empty text.
    static std::wstring ElementText(CExchangeBatchPrintDlg& dialog, int id)
    {
        for (const auto& element : dialog.GetElements())
            if (element->id == id)
                return element->text;
        return L"(none)";
    }

    CUserTradeDB m_db;
    fs::path m_folder;
    CExchangeSheetList m_sheets;
    daxtest::OneLookup m_lookup;
    daxtest::BitmapHost m_host;
};

} // namespace

TEST_F(ExchangeBatchPrintDlgTest, EverySheetPrintsWithItsBarcodeAndTheRowsAreMarked)
{
    AddSheets(3);
    auto dialog = MakeDialog();
    // No driver is needed here: once every row has printed, the dialog closes itself with OK.
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(dialog->TemplateRowName(), L"顺丰纸单");
    EXPECT_EQ(dialog->GetTemplateName(), L"exchange_printtemplate_5");
    EXPECT_EQ(dialog->GetPrinterName(), L"Label");

    EXPECT_EQ(Column(*dialog, 0), (std::vector<std::wstring>{L"1", L"2", L"3"}));
    EXPECT_EQ(Column(*dialog, 1), (std::vector<std::wstring>(3, L"打印完成")));
    EXPECT_EQ(Column(*dialog, 2),
              (std::vector<std::wstring>{L"SF001001", L"SF001002", L"SF001003"}));
    EXPECT_EQ(Column(*dialog, 3), (std::vector<std::wstring>(3, L"")));
    EXPECT_EQ(Column(*dialog, 4), (std::vector<std::wstring>{L"收件人1", L"收件人2", L"收件人3"}));
    EXPECT_EQ(Column(*dialog, 5).at(0), L"13800001001");
    // Only the length is checked, since the time differs on each run; a text such as 2000-01-01
    // 00:00:00 has 19 characters.
    EXPECT_EQ(Column(*dialog, 6).at(0).size(), 19u) << "the platform time of printing";
    const auto& first =
        static_cast<const CPrintReportRecord&>(*dialog->GetGrid()->GetCore().GetRecords()[0]);
    EXPECT_EQ(first.GetBackgroundColor(), CExchangeBatchPrintDlg::kPrintedColor);
    EXPECT_EQ(first.m_keyId, 1);
    EXPECT_EQ(first.m_data[1], L"SF001001");
    EXPECT_EQ(first.m_templateId, -1);

    EXPECT_EQ(ScannedCodes(), (std::vector<std::string>{"SF001001", "SF001002", "SF001003"}))
        << "each page's barcode reads back as its waybill number";
    // The last sheet's texts.
    EXPECT_EQ(ElementText(*dialog, 2), L"收货人：收件人3");
    EXPECT_EQ(ElementText(*dialog, 3), L"13800001003") << "no title: the value alone";
    EXPECT_EQ(ElementText(*dialog, 4), L"寄件人：王五") << "the builder's sender is printed";
    // Province, city, district and street are joined without separators, while a titled element
    // puts a full-width colon between title and value.
    EXPECT_EQ(ElementText(*dialog, 5), L"浙江省杭州市西湖区文三路3号");
    EXPECT_EQ(ElementText(*dialog, 6), L"签收");
    // The next row is a zero-based index, so after rows 0, 1 and 2 it stands at 3, one past the
    // end.
    EXPECT_EQ(dialog->GetNextRow(), 3);
    EXPECT_EQ(m_db.execScalar("select count(*) from oper_log;"), 0);
    EXPECT_EQ(m_db.execScalar("select count(*) from packageinfo;"), 0);
}

TEST_F(ExchangeBatchPrintDlgTest, PauseAfterTheThirdOfTenAndResumeGoesOnWithTheFourth)
{
    AddSheets(10);
    auto dialog = MakeDialog();
    // The page is already in scanned when the hook runs, so a size of 3 means the third page is
    // out and the pause must stop the job before the fourth.
    m_host.afterPage = [&] {
        if (m_host.scanned.size() == 3)
            dialog->OnPause();
    };
    std::vector<std::wstring> afterPause;
    int nextAfterPause = -1;
    // The driver is asked again until it returns true. It waits for both the finished job and the
    // enabled button, and copies the column and the next row before OnResume, because the resumed
    // job changes them.
    CModalDriver driver([&] {
        if (dialog->GetJobsFinished() != 1 ||
            !dialog->GetButton(CBatchPrintDialog::kResumeId)->IsEnabled())
            return false;
        afterPause = Column(*dialog, 1);
        nextAfterPause = dialog->GetNextRow();
        m_host.afterPage = nullptr;
        dialog->OnResume();
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK) << "the resumed job ran to the end";
    EXPECT_EQ(nextAfterPause, 3);
    ASSERT_EQ(afterPause.size(), 10u);
    EXPECT_EQ(afterPause[2], L"打印完成");
    EXPECT_EQ(afterPause[3], L"") << "the fourth row waits";
    EXPECT_EQ(Column(*dialog, 1), (std::vector<std::wstring>(10, L"打印完成")));
    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i)
        expected.push_back("SF00" + std::to_string(1000 + i));
    // Starting over would show SF001001 twice, and skipping a row would leave a gap, so comparing
    // the whole list rules out both.
    EXPECT_EQ(ScannedCodes(), expected) << "every row printed once, in order";
}

// On a printer whose documents gather sheets (a CUPS queue's), a row is
// marked once its document was taken, and Resume goes on after the last.
TEST_F(ExchangeBatchPrintDlgTest, GatheredSheetsAreMarkedOnceTakenAndResumeGoesOnAfterThem)
{
    // An hour outlasts the test, so elapsed time cannot close a document; the pause or the end of
    // the job has to do it.
    m_host.documentSpan = std::chrono::hours(1);
    AddSheets(6);
    auto dialog = MakeDialog();
    std::vector<std::wstring> atThirdPage;
    m_host.afterPage = [&] {
        if (m_host.scanned.size() == 3) {
            // The column must be read before OnPause, since pausing hands over the gathered sheets
            // and marks their rows.
            atThirdPage = Column(*dialog, 1);
            dialog->OnPause();
        }
    };
    std::vector<std::wstring> atPause;
    int nextAtPause = -1;
    auto driver = daxtest::ResumeAfterPause(*dialog, [&] {
        atPause = Column(*dialog, 1);
        nextAtPause = dialog->GetNextRow();
        m_host.afterPage = nullptr;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    ASSERT_EQ(atThirdPage.size(), 6u);
    EXPECT_EQ(atThirdPage[1], L"") << "the second sheet waits for its document";
    ASSERT_EQ(atPause.size(), 6u);
    EXPECT_EQ(atPause[2], L"打印完成") << "the pause hands the gathered sheets over";
    EXPECT_EQ(atPause[3], L"");
    EXPECT_EQ(nextAtPause, 3);
    EXPECT_EQ(Column(*dialog, 1), (std::vector<std::wstring>(6, L"打印完成")));
    std::vector<std::string> expected;
    for (int i = 1; i <= 6; ++i)
        expected.push_back("SF00" + std::to_string(1000 + i));
    EXPECT_EQ(ScannedCodes(), expected) << "every row printed once, in order";
}

TEST_F(ExchangeBatchPrintDlgTest, AMissingElementFileShowsTheEngineTextAndPrintsNothing)
{
    fs::remove(m_folder / "SystemTemplates" / "exchange_printtemplate_5.xml");
    AddSheets(2);
    auto dialog = MakeDialog();
    std::wstring status;
    // The failed job still counts as finished. Its status text is read before OnReprint starts
    // another job, and the element file is restored first so that the second job finds its
    // elements.
    CModalDriver driver([&] {
        if (dialog->GetJobsFinished() != 1 ||
            !dialog->GetButton(CBatchPrintDialog::kReprintId)->IsEnabled())
            return false;
        status = dialog->GetStatusBar()->GetStatusText(0).ToStdWstring();
        EXPECT_TRUE(m_host.scanned.empty());
        WriteElements();
        dialog->OnReprint();
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK) << "the reprint after the file is back succeeds";
    EXPECT_EQ(status, L"exchange_printtemplate_5获取打印元素为0，错误1");
    EXPECT_EQ(m_host.scanned.size(), 2u) << "only the second job printed";
}

TEST_F(ExchangeBatchPrintDlgTest, AMissingTemplateRowClosesAtOnceAndNoSheetsCloseWithOk)
{
    // One sheet is present, so the cancel result can come only from the missing row 77 and not
    // from an empty list.
    AddSheets(1);
    auto missing = MakeDialog(/*templateId=*/77);
    EXPECT_EQ(missing->ShowModal(), wxID_CANCEL);
    // The dialog gives up before it creates its grid, so the column helper must not be used on it.
    EXPECT_EQ(missing->GetGrid(), nullptr);

    m_sheets.clear();
    auto empty = MakeDialog();
    EXPECT_EQ(empty->ShowModal(), wxID_OK);
    EXPECT_TRUE(empty->GetGrid()->GetCore().GetRecords().empty());
    EXPECT_TRUE(m_host.scanned.empty());
}

TEST_F(ExchangeBatchPrintDlgTest, TheTemplateGivesThePaperAndTheOffset)
{
    // Row 6 differs from row 5 in paper size and in the sign of both offsets, so a value carried
    // over from the first template would show.
    ASSERT_GT(m_db.ExecInsert("insert into custom_exchange_print_templates(id,state,name,position,"
                              "page_width,page_height,printer_name,client_left,client_top,"
                              "picfilename,printpic) values(6,1,'带底图',2,120,80,'Label',-3,4,"
                              "'',1);"),
              0);
    // Both templates use the same layout, so a different left edge can come only from the row's
    // offset.
    fs::copy_file(m_folder / "SystemTemplates" / "exchange_printtemplate_5.xml",
                  m_folder / "SystemTemplates" / "exchange_printtemplate_6.xml");
    AddSheets(1);
    auto five = MakeDialog();
    EXPECT_EQ(five->ShowModal(), wxID_OK);
    EXPECT_EQ(m_host.lastSetup.paperWidth, 1000) << "millimetres to tenths";
    EXPECT_EQ(m_host.lastSetup.paperHeight, 1500);
    const auto left = [](CExchangeBatchPrintDlg& dialog) {
        return dialog.GetElements().front()->left;
    };
    const int ppi = m_lookup.ppi;
    // Position and offset are rounded separately and then added. At 96 ppi that is 19 + 8 = 27,
    // whereas converting 700 in one go would give 26.
    EXPECT_EQ(left(*five), MulDiv(500, ppi, 2540) + MulDiv(200, ppi, 2540)) << "2 mm right";

    // The host remembers only the last page setup, so the checks on template 5 have to come before
    // this dialog runs.
    auto six = MakeDialog(6);
    EXPECT_EQ(six->ShowModal(), wxID_OK);
    EXPECT_EQ(six->GetTemplateName(), L"exchange_printtemplate_6");
    EXPECT_EQ(m_host.lastSetup.paperWidth, 1200);
    EXPECT_EQ(m_host.lastSetup.paperHeight, 800);
    EXPECT_EQ(left(*six), MulDiv(500, ppi, 2540) + MulDiv(-300, ppi, 2540)) << "3 mm left";
}
