/*
 * Runs the gift site's account binding, sender and express dialogs as a user would, against
 * scripted servers and a gift database held by m_world. Because ShowModal blocks, each test first
 * hands a CStepDriver a list of steps; a step returns false while its condition is not yet met and
 * true once it is done, and the steps press buttons, wait for messages or windows and check the
 * state on the way. Messages() collects the warnings in m_messages instead of showing boxes. After
 * ShowModal returns, the tests compare its result, those messages and the values stored in the
 * database.
 */
#include "goods/ui/GiftBindDialogs.h"

#include "common/KeyValueText.h"
#include "common/WindowMessages.h"
#include "goods/GiftExpressRecord.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "tests/goods/GiftBindTestWorld.h"
#include "tests/net/ui/LoginDialogTestSupport.h"
#include "tests/ui/ReportGridTestSupport.h"
#include "ui/DReportCtrl.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelItems.h"

#include <wx/frame.h>

namespace {

using daxfake::FakeGiftSite;
using daxfake::FakePlatformRelay;
using daxtest::CStepDriver;
using daxtest::PostClick;
using daxtest::PriceEntry;
using daxtest::PriceGoods;
using daxtest::ShownWindow;
using Step = std::function<bool()>;

// The style is kept beside the text so that a test can check the icon flag as well as the wording.
struct ShownMessage {
    std::wstring text;
    long style;
};

class GiftBindDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(800, 600));
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroying a top-level window is deferred to idle time, so events are pumped for a
        // moment to let the frame really go before the next test creates its own.
        daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(1));
    }

    // The returned function holds this and adds to m_messages for as long as the dialog keeps it;
    // answering wxOK stands for the user dismissing the box.
    DialogMessageFunction Messages()
    {
        return [this](wxWindow*, const wxString& text, const wxString&, long style) {
            m_messages.push_back({text.ToStdWstring(), style});
            return wxOK;
        };
    }
    /// The messages so far, once no progress window is open.
    Step MessagesReach(size_t count)
    {
        // The count is compared with >=, and m_messages is not cleared in between, so the count
        // given is the total since the test began and not the number of new messages.
        return [this, count] {
            return m_messages.size() >= count && ShownWindow<CPlatformCallProgressDlg>() == nullptr;
        };
    }
    std::vector<std::wstring> MessageTexts() const
    {
        std::vector<std::wstring> texts;
        for (const ShownMessage& message : m_messages)
            texts.push_back(message.text);
        return texts;
    }
    template <class Dialog> static Step Shown()
    {
        return [] { return ShownWindow<Dialog>() != nullptr; };
    }
    /// Types into the edit and clicks the button, as the panel reports it.
    static Step Press(CDTaskPanel* panel, CTaskPanelButtonItem* button,
                      std::vector<std::pair<CTaskPanelEditItem*, std::wstring>> typed)
    {
        // Everything is captured by value because the step runs long after Press has returned. The
        // texts are set before the click is reported, so the handler reads the new values.
        return [panel, button, typed] {
            for (const auto& [edit, text] : typed)
                edit->SetValue(wxString(text));
            panel->NotifyItemClicked(button->ControlItem());
            return true;
        };
    }
    static Step BindWith(CGiftBindTokenDlg& dialog, const std::wstring& text)
    {
        // The panel, button and edit are fetched when the step runs, not when the step list is
        // built. The dialog is held by reference and must outlive the driver, which the tests
        // ensure by declaring it first.
        return [&dialog, text] {
            return Press(dialog.TaskPanel(), dialog.BindButton(), {{dialog.AuthEdit(), text}})();
        };
    }
    static std::vector<int> ItemIds(const CDTaskPanel* panel)
    {
        // Reads the first group only, in display order; at(0) throws if the panel has no group.
        // Several items can share the id 0.
        std::vector<int> ids;
        for (const auto& item : panel->Groups().at(0)->Items())
            ids.push_back(item->GetID());
        return ids;
    }

    daxtest::GiftBindWorld m_world;
    wxFrame* m_frame = nullptr;
    std::vector<ShownMessage> m_messages;
};

} // namespace

// The account binding.

TEST_F(GiftBindDialogsTest, TheBindingDialogAsItOpensUnbound)
{
    CGiftBindTokenDlg dialog(m_frame);
    dialog.SetServices(m_world.Services());
    // Shown modelessly, since this test only reads the initial state and needs no driver.
    dialog.Show();
    EXPECT_EQ(dialog.GetTitle(), wxString(L"输入授权字符串"));
    EXPECT_EQ(dialog.GetSize(), wxSize(600, 180));
    EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(dialog.TaskPanel()->GetId(), 1221);
    EXPECT_EQ(dialog.TaskPanel()->Theme(), 6);
    ASSERT_EQ(dialog.TaskPanel()->Groups().size(), 1u);
    EXPECT_EQ(
        dialog.TaskPanel()->Groups()[0]->Caption(),
        wxString(
            L"授权字符串可登陆礼品网，账号信息中查询。修改礼品网密码后需要重新绑定授权字符串"));
    EXPECT_EQ(ItemIds(dialog.TaskPanel()), (std::vector<int>{1300, 0, 0, 1299}));
    EXPECT_EQ(dialog.AuthEdit()->GetValue(), wxString());
    EXPECT_FALSE(dialog.AuthEdit()->HasFlag(wxTE_PASSWORD));
    EXPECT_EQ(dialog.BindButton()->GetLabel(), wxString(L"绑定授权"));
    dialog.Hide();
}

TEST_F(GiftBindDialogsTest, RefusedBindingsAreWarnedAndOnlyABoundStringIsStored)
{
    // Five attempts follow. The empty and the three-field text are refused locally; the third
    // attempt fails at the server lookup, the fourth passes the lookup but fails the token test,
    // and the fifth passes both. The scripts must be queued in this order, each refusal ahead of
    // the success that follows it.
    const std::string lookup = daxtest::GiftBindWorld::kServerUrlMethod;
    m_world.m_vendor.First().Script(lookup, {{FakePlatformRelay::ErrorAnswer(7, "unknown code")}});
    m_world.ServeSite();
    m_world.m_site.Relay().Script(FakeGiftSite::kTokenTest,
                                  {{FakePlatformRelay::ErrorAnswer(27, "invalid secret")}});
    m_world.ServeSite();
    CGiftBindTokenDlg dialog(m_frame);
    dialog.SetServices(m_world.Services());
    dialog.SetMessageFunction(Messages());
    CStepDriver driver({
        Shown<CGiftBindTokenDlg>(),
        BindWith(dialog, L""),
        MessagesReach(1),
        BindWith(dialog, L"a:acckey:accsecret"), // three fields
        MessagesReach(2),
        BindWith(dialog, daxtest::kGoodAuthString), // the vendor server knows no such site
        MessagesReach(3),
        BindWith(dialog, daxtest::kGoodAuthString), // the site refuses the pair
        MessagesReach(4),
        [this] { return m_world.m_gift.GetGiftAuthString().empty(); },
        BindWith(dialog, daxtest::kGoodAuthString),
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::wstring>{
                  L"输入授权字符串",
                  L"输入的授权字符串无效，不符合标准，请从网站上拷贝正确的授权字符串",
                  L"获取服务器地址失败，请联系客服",
                  L"效验授权字符串无效，请正确绑定授权字符串",
              }));
    // A bitwise test, because the style may carry button flags beside the warning icon.
    for (const ShownMessage& message : m_messages)
        EXPECT_TRUE(message.style & wxICON_WARNING);
    EXPECT_EQ(m_world.m_vendor.First().CallCount(lookup), 3) << "malformed strings ask no server";
    // Of the three well-formed attempts the first ends at the lookup, so only two get as far as
    // the token test.
    EXPECT_EQ(m_world.m_site.Relay().CallCount(FakeGiftSite::kTokenTest), 2);
    // The stored entry is shown as its text, a bar and its integer value; an entry that does not
    // exist shows as "none".
    EXPECT_EQ(m_world.StoredConfig(L"TB", 1), std::wstring(daxtest::kGoodAuthString) + L"|1");
    EXPECT_TRUE(m_world.m_client.IsBound());
    EXPECT_EQ(m_world.m_client.BoundAccount(), L"礼品店");
}

TEST_F(GiftBindDialogsTest, ABoundStringShowsMaskedAndRebindingReplacesIt)
{
    // The database has to be open before a string can be put into it, and the string has to be
    // there before the dialog is constructed and given its services, since the edit is expected to
    // start with it.
    ASSERT_TRUE(m_world.Services().openDatabase());
    StoreGiftAuthString(m_world.m_gift, daxtest::kGoodAuthString);
    m_world.ServeSite();
    // Differs from the bound string in its account name, so both the stored entry and the client's
    // account show whether the replacement took effect.
    const std::wstring other = L"新店:acckey:accsecret:S1";
    CGiftBindTokenDlg dialog(m_frame);
    dialog.SetServices(m_world.Services());
    dialog.SetMessageFunction(Messages());
    CStepDriver driver({
        Shown<CGiftBindTokenDlg>(),
        [&] {
            EXPECT_EQ(dialog.AuthEdit()->GetValue(), wxString(daxtest::kGoodAuthString));
            EXPECT_TRUE(dialog.AuthEdit()->HasFlag(wxTE_PASSWORD));
            return true;
        },
        BindWith(dialog, other),
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(m_world.StoredConfig(L"TB", 1), other + L"|1");
    EXPECT_EQ(m_world.m_client.BoundAccount(), L"新店");
}

TEST_F(GiftBindDialogsTest, TheBindingRunsUnderAProgressWindowThatCancels)
{
    m_world.ServeSite();
    // The scripted answer is a refusal on purpose: if it were still handled after the cancel, a
    // warning would turn up in m_messages, which must stay empty.
    m_world.m_site.Relay().Script(FakeGiftSite::kTokenTest,
                                  {{FakePlatformRelay::ErrorAnswer(27, "slow refusal"), 200, 800}});
    CGiftBindTokenDlg dialog(m_frame);
    dialog.SetServices(m_world.Services());
    dialog.SetMessageFunction(Messages());
    CStepDriver driver({
        Shown<CGiftBindTokenDlg>(),
        BindWith(dialog, daxtest::kGoodAuthString),
        [] {
            // The dialog's window answers while the site stalls: the call is off this thread.
            auto* progress = ShownWindow<CPlatformCallProgressDlg>();
            // The progress window may not have opened yet; returning false makes the driver try
            // this step again later.
            if (progress == nullptr)
                return false;
            PostClick(progress->CancelButton());
            return true;
        },
        [] { return ShownWindow<CPlatformCallProgressDlg>() == nullptr; },
        [&] {
            EXPECT_TRUE(dialog.IsShown()) << "a cancelled binding leaves the dialog open";
            // The dialog stays open after a cancelled binding, so the step has to end the modal
            // loop itself or ShowModal would never return.
            dialog.EndModal(wxID_CANCEL);
            return true;
        },
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(m_messages.empty()) << "the user cancelled: no refusal box";
    EXPECT_EQ(m_world.StoredConfig(L"TB", 1), L"none");
}

// The sender.

namespace {

/// Types the texts given (null leaves an edit as it is) and clicks the button.
Step PressSender(CGiftBindSenderInfoDlg& dialog, const wchar_t* name, const wchar_t* phone)
{
    // The pointers are copied, not the texts, so the arguments must live until the step runs;
    // string literals do.
    return [&dialog, name, phone] {
        if (name != nullptr)
            dialog.NameEdit()->SetValue(wxString(name));
        if (phone != nullptr)
            dialog.PhoneEdit()->SetValue(wxString(phone));
        dialog.TaskPanel()->NotifyItemClicked(dialog.BindButton()->ControlItem());
        return true;
    };
}

} // namespace

TEST_F(GiftBindDialogsTest, TheSenderDialogStartsWithThePanelsSenderAndChecksBothTexts)
{
    // Each field that is filled has a different value, so a dialog that mixed up two of them would
    // fail the comparison at the end. The empty one must come back empty.
    const SenderInfo current{L"浙江省",      L"杭州市", L"西湖区",      L"",
                             L"文三路 1 号", L"旧名",   L"13900000000", L"0571-1"};
    CGiftBindSenderInfoDlg dialog(m_frame, current);
    dialog.SetMessageFunction(Messages());
    CStepDriver driver({
        Shown<CGiftBindSenderInfoDlg>(),
        [&] {
            EXPECT_EQ(dialog.GetTitle(), wxString(L"输入发件人信息"));
            EXPECT_EQ(dialog.GetSize(), wxSize(480, 260));
            EXPECT_EQ(dialog.GetMinSize(), wxSize(480, 260));
            // Minimum and maximum height are both 260 while the border stays resizable, which
            // leaves the width as the only free dimension.
            EXPECT_EQ(dialog.GetMaxSize().y, 260) << "only the width may change";
            EXPECT_TRUE(dialog.HasFlag(wxRESIZE_BORDER));
            EXPECT_EQ(dialog.TaskPanel()->Groups().at(0)->Caption(), wxString(L"绑定发件人信息"));
            EXPECT_EQ(ItemIds(dialog.TaskPanel()),
                      (std::vector<int>{0, 1303, 0, 1304, 0, 0, 1305}));
            EXPECT_EQ(dialog.NameEdit()->GetValue(), wxString(L"旧名"));
            EXPECT_EQ(dialog.PhoneEdit()->GetValue(), wxString(L"13900000000"));
            EXPECT_EQ(dialog.BindButton()->GetLabel(), wxString(L"绑定发件人"));
            return true;
        },
        PressSender(dialog, nullptr, L""),
        MessagesReach(1),
        [&] {
            EXPECT_TRUE(dialog.IsShown()) << "the dialog stays open after the warning";
            // PressSender builds a step, and the extra parentheses run it at once inside this one.
            // The name is now empty and the phone filled, so the second warning concerns the name.
            // The last press sets only the name and relies on the phone typed here still being in
            // its edit.
            return PressSender(dialog, L"", L"13800000000")();
        },
        MessagesReach(2),
        PressSender(dialog, L"张三", nullptr),
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::wstring>{L"输入发件人手机号码", L"输入发件人姓名"}));
    // Built from the sender passed in, with just the two edited texts replaced, so the comparison
    // also covers the six fields the dialog does not show.
    SenderInfo expected = current;
    expected.sender_name = L"张三";
    expected.sender_mobile = L"13800000000";
    EXPECT_EQ(dialog.Sender(), expected) << "the address and the landline stay";
}

TEST_F(GiftBindDialogsTest, WithoutAStoredSenderTheEditsStartEmpty)
{
    // The theme command is static and shared by all dialogs of this base class, so it is saved
    // here and put back after the loop to keep later tests independent of this one.
    const int theme = CDTaskPanelDlgBase::CurrentThemeCommand();
    // The two rows sit on either side of a boundary: a command just below FirstCommand gives panel
    // theme 5, and FirstCommand itself gives 13.
    const struct {
        int command;
        int panelTheme;
    } themes[] = {{TaskPanelTheme::FirstCommand - 1, 5}, {TaskPanelTheme::FirstCommand, 13}};
    for (const auto& t : themes) {
        // Set before the dialog is constructed, because the panel is expected to have the theme
        // from the start.
        CDTaskPanelDlgBase::SetCurrentThemeCommand(t.command);
        CGiftBindSenderInfoDlg dialog(m_frame, SenderInfo{});
        dialog.SetMessageFunction(Messages());
        CStepDriver driver({
            Shown<CGiftBindSenderInfoDlg>(),
            [&] {
                EXPECT_EQ(dialog.TaskPanel()->Theme(), t.panelTheme);
                EXPECT_EQ(dialog.NameEdit()->GetValue(), wxString());
                EXPECT_EQ(dialog.PhoneEdit()->GetValue(), wxString());
                return true;
            },
            PressSender(dialog, nullptr, nullptr),
            MessagesReach(1),
            [&] {
                dialog.EndModal(wxID_CANCEL);
                return true;
            },
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_TRUE(driver.Finished());
        // A refused entry followed by a cancel must leave the sender as it was passed in, here
        // entirely empty.
        EXPECT_EQ(dialog.Sender(), SenderInfo{});
    }
    CDTaskPanelDlgBase::SetCurrentThemeCommand(theme);
    // The fixture collects over both rounds, hence two entries. With both edits empty only the
    // name is complained about, so the name is checked before the phone.
    EXPECT_EQ(MessageTexts(), (std::vector<std::wstring>{L"输入发件人姓名", L"输入发件人姓名"}));
}

// The express choice.

namespace {

/// Two "TB" expresses with three goods between them and one entry of another type.
std::string SamplePriceList()
{
    // Prices are in hundredths: 800 for the express and 1200 for the goods appear as ￥8.00 and
    // ￥12.00, with a total of ￥20.00. The colon in the second goods name is there because the
    // dictionaries use a colon between code and name. The entry of the other type stands in the
    // middle, so leaving it out must not disturb its neighbours.
    return PriceEntry("TB", "YTO", "圆通", "800",
                      PriceGoods("G1", "纸巾", "1200") + "," + PriceGoods("G2", "袜子:棉", "300")) +
           "," + PriceEntry("PDD", "STO", "申通", "100", PriceGoods("G9", "别家", "1")) + "," +
           PriceEntry("TB", "ZTO", "中通", "500", PriceGoods("G3", "杯子", "100"));
}

GiftExpressInfo Default(const wchar_t* expressCode, const wchar_t* goodsCode)
{
    GiftExpressInfo info;
    info.express_code = expressCode;
    info.goods_code = goodsCode;
    // Unlike any name in the price list, so it can be told whether an express came from the list
    // or is the one passed in.
    info.express_name = L"stored name";
    return info;
}

/// What each displayed row shows: group rows their caption, lines their
/// goods, prices and selection ("[ ]" for a box).
std::vector<std::wstring> RowTexts(CDReportCtrl& grid)
{
    std::vector<std::wstring> texts;
    for (const CReportRow& row : grid.GetCore().GetRows()) {
        // Group rows are handled first and skipped, so that the cast below is applied only to rows
        // that carry a goods record.
        if (row.IsGroupRow()) {
            texts.push_back(L"# " + row.groupCaption);
            continue;
        }
        // An unchecked downcast: the helper may be used only with a grid whose records are all
        // CGiftExpressRecord, as in the express dialog.
        const auto& line = static_cast<const CGiftExpressRecord&>(*row.record);
        texts.push_back(line.m_goodsName.GetCaption() + L" " + line.m_goodsPrice.GetCaption() +
                        L" " + line.m_totalPrice.GetCaption() + L" " +
                        (line.m_selection.HasCheckbox() ? L"[ ]" : line.m_selection.GetCaption()));
    }
    return texts;
}

} // namespace

class GiftSelectExpressTest : public GiftBindDialogsTest {
protected:
    /// Presses on the selection box of a displayed row, as the user does.
    static void ClickSelection(CDReportCtrl& grid, int row)
    {
        CDReportRows* rows = grid.GetRowsWindow();
        // The selection column is the last visible one. Positions count visible columns only, so
        // the hidden grouping column does not shift them.
        const int position = int(grid.GetVisibleColumns().size()) - 1;
        const wxRect rect = rows->GetRowRect(row);
        // Six pixels in from the column's left edge and halfway down the row, where the box is
        // expected. The row number counts displayed rows, group rows included.
        daxtest::SendMouse(rows, wxEVT_LEFT_DOWN,
                           wxPoint(rows->ColumnLeft(position) + 6, rect.y + rect.height / 2));
    }
    Step Loaded(CGiftSelectExpressDlg& dialog)
    {
        // Both conditions are needed: with the progress window still open, the following step
        // would act on a dialog that is not yet back in front of the user. A cancelled or failed
        // load must also end as loaded, since the tests for those cases wait here too.
        return [&dialog] {
            return dialog.IsLoaded() && ShownWindow<CPlatformCallProgressDlg>() == nullptr;
        };
    }
};

TEST_F(GiftSelectExpressTest, TheListIsGroupedByExpressAndMarksTheDefault)
{
    m_world.UseSite();
    m_world.ScriptPriceList(SamplePriceList());
    // Express and goods code together name the second line of the first group, so exactly that
    // line should read as the default.
    CGiftSelectExpressDlg dialog(m_frame, Default(L"YTO", L"G2"));
    dialog.SetServices(m_world.Services());
    CStepDriver driver({
        Loaded(dialog),
        [&] {
            EXPECT_EQ(dialog.GetTitle(), wxString(L"选择默认的发货物流和物品"));
            EXPECT_EQ(dialog.GetSize(), wxSize(480, 680));
            EXPECT_EQ(dialog.Caption()->GetId(), 1221);
            EXPECT_EQ(dialog.Caption()->GetLabel(), wxString(L"选择默认的发货物流和物品"));
            EXPECT_EQ(dialog.Grid()->GetId(), 1302);
            const CReportGridCore& core = dialog.Grid()->GetCore();
            std::vector<std::wstring> columns;
            // Each column becomes caption, colon and width, with a suffix if it is hidden, so one
            // comparison covers order, widths and visibility.
            for (int i = 0; i < core.GetColumnCount(); ++i)
                columns.push_back(core.GetColumn(i)->GetCaption() + L":" +
                                  std::to_wstring(core.GetColumn(i)->GetWidth()) +
                                  (core.GetColumn(i)->IsVisible() ? L"" : L" hidden"));
            EXPECT_EQ(columns, (std::vector<std::wstring>{L"快递:150 hidden", L"物品:320",
                                                          L"单价:60", L"合计:60", L":60"}));
            EXPECT_EQ(RowTexts(*dialog.Grid()), (std::vector<std::wstring>{
                                                    L"# 圆通        单价:[￥8.00]:",
                                                    L"纸巾 ￥12.00 ￥20.00 [ ]",
                                                    L"袜子:棉 ￥3.00 ￥11.00 默认选择",
                                                    L"# 中通        单价:[￥5.00]:",
                                                    L"杯子 ￥1.00 ￥6.00 [ ]",
                                                }))
                << "groups in list order; the other type is not shown";
            CDReportRows* rows = dialog.Grid()->GetRowsWindow();
            EXPECT_EQ(dialog.Grid()->GetVisibleColumns().size(), 4u)
                << "the grouping column is not drawn";
            // At the widths listed above, the selection column starts at 320 + 60 + 60 = 440, so a
            // box of 20 pixels ends at 460, within a dialog 480 wide, although the four columns
            // together take 500.
            const int selection = int(dialog.Grid()->GetVisibleColumns().size()) - 1;
            EXPECT_LE(rows->ColumnLeft(selection) + 20, rows->GetClientSize().x)
                << "the selection boxes are within the window";
            return true;
        },
        [&] {
            // Displayed rows are 0 group, 1 and 2 its goods, 3 group, 4 its goods. Row 2 is the
            // default and must ignore the click, leaving the dialog modal; row 4 has a box, and
            // clicking it chooses the line and closes the dialog with wxID_OK.
            ClickSelection(*dialog.Grid(), 2); // the default line has no box
            EXPECT_TRUE(dialog.IsModal());
            ClickSelection(*dialog.Grid(), 4);
            return true;
        },
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(driver.Finished());
    // The result is expected to come from the price list in full, including the description and
    // both prices, with nothing left over from the default passed in.
    GiftExpressInfo chosen;
    chosen.express_code = L"ZTO";
    chosen.express_name = L"中通";
    chosen.express_desc = L"desc-ZTO";
    chosen.goods_code = L"G3";
    chosen.goods_name = L"杯子";
    chosen.express_price = 500;
    chosen.goods_price = 100;
    EXPECT_EQ(dialog.Express(), chosen);

    std::wstring value;
    int ivalue = 0;
    m_world.m_gift.GetUserConfig(GiftUserConfig::kExpressDictName, 4, value, ivalue);
    // Only the two expresses shown are stored, each code once and in list order; STO belongs to
    // the other type and is missing.
    EXPECT_EQ(value, L"YTO:圆通;ZTO:中通");
    EXPECT_EQ(ivalue, 4);
    m_world.m_gift.GetUserConfig(GiftUserConfig::kGoodsDictName, 5, value, ivalue);
    StringMap goods;
    // The goods dictionary is compared after parsing and not as raw text, because one name
    // contains the separator and only the reading back matters.
    ParseKeyValuePairs(value.c_str(), goods);
    EXPECT_EQ(goods, (StringMap{{L"G1", L"纸巾"}, {L"G2", L"袜子:棉"}, {L"G3", L"杯子"}}))
        << "a name with a colon reads back whole";
}

TEST_F(GiftSelectExpressTest, WithoutAMatchingDefaultEveryLineHasABox)
{
    m_world.UseSite();
    m_world.ScriptPriceList(SamplePriceList());
    // G3 exists in the list, but under ZTO. Paired with YTO it must mark nothing, which shows that
    // both codes have to match and not the goods code alone.
    CGiftSelectExpressDlg dialog(m_frame, Default(L"YTO", L"G3"));
    dialog.SetServices(m_world.Services());
    dialog.SetDialogTitle(L"选择物流");
    CStepDriver driver({
        Loaded(dialog),
        [&] {
            EXPECT_EQ(dialog.GetTitle(), wxString(L"选择物流"));
            const auto texts = RowTexts(*dialog.Grid());
            EXPECT_EQ(std::count(texts.begin(), texts.end(), L"袜子:棉 ￥3.00 ￥11.00 [ ]"), 1);
            for (const std::wstring& text : texts)
                EXPECT_EQ(text.find(L"默认选择"), std::wstring::npos);
            // Displayed row 1 is the first goods line under the first group, hence G1 with its own
            // price of 1200 and the express price of 800.
            ClickSelection(*dialog.Grid(), 1);
            return true;
        },
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(dialog.Express().goods_code, L"G1");
    EXPECT_EQ(dialog.Express().goods_price, 1200);
    EXPECT_EQ(dialog.Express().express_price, 800);
}

TEST_F(GiftSelectExpressTest, AnEmptyOrFailedListShowsNothingAndStoresNothing)
{
    // A valid reply without entries, a refusal and a reply that is not JSON must look the same to
    // the user: an empty grid and no change to the database.
    const struct {
        const char* name;
        std::string answer;
    } cases[] = {
        {"empty list", FakeGiftSite::Answer(FakeGiftSite::kExpressList,
                                            R"({"express_grade_price_info_list":[]})")},
        {"error reply", FakePlatformRelay::ErrorAnswer(50, "down")},
        {"not json", "<html>busy</html>"},
    };
    m_world.UseSite();
    const GiftExpressInfo current = Default(L"YTO", L"G1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_world.m_site.Relay().Script(FakeGiftSite::kExpressList, {{c.answer}});
        CGiftSelectExpressDlg dialog(m_frame, current);
        dialog.SetServices(m_world.Services());
        CStepDriver driver({
            Loaded(dialog),
            [&] {
                EXPECT_TRUE(dialog.Grid()->GetCore().GetRows().empty());
                dialog.Close(); // the user can only cancel
                return true;
            },
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_TRUE(driver.Finished());
        // Cancelling hands back the express passed in, stored name included.
        EXPECT_EQ(dialog.Express(), current);
    }
    // Even the valid empty list leaves both dictionaries unwritten, unlike a list that has entries
    // but none of the shown type, which empties them.
    EXPECT_EQ(m_world.StoredConfig(GiftUserConfig::kExpressDictName, 4), L"none");
    EXPECT_EQ(m_world.StoredConfig(GiftUserConfig::kGoodsDictName, 5), L"none");
}

TEST_F(GiftSelectExpressTest, ThePriceListLoadsUnderAProgressWindow)
{
    m_world.UseSite();
    // The slow answer is a full, valid price list, so rows would appear if the cancel were ignored
    // and the reply still used.
    m_world.m_site.Relay().Script(
        FakeGiftSite::kExpressList,
        {{FakeGiftSite::Answer(FakeGiftSite::kExpressList,
                               R"({"express_grade_price_info_list":[)" + SamplePriceList() + "]}"),
          200, 800}});
    CGiftSelectExpressDlg dialog(m_frame, Default(L"", L""));
    dialog.SetServices(m_world.Services());
    bool sawProgress = false;
    CStepDriver driver({
        [&] {
            auto* progress = ShownWindow<CPlatformCallProgressDlg>();
            if (progress == nullptr)
                return false;
            sawProgress = true;
            PostClick(progress->CancelButton());
            return true;
        },
        Loaded(dialog),
        [&] {
            EXPECT_TRUE(dialog.Grid()->GetCore().GetRows().empty())
                << "a cancelled load shows nothing";
            dialog.Close();
            return true;
        },
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(sawProgress);
    EXPECT_EQ(m_world.StoredConfig(GiftUserConfig::kExpressDictName, 4), L"none");
}

TEST_F(GiftSelectExpressTest, AListOfOtherTypesOnlyEmptiesTheDictionaries)
{
    ASSERT_TRUE(m_world.Services().openDatabase());
    // An earlier entry is stored so that the test can tell an emptied dictionary from one that was
    // left alone.
    m_world.m_gift.SetUserConfig(GiftUserConfig::kExpressDictName, 4, L"YTO:圆通", 4);
    m_world.UseSite();
    m_world.ScriptPriceList(PriceEntry("PDD", "STO", "申通", "100", PriceGoods("G9", "别家", "1")));
    // The default names the very line that is filtered out, so it must not bring that line back
    // into the grid.
    CGiftSelectExpressDlg dialog(m_frame, Default(L"STO", L"G9"));
    dialog.SetServices(m_world.Services());
    CStepDriver driver({
        Loaded(dialog),
        [&] {
            EXPECT_TRUE(dialog.Grid()->GetCore().GetRows().empty());
            dialog.Close();
            return true;
        },
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(driver.Finished());
    // An empty text with its integer value, not "none": the entry still exists, and the old YTO
    // pair is gone from it.
    EXPECT_EQ(m_world.StoredConfig(GiftUserConfig::kExpressDictName, 4), L"|4");
    EXPECT_EQ(m_world.StoredConfig(GiftUserConfig::kGoodsDictName, 5), L"|5");
}
