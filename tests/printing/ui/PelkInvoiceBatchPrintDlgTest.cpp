/*
 * Prints three packages while a local fake server first refuses and then accepts, and checks that
 * a resume repeats only what failed. The driver's function is polled while the dialog is modal:
 * once the first job has stopped, it notes the states, switches the server's reply and resumes.
 * The checks after ShowModal() then see the combined result of both runs in the requests, the
 * printed sheets and the tables.
 */
#include "printing/ui/PelkInvoiceBatchPrintDlg.h"

#include "printing/PelkClient.h"
#include "tests/fakes/FakePelkServer.h"
#include "tests/printing/ui/InvoicePrintDialogFixture.h"

using daxfake::FakePelkServer;
using daxtest::CModalDriver;
using daxtest::InvoiceBatchPrintDlgTest;

TEST_F(InvoiceBatchPrintDlgTest, PartnerNotesPostOnceCarryTheCodeAndCountAsTheWaybillPrint)
{
    FakePelkServer server("WORD");
    CPelkClient client;
    client.SetUrl(server.Url());
    client.SetSignWord("WORD");
    for (int id = 1; id <= 3; ++id) {
        daxtest::StoredPackage p = Simple(id, 2);
        // A package that already holds a code is printed with it and never posted.
        if (id == 1)
            p.package_ex = L"KEPT1";
        Store(p);
    }
    server.SetReply(FakePelkServer::Reply::Refused);
    auto dialog = Make<CPelkInvoiceBatchPrintDlg>(L"", daxtest::kInvoiceTemplateId, client);
    std::vector<std::wstring> statesAfterFailure;
    CModalDriver driver([&] {
        // False means "try again later": the resume has to wait until the first job has ended and
        // its button is enabled.
        if (dialog->GetJobsFinished() != 1 ||
            !dialog->GetButton(CBatchPrintDialog::kResumeId)->IsEnabled())
            return false;
        // Copied before the resume changes the column. Package 3 is still blank because the job
        // stopped at package 2.
        statesAfterFailure = Column(*dialog, 1);
        EXPECT_EQ(Color(*dialog, 1), CInvoiceBatchPrintDlg::kErrorColor);
        server.SetReply(FakePelkServer::Reply::Accepted);
        dialog->OnResume();
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK) << "a clean resume closes the window";
    EXPECT_EQ(statesAfterFailure, (std::vector<std::wstring>{L"打印完成", L"运单号重复", L""}));
    EXPECT_EQ(server.Requests().size(), 3u) << "package 1 kept its code; 2 posted twice; 3 once";

    ASSERT_EQ(m_host.scanned.size(), 3u);
    EXPECT_EQ(m_host.scanned[0], (std::vector<std::string>{"KEPT1", "O1-1,O1-2", "T1", "W1"}));
    EXPECT_EQ(m_host.scanned[1], (std::vector<std::string>{"O2-1,O2-2", "PKW2", "T2", "W2"}));
    EXPECT_EQ(ElementText(*dialog, 7), L"3/3");
    EXPECT_EQ(Rows("select id,package_ex,is_invoice_print,is_express_print from packageinfo "
                   "order by id"),
              (std::vector<std::string>{"1|KEPT1|1|1", "2|PKW2|1|1", "3|PKW3|1|1"}));
    EXPECT_EQ(Rows("select opertype,count(*) from oper_log group by opertype"),
              (std::vector<std::string>{"2|9", "3|9"}))
        << "six sub-orders and three packages, once for each kind";
}
