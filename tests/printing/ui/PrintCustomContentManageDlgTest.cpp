/*
 * Runs the print-item order window in its real modal loop and checks what it shows, what it stores
 * in print_custom_content_order and what a later waybill print sends. The fixture opens the dialog
 * on the test database and collects its message boxes in m_messages. RunModal hands the shown
 * dialog to a test's steps, which move rows and press Save through the static helpers, then closes
 * it if it is still open. Values read inside the steps are kept in locals and checked once the
 * modal loop has returned.
 */
#include "printing/ui/PrintCustomContentManageDlg.h"

#include "printing/PrintComponentSettings.h"
#include "printing/ui/CaiNiaoBatchPrintDlg.h"
#include "printing/ui/ExpressTemplagePropertyGrid.h"
#include "tests/app/ShownDialogs.h"
#include "tests/printing/WaybillPrintFixture.h"
#include "ui/DEditListBox.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

using daxtest::CModalDriver;

namespace {

using Labels = std::vector<std::wstring>;

// The order window on the e-waybill print's fixture (templates X and Y, a
// loopback print component), run modally as the program runs it.
class PrintCustomContentManageDlgTest : public daxtest::WaybillPrintTest {
protected:
    void SetUp() override
    {
        WaybillPrintTest::SetUp();
        InstallUiStopPump();
        // These settings are reached through free functions and outlive the fixture, so TearDown
        // puts a default-constructed set back before the base fixture goes.
        PrintComponentSettings settings;
        settings.address = m_component.Url();
        SetPrintComponentSettings(settings);
    }
    void TearDown() override
    {
        SetPrintComponentSettings(PrintComponentSettings());
        WaybillPrintTest::TearDown();
    }
    std::unique_ptr<CPrintCustomContentManageDlg> NewDialog()
    {
        auto dialog = std::make_unique<CPrintCustomContentManageDlg>(nullptr, m_db);
        // The lambda holds this, so the dialog must not outlive the fixture. It answers wxOK at
        // once, since a real message box would block the loop the test is driving.
        dialog->SetMessageFunction(
            [this](wxWindow*, const wxString& message, const wxString& caption, long) {
                m_messages.push_back(caption + L":" + message);
                return wxOK;
            });
        return dialog;
    }
    // Runs the dialog modally; `steps` act on it once it is shown, and it
    // is cancelled when they did not end it.
    int RunModal(CPrintCustomContentManageDlg& dialog,
                 const std::function<void(CPrintCustomContentManageDlg&)>& steps)
    {
        // False means the dialog is not ready and the driver has to call again; true ends it after
        // one run of the steps.
        CModalDriver driver([&] {
            if (!dialog.IsShown() || !dialog.List())
                return false;
            steps(dialog);
            // Save may have ended the loop already. If not, ending it here lets ShowModal return,
            // which is how a test sees wxID_CANCEL for a window that stayed open.
            if (dialog.IsModal())
                dialog.EndModal(wxID_CANCEL);
            return true;
        });
        return dialog.ShowModal();
    }
    static void Select(CPrintCustomContentManageDlg& dialog, long index)
    {
        dialog.List()->GetListCtrl()->SetItemState(index, wxLIST_STATE_SELECTED,
                                                   wxLIST_STATE_SELECTED);
        // The predicate is constantly false, so this pumps for the full 20 ms and lets the
        // selection change be handled before a button acts on it.
        daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    static void Press(wxWindow* button)
    {
        // The event goes straight to the button's handlers and has been handled when this returns;
        // no pointer position or window exposure is involved.
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }
    static void MoveToTop(CPrintCustomContentManageDlg& dialog, long index)
    {
        Select(dialog, index);
        // The row is selected once, so each press relies on the selection moving up with it: index
        // 4 takes four presses, index 0 none.
        for (long i = index; i > 0; --i)
            Press(dialog.List()->GetUpButton());
    }
    std::vector<std::string> Rows()
    {
        // Fields are joined with a bar, so an empty content leaves a trailing one, as in
        // 1|16|商品-序号|0|.
        return daxtest::JoinedRows(m_db, "select id,printid,printname,status,content from "
                                         "print_custom_content_order order by id");
    }
    std::string GoodsTextOfPrint(int package)
    {
        CCaiNiaoBatchPrintDlg print(m_db);
        print.SetFilter(L" id in(" + std::to_wstring(package) + L")");
        EXPECT_EQ(print.ShowModal(), wxID_OK);
        // Takes the newest task, so a second call in the same test reads its own print and not the
        // earlier one.
        return Tasks().back()["documents"][0]["contents"][1]["data"]["orvane_goodsinfo"].asString();
    }

    std::vector<wxString> m_messages;
};

const Labels kDefaultLabels{L"商品-序号", L"商品-货号", L"商品-销售属性", L"商品-件数",
                            L"商品-标题"};

} // namespace

TEST_F(PrintCustomContentManageDlgTest, AnEmptyTableShowsTheFivePartsAndSavingStoresThem)
{
    auto dialog = NewDialog();
    Labels shown;
    wxSize size;
    bool onlyMoves = false;
    wxString saveText, saveTip;
    const int result = RunModal(*dialog, [&](CPrintCustomContentManageDlg& d) {
        shown = d.List()->GetEntries();
        size = d.GetSize();
        // Rows can be reordered but not added, removed or renamed, so the list keeps its set of
        // parts.
        onlyMoves = d.List()->GetNewButton() == nullptr && d.List()->GetDelButton() == nullptr &&
                    d.List()->GetEditButton() == nullptr && d.List()->GetUpButton() != nullptr &&
                    d.List()->GetDownButton() != nullptr;
        saveText = d.SaveButton()->GetLabel();
        saveTip = d.SaveButton()->GetToolTipText();
        Press(d.SaveButton());
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog->GetTitle(), L"自定义打印项排序管理");
    EXPECT_EQ(dialog->List()->GetId(), 1347);
    EXPECT_NE(wxWindow::FindWindowByLabel(L"自定义打印项排序:", dialog->List()), nullptr);
    EXPECT_EQ(dialog->SaveButton()->GetId(), 1348);
    EXPECT_EQ(saveText, L"保存");
    EXPECT_EQ(saveTip, L"保存自定义打印顺序");
    EXPECT_EQ(size, wxSize(260, 320));
    EXPECT_TRUE(onlyMoves);
    EXPECT_EQ(shown, kDefaultLabels);
    // id is the position counted from 1, while printid is the part's bit, the same value a
    // template's print_trade_keys adds up.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1|16|商品-序号|0|", "2|32|商品-货号|0|",
                                                "3|64|商品-销售属性|0|", "4|128|商品-件数|0|",
                                                "5|512|商品-标题|0|"}));
}

TEST_F(PrintCustomContentManageDlgTest, ClosingWithoutSavingKeepsTheStoredOrder)
{
    // Two parts in an order unlike the default, so a fallback to the built-in five would show. An
    // empty string means the save worked.
    ASSERT_EQ(SavePrintCustomContentOrder(m_db, {{128, L"商品-件数"}, {16, L"商品-序号"}}), L"");
    auto dialog = NewDialog();
    Labels shown, moved;
    EXPECT_EQ(RunModal(*dialog,
                       [&](CPrintCustomContentManageDlg& d) {
                           shown = d.List()->GetEntries();
                           MoveToTop(d, 1);
                           moved = d.List()->GetEntries();
                       }),
              wxID_CANCEL);
    EXPECT_EQ(shown, (Labels{L"商品-件数", L"商品-序号"})) << "the stored order, not the default";
    EXPECT_EQ(moved, (Labels{L"商品-序号", L"商品-件数"}));
    EXPECT_EQ(LoadPrintItemOrder(m_db), (std::vector<int>{128, 16}));
}

TEST_F(PrintCustomContentManageDlgTest, AFailedSaveIsShownAndTheWindowStaysOpen)
{
    // The row with id 2 is refused when the one with id 1 may already be in, so an empty table
    // afterwards shows that the save undoes its earlier rows.
    ASSERT_GE(m_db.ExecDML("create trigger refuse before insert on print_custom_content_order "
                           "when new.id=2 begin select raise(abort, 'order refused'); end;"),
              0);
    auto dialog = NewDialog();
    bool stayedOpen = false;
    EXPECT_EQ(RunModal(*dialog,
                       [&](CPrintCustomContentManageDlg& d) {
                           Press(d.SaveButton());
                           // Read right after the press, before RunModal cancels the dialog
                           // itself.
                           stayedOpen = d.IsModal();
                       }),
              wxID_CANCEL);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].Find(L"order refused"), wxNOT_FOUND) << m_messages[0];
    EXPECT_TRUE(Rows().empty()) << "rolled back: still the built-in order";
}

// Moving the title to the top and saving puts each item's title first in
// the goods text the e-waybill print sends, for a template that prints it.
TEST_F(PrintCustomContentManageDlgTest, MovingTheTitleFirstReordersTheWaybillGoodsText)
{
    // 656 is 512 + 128 + 16: title, count and sequence number. The parts 32 and 64 are left out,
    // so each item's goods text has three fields.
    ASSERT_GE(m_db.ExecDML("update custom_express_print_templates set print_trade_keys=656 where "
                           "id=11;"),
              0);
    const int package = StorePackage(L"T1", daxtest::kTemplateX);
    const std::string before = GoodsTextOfPrint(package);

    auto dialog = NewDialog();
    Labels moved;
    EXPECT_EQ(RunModal(*dialog,
                       [&](CPrintCustomContentManageDlg& d) {
                           // Four steps up from the last row; the others keep their relative order
                           // 16, 32, 64, 128.
                           MoveToTop(d, 4);
                           moved = d.List()->GetEntries();
                           Press(d.SaveButton());
                       }),
              wxID_OK);
    EXPECT_EQ(moved,
              (Labels{L"商品-标题", L"商品-序号", L"商品-货号", L"商品-销售属性", L"商品-件数"}));
    EXPECT_EQ(LoadPrintItemOrder(m_db), (std::vector<int>{512, 16, 32, 64, 128}));
    const std::string after = GoodsTextOfPrint(package);
    EXPECT_EQ(before, "(①|1|商品T1-1|)(②|2|商品T1-2|)");
    EXPECT_EQ(after, "(商品T1-1|①|1|)(商品T1-2|②|2|)");
}

// "商品打印项排序配置" of the template managers' tool bar opens the window on
// the managers' database, owned by their window.
TEST_F(PrintCustomContentManageDlgTest, TheTemplateGridToolOpensIt)
{
    // A single stored part cannot be mistaken for the built-in five, so seeing it shows that the
    // window reads the grid's database.
    ASSERT_EQ(SavePrintCustomContentOrder(m_db, {{64, L"商品-销售属性"}}), L"");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "manager", wxDefaultPosition, wxSize(700, 600));
    auto* grid = new CExpressTemplagePropertyGrid(frame, 1225, wxSize(480, 580), &m_db);
    frame->Show();
    wxToolBar* bar = grid->ToolBar();
    // Checked on its own, because the event below is sent to the bar directly, whatever the tool's
    // state.
    EXPECT_TRUE(bar->GetToolEnabled(TemplateGridTool::PrintItemOrder));
    Labels shown;
    wxWindow* owner = nullptr;
    // Must exist before the tool event is sent: that call does not return until the order window
    // is ended from in here.
    CModalDriver driver([&] {
        auto* order = daxtest::ShownDialog<CPrintCustomContentManageDlg>();
        if (!order || !order->List())
            return false;
        shown = order->List()->GetEntries();
        owner = order->GetParent();
        order->EndModal(wxID_CANCEL);
        return true;
    });
    wxCommandEvent tool(wxEVT_TOOL, TemplateGridTool::PrintItemOrder);
    tool.SetEventObject(bar);
    bar->ProcessWindowEvent(tool);
    EXPECT_EQ(shown, Labels{L"商品-销售属性"});
    EXPECT_EQ(owner, frame);
    frame->Destroy();
}
