/*
 * Tests the two search option panes and the dialog for custom province sets. The pane fixture
 * supplies what the panes draw on: a system database, a config file in the test folder, the global
 * list of accounts and a frame with a sizer. The pane tests work the controls and compare the form
 * read back or the search parameters built from it. The dialog tests call its handlers and check
 * that each change reaches the database at once, or is refused with a message. Windows are
 * destroyed and events pumped before the shared state is taken down.
 */
#include "common/AppUserList.h"
#include "common/TextConversion.h"
#include "db/SystemDB.h"
#include "search/ui/SearchOptionPane.h"
#include "search/ui/ShortcutSelStateManageDlg.h"
#include "tests/db/DbTestSupport.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DEditListBox.h"
#include "ui/DatePickerCombo.h"

#include <ctime>
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

namespace daxtest {
namespace {

// Runs the event loop for a fixed 30 ms. The condition is never true, so the timeout alone ends
// the wait.
void Pump()
{
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
}

// Takes the first date of the preset for today, so the text has the same format as the dates in
// the form. It is computed at each call.
wxString Today()
{
    return PresetDates(kPresetToday, static_cast<TimeValue>(std::time(nullptr))).first;
}

// Sets up the surroundings of a search pane and opens panes inside a visible frame.
class SearchPaneTest : public DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(OpenSystemDatabase(m_db, (m_root / "daxsystem.db").wstring()), 1);
        m_config = new wxFileConfig("", "", (m_root / "profile.ini").wstring(), "",
                                    wxCONFIG_USE_LOCAL_FILE);
        // Set returns the config that was current before, which is deleted here. From now on
        // m_config is the global one and receives the settings that panes write.
        delete wxConfigBase::Set(m_config);
        g_AppUserList.Clear();
        g_AppUserList.AddAppUser(L"shopA", L"1", kAppTypeTradeShop, kAppUserActive, L"");
        g_AppUserList.AddAppUser(L"O'Neil", L"2", kAppTypeTradeShop, kAppUserActive, L"");
        // A paused account must not appear among the shops, so the lists are expected to hold two
        // entries.
        g_AppUserList.AddAppUser(L"paused", L"3", kAppTypeTradeShop, kAppUserPaused, L"");
        m_frame = new wxFrame(nullptr, wxID_ANY, "panes", wxDefaultPosition, wxSize(600, 700));
        // Open adds each pane to this sizer, so it has to be there first.
        m_frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        m_frame->Show();
    }
    void TearDown() override
    {
        // A pane writes the state of its groups to the config when it is destroyed. The frame
        // therefore goes first and events are pumped, before the config is released below.
        m_frame->Destroy();
        Pump();
        g_AppUserList.Clear();
        // Set hands back m_config, which the fixture installed, and the delete frees it.
        delete wxConfigBase::Set(nullptr);
        DatabaseFolderTest::TearDown();
    }
    // Creates a pane of the given type as a child of the frame, which also destroys it. The
    // function in the services replaces the dialog for province sets: it counts its runs and adds
    // one set, as a user would.
    template <class Pane> Pane* Open()
    {
        auto* pane = new Pane(m_frame, SearchPaneServices{&m_db, [this](wxWindow*) {
                                                              ++m_editorRuns;
                                                              InsertAreaSet(m_db, L"江浙沪", 1);
                                                          }});
        m_frame->GetSizer()->Add(pane, 1, wxEXPAND);
        m_frame->Layout();
        return pane;
    }

    CSystemDB m_db;
    wxFileConfig* m_config = nullptr;
    wxFrame* m_frame = nullptr;
    int m_editorRuns = 0;
};

TEST_F(SearchPaneTest, FirstStartShowsTheDefaults)
{
    auto* pane = Open<CPrintExpressSearchOptionPane>();
    EXPECT_FALSE(pane->CustomTime()->IsExpanded());
    EXPECT_FALSE(pane->OtherOptions()->IsExpanded());
    EXPECT_TRUE(pane->Preset(kPresetToday)->GetValue());
    EXPECT_EQ(pane->ShopList()->GetCount(), 2u);
    // Shops start out ticked, so a search without further input covers every listed account.
    EXPECT_TRUE(pane->ShopList()->IsChecked(1));
    const SearchOptionForm form = pane->ReadForm();
    EXPECT_EQ(form.fromDate, Today());
    EXPECT_EQ(form.toDate, Today());
    EXPECT_EQ(form.fromTime, L"00:00:00");
    EXPECT_EQ(form.toTime, L"23:59:59");
    EXPECT_EQ(form.pageNo, L"1");
    EXPECT_EQ(form.pageSize, L"2000");
    EXPECT_EQ(form.tradeStatus, 2);
    EXPECT_EQ(form.printState, 9);
    EXPECT_EQ(form.refund, 2);
    EXPECT_EQ(form.timeColumn, 1);
    EXPECT_EQ(pane->Combo(CSearchOptionPaneBase::kAreaSetId)->GetStringSelection(),
              wxString(L"所有收货省份"));
    PrintExpressSearchParam param;
    ASSERT_TRUE(BuildSearchParam(form, {}, param));
    // The quote in O'Neil is doubled, since the list goes into the SQL text as literals.
    EXPECT_EQ(param.shops, L"'shopA','O''Neil'");
}

TEST_F(SearchPaneTest, TradePaneHasItsOwnControls)
{
    auto* pane = Open<CTradeOrderSearchOptionPane>();
    EXPECT_EQ(pane->Combo(CSearchOptionPaneBase::kPrintStateId), nullptr);
    EXPECT_EQ(pane->Combo(CSearchOptionPaneBase::kTimeColumnId)->GetCount(), 4u);
    EXPECT_TRUE(pane->ReadForm().byTrade);
    auto* byGoods =
        wxDynamicCast(pane->FindWindow(CSearchOptionPaneBase::kByGoodsId), wxRadioButton);
    ASSERT_NE(byGoods, nullptr);
    // SetValue unticks the other button of the radio group, so the form now asks for goods and the
    // view becomes 1.
    byGoods->SetValue(true);
    TradeSearchParam param;
    ASSERT_TRUE(BuildSearchParam(pane->ReadForm(), {}, param));
    EXPECT_EQ(param.view, 1);
}

TEST_F(SearchPaneTest, CustomRangeUnticksThePresetAndContractingRestoresIt)
{
    auto* pane = Open<CPrintExpressSearchOptionPane>();
    pane->Preset(kPresetWeek)->SetValue(true);
    // Setting a control from code sends no event, so the preset's handler is run by hand.
    pane->RunPreset(kPresetWeek);
    pane->SetCustomTimeExpanded(true);
    for (int preset : {kPresetToday, kPresetWeek, kPresetMonth})
        EXPECT_FALSE(pane->Preset(preset)->GetValue());
    // These values count only while the group is open. Contracting it must bring back the dates
    // and times of the week preset, which ends today.
    pane->FromDate()->SetValue("2020-01-01");
    pane->FromTime()->SetTime(8, 0, 0);
    pane->SetCustomTimeExpanded(false);
    EXPECT_TRUE(pane->Preset(kPresetWeek)->GetValue());
    const SearchOptionForm form = pane->ReadForm();
    EXPECT_EQ(form.toDate, Today());
    EXPECT_NE(form.fromDate, L"2020-01-01");
    EXPECT_EQ(form.fromTime, L"00:00:00");
}

TEST_F(SearchPaneTest, TheDatePickersShowAWholeDateInANarrowPane)
{
    // The frame as narrow as the workspace's search column gets.
    m_frame->SetSize(wxSize(200, 700));
    auto* pane = Open<CTradeOrderSearchOptionPane>();
    // The pickers belong to this group, and they get their real size only once it is open and laid
    // out.
    pane->SetCustomTimeExpanded(true);
    m_frame->Layout();
    Pump();
    for (CDatePickerCombo* date : {pane->FromDate(), pane->ToDate()}) {
        date->SetValue("2026-12-27");
        const int whole = date->GetTextExtent("2026-12-27").x;
        // The text can use only what the button leaves free. Both the control minus its button and
        // the text rectangle must hold all ten characters.
        EXPECT_GE(date->GetSize().x - date->GetButtonSize().x, whole);
        EXPECT_GE(date->GetTextRect().width, whole) << "not cut to 2026-12-2";
    }
}

TEST_F(SearchPaneTest, AClickAnywhereOnAGroupsCaptionRowOpensAndClosesIt)
{
    auto* pane = Open<CPrintExpressSearchOptionPane>();
    pane->SetOtherOptionsExpanded(false);
    wxCollapsiblePane* other = pane->OtherOptions();
    ASSERT_TRUE(other->IsCollapsed());
    // Right of the caption's text, where GTK's own expander does not look.
    const wxPoint row = other->GetPosition() + wxPoint(other->GetSize().x - 10, 5);
    // Sends the release of the left button to the pane itself, since the caption row beside the
    // text is handled there.
    auto clickAt = [&](const wxPoint& at) {
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(at);
        up.SetEventObject(pane);
        pane->GetEventHandler()->ProcessEvent(up);
    };
    clickAt(row);
    EXPECT_TRUE(other->IsExpanded());
    // Size and position are read again because the group has grown. The point 5 pixels above its
    // lower edge now lies in its content.
    clickAt(other->GetPosition() + wxPoint(other->GetSize().x - 10, other->GetSize().y - 5));
    EXPECT_TRUE(other->IsExpanded()) << "a click inside the open group is no caption click";
    clickAt(row);
    EXPECT_TRUE(other->IsCollapsed());
}

TEST_F(SearchPaneTest, GroupStatesAreKeptOverARestart)
{
    auto* pane = Open<CTradeOrderSearchOptionPane>();
    pane->SetCustomTimeExpanded(true);
    // A child window is deleted at once by Destroy, so the settings are already written when the
    // next lines read them.
    pane->Destroy();
    // The default of -1 would show that the key is missing, whereas 0 is a valid state for a
    // closed group.
    EXPECT_EQ(m_config->ReadLong("/Settings/tradeorder_search_customtime", -1), 1);
    EXPECT_EQ(m_config->ReadLong("/Settings/tradeorder_search_otheroptions", -1), 0);
    auto* again = Open<CTradeOrderSearchOptionPane>();
    EXPECT_TRUE(again->CustomTime()->IsExpanded());
    EXPECT_FALSE(again->OtherOptions()->IsExpanded());
}

TEST_F(SearchPaneTest, CustomProvincesRunTheSetDialogAndRelist)
{
    auto* pane = Open<CPrintExpressSearchOptionPane>();
    wxChoice* sets = pane->Combo(CSearchOptionPaneBase::kAreaSetId);
    // Two entries without any stored set: all provinces at the top, and the one that opens the set
    // dialog at the end.
    ASSERT_EQ(sets->GetCount(), 2u);
    sets->SetSelection(1);
    // SetSelection sends no event, so the choice event is built and sent to the control.
    wxCommandEvent chosen(wxEVT_CHOICE, sets->GetId());
    chosen.SetEventObject(sets);
    sets->GetEventHandler()->ProcessEvent(chosen);
    Pump();
    EXPECT_EQ(m_editorRuns, 1);
    ASSERT_EQ(sets->GetCount(), 3u);
    // The new set takes index 1, between the two fixed entries, and pushes the one for the dialog
    // to index 2.
    EXPECT_EQ(sets->GetString(1), wxString(L"江浙沪"));
    EXPECT_EQ(sets->GetSelection(), 1) << "the set just made is chosen, not picked again";
}

TEST_F(SearchPaneTest, PanesFollowAnAccountLogOut)
{
    auto* trade = Open<CTradeOrderSearchOptionPane>();
    auto* print = Open<CPrintExpressSearchOptionPane>();
    // Unticked on purpose: the list is filled anew after the log out, and the tick must be back.
    trade->ShopList()->Check(0, false);
    g_AppUserList.RemoveAppUser(L"O'Neil", kAppTypeTradeShop);
    // Removing the account alone tells nobody. This call informs the panes, and both open ones
    // must follow.
    g_AccountSlots.CallAll(0);
    for (CSearchOptionPaneBase* pane :
         {static_cast<CSearchOptionPaneBase*>(trade), static_cast<CSearchOptionPaneBase*>(print)}) {
        ASSERT_EQ(pane->ShopList()->GetCount(), 1u);
        EXPECT_EQ(pane->ShopList()->GetString(0), wxString(L"shopA"));
        EXPECT_TRUE(pane->ShopList()->IsChecked(0));
    }
}

TEST_F(SearchPaneTest, AnUnreadableSetSendsNothingAndSaysSo)
{
    auto* pane = Open<CPrintExpressSearchOptionPane>();
    std::vector<wxString> told;
    pane->SetMessageFunction([&](const wxString& text) { told.push_back(text); });
    // The set is inserted and listed while its table still exists. The table is dropped only after
    // it has been chosen, so the failure comes when the search reads the provinces.
    const int id = InsertAreaSet(m_db, L"坏", 1);
    pane->LoadAreaSets();
    pane->Combo(CSearchOptionPaneBase::kAreaSetId)->SetSelection(1);
    ASSERT_GE(m_db.ExecDML("drop table shortcut_area_states;"), 0);
    // A set that cannot be read must stop the search. Going on without it would drop the limit on
    // provinces and return too many trades.
    EXPECT_FALSE(pane->OnSearch());
    EXPECT_EQ(told.size(), 1u);
    EXPECT_GT(id, 0);
}

// Opens the dialog for province sets on a database with four provinces and collects its messages.
// Open is separate from SetUp, so that tests can store sets before the dialog loads them.
class AreaSetDialogTest : public DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(OpenSystemDatabase(m_db, (m_root / "daxsystem.db").wstring()), 1);
        ASSERT_GE(m_db.ExecDML("insert into areas(area_id,area_type,area_name,parent_id) values"
                               "(110000,2,'北京',1),(150000,2,'内蒙古自治区',1),"
                               "(330000,2,'浙江省',1),(360000,2,'江西省',1);"),
                  0);
    }
    void Open()
    {
        m_dialog = new CShortcutSelStateManageDlg(nullptr, m_db);
        m_dialog->SetMessageFunction([this](const wxString& text, const wxString&, long) {
            m_messages.push_back(text.ToStdWstring());
            // OK is the answer to questions too, so a delete that asks first goes ahead.
            return wxOK;
        });
        m_dialog->Show();
        Pump();
    }
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        Pump();
        DatabaseFolderTest::TearDown();
    }
    // Check changes the box without an event, so the handler that stores the ticks is called
    // directly.
    void Tick(unsigned index, bool on)
    {
        m_dialog->ProvinceList()->Check(index, on);
        m_dialog->OnAreaListChanged();
    }
    std::wstring StoredStates(int id) { return *ReadAreaSetStates(m_db, id).states; }

    CSystemDB m_db;
    CShortcutSelStateManageDlg* m_dialog = nullptr;
    std::vector<std::wstring> m_messages;
};

TEST_F(AreaSetDialogTest, WithoutSetsTheTickButtonsAsk)
{
    Open();
    EXPECT_TRUE(m_dialog->SetList()->GetEntries().empty());
    EXPECT_EQ(m_dialog->Label()->GetLabel(), wxString());
    m_dialog->OnTickButton(1);
    // With no set selected there is nothing to store the ticks in, so the button asks for one and
    // leaves the boxes alone.
    EXPECT_EQ(m_messages, std::vector<std::wstring>{L"请选择要操作的自定义项"});
    EXPECT_FALSE(m_dialog->ProvinceList()->IsChecked(0));
}

TEST_F(AreaSetDialogTest, TicksAreStoredAtOnceInListOrder)
{
    const int id = InsertAreaSet(m_db, L"江西's", 3);
    // Stored states are province names, each followed by a comma, the last one included.
    ASSERT_TRUE(SaveAreaSetStates(m_db, id, L"江西省,"));
    Open();
    EXPECT_EQ(m_dialog->Label()->GetLabel(), wxString(L"江西's"));
    EXPECT_TRUE(m_dialog->ProvinceList()->IsChecked(3));
    EXPECT_FALSE(m_dialog->ProvinceList()->IsChecked(1));
    Tick(0, true);
    // 北京 was ticked after 江西省 but is stored before it, because the text is built in the order of
    // the list.
    EXPECT_EQ(StoredStates(id), L"北京,江西省,");
    m_dialog->OnTickButton(1);
    // Button 1 ticks every province and stores the result without a further step.
    EXPECT_EQ(StoredStates(id), L"北京,内蒙古自治区,浙江省,江西省,");
    m_dialog->OnTickButton(2);
    EXPECT_EQ(StoredStates(id), L"");
}

TEST_F(AreaSetDialogTest, AddedSetsTakeTheNextPositionAndDeletedOnesGo)
{
    InsertAreaSet(m_db, L"first", 5);
    Open();
    wxArrayString names;
    names.Add(L"first");
    names.Add(L"新的");
    m_dialog->SetList()->SetStrings(names);
    m_dialog->OnSetAdded(1, L"新的");
    const auto sets = LoadAreaSets(m_db);
    ASSERT_EQ(sets->size(), 2u);
    // The highest position so far is 5, so the added set gets 6 and comes last when the sets are
    // loaded.
    EXPECT_EQ((*sets)[1].position, 6);
    m_dialog->OnSetNameEdited(1, L"改名");
    EXPECT_EQ((*LoadAreaSets(m_db))[1].name, L"改名");
    m_dialog->OnSetDeleting(1);
    EXPECT_EQ(LoadAreaSets(m_db)->size(), 1u);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(AreaSetDialogTest, TheDialogIsTitledAndItsListButtonsSayWhatTheyDo)
{
    InsertAreaSet(m_db, L"江浙", 1);
    Open();
    EXPECT_EQ(m_dialog->GetTitle(), wxString(L"自定义收货省份"));
    std::vector<std::wstring> labels;
    for (wxButton* button : m_dialog->SetButtons()) {
        labels.push_back(button->GetLabel().ToStdWstring());
        EXPECT_TRUE(button->IsShown());
    }
    ASSERT_EQ(labels, (std::vector<std::wstring>{L"新建", L"重命名", L"删除"}));
    EXPECT_FALSE(m_dialog->SetList()->GetDelButton()->IsShown()) << "no icon-only twin";

    // "删除" presses the list's own delete: it asks first.
    m_dialog->SetList()->SelectEntry(0);
    // The click goes to the labelled button, which must lead to the same question and removal as
    // the list's own delete button.
    wxCommandEvent click(wxEVT_BUTTON, m_dialog->SetButtons()[2]->GetId());
    click.SetEventObject(m_dialog->SetButtons()[2]);
    m_dialog->SetButtons()[2]->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(m_messages, std::vector<std::wstring>{L"确定删除【江浙】吗？"});
    EXPECT_TRUE(LoadAreaSets(m_db)->empty());
}

TEST_F(AreaSetDialogTest, ABlankNameIsRefusedAndNeverStored)
{
    const int id = InsertAreaSet(m_db, L"江浙", 1);
    Open();
    // The last value is the ideographic space, so the check for blank names has to know more than
    // the ASCII space.
    for (const wchar_t* blank : {L"", L"  ", L"\u3000"}) {
        SCOPED_TRACE(WideToUtf8A(blank));
        m_messages.clear();
        wxArrayString names;
        names.Add(L"江浙");
        names.Add(blank);
        m_dialog->SetList()->SetStrings(names);
        // SetStrings replaces the entries, so the id is attached to the first one again. The
        // rename further down needs it to find the stored set.
        m_dialog->SetList()->SetEntryData(0, id);
        m_dialog->OnSetAdded(1, blank);
        EXPECT_EQ(m_messages, std::vector<std::wstring>{L"名称不能为空"});
        // A refused new entry is removed from the list, since no set stands behind it.
        EXPECT_EQ(m_dialog->SetList()->GetEntries(), std::vector<std::wstring>{L"江浙"});

        m_messages.clear();
        // Puts the blank text in the list as an edit in place would leave it. The handler must
        // then restore the stored name.
        m_dialog->SetList()->GetListCtrl()->SetItemText(0, blank);
        m_dialog->OnSetNameEdited(0, blank);
        EXPECT_EQ(m_messages, std::vector<std::wstring>{L"名称不能为空"});
        EXPECT_EQ(m_dialog->SetList()->GetEntries(), std::vector<std::wstring>{L"江浙"});
    }
    const auto sets = LoadAreaSets(m_db);
    ASSERT_EQ(sets->size(), 1u);
    EXPECT_EQ((*sets)[0].name, L"江浙");
}

TEST_F(AreaSetDialogTest, AFailedInsertIsToldAndTheEntryRemoved)
{
    Open();
    // Dropped after the dialog has loaded its sets, so that only the insert fails.
    ASSERT_GE(m_db.ExecDML("drop table shortcut_area_states;"), 0);
    wxArrayString names;
    names.Add(L"新的");
    m_dialog->SetList()->SetStrings(names);
    m_dialog->OnSetAdded(0, L"新的");
    EXPECT_EQ(m_messages.size(), 1u);
    // An entry without a stored row must not stay in the list, where it could be ticked or
    // renamed.
    EXPECT_TRUE(m_dialog->SetList()->GetEntries().empty());
}

} // namespace
} // namespace daxtest
