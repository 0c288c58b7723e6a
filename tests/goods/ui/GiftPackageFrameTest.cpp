/*
 * Drives the gift history window through its real controls against databases kept in a temporary
 * folder. The fixture fills the global gift database and a system database, points the form's
 * services at them, and opens the window through OpenGiftHistoryFrame. A test then sets controls
 * or calls the form, waits for the list to load, and compares the listed waybills, the last SQL or
 * the built search parameters with what it expects. The gift database, profile and services are
 * shared by the whole process, so the window has to be closed and deleted before they are taken
 * down.
 */
#include "goods/ui/GiftPackageFrame.h"

#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "common/WindowMessages.h"
#include "db/DatabaseFolders.h"
#include "db/DatabaseGlobals.h"
#include "db/SystemDB.h"
#include "goods/GiftSearchForm.h"
#include "goods/ui/GiftReportFrame.h"
#include "goods/ui/GiftReportView.h"
#include "goods/ui/GiftSearchOptionPane.h"
#include "goods/ui/GiftShortcutBar.h"
#include "search/AreaSetStore.h"
#include "search/ui/ChoiceData.h"
#include "tests/support/TestData.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DReportCtrlBase.h"
#include "ui/DReportRows.h"
#include "ui/DSplitterWnd.h"
#include "ui/DTaskPanel.h"
#include "ui/DatePickerCombo.h"
#include "ui/ProfileStore.h"
#include "ui/ShortcutColumn.h"
#include "ui/WindowCall.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

namespace {

using namespace std::chrono_literals;
using daxtest::PumpUntil;
using P = CGiftSearchOptionPane;
using L = CGiftPreciseSearchShortcutPane;

// Gives the local date daysBack days ago as yyyy-mm-dd. Stored rows and expected values both use
// it, so the tests hold on whatever day they run.
std::wstring Today(int daysBack = 0)
{
    return (wxDateTime::Today() - wxDateSpan::Days(daysBack)).Format("%Y-%m-%d").ToStdWstring();
}

// The gift history window over a gift database of three parcels sent
// today (a failed one to 浙江省, a successful one to 北京市, one in 上海 by
// another express) and one sent 40 days ago; the express and gift
// dictionaries; a system database with the area set "江浙京" (浙江省, 北京).
class GiftPackageFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder is set as database root before the gift database is opened, so that the
        // opening already works with the test's root.
        m_root = daxtest::MakeTempDir("giftframe");
        SetDatabaseRootFolder(m_root / "data");
        ASSERT_TRUE(EnsureGiftDBOpen());
        ASSERT_EQ(OpenSystemDatabase(m_system, (m_root / "daxsystem.db").wstring()), 1);
        // wxConfigBase::Set hands back the previous configuration object, which the caller then
        // owns, hence the delete; deleting null is harmless. With the profile in the temporary
        // folder each test starts without stored entries, which the group state test needs for its
        // closed groups.
        delete wxConfigBase::Set(new wxFileConfig("", "", (m_root / "profile.ini").wstring(), "",
                                                  wxCONFIG_USE_LOCAL_FILE));
        // The dictionary is a list of code:name pairs parted by semicolons. ZTO is stored first,
        // yet the form is expected to list 顺丰 before 中通, so index 2 in the express combo means 中通.
        g_GiftDB.SetUserConfig(kGiftExpressDictName, kGiftExpressDictKey, L"ZTO:中通;SF:顺丰",
                               kGiftExpressDictKey);
        g_GiftDB.SetUserConfig(kGiftGoodsDictName, kGiftGoodsDictKey, L"G1:香皂", 4);
        m_set = InsertAreaSet(m_system, L"江浙京", 1);
        // One province is stored with its suffix and one without, while the parcels hold 浙江省, 北京市
        // and 浙江. A search by this set therefore finds YT2 only if it also tries the other
        // spelling of 北京.
        ASSERT_TRUE(SaveAreaSetStates(m_system, m_set, L"浙江省,北京,"));
        // The mix of states, provinces and expresses lets each filter pick a different subset:
        // FAILED gives YT1 and YT4, ZTO gives YT1, YT2 and YT4, and SF gives YT3 alone.
        StoreParcel(L"YT1", L"T1", L"浙江省", L"FAILED", L"ZTO");
        StoreParcel(L"YT2", L"T2", L"北京市", L"SUCCESSED", L"ZTO");
        StoreParcel(L"YT3", L"T3", L"上海", L"SUCCESSED", L"SF");
        StoreParcel(L"YT4", L"T4", L"浙江", L"FAILED", L"ZTO");
        // Only dbcreated is moved back; created stays on today. YT4 thus drops out of a search
        // that limits the submission time to today, and comes back when the time is open. The
        // result 1 confirms that exactly one row was changed.
        ASSERT_EQ(g_GiftDB.ExecDMLWide(L"update package set dbcreated='" + Today(40) +
                                       L" 10:00:00' where waybill_code='YT4';"),
                  1);

        GiftSearchPaneServices services;
        services.areas.areaSets = &m_system;
        // Stands in for the area set manager: it counts its runs and adds one set, as a user
        // would. The apostrophe in the name also checks that such a name survives storing and
        // reloading. The lambda holds the fixture pointer, so the services must be reset before
        // the fixture goes.
        services.areas.editAreaSets = [this](wxWindow*) {
            ++m_editorRuns;
            InsertAreaSet(m_system, L"江'浙", 2);
        };
        services.gift = &g_GiftDB;
        SetGiftSearchPaneServices(services);
    }
    void TearDown() override
    {
        // A test may leave its window open, so it is closed here first. Its form writes the
        // profile while being deleted, which needs the configuration that is removed below.
        if (CGiftPackageFrame* open = CGiftPackageFrame::Existing())
            CloseAndWait(*open);
        SetGiftSearchPaneServices(std::nullopt);
        // Set returns the test's file configuration and leaves none installed; the delete releases
        // it.
        delete wxConfigBase::Set(nullptr);
        m_system.close();
        SetDatabaseRootFolder({});
    }

    // Stores one parcel created today at 08:00 with the goods code G1. The return type is void
    // because ASSERT_GT leaves the function with a plain return; a failed insert is reported, but
    // the caller goes on.
    void StoreParcel(const std::wstring& waybill, const std::wstring& tid,
                     const std::wstring& province, const std::wstring& status,
                     const std::wstring& express)
    {
        GiftPackageRow row;
        row.waybill_code = waybill;
        row.tids = tid;
        row.receiver_provice = province;
        row.consign_status = status;
        row.express_code = express;
        row.goods_code = L"G1";
        row.created = Today() + L" 08:00:00";
        ASSERT_GT(g_GiftDB.InsertGiftPackage(L"", row), 0);
    }

    /// Closes the window and waits until it is deleted (its form writes the
    /// profile then).
    static void CloseAndWait(CGiftPackageFrame& frame)
    {
        // The weak reference turns null when the window is destroyed, so it can be tested after
        // the frame reference has gone stale. wxWidgets puts off deleting a closed top-level
        // window until idle time, which is why the condition runs ProcessIdle itself.
        wxWeakRef<CGiftPackageFrame> open = &frame;
        frame.Close();
        EXPECT_TRUE(PumpUntil([&] {
            wxTheApp->ProcessIdle();
            return !open;
        }));
    }
    /// Opens the window and waits for its first list.
    CGiftPackageFrame& Open()
    {
        // Goes through the public entry point, as the program does. The checks are EXPECT ones
        // because ASSERT cannot be used in a function that returns a value.
        OpenGiftHistoryFrame();
        CGiftPackageFrame* frame = CGiftPackageFrame::Existing();
        EXPECT_NE(frame, nullptr);
        EXPECT_TRUE(WaitForList(*frame));
        return *frame;
    }
    /// Waits for the list's load to end; false when it did not.
    static bool WaitForList(CGiftPackageFrame& frame)
    {
        // The row count cannot tell when a load is over, since a search may rightly find nothing.
        // The load counts as ended once the grid has a text for the empty state, that text is no
        // longer the loading notice, and the rows window is not frozen.
        CDReportCtrlBase* grid = frame.ReportFrame()->GetReportCtrl();
        return PumpUntil([grid] {
            return !grid->GetEmptyGridText().empty() &&
                   grid->GetEmptyGridText() != wxString::FromUTF8("正在加载数据......") &&
                   !grid->GetRowsWindow()->IsFrozen();
        });
    }
    /// The waybills the list shows after the search sent by `search`, in order.
    static std::vector<std::wstring> ListAfter(CGiftPackageFrame& frame,
                                               const std::function<bool()>& search)
    {
        // The search must report that it was sent; otherwise the wait would end on the rows of the
        // search before.
        EXPECT_TRUE(search());
        EXPECT_TRUE(WaitForList(frame));
        std::vector<std::wstring> waybills;
        for (const auto& record : frame.ReportFrame()->GetReportCtrl()->GetCore().GetRecords()) {
            // The record key is the package id, so the waybill is read from the database and not
            // from a column of the list. An id that does not match exactly one row shows up as "?"
            // and makes the comparison fail.
            CppSQLite3Table row = g_GiftDB.GetTableWide(
                L"select waybill_code from package where id=" + record->m_key + L";");
            waybills.push_back(row.numRows() == 1 ? Utf8ToWide(row.getStringField(0)) : L"?");
        }
        return waybills;
    }
    // Tests also use this to prove that nothing was sent: they keep the text, try a refused
    // search, and expect the same text afterwards.
    static std::wstring LastSql(CGiftPackageFrame& frame)
    {
        return frame.ReportFrame()->GetGiftView()->GetLastSql();
    }
    static bool Contains(const std::wstring& text, const std::wstring& part)
    {
        return text.find(part) != std::wstring::npos;
    }

    std::filesystem::path m_root;
    CSystemDB m_system;
    // The id InsertAreaSet returned for 江浙京; the province states are saved under it.
    int m_set = 0;
    int m_editorRuns = 0;
};

TEST_F(GiftPackageFrameTest, OneWindowAtATimeCentredWithItsBarAndList)
{
    CGiftPackageFrame& frame = Open();
    EXPECT_EQ(frame.GetTitle(), L"发货历史订单");
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // The window takes three quarters of the first display and is centred on it. On a display of
    // 1920 by 1080 that gives 1440 by 810 at position (240, 135).
    const int width = screen.GetWidth() * 3 / 4;
    const int height = screen.GetHeight() * 3 / 4;
    EXPECT_EQ(frame.GetRect(), wxRect((screen.GetWidth() - width) / 2,
                                      (screen.GetHeight() - height) / 2, width, height));
    EXPECT_EQ(frame.ShortcutBar()->GetName(), L"发货管理导航");
    ASSERT_EQ(frame.ShortcutBar()->Panes().size(), 2u);
    EXPECT_EQ(frame.ShortcutBar()->Panes()[0]->Caption(), L"查询");
    EXPECT_EQ(frame.ShortcutBar()->Panes()[1]->Caption(), L"对账查询");
    EXPECT_EQ(frame.ShortcutBar()->GetSelectedPane(), frame.SearchPane());
    ASSERT_NE(frame.SearchForm(), nullptr);
    EXPECT_EQ(frame.SearchForm()->GetId(), CGiftPackageFrame::kSearchFormId);
    ASSERT_NE(frame.ReportFrame(), nullptr);
    // YT4 is 40 days old and still counted. The first list comes from the default search without
    // time limits, although the form itself already shows today's preset.
    EXPECT_EQ(frame.ReportFrame()->GetReportCtrl()->GetCore().GetRecords().size(), 4u)
        << "the default search lists every parcel";

    // The bar's minimise button narrows the column and widens it again.
    EXPECT_EQ(frame.Splitter()->GetSashPosition(), 250);
    // The same event object is delivered twice, because the notification toggles: the first
    // delivery takes the sash from 250 to 32 and the second back to 250. The result 1 shows that
    // the frame answered it.
    CWindowMessageEvent minimise(WindowMessage::ShortcutBarNotify,
                                 CShortcutColumn::kMinimiseButton);
    DeliverWindowMessage(frame, minimise);
    EXPECT_EQ(minimise.Result(), 1);
    EXPECT_EQ(frame.Splitter()->GetSashPosition(), 32);
    DeliverWindowMessage(frame, minimise);
    EXPECT_EQ(frame.Splitter()->GetSashPosition(), 250);

    // Opening again restores and raises the same window where it is.
    frame.Move(frame.GetPosition() + wxPoint(7, 5));
    // The position is read back after the move and not computed, so the later comparison uses
    // where the window really ended up.
    const wxPoint moved = frame.GetPosition();
    frame.Iconize();
    OpenGiftHistoryFrame();
    EXPECT_EQ(CGiftPackageFrame::Existing(), &frame);
    EXPECT_FALSE(frame.IsIconized());
    EXPECT_TRUE(frame.IsShown());
    frame.Maximize();
    OpenGiftHistoryFrame();
    EXPECT_FALSE(frame.IsMaximized());
    // Leaving the maximised state can take effect a little later, so the position gets up to 500
    // ms to settle. The outcome of the wait is ignored because the next line reports both
    // positions if they differ.
    PumpUntil([&] { return frame.GetPosition() == moved; }, 500ms);
    EXPECT_EQ(frame.GetPosition(), moved);

    // Closing forgets it; the next open makes a fresh one.
    wxWeakRef<CGiftPackageFrame> first = &frame;
    // Existing must be null right after Close, even though the old object may live on until idle
    // time. The weak reference keeps the last check sound: if the old window is already deleted it
    // yields null, so a new window at the same address is not mistaken for it.
    frame.Close();
    EXPECT_EQ(CGiftPackageFrame::Existing(), nullptr);
    OpenGiftHistoryFrame();
    ASSERT_NE(CGiftPackageFrame::Existing(), nullptr);
    EXPECT_NE(CGiftPackageFrame::Existing(), first.get());
}

TEST_F(GiftPackageFrameTest, TheFormStartsWithTodayAndItsDictionaries)
{
    CGiftPackageFrame& frame = Open();
    P& form = *frame.SearchForm();
    auto texts = [](wxChoice* choice) {
        std::vector<std::wstring> items;
        for (unsigned i = 0; i < choice->GetCount(); ++i)
            items.push_back(choice->GetString(i).ToStdWstring());
        return items;
    };
    using Texts = std::vector<std::wstring>;
    EXPECT_EQ(texts(form.Combo(P::kExpressId)), (Texts{L"全部快递", L"顺丰", L"中通"}));
    EXPECT_EQ(texts(form.Combo(P::kGoodsId)), Texts{L"全部礼品"})
        << "the goods row has another ivalue";
    EXPECT_EQ(texts(form.Combo(P::kConsignId)), (Texts{L"发货状态", L"发货成功", L"发货失败"}));
    EXPECT_EQ(texts(form.Combo(P::kTimeBasisId)), (Texts{L"按发货时间", L"按订单创建时间"}));
    EXPECT_EQ(texts(form.Combo(P::kOrderId)), (Texts{L"降序", L"升序"}));
    EXPECT_EQ(texts(form.Combo(P::kAreaSetId)),
              (Texts{L"所有收货省份", L"江浙京", L"自定义收货省份"}));
    for (P::ControlId id :
         {P::kExpressId, P::kGoodsId, P::kConsignId, P::kTimeBasisId, P::kOrderId, P::kAreaSetId})
        EXPECT_EQ(form.Combo(id)->GetSelection(), 0) << id;
    EXPECT_EQ(form.TimeRange().CheckedPreset(), kPresetToday);

    GiftSearchParam param;
    ASSERT_TRUE(form.BuildSearchParam(param));
    // Fields not set here keep their defaults, so the comparison also proves that untouched
    // controls add no condition. The form's own page size is 2000, unlike the 50000 of the
    // shortcut searches.
    GiftSearchParam expected;
    expected.timeBasis = 1;
    expected.start = Today() + L" 00:00:00";
    expected.end = Today() + L" 23:59:59";
    expected.page = 1;
    expected.pageSize = 2000;
    EXPECT_EQ(param, expected);
}

TEST_F(GiftPackageFrameTest, SearchSendsTheFormToTheList)
{
    CGiftPackageFrame& frame = Open();
    P& form = *frame.SearchForm();
    form.Combo(P::kConsignId)->SetSelection(2); // 发货失败
    form.Combo(P::kAreaSetId)->SetSelection(1); // 江浙京
    // ChangeValue sets the text without sending a change event. "0" is a number but no valid page
    // and "abc" is no number at all, so both kinds of unusable input are covered.
    form.PageNo()->ChangeValue("0");
    form.PageSize()->ChangeValue("abc");
    // FAILED leaves YT1 and YT4, and today's date removes YT4, whose province 浙江 would have
    // matched. Only YT1 remains.
    EXPECT_EQ(ListAfter(frame, [&] { return form.OnSearch(); }), std::vector<std::wstring>{L"YT1"})
        << "failed, today, in the set's provinces";
    const std::wstring sql = LastSql(frame);
    EXPECT_TRUE(Contains(sql, L" and consign_status='FAILED'")) << sql;
    // The set holds two names and the condition four: each name is followed up with its other
    // spelling, 浙江省 as 浙江 and 北京 as 北京市.
    EXPECT_TRUE(Contains(sql, L" and receiver_provice in ('浙江省','北京','浙江','北京市')"))
        << sql;
    EXPECT_TRUE(Contains(sql, L" limit 2000;")) << "unusable page fields take page 1 of 2000";

    // The express and the state "发货成功" over every time.
    form.Combo(P::kConsignId)->SetSelection(1);
    form.Combo(P::kAreaSetId)->SetSelection(0);
    form.Combo(P::kExpressId)->SetSelection(2); // 中通
    // An empty date leaves that end of the range open. Of the ZTO parcels YT1, YT2 and YT4 only
    // YT2 was sent successfully, so the state filter alone decides here.
    form.TimeRange().FromDate()->SetValue("");
    form.TimeRange().ToDate()->SetValue("");
    EXPECT_EQ(ListAfter(frame, [&] { return form.OnSearch(); }), std::vector<std::wstring>{L"YT2"});

    // The button does the same.
    form.Combo(P::kExpressId)->SetSelection(0);
    form.Combo(P::kConsignId)->SetSelection(0);
    EXPECT_EQ(ListAfter(frame,
                        [&] {
                            // The click is built by hand with the button's id and object, as a
                            // real one would carry them. A click has no result to pass on, so the
                            // lambda returns true. All four parcels are expected, YT4 too, because
                            // the dates are still empty from the step before.
                            wxCommandEvent click(wxEVT_BUTTON, P::kSearchId);
                            click.SetEventObject(form.SearchButton());
                            form.SearchButton()->ProcessWindowEvent(click);
                            return true;
                        })
                  .size(),
              4u);
}

TEST_F(GiftPackageFrameTest, AnAreaSetThatCannotBeReadSendsNothing)
{
    CGiftPackageFrame& frame = Open();
    P& form = *frame.SearchForm();
    std::vector<wxString> told;
    // Collects the warnings in a vector so that the test can compare their text.
    form.SetMessageFunction([&](const wxString& text) { told.push_back(text); });
    form.Combo(P::kAreaSetId)->SetSelection(1);
    // The table goes after the form has filled its combo, so the set can still be chosen and the
    // failure comes only when the search reads its provinces. Searching on without them would
    // silently list every province.
    m_system.ExecDML("drop table shortcut_area_states;");
    const std::wstring before = LastSql(frame);
    EXPECT_FALSE(form.OnSearch());
    EXPECT_EQ(told, std::vector<wxString>{L"读取收货省份快捷选项失败，没有查询"});
    EXPECT_EQ(LastSql(frame), before);
}

TEST_F(GiftPackageFrameTest, ApplyThenBuildKeepsTheRecord)
{
    CGiftPackageFrame& frame = Open();
    P& form = *frame.SearchForm();
    struct Case {
        const char* note;
        GiftSearchParam shown;
        GiftSearchParam built; ///< what the controls give back
    };
    // Dates survive the round trip but times do not: a start of 08:30:00 comes back as 00:00:00,
    // and an end given as a bare date comes back with 23:59:59.
    GiftSearchParam full;
    full.expressCode = L"SF";
    full.consignStatus = 2;
    full.sort = 1;
    full.timeBasis = 2;
    full.start = L"2024-05-01 08:30:00";
    full.end = L"2024-05-03";
    full.page = 3;
    full.pageSize = 100;
    GiftSearchParam fullBuilt = full;
    fullBuilt.start = L"2024-05-01 00:00:00";
    fullBuilt.end = L"2024-05-03 23:59:59";

    // None of these codes and numbers has an entry in the combos. Empty bounds are different: they
    // are a valid value and must clear the dates.
    GiftSearchParam unknown = full;
    unknown.expressCode = L"EMS";
    unknown.goodsCode = L"G9";
    unknown.consignStatus = 7;
    unknown.sort = 5;
    unknown.timeBasis = 9;
    unknown.start.clear();
    unknown.end.clear();
    GiftSearchParam unknownBuilt = fullBuilt; // the combos keep what they showed
    unknownBuilt.start.clear();
    unknownBuilt.end.clear();

    // The order matters. The second case expects the selections that the first one left in the
    // combos, so it cannot run alone or earlier.
    const Case cases[] = {
        {"every field shown; dates without their times", full, fullBuilt},
        {"unknown codes and numbers keep the selections; open bounds", unknown, unknownBuilt},
        {"the default search", DefaultGiftSearchParam(50000), DefaultGiftSearchParam(50000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // The set is chosen anew before each case, so that finding index 0 afterwards proves
        // ApplySearchParam reset it. The checked preset 0 means that none is checked.
        form.Combo(P::kAreaSetId)->SetSelection(1);
        form.ApplySearchParam(c.shown);
        EXPECT_EQ(form.TimeRange().CheckedPreset(), 0);
        EXPECT_EQ(form.Combo(P::kAreaSetId)->GetSelection(), 0);
        GiftSearchParam built;
        ASSERT_TRUE(form.BuildSearchParam(built));
        EXPECT_EQ(built, c.built);
    }
}

TEST_F(GiftPackageFrameTest, ShortcutLinksShowAndSendTheirSearches)
{
    CGiftPackageFrame& frame = Open();
    P& form = *frame.SearchForm();
    const auto& groups = form.ShortcutPanel()->Groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->Caption(), L"快捷操作");
    std::vector<int> ids;
    // Entries that cannot be clicked are left out, so the ids are those of the links alone.
    for (const auto& item : groups[0]->Items())
        if (item->IsClickable())
            ids.push_back(item->GetID());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));

    // Each row gives the link, the waybills it must list, the state it selects and its start date.
    // Links 1 and 2 filter by state over all time, so YT4 appears under 1; links 3 and 4 filter by
    // time alone and leave it out.
    struct Case {
        int link;
        std::vector<std::wstring> listed;
        int state;
        std::wstring from;
    } const cases[] = {
        {1, {L"YT1", L"YT4"}, 2, L""},
        {2, {L"YT2", L"YT3"}, 1, L""},
        {3, {L"YT1", L"YT2", L"YT3"}, 0, Today()},
        {4, {L"YT1", L"YT2", L"YT3"}, 0, Today(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        std::vector<std::wstring> listed =
            ListAfter(frame, [&] { return form.OnShortcutLink(c.link); });
        // Sorted because this test is about which parcels are listed, not their order.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.listed);
        // Compares the value attached to the chosen entry, not its position in the combo.
        EXPECT_EQ(SelectedData(form.Combo(P::kConsignId)), c.state);
        EXPECT_EQ(form.TimeRange().FromDate()->GetValue(), c.from);
        EXPECT_EQ(form.TimeRange().ToDate()->GetValue(), L"");
        EXPECT_EQ(form.TimeRange().CheckedPreset(), 0);
        EXPECT_EQ(form.PageSize()->GetValue(), "50000") << "the shortcut page size";
    }
    // An id outside the four links is refused.
    EXPECT_FALSE(form.OnShortcutLink(5));
}

TEST_F(GiftPackageFrameTest, PresetsAndTheCustomTimeGroup)
{
    CGiftPackageFrame& frame = Open();
    P& form = *frame.SearchForm();
    // The month preset normally reaches back 30 days, and 31 on the 31st of a month, so the
    // expected value depends on the day of the run.
    form.TimeRange().RunPreset(kPresetMonth);
    EXPECT_EQ(form.TimeRange().FromDate()->GetValue(),
              Today(wxDateTime::Today().GetDay() == 31 ? 31 : 30));
    form.TimeRange().CheckPreset(kPresetWeek);
    EXPECT_EQ(form.TimeRange().FromDate()->GetValue(), Today(7));
    EXPECT_EQ(form.TimeRange().ToDate()->GetValue(), Today());

    // Opening the group unchecks the preset; typed dates stay until it
    // closes again, which brings the remembered preset back.
    form.SetGroupExpanded(P::kCustomTimeId, true);
    EXPECT_EQ(form.TimeRange().CheckedPreset(), 0);
    form.TimeRange().FromDate()->SetValue("2020-01-01");
    form.TimeRange().FromTime()->SetTime(8, 0, 0);
    GiftSearchParam typed;
    ASSERT_TRUE(form.BuildSearchParam(typed));
    EXPECT_EQ(typed.start, L"2020-01-01 08:00:00");
    // Closing the group must discard the typed values altogether: the date goes back to seven days
    // ago, and the typed 08:00 no longer shows in the built start time.
    form.SetGroupExpanded(P::kCustomTimeId, false);
    EXPECT_EQ(form.TimeRange().CheckedPreset(), kPresetWeek);
    EXPECT_EQ(form.TimeRange().FromDate()->GetValue(), Today(7));
    GiftSearchParam preset;
    ASSERT_TRUE(form.BuildSearchParam(preset));
    EXPECT_EQ(preset.start, Today(7) + L" 00:00:00");
}

TEST_F(GiftPackageFrameTest, TheMonthPresetReachesBack31DaysOnThe31st)
{
    // Noon UTC keeps the date in every zone the tests run in.
    static const auto may31 = [] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(1717156800));
    };
    static const auto june30 = [] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(1719748800));
    };
    CGiftPackageFrame& frame = Open();
    P& form = *frame.SearchForm();
    // From 31 May, 31 days back is 30 April; from 30 June, 30 days back is 31 May. The unary plus
    // in the table turns each lambda, which captures nothing, into a plain function pointer.
    const struct {
        ClockFunction clock;
        const wchar_t* from;
        const wchar_t* to;
    } cases[] = {{+may31, L"2024-04-30", L"2024-05-31"}, {+june30, L"2024-05-31", L"2024-06-30"}};
    for (const auto& c : cases) {
        SetClock(c.clock);
        form.TimeRange().RunPreset(kPresetMonth);
        EXPECT_EQ(form.TimeRange().FromDate()->GetValue(), c.from);
        EXPECT_EQ(form.TimeRange().ToDate()->GetValue(), c.to);
    }
    // The replaced clock would otherwise stay in force for the tests that follow. The checks in
    // the loop are EXPECT ones, so a mismatch does not skip this reset.
    SetClock(nullptr);
}

TEST_F(GiftPackageFrameTest, GroupStatesAreKeptInTheProfile)
{
    {
        // The block ends the life of the frame reference together with the window, since
        // CloseAndWait leaves it dangling.
        CGiftPackageFrame& frame = Open();
        P& form = *frame.SearchForm();
        for (int id : {P::kCustomTimeId, P::kOtherOptionsId, P::kShortcutGroupId})
            EXPECT_FALSE(form.Group(id)->IsExpanded()) << "no profile entry: closed " << id;
        form.SetGroupExpanded(P::kOtherOptionsId, true);
        form.SetGroupExpanded(P::kShortcutGroupId, true);
        CloseAndWait(frame);
    }
    // The default -1 tells a missing entry from a stored 0, so this proves that the closed state
    // was written too.
    EXPECT_EQ(ReadProfileInt("gift_search_customtime", -1), 0);
    EXPECT_EQ(ReadProfileInt("gift_search_otheroptions", -1), 1);
    EXPECT_EQ(ReadProfileInt("gift_search_operlnk", -1), 1);

    CGiftPackageFrame& again = Open();
    EXPECT_FALSE(again.SearchForm()->Group(P::kCustomTimeId)->IsExpanded());
    EXPECT_TRUE(again.SearchForm()->Group(P::kOtherOptionsId)->IsExpanded());
    EXPECT_TRUE(again.SearchForm()->Group(P::kShortcutGroupId)->IsExpanded());
}

TEST_F(GiftPackageFrameTest, TheCustomProvincesEntryRunsTheManagerAndReloads)
{
    CGiftPackageFrame& frame = Open();
    wxChoice* sets = frame.SearchForm()->Combo(P::kAreaSetId);
    sets->SetSelection(2); // 自定义收货省份
    // SetSelection changes the choice without sending an event, so the one a user would cause is
    // sent by hand.
    wxCommandEvent changed(wxEVT_CHOICE, P::kAreaSetId);
    changed.SetEventObject(sets);
    sets->ProcessWindowEvent(changed);
    ASSERT_TRUE(PumpUntil([&] { return m_editorRuns == 1; }));
    // The list had three entries and gains the new set, which goes before the custom entry and so
    // lands at index 2. The wait may time out quietly; the assertion after it reports the count.
    PumpUntil([&] { return sets->GetCount() == 4; }, 1s);
    ASSERT_EQ(sets->GetCount(), 4u);
    EXPECT_EQ(sets->GetString(2), L"江'浙");
    EXPECT_EQ(sets->GetSelection(), 2) << "the set just made is chosen";
}

TEST_F(GiftPackageFrameTest, LookupsListThePastedNumbersOfEveryTimeAndState)
{
    CGiftPackageFrame& frame = Open();
    L& pane = *frame.PrecisePane();
    std::vector<wxString> told;
    pane.SetMessageFunction([&](const wxString& text) { told.push_back(text); });
    EXPECT_FALSE(pane.Group(L::kWaybillGroupId)->IsExpanded());
    EXPECT_FALSE(pane.Group(L::kOrderGroupId)->IsExpanded());

    // Blank lines and the line end at the close must be dropped, and the quote in O'Neil doubled
    // for SQL. The pasted order is kept in the condition. O'Neil matches no parcel, so two
    // waybills are listed.
    pane.Edit(L::kWaybillEditId)->ChangeValue("YT4\r\n\r\nYT2\r\nO'Neil\r\n");
    std::vector<std::wstring> listed =
        ListAfter(frame, [&] { return pane.OnLookup(L::kWaybillSearchId); });
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"YT2", L"YT4"}))
        << "an old failed parcel too: no time or state condition";
    EXPECT_TRUE(Contains(LastSql(frame), L" and waybill_code in('YT4','YT2','O''Neil')"))
        << LastSql(frame);

    // Here the lines are parted by a bare line feed, and the numbers are matched against the order
    // ids: T3 belongs to YT3 and T1 to YT1.
    pane.Edit(L::kOrderEditId)->ChangeValue("T3\nT1");
    listed = ListAfter(frame, [&] {
        wxCommandEvent click(wxEVT_BUTTON, L::kOrderSearchId);
        click.SetEventObject(pane.SearchButton(L::kOrderSearchId));
        pane.SearchButton(L::kOrderSearchId)->ProcessWindowEvent(click);
        return true;
    });
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"YT1", L"YT3"}));
    EXPECT_TRUE(told.empty());

    // Nothing usable: a warning and no search.
    const std::wstring before = LastSql(frame);
    // An empty field and a field holding only line breaks are told apart: the first asks for
    // input, the second asks for valid input.
    struct Case {
        int button, edit;
        const char* text;
        const wchar_t* warning;
    } const cases[] = {
        {L::kWaybillSearchId, L::kWaybillEditId, "", L"请输入要查询的运单号"},
        {L::kWaybillSearchId, L::kWaybillEditId, "\r\n\n", L"请输入有效的运单号"},
        {L::kOrderSearchId, L::kOrderEditId, "", L"请输入要查询的包裹ID"},
        {L::kOrderSearchId, L::kOrderEditId, "\n\r\n", L"请输入有效的包裹ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        told.clear();
        pane.Edit(c.edit)->ChangeValue(c.text);
        EXPECT_FALSE(pane.OnLookup(c.button));
        EXPECT_EQ(told, std::vector<wxString>{c.warning});
    }
    // Checked once after all four cases, since a search sent by one of them would have changed the
    // text.
    EXPECT_EQ(LastSql(frame), before);
}

} // namespace
