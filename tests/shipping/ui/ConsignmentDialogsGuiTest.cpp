/*
 * Runs the file-import consignment commands end to end: a test stores a trade, writes an order or
 * receiver file, calls the command and works its windows from steps that run while the modal loops
 * are up. The parameter window comes first, and a start it accepts leads to the task window, whose
 * title and log are copied into the fixture before it is closed. The checks after the command
 * returns use those copies, since the windows are no longer up by then, and in the two order-file
 * tests the stored trade row as well.
 */
#include "common/OutputJob.h"
#include "shipping/ui/ConsignmentCommands.h"
#include "shipping/ui/ImportExpressConsignReSendOutputDlg.h"
#include "shipping/ui/ImportExpressConsignmentParamDlg.h"
#include "shipping/ui/ImportReceiverInfoConsignmentOutputDlg.h"
#include "shipping/ui/ImportReceiverInfoConsignmentParamDlg.h"
#include "tests/common/XlsxFixture.h"
#include "tests/shipping/ConsignmentTestSupport.h"
#include "tests/shipping/ui/ConsignmentGuiSupport.h"
#include "tests/ui/UiTestPump.h"

#include <wx/app.h>

using namespace daxtest;

namespace {

constexpr const char* kWaiting = "WAIT_SELLER_SEND_GOODS";

// wxChoice::SetSelection sends no event, so this suits choices the dialog reads when start is
// clicked. A handler bound to the selection change would not run.
void Choose(wxChoice* choice, int index)
{
    choice->SetSelection(index);
}

class ConsignmentDialogsGuiTest : public ConsignmentTest {
protected:
    void Drive(std::vector<std::function<bool()>> steps, const std::function<void()>& run)
    {
        DriveModal(std::move(steps), run);
    }

    /// Waits for the task window's end, keeps its title and log texts, closes it.
    template <class Task> std::function<bool()> KeepLogAndClose()
    {
        // The 3 is the least number of log lines to wait for before copying, because the list can
        // still be filling when the job is already finished.
        return KeepTaskLogAndClose<Task>(m_title, m_log, 3);
    }
    // The severity goes into the compared markup, so a line logged as an error has to be asked for
    // as one, and the text must be the whole line, including a trailing line break where the job
    // writes one.
    bool LogHas(const std::wstring& text, LogSeverity severity = LogSeverity::Info) const
    {
        return KeptLogHas(m_log, text, severity);
    }

    std::wstring m_title;
    std::vector<std::wstring> m_log;
    // Filled by the message functions the steps install. Its size also tells a later step that the
    // click queued by the step before has been handled.
    std::vector<Box> m_boxes;
};

} // namespace

TEST_F(ConsignmentDialogsGuiTest, OrderFileSendFromTheCommand)
{
    AddTrade("1001", "店铺", {{kWaiting, "NO_REFUND"}});
    // The middle title is blank and the second row has no order number, so one file covers both
    // the column mapping and a bad row among good ones.
    const std::wstring path =
        WriteFile("orders.csv", "订单号,,快递单号\r\n1001,x,YT1\r\n,x,YT2\r\n");
    Drive({
              [&] {
                  auto* dialog = ShownDialog<CImportExpressConsignmentParamDlg>();
                  if (!dialog)
                      return false;
                  // The dialog hands its messages to this function, so the test can compare text
                  // and icon without a message box that someone would have to close.
                  dialog->SetMessageFunction([&](const std::wstring& text, long icon) {
                      m_boxes.push_back({text, icon});
                  });
                  EXPECT_EQ(dialog->GetSize().GetWidth(), 480);
                  // Entry 0 stands for all shops, so selection 1 is the first real shop.
                  EXPECT_EQ(dialog->ShopChoice()->GetSelection(), 1);
                  EXPECT_EQ(dialog->ShopChoice()->GetString(0), wxString(kAllShopsChoice));
                  EXPECT_EQ(dialog->CompanyChoice()->GetCount(), 30u);
                  EXPECT_EQ(dialog->CompanyChoice()->GetSelection(), 0);
                  // The click is only queued. Its handler runs after this step has returned, which
                  // is why the next step polls m_boxes before it checks anything.
                  Click(dialog->StartButton());
                  return true;
              },
              [&] {
                  auto* dialog = ShownDialog<CImportExpressConsignmentParamDlg>();
                  if (m_boxes.empty())
                      return false;
                  EXPECT_EQ(m_boxes, (std::vector<Box>{
                                         {L"请选择导入文件，并配置映射字段", wxICON_WARNING}}));
                  // Typing a path reads nothing until it names a file.
                  dialog->FileBox()->SetValue(path.substr(0, path.size() - 3));
                  // For "orders.csv" the two cuts give "orders." and then "orders.c", and neither
                  // is an existing file. The box count stays at 1 and no columns are offered.
                  dialog->FileBox()->SetValue(path.substr(0, path.size() - 2));
                  EXPECT_EQ(m_boxes.size(), 1u);
                  EXPECT_EQ(dialog->OrderColumnChoice()->GetCount(), 0u);
                  dialog->FileBox()->SetValue(path);
                  // Three title cells give two entries because the blank one is left out. Entry 1
                  // of the waybill choice is therefore file column 2, and an entry index must not
                  // be taken for a column index.
                  EXPECT_EQ(dialog->OrderColumnChoice()->GetCount(), 2u);
                  EXPECT_EQ(dialog->OrderColumnChoice()->GetSelection(), 0);
                  EXPECT_EQ(dialog->WaybillColumnChoice()->GetSelection(), 1);
                  // Both on one column is refused.
                  Choose(dialog->WaybillColumnChoice(), 0);
                  Click(dialog->StartButton());
                  return true;
              },
              [&] {
                  auto* dialog = ShownDialog<CImportExpressConsignmentParamDlg>();
                  // The refused start adds the second box. Until then the queued click is still
                  // pending and the step is tried again.
                  if (m_boxes.size() < 2)
                      return false;
                  EXPECT_EQ(m_boxes.back().text, kSameColumnText);
                  Choose(dialog->WaybillColumnChoice(), 1);
                  Click(dialog->StartButton());
                  return true;
              },
              KeepLogAndClose<CImportExpressConsignmentOutputDlg>(),
          },
          [&] { RunImportExpressConsignment(nullptr, ConsignMode::Send, {kShop}, m_context); });
    EXPECT_EQ(m_title, L"导入订单号+快递单号发货");
    EXPECT_TRUE(LogHas(L"开始导入订单号+快递单号发货"));
    EXPECT_TRUE(LogHas(L"订单1001 面单号YT1 发货成功\r\n"));
    // The row without an order number is logged as an error and the run still reaches its closing
    // line.
    EXPECT_TRUE(LogHas(kOrderRowEmptyText, LogSeverity::Error));
    EXPECT_TRUE(LogHas(L"完成发货"));
    // EMS belongs to company entry 0, which was left selected. YT2 reaches no trade.
    EXPECT_EQ(Rows("select waybill_code,cp_code from tradeorder"),
              std::vector<std::string>{"YT1|EMS"});
}

TEST_F(ConsignmentDialogsGuiTest, OrderFileResendFromAWorkbook)
{
    // This 19-digit number is beyond what a double holds exactly: it would become
    // 1234567890123456768. The workbook stores it as 1.234567890123456789E+18, so the reader has
    // to expand the digits as text for the trade to be found.
    AddTrade("1234567890123456789", "店铺", {{"WAIT_BUYER_CONFIRM_GOODS", "NO_REFUND"}});
    const auto book = m_dir / "orders.xlsx";
    ASSERT_TRUE(WriteZip(
        book, WorkbookParts({SheetXml("<row><c t=\"inlineStr\"><is><t>订单号</t></is></c>"
                                      "<c t=\"inlineStr\"><is><t>快递单号</t></is></c></row>"
                                      "<row><c><v>1.234567890123456789E+18</v></c>"
                                      "<c t=\"inlineStr\"><is><t>SF9</t></is></c></row>")})));
    Drive(
        {
            [&] {
                auto* dialog = ShownDialog<CImportExpressConsignmentParamDlg>();
                if (!dialog)
                    return false;
                // Setting the path also picks both columns from their titles, so this step chooses
                // none by hand.
                dialog->FileBox()->SetValue(Utf8ToWide(book.string()));
                Choose(dialog->ShopChoice(), 0);
                Choose(dialog->CompanyChoice(), 24); // 顺丰
                Click(dialog->StartButton());
                return true;
            },
            KeepLogAndClose<CImportExpressConsignReSendOutputDlg>(),
        },
        [&] { RunImportExpressConsignment(nullptr, ConsignMode::Resend, {kShop}, m_context); });
    EXPECT_EQ(m_title, L"导入订单号+快递单号修改物流公司和运单号");
    // The row line reads the same as for a first send. It is the closing line and the kResend call
    // that show the other mode.
    EXPECT_TRUE(LogHas(L"订单1234567890123456789 面单号SF9 发货成功\r\n"));
    EXPECT_TRUE(LogHas(L"完成修改物流公司和运单号"));
    EXPECT_EQ(Sent(kResend).size(), 1u);
    EXPECT_EQ(Rows("select waybill_code,cp_code from tradeorder"),
              std::vector<std::string>{"SF9|SF"});
}

TEST_F(ConsignmentDialogsGuiTest, ReceiverFileFromTheCommand)
{
    AddTrade("1", "店铺", {{kWaiting, "NO_REFUND"}}, "张三");
    // The row has a waybill and a name but an empty mobile, so the trade has to be matched by the
    // name alone.
    const std::wstring path = WriteFile("receivers.csv", "快递单号,收货姓名,手机\r\nW1,张三,\r\n");
    Drive(
        {
            [&] {
                auto* dialog = ShownDialog<CImportReceiverInfoConsignmentParamDlg>();
                if (!dialog)
                    return false;
                dialog->SetMessageFunction([&](const std::wstring& text, long icon) {
                    m_boxes.push_back({text, icon});
                });
                EXPECT_EQ(dialog->GetSize().GetHeight(), 600);
                dialog->FileBox()->SetValue(path);
                using D = CImportReceiverInfoConsignmentParamDlg;
                EXPECT_EQ(dialog->ColumnChoice(D::kWaybillColumnId)->GetSelection(), 0);
                EXPECT_EQ(dialog->ColumnChoice(D::kNameColumnId)->GetSelection(), 1);
                EXPECT_EQ(dialog->ColumnChoice(D::kMobileColumnId)->GetSelection(), 2);
                // The file has no address title, so that choice stays unselected, and the start is
                // accepted all the same.
                EXPECT_EQ(dialog->ColumnChoice(D::kAddressColumnId)->GetSelection(), wxNOT_FOUND);
                Click(dialog->StartButton());
                return true;
            },
            KeepLogAndClose<CImportReceiverInfoConsignmentOutputDlg>(),
        },
        [&] { RunImportReceiverInfoConsignment(nullptr, m_context); });
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(m_title, L"导入收件人信息（多选）+快递单号发货");
    // Order 1 is not named in the file. It comes from the stored trade whose receiver is 张三.
    EXPECT_TRUE(LogHas(L"店铺：店铺 订单:1 面单号:W1 发货成功\r\n"));
    EXPECT_TRUE(LogHas(L"完成发货"));
}
