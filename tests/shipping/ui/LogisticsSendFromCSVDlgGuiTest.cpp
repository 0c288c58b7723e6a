/*
 * Tests the waybill list dialog, which loads a file into editable rows and sends or resends them
 * one by one. A test sets m_path, runs the command, and lets its steps open the dialog, import,
 * start and close it. The steps wait on the run state together with the start button's label,
 * since clicks are queued and the rows are sent while the modal loop runs. The outcome is read
 * from the row records, the recorded message boxes, the calls the fake relay counted and, in two
 * tests, the database.
 */
#include "shipping/LogisticsCompanyList.h"
#include "shipping/ui/ConsignmentCommands.h"
#include "shipping/ui/LogisticsReSendFromCSVDlg.h"
#include "shipping/ui/LogisticsRecord.h"
#include "shipping/ui/LogisticsReportCtrl.h"
#include "shipping/ui/LogisticsSendFromCSVDlg.h"
#include "tests/common/XlsxFixture.h"
#include "tests/shipping/ConsignmentTestSupport.h"
#include "tests/shipping/ui/ConsignmentGuiSupport.h"
#include "ui/DReportRows.h"

#include <type_traits>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

using namespace daxtest;

namespace {

constexpr const char* kWaiting = "WAIT_SELLER_SEND_GOODS";
using Dlg = CLogisticsSendFromCSVDlgBase;
using Texts = std::vector<std::wstring>;

// Takes the read-only item interface that wxChoice and wxComboBox share, so one helper serves the
// column choices as well as the shop box.
std::vector<std::wstring> Entries(const wxItemContainerImmutable* box)
{
    std::vector<std::wstring> entries;
    for (unsigned i = 0; i < box->GetCount(); ++i)
        entries.push_back(box->GetString(i).ToStdWstring());
    return entries;
}

class LogisticsListGuiTest : public ConsignmentTest {
protected:
    /// The shown list dialog, its boxes recorded and its file dialog answering path.
    template <class T = Dlg>
    std::function<bool()> Opened(std::type_identity_t<std::function<void(T&)>> check = {})
    {
        // The step runs after Opened has returned, so check is captured by copy. Its parameter
        // type is not deduced from the argument, which lets a plain lambda be passed while T stays
        // Dlg unless it is named.
        return [this, check] {
            auto* dialog = ShownDialog<T>();
            // The dialog can be found before its controls exist, so the step is tried again until
            // there is a start button.
            if (!dialog || !dialog->StartButton())
                return false;
            dialog->SetMessageFunction([this](const std::wstring& text, long icon) {
                m_boxes.push_back({text, icon});
            });
            // m_path is read when the dialog asks for a file, not when the step is built. A test
            // may set it at any time before the import.
            dialog->SetChooseFileFunction([this] { return m_path; });
            if (check)
                check(*dialog);
            return true;
        };
    }
    /// Once the dialog is in state and its start button reads label, runs then.
    std::function<bool()> When(int state, const wchar_t* label, std::function<void(Dlg&)> then)
    {
        // The state alone is ambiguous: a fresh dialog is idle too, but its button reads "执行发货".
        // The label pointer is kept as it is, so callers must pass a literal or another string
        // that outlives the step.
        return [state, label, then] {
            auto* dialog = ShownDialog<Dlg>();
            if (!dialog || dialog->GetRunState() != state ||
                dialog->StartButton()->GetLabel() != wxString(label))
                return false;
            then(*dialog);
            return true;
        };
    }
    static std::function<bool()> Close()
    {
        // There is no null check, so this has to follow a step that has seen the dialog. Ending
        // the modal loop is what lets the command under test return.
        return [] {
            ShownDialog<Dlg>()->EndModal(wxID_CANCEL);
            return true;
        };
    }

    // Takes a pointer to member, so one function reads whichever text item of the records is asked
    // for, in list order.
    static Texts Column(const Dlg& dialog, CXTPReportRecordItemText CLogisticsRecord::*item)
    {
        Texts texts;
        for (const CLogisticsRecord* record : dialog.Records())
            texts.push_back((record->*item).GetValue());
        return texts;
    }
    /// Edits one cell in place as the user does: open, type, Enter.
    static void EditCell(Dlg& dialog, int row, int item, const std::wstring& text)
    {
        CReportGridCore& core = dialog.List()->GetCore();
        // An item number is not a column position, so the column is looked up by its item first
        // and its index is taken from that.
        const int column = core.IndexOfColumn(core.FindColumnByItem(item));
        // A failed ASSERT leaves EditCell only. The calling step goes on, with the failure
        // recorded.
        ASSERT_TRUE(dialog.List()->EditItem(row, column));
        auto* editor = dynamic_cast<wxTextCtrl*>(dialog.List()->GetInPlaceEditor());
        ASSERT_NE(editor, nullptr);
        editor->SetValue(text);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, editor->GetId());
        enter.SetEventObject(editor);
        // ProcessEvent handles Enter before this function returns, so a click queued afterwards
        // finds the new cell text.
        editor->GetEventHandler()->ProcessEvent(enter);
    }
    // Selecting from code sends no event, so the change handler is called directly, as a user's
    // choice would have caused.
    static void Choose(wxChoice* choice, int index, void (Dlg::*handler)(), Dlg& dialog)
    {
        choice->SetSelection(index);
        (dialog.*handler)();
    }

    std::wstring m_path;
    std::vector<Box> m_boxes;
};

} // namespace

TEST_F(LogisticsListGuiTest, SendListEditedAndStartedTwiceFromTheCommand)
{
    AddTrade("1001", "店铺", {{kWaiting, "NO_REFUND"}});
    AddTrade("1003", "店铺", {{kWaiting, "NO_REFUND"}});
    // The four rows are one complete pair, an order that is not stored yet, a missing waybill and
    // a missing order number.
    m_path =
        WriteFile("waybills.csv", "快递单号,订单号\r\nYT1,1001\r\nYT2,4040\r\n,1003\r\nYT4,\r\n");
    DriveModal(
        {
            Opened<CLogisticsSendFromCSVDlg>([](Dlg& dialog) {
                EXPECT_EQ(dialog.GetTitle(), wxString(L"导入快递单号+订单号 发货"));
                EXPECT_EQ(dialog.GetRunState(), Dlg::kIdle);
                // Start is disabled until a file has given rows. The same button reads "开始发货" once
                // a file is loaded.
                EXPECT_FALSE(dialog.StartButton()->IsEnabled());
                EXPECT_EQ(dialog.StartButton()->GetLabel(), wxString(L"执行发货"));
                EXPECT_TRUE(dialog.SkipHeaderBox()->GetValue());
                EXPECT_EQ(Entries(dialog.ShopBox()), (Texts{kAllShopsChoice, kShop}));
                EXPECT_EQ(dialog.ShopBox()->GetSelection(), 1);
                EXPECT_EQ(dialog.CompanyBox()->GetCount(), 30u);
                EXPECT_EQ(dialog.CompanyBox()->GetSelection(), 0);
                Click(dialog.ImportButton());
            }),
            When(Dlg::kLoaded, L"开始发货",
                 [&](Dlg& dialog) {
                     EXPECT_TRUE(dialog.StartButton()->IsEnabled());
                     EXPECT_EQ(dialog.PathBox()->GetValue().ToStdWstring(), m_path);
                     EXPECT_EQ(Entries(dialog.WaybillColumnChoice()),
                               (Texts{L"快递单号", L"订单号"}));
                     // The sub-order choice has "不选" in front, so its entries are shifted by one
                     // against the waybill choice: 订单号 is 1 there and 2 here.
                     EXPECT_EQ(Entries(dialog.SubOrderColumnChoice()),
                               (Texts{L"不选", L"快递单号", L"订单号"}));
                     EXPECT_EQ(dialog.WaybillColumnChoice()->GetSelection(), 0);
                     EXPECT_EQ(dialog.OrderColumnChoice()->GetSelection(), 1);
                     EXPECT_EQ(dialog.SubOrderColumnChoice()->GetSelection(), 0);
                     // Incomplete rows are loaded too. They are judged when the run reaches them,
                     // not at import.
                     EXPECT_EQ(Column(dialog, &CLogisticsRecord::tid),
                               (Texts{L"1001", L"4040", L"1003", L""}));
                     // Unticked, the title line is a row; ticked again it goes.
                     dialog.SkipHeaderBox()->SetValue(false);
                     // SetValue on a check box sends no event, so the handler that rebuilds the
                     // rows has to be called here.
                     dialog.OnSkipHeaderClicked();
                     EXPECT_EQ(Column(dialog, &CLogisticsRecord::waybill_code),
                               (Texts{L"快递单号", L"YT1", L"YT2", L"", L"YT4"}));
                     dialog.SkipHeaderBox()->SetValue(true);
                     dialog.OnSkipHeaderClicked();
                     EXPECT_EQ(dialog.List()->GetCore().GetRows().size(), 4u);
                     dialog.ShopBox()->SetSelection(0); // all shops: the order's own shop
                     Click(dialog.StartButton());
                 }),
            When(Dlg::kIdle, L"开始发货",
                 [&](Dlg& dialog) {
                     EXPECT_TRUE(m_boxes.empty());
                     // A failing row does not end the run: every row gets its own result, in file
                     // order.
                     EXPECT_EQ(
                         Column(dialog, &CLogisticsRecord::result),
                         (Texts{L"发货成功", L"发货失败", L"快递单号不能为空", L"订单号不能为空"}));
                     const std::vector<CLogisticsRecord*> records = dialog.Records();
                     // A failed send puts its reason into the row's preview and shows it, while
                     // the result column holds just the short text.
                     EXPECT_EQ(records[1]->m_previewText, kSendNotFoundText);
                     EXPECT_EQ(records[1]->m_previewShown, 1);
                     EXPECT_EQ(records[0]->send_state, kRowSent);
                     EXPECT_EQ(records[1]->send_state, kRowNotSent);
                     // Only 1001 reached the relay. Order 4040 was not found among the stored
                     // trades, and the other two rows lacked a field.
                     EXPECT_EQ(m_relay.CallCount(kOfflineSend), 1);
                     // The user mends the list, the missing trade arrives, start again.
                     AddTrade("4040", "店铺", {{kWaiting, "NO_REFUND"}});
                     // Row 2 is the one for 1003, and item 1 is its waybill cell, which was empty.
                     EditCell(dialog, 2, 1, L"YT3");
                     // The dialog is idle before this start and idle again after it, so waiting
                     // for that state could match too early. The step after this one waits for the
                     // third call instead: one from the first run, then 4040 and 1003.
                     Click(dialog.StartButton());
                 }),
            [&] { return m_relay.CallCount(kOfflineSend) >= 3; },
            When(Dlg::kIdle, L"开始发货",
                 [&](Dlg& dialog) {
                     EXPECT_EQ(Column(dialog, &CLogisticsRecord::result),
                               (Texts{L"发货成功", L"发货成功", L"发货成功", L"订单号不能为空"}));
                     const std::vector<CLogisticsRecord*> records = dialog.Records();
                     // The success on the second run clears the earlier failure's preview and
                     // hides it.
                     EXPECT_EQ(records[1]->m_previewShown, 0);
                     EXPECT_EQ(records[1]->m_previewText, L"");
                 }),
            Close(),
        },
        [&] { RunLogisticsSendFromCSV(ConsignMode::Send, {kShop}, m_context); });
    std::vector<std::wstring> tids;
    for (const FormParams& sent : Sent(kOfflineSend))
        tids.push_back(Utf8ToWide(sent.at("tid")));
    EXPECT_EQ(tids, (Texts{L"1001", L"4040", L"1003"})); // nothing sent twice
    // 1001 keeps YT1 from the first run: its row was already in kRowSent and the second run passed
    // over it.
    EXPECT_EQ(Rows("select tid,waybill_code,cp_code from tradeorder order by tid"),
              (std::vector<std::string>{"1001|YT1|EMS", "1003|YT3|EMS", "4040|YT2|EMS"}));
}

TEST_F(LogisticsListGuiTest, ResendWorkbookRemapsColumnsFromTheTitles)
{
    AddTrade("1234567890123456789", "店铺", {{"WAIT_BUYER_CONFIRM_GOODS", "NO_REFUND"}});
    const auto book = m_dir / "waybills.xlsx";
    const std::string text = "<c t=\"inlineStr\"><is><t>";
    const std::string end = "</t></is></c>";
    // The second column has an empty title but holds "x" in its data row, which makes a wrong
    // mapping visible at once. The order number is stored in exponent form and must come back with
    // all 19 digits.
    ASSERT_TRUE(WriteZip(
        book, WorkbookParts({SheetXml(
                  "<row>" + text + "快递单号" + end + text + end + text + "订单号" + end + text +
                  "子订单号" + end + "</row><row>" + text + "SF9" + end + text + "x" + end +
                  "<c><v>1.234567890123456789E+18</v></c>" + text + "子1" + end + "</row>")})));
    m_path = Utf8ToWide(book.string());
    DriveModal(
        {
            Opened<CLogisticsReSendFromCSVDlg>([](Dlg& dialog) {
                EXPECT_EQ(dialog.GetTitle(), wxString(L"导入快递单号+订单号 修改物流信息"));
                Click(dialog.ImportButton());
            }),
            When(Dlg::kLoaded, L"开始发货",
                 [&](Dlg& dialog) {
                     // The empty title is no entry; the list starts from cells 0 and 1.
                     EXPECT_EQ(Entries(dialog.OrderColumnChoice()),
                               (Texts{L"快递单号", L"订单号", L"子订单号"}));
                     // Cell 1 is the untitled column, so the order number first reads "x".
                     EXPECT_EQ(Column(dialog, &CLogisticsRecord::tid), (Texts{L"x"}));
                     // Entry 1 is 订单号, which sits in cell 2 because the untitled cell has no
                     // entry. The handler must turn the entry back into the right cell.
                     Choose(dialog.OrderColumnChoice(), 1, &Dlg::OnOrderColumnChanged, dialog);
                     EXPECT_EQ(Column(dialog, &CLogisticsRecord::tid),
                               (Texts{L"1234567890123456789"}));
                     // Entry 3 is 子订单号, counted after "不选" and two other titles. Going back to
                     // entry 0 empties the field again in rows already loaded.
                     Choose(dialog.SubOrderColumnChoice(), 3, &Dlg::OnSubOrderColumnChanged,
                            dialog);
                     EXPECT_EQ(Column(dialog, &CLogisticsRecord::oid), (Texts{L"子1"}));
                     Choose(dialog.SubOrderColumnChoice(), 0, &Dlg::OnSubOrderColumnChanged,
                            dialog);
                     EXPECT_EQ(Column(dialog, &CLogisticsRecord::oid), (Texts{L""}));
                     dialog.CompanyBox()->SetSelection(24);
                     Click(dialog.StartButton());
                 }),
            When(Dlg::kIdle, L"开始发货",
                 [&](Dlg& dialog) {
                     EXPECT_EQ(Column(dialog, &CLogisticsRecord::result), (Texts{L"修改物流成功"}));
                 }),
            Close(),
        },
        [&] { RunLogisticsSendFromCSV(ConsignMode::Resend, {kShop}, m_context); });
    // An ASSERT, since the next line indexes the first element.
    ASSERT_EQ(Sent(kResend).size(), 1u);
    EXPECT_EQ(Sent(kResend)[0].at("tid"), "1234567890123456789");
    // The code is taken from entry 24 of the company list, the one selected in the dialog, so the
    // box and the list must keep the same order.
    EXPECT_EQ(Rows("select waybill_code,cp_code from tradeorder"),
              std::vector<std::string>{"SF9|" + WideToUtf8A(LogisticsCompanyList()[24].code)});
}

TEST_F(LogisticsListGuiTest, FilesThatCannotFillTheListKeepStartDisabled)
{
    const auto emptyBook = m_dir / "empty.xlsx";
    ASSERT_TRUE(WriteZip(emptyBook, WorkbookParts({SheetXml("")})));
    const wchar_t* kNoLegalRows = L"导入CSV文件没有搜到合法收件信息，请检查文件字段标题";
    const long kInfo = wxICON_INFORMATION;
    const struct {
        const char* note;
        std::wstring path;
        // The boxes expected last, in order. Others may come before them.
        std::vector<Box> boxes;
    } cases[] = {
        {"one cell in the first row",
         WriteFile("narrow.csv", "单列\r\nA\r\n"),
         {{kWaybillListNarrowText, wxICON_INFORMATION}}},
        {"empty file: read, and told it has no rows",
         WriteFile("empty.csv", ""),
         {{kWaybillListNoRowsText, kInfo}}},
        {"workbook without rows",
         Utf8ToWide(emptyBook.string()),
         {{kWaybillListNoRowsText, kInfo}}},
        {"missing file", Utf8ToWide((m_dir / "gone.csv").string()), {{kNoLegalRows, kInfo}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // The boxes gather in the fixture across cases, so they are emptied before each one.
        m_boxes.clear();
        m_path = c.path;
        DriveModal(
            {
                Opened([](Dlg& dialog) {
                    // Without an active shop only the all-shops entry is listed.
                    EXPECT_EQ(Entries(dialog.ShopBox()), (Texts{kAllShopsChoice}));
                    EXPECT_EQ(dialog.ShopBox()->GetSelection(), 0);
                    // Called directly, so the file has been handled and its boxes recorded when
                    // the step returns.
                    dialog.OnImportFile();
                }),
                When(Dlg::kLoaded, L"开始发货",
                     [](Dlg& dialog) {
                         // A file that gives no rows still moves the dialog to kLoaded, so the
                         // state alone does not mean that there is something to send.
                         EXPECT_FALSE(dialog.StartButton()->IsEnabled());
                         EXPECT_TRUE(dialog.Records().empty());
                     }),
                Close(),
            },
            [&] { RunLogisticsSendFromCSV(ConsignMode::Send, {}, m_context); });
        // The reader's own message comes first for a file it cannot read.
        ASSERT_GE(m_boxes.size(), c.boxes.size());
        // Compares just the tail: with two boxes recorded and one expected, the comparison starts
        // at index 1. The size check before it keeps the start from falling in front of the first
        // element.
        EXPECT_EQ(std::vector<Box>(m_boxes.end() - std::ptrdiff_t(c.boxes.size()), m_boxes.end()),
                  c.boxes);
    }
}

TEST_F(LogisticsListGuiTest, TypedShopOrCompanyMatchingNoEntrySendsNothing)
{
    m_path = WriteFile("waybills.csv", "快递单号,订单号\r\nYT1,1001\r\n");
    DriveModal(
        {
            Opened([](Dlg& dialog) { dialog.OnImportFile(); }),
            When(Dlg::kLoaded, L"开始发货",
                 [](Dlg& dialog) {
                     // The shop box accepts typed text, so it can hold a name that is none of its
                     // entries.
                     dialog.ShopBox()->SetValue(L"别的店");
                     Click(dialog.StartButton());
                 }),
            When(Dlg::kIdle, L"开始发货",
                 [&](Dlg& dialog) {
                     // The shop is checked before the company, and the refused start leaves the
                     // dialog idle rather than loaded.
                     EXPECT_EQ(m_boxes,
                               (std::vector<Box>{{L"请选择发货订单的店铺", wxICON_WARNING}}));
                     // A typed name that equals an entry counts as that shop, so this start gets
                     // as far as the company check.
                     dialog.ShopBox()->SetValue(kShop);
                     dialog.CompanyBox()->SetValue(L"无此快递");
                     dialog.OnStartStop();
                 }),
            [&] { return m_boxes.size() == 2; },
            When(Dlg::kIdle, L"开始发货",
                 [&](Dlg& dialog) {
                     EXPECT_EQ(m_boxes.back(), (Box{L"请选择物流公司", wxICON_WARNING}));
                     // The start was refused before the row was touched, so its result is still
                     // empty.
                     EXPECT_EQ(Column(dialog, &CLogisticsRecord::result), (Texts{L""}));
                 }),
            Close(),
        },
        [&] { RunLogisticsSendFromCSV(ConsignMode::Send, {kShop}, m_context); });
    EXPECT_EQ(m_relay.CallCount(kOfflineSend), 0);
}

TEST_F(LogisticsListGuiTest, StopEndsTheRunAfterTheCurrentRow)
{
    m_relay.Respond(kOfflineSend, [](const daxfake::RelayCall&) {
        daxfake::RelayAnswer answer = Confirmed(kOfflineSend);
        // The delay keeps the first row in progress long enough for the next step to act while the
        // run is going.
        answer.delayMs = 400;
        return answer;
    });
    m_path = WriteFile("waybills.csv", "快递单号,订单号\r\nYT1,1\r\nYT2,2\r\nYT3,3\r\n");
    DriveModal(
        {
            Opened([](Dlg& dialog) { dialog.OnImportFile(); }),
            When(Dlg::kLoaded, L"开始发货", [](Dlg& dialog) { Click(dialog.StartButton()); }),
            [&] {
                // A recorded call proves that the first row is being sent. Stopping earlier could
                // end the run with no row done.
                if (m_relay.Calls().empty())
                    return false;
                auto* dialog = ShownDialog<Dlg>();
                EXPECT_EQ(dialog->StartButton()->GetLabel(), wxString(L"停止"));
                // A new file is refused while the rows are sent.
                dialog->OnImportFile();
                Click(dialog->StartButton());
                return true;
            },
            When(Dlg::kIdle, L"开始发货",
                 [&](Dlg& dialog) {
                     // The row in progress is finished and keeps its result, and the two after it
                     // are left untouched. With their results empty they can be told from failed
                     // ones.
                     EXPECT_EQ(Column(dialog, &CLogisticsRecord::result),
                               (Texts{L"发货成功", L"", L""}));
                     EXPECT_EQ(m_boxes, (std::vector<Box>{{L"正在处理数据，请耐心等待。。。。",
                                                           wxICON_INFORMATION}}));
                 }),
            Close(),
        },
        [&] { RunLogisticsSendFromCSV(ConsignMode::Send, {kShop}, m_context); });
    EXPECT_EQ(m_relay.CallCount(kOfflineSend), 1);
}
