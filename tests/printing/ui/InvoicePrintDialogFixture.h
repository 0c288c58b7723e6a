/*
 * Prepares what a delivery-note window needs to print without a real printer, and gives the tests
 * short ways to look at the result. SetUp stores the template row and writes its element file to a
 * temporary folder, and Make builds a window on that folder, the bitmap host and the lookup. A
 * test stores its packages, calls Make, sets up a driver if the window will stay open, and then
 * calls ShowModal.
 */
#pragma once

// The delivery-note print windows' tests: the delivery-note fixture plus
// template 3 ("发货单 'A'", 100 × 150 mm, printer "Label") whose element file
// has the package, waybill, tid and oid barcodes, the receiver, the last
// print time, the task text and the goods list; the notes print on bitmaps
// whose barcodes are decoded.

#include "printing/ui/InvoiceBatchPrintDlg.h"
#include "printing/ui/PrintReportRecord.h"
#include "tests/printing/InvoiceNoteFixture.h"
#include "tests/printing/RecordPrint.h"
#include "tests/printing/ui/BitmapPrintHost.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DReportCtrl.h"

#include <filesystem>
#include <fstream>
#include <wx/button.h>

namespace daxtest {

namespace fs = std::filesystem;

// Must match the id in the row inserted by SetUp and the number in the element file's name.
inline constexpr int kInvoiceTemplateId = 3;

class InvoiceBatchPrintDlgTest : public daxtest::InvoiceNoteTest {
protected:
    void SetUp() override
    {
        InvoiceNoteTest::SetUp();
        InstallUiStopPump();
        ASSERT_GT(m_db.ExecInsert("insert into custom_invoice_print_templates2(id,state,name,"
                                  "position,page_width,page_height,printer_name,client_left,"
                                  "client_top,picfilename,printpic) values(3,1,'发货单 ''A''',1,"
                                  "100,150,'Label',0,0,'',0);"),
                  0);
        m_folder = daxtest::MakeTempDir("invoice-print");
        fs::create_directory(m_folder / "SystemTemplates");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a window reads it.
        std::ofstream(m_folder / "SystemTemplates" / "invoice_printtemplate_3.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?><elements>"
            << daxtest::Item(1, "package_code", 1, 9, "包裹号", 300, 300, 9700, 1800)
            << daxtest::Item(2, "waybill_code", 1, 9, "面单号", 300, 2200, 9700, 3700)
            << daxtest::Item(3, "tids", 1, 9, "交易编号", 300, 4100, 9700, 5600)
            << daxtest::Item(4, "oids", 1, 9, "订单编号", 300, 6000, 9700, 7500)
            << daxtest::Item(5, "receiver_name", 0, 10, "收货姓名", 300, 8000, 9700, 9000)
            << daxtest::Item(6, "invoice_printtime", 0, 10, "", 300, 9000, 9700, 10000)
            << daxtest::Item(7, "taskid", 0, 10, "", 300, 10000, 9700, 11000)
            << daxtest::Item(8, "goodslist", 2, 10, "宝贝列表", 300, 11000, 9700, 14500)
            << "</elements>";
    }
    void TearDown() override
    {
        fs::remove_all(m_folder);
        InvoiceNoteTest::TearDown();
    }
    template <typename Dialog = CInvoiceBatchPrintDlg, typename... Extra>
    std::unique_ptr<Dialog> Make(const std::wstring& filter, int templateId, Extra&... extra)
    {
        // Extra arguments go between the database and the template id, and bind as references, so
        // the caller passes named objects. The window gets the addresses of m_host and m_lookup
        // and must not outlive the fixture.
        auto dialog = std::make_unique<Dialog>(m_db, extra..., templateId, filter, nullptr, &m_host,
                                               &m_lookup);
        dialog->SetProgramFolder(m_folder.wstring() + L"/");
        // The host has a single link, which belongs to the window made last, so each window is run
        // before the next is made.
        m_host.link = CWindowLink::Create(dialog.get());
        return dialog;
    }
    static std::vector<std::wstring> Column(CInvoiceBatchPrintDlg& dialog, int column)
    {
        std::vector<std::wstring> texts;
        for (const auto& record : dialog.GetGrid()->GetCore().GetRecords())
            texts.push_back(static_cast<const CPrintReportRecord&>(*record).ColumnText(column));
        return texts;
    }
    static std::uint32_t Color(CInvoiceBatchPrintDlg& dialog, int row)
    {
        return static_cast<const CPrintReportRecord&>(
                   *dialog.GetGrid()->GetCore().GetRecords()[row])
            .GetBackgroundColor();
    }
    static std::wstring ElementText(CInvoiceBatchPrintDlg& dialog, int id)
    {
        for (const auto& element : dialog.GetElements())
            if (element->id == id)
                return element->text;
        // Differs from an empty text, so a test can tell a missing element from one that printed
        // nothing.
        return L"(none)";
    }
    std::vector<std::string> Marked()
    {
        return Rows("select id from packageinfo where is_invoice_print=1 order by id");
    }
    /// Closes the window once the first run has ended and left it open.
    CModalDriver CloseAfterFirstRun(CInvoiceBatchPrintDlg& dialog, std::function<void()> check)
    {
        // check is copied because the driver calls it after this function has returned; dialog is
        // held by reference and must still exist then. check runs before OnCancel, while the
        // window is still open.
        return CModalDriver([&dialog, check] {
            if (dialog.GetJobsFinished() != 1 ||
                !dialog.GetButton(CBatchPrintDialog::kReprintId)->IsEnabled())
                return false;
            check();
            dialog.OnCancel();
            return true;
        });
    }

    fs::path m_folder;
    daxtest::OneLookup m_lookup;
    daxtest::BitmapHost m_host;
};

} // namespace daxtest
