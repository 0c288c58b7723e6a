/*
 * Drives the two template choosers the way a user would, against a fresh database. Each test adds
 * templates, builds a chooser and hands RunModal a list of steps; the driver runs them inside the
 * dialog's own modal loop, and results are checked once ShowModal has returned. Message boxes and,
 * in most tests, the template manager are replaced by functions that write to the fixture's
 * members, which later steps poll to learn that a click has taken effect. Prepare must therefore
 * run before the dialog is shown, or real windows would open.
 */
#include "db/UserTradeDB.h"
#include "printing/ui/ExchangeTemplateManageDlg.h"
#include "printing/ui/ExpressTemplateManageDlg.h"
#include "printing/ui/SelectExchangeTemplateDialog.h"
#include "printing/ui/SelectExpressTemplateDialog.h"
#include "tests/db/DbTestSupport.h"
#include "tests/printing/PrintTemplateChoiceFixture.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DEditListBox.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>

namespace {

using namespace std::chrono_literals;
using daxtest::AddChoiceTemplate;

std::vector<std::wstring> Entries(const wxOwnerDrawnComboBox* list)
{
    std::vector<std::wstring> entries;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        entries.push_back(list->GetString(i).ToStdWstring());
    return entries;
}

// Searches the top-level windows by type, for dialogs that the program opens itself and no test
// holds a pointer to. It gives null before the dialog is up and again once it has closed, so a
// step can wait for either.
template <class T> T* ShownModal()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<T*>(window); found && found->IsShown() && found->IsModal())
            return found;
    return nullptr;
}

// The choosers over a main window on a fresh trade database. The template
// manager is a stand-in that counts its runs and does what the test asks
// (unless a test wants the program's own); message boxes are answered and
// kept. The choosers run modally, driven by steps as a user would.
class SelectPrintTemplateDialogTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        // Set up before any test stores a default, so tests can compare the number of writes and
        // not just the stored value.
        ASSERT_TRUE(daxtest::CountUserconfigWrites(m_db));
        m_frame = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(900, 700));
        m_frame->Show();
    }
    void TearDown() override
    {
        // Destroy only marks a top-level window for deletion; the short pump gives the event loop
        // a pass to delete it before the base class tears down.
        m_frame->Destroy();
        daxtest::PumpUntil([] { return false; }, 1ms);
        DatabaseFolderTest::TearDown();
    }

    // A state of 0 makes a template that the choosers must not offer; the position sets its place
    // in the list, and the new row's id is returned for later comparison.
    int Add(PrintTemplateTable table, const std::wstring& name, int position, int state = 1)
    {
        const int id = AddChoiceTemplate(m_db, table, name, position, state);
        EXPECT_GT(id, 0);
        return id;
    }
    /// The stand-in manager, or the program's one when own is true.
    void Prepare(CSelectPrintTemplateDialogBase& dialog, bool own = false)
    {
        // Answers at once without showing anything, since a real box would start its own modal
        // loop and wait for a press that no step gives.
        dialog.SetMessageFunction([this](wxWindow*, const wxString& text, const wxString&, long) {
            m_messages.push_back(text.ToStdWstring());
            return wxOK;
        });
        if (!own)
            dialog.SetManagerFunction([this](wxWindow* parent) {
                // The parent is noted before the test's own action runs, so the vector counts the
                // runs and also tells where each came from: the main window before the chooser
                // shows, the chooser itself after a click on its link.
                m_managerParents.push_back(parent);
                if (m_manager)
                    m_manager();
            });
    }
    /// The chooser of the table over the main window, prepared.
    std::unique_ptr<CSelectPrintTemplateDialogBase> NewChooser(PrintTemplateTable table)
    {
        std::unique_ptr<CSelectPrintTemplateDialogBase> dialog;
        if (table == PrintTemplateTable::Express)
            dialog = std::make_unique<CSelectExpressTemplateDialog>(m_frame, m_db);
        else
            dialog = std::make_unique<CSelectExchangeTemplateDialog>(m_frame, m_db);
        Prepare(*dialog);
        return dialog;
    }

    /// Runs the dialog modally while the steps run in order, each asked
    /// again until it answers true. Steps never block: they post clicks.
    static int RunModal(wxDialog& dialog, std::vector<std::function<bool()>> steps)
    {
        size_t next = 0;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // Each call tries the current step once and moves on by one at most, so the events a step
        // has caused can be handled before the next one looks. A step that answers false is tried
        // again at the next call.
        daxtest::CModalDriver driver([&] {
            // Without this limit a step that never comes true would leave ShowModal waiting for
            // ever. Every modal dialog is ended, not just the tested one, as a manager may be open
            // on top of it.
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "step " << next << " never finished";
                for (wxWindow* window : wxTopLevelWindows)
                    if (auto* modal = dynamic_cast<wxDialog*>(window); modal && modal->IsModal())
                        modal->EndModal(wxID_CANCEL);
                return true;
            }
            if (next < steps.size() && steps[next]())
                ++next;
            return next == steps.size();
        });
        return dialog.ShowModal();
    }
    /// The chooser is up and filled.
    static std::function<bool()> Shown(CSelectPrintTemplateDialogBase& dialog)
    {
        // Both are needed: later steps use the controls through pointers, and the button's is null
        // until it has been created.
        return [&dialog] { return dialog.IsShown() && dialog.OkButton() != nullptr; };
    }
    /// A press on "确定", as the mouse gives it.
    static void ClickOk(CSelectPrintTemplateDialogBase& dialog)
    {
        // Queued, so the step returns before the dialog reacts and the press is handled by the
        // modal loop. QueueEvent takes over the event and deletes it.
        dialog.OkButton()->GetEventHandler()->QueueEvent(new wxMouseEvent(wxEVT_LEFT_DOWN));
    }
    /// A click on the manager link: the panel finds the link under the mouse.
    static void ClickLink(CSelectPrintTemplateDialogBase& dialog)
    {
        CDTaskPanel* panel = dialog.TaskPanel();
        wxMouseEvent up(wxEVT_LEFT_UP);
        // The link's rectangle is in the panel's unscrolled coordinates, a mouse event's position
        // in window ones. A link at (10, 60) in a panel scrolled down by 20 pixels appears at (10,
        // 40), and the click goes to (13, 43), inside the link and not on its edge.
        up.SetPosition(panel->CalcScrolledPosition(dialog.ManagerLink()->Rect().GetPosition()) +
                       wxPoint(3, 3));
        up.SetEventObject(panel);
        panel->ProcessWindowEvent(up);
    }
    static void PressEscape(wxDialog& dialog)
    {
        // Sent as the hook event that a dialog gets before its controls see the key, so Escape
        // does not depend on which control has the focus.
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(&dialog);
        dialog.GetEventHandler()->ProcessEvent(escape);
    }

    CUserTradeDB m_db;
    wxFrame* m_frame = nullptr;
    std::vector<std::wstring> m_messages;
    std::vector<wxWindow*> m_managerParents;
    std::function<void()> m_manager;
};

constexpr auto kExpress = PrintTemplateTable::Express;
constexpr auto kExchange = PrintTemplateTable::Exchange;

TEST_F(SelectPrintTemplateDialogTest, TheExpressChooserOffersTheEnabledTemplatesAndStoresTheChoice)
{
    Add(kExpress, L"未配置", 1, 0);
    // The quote would end the string early in an SQL statement built without escaping.
    Add(kExpress, L"圆通'A", 2);
    const int second = Add(kExpress, L"中通", 3);
    CSelectExpressTemplateDialog dialog(m_frame, m_db);
    Prepare(dialog);
    const int result =
        RunModal(dialog, {Shown(dialog), [&] {
                              EXPECT_EQ(dialog.GetTitle(), wxString(L"选择电子面单快递模板"));
                              EXPECT_EQ(dialog.GetSize(), wxSize(400, 200));
                              EXPECT_EQ(dialog.GetMinSize(), wxSize(400, 200));
                              EXPECT_EQ(dialog.GetMaxSize().y, 200) << "it can only be made wider";
                              EXPECT_EQ(dialog.TaskPanel()->Groups().front()->Caption(),
                                        wxString(L"选择当前使用的电子面单模板"));
                              EXPECT_EQ(dialog.TemplateList()->GetId(), 1089);
                              EXPECT_EQ(Entries(dialog.TemplateList()),
                                        (std::vector<std::wstring>{L"圆通'A", L"中通"}));
                              EXPECT_EQ(dialog.TemplateList()->GetSelection(), 0)
                                  << "no default: first";
                              CTaskPanelLinkItem* link = dialog.ManagerLink();
                              EXPECT_EQ(link->GetID(), 100);
                              EXPECT_EQ(link->GetCaption(), wxString(L"电子面单模板配置"));
                              EXPECT_EQ(link->Tooltip(), wxString(L"打开电子面单模板管理配置界面"));
                              EXPECT_EQ(link->GetTextColor(), wxColour(0, 0, 255));
                              EXPECT_EQ(dialog.OkButton()->GetId(), 1305);
                              EXPECT_EQ(dialog.OkButton()->GetLabel(), wxString(L"确定"));
                              // Moved off the preselected first entry, so the id stored by OK must
                              // come from the user's choice.
                              dialog.TemplateList()->SetSelection(1);
                              ClickOk(dialog);
                              return true;
                          }});
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetTemplateId(), second);
    EXPECT_TRUE(m_managerParents.empty()) << "templates exist: no manager";
    EXPECT_EQ(LoadDefaultExpressTemplateId(m_db), second);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(SelectPrintTemplateDialogTest, TheExpressChooserStartsAtTheStoredDefaultIfItIsStillOffered)
{
    const int first = Add(kExpress, L"甲", 1);
    const int second = Add(kExpress, L"乙", 2);
    const int disabled = Add(kExpress, L"丙", 3, 0);
    // The disabled template's id is stored but not listed, so the chooser falls back to row 0 and
    // OK writes once. The second template is found at row 1, and OK has nothing to write.
    struct Case {
        const char* note;
        int stored; ///< 0: none stored
        int selected;
        int writesOnOk;
    } cases[] = {
        {"no default", 0, 0, 1},
        {"the default is offered: the same choice writes nothing", second, 1, 0},
        {"the default was disabled: the first, OK replaces it", disabled, 0, 1},
        {"the default was deleted", 999, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        m_db.ExecDML("delete from userconfig;");
        if (c.stored)
            StoreDefaultExpressTemplateId(m_db, c.stored);
        // Taken after the case's own delete and store, so that the difference below holds just
        // what the chooser wrote.
        const int writesBefore = daxtest::UserconfigWrites(m_db);
        CSelectExpressTemplateDialog dialog(m_frame, m_db);
        Prepare(dialog);
        // Neither a row nor wxNOT_FOUND, which is -1, so a step that never ran can't pass for an
        // answer.
        int selected = -2;
        EXPECT_EQ(RunModal(dialog, {Shown(dialog),
                                    [&] {
                                        selected = dialog.TemplateList()->GetSelection();
                                        ClickOk(dialog);
                                        return true;
                                    }}),
                  wxID_OK);
        EXPECT_EQ(selected, c.selected);
        const int chosen = c.selected == 0 ? first : second;
        EXPECT_EQ(dialog.GetTemplateId(), chosen);
        EXPECT_EQ(LoadDefaultExpressTemplateId(m_db), chosen);
        EXPECT_EQ(daxtest::UserconfigWrites(m_db) - writesBefore, c.writesOnOk);
    }
}

TEST_F(SelectPrintTemplateDialogTest, CancellingTheExpressChooserLeavesTheDefault)
{
    Add(kExpress, L"甲", 1);
    const int second = Add(kExpress, L"乙", 2);
    StoreDefaultExpressTemplateId(m_db, second);
    const int writes = daxtest::UserconfigWrites(m_db);
    CSelectExpressTemplateDialog dialog(m_frame, m_db);
    Prepare(dialog);
    EXPECT_EQ(RunModal(dialog, {Shown(dialog),
                                [&] {
                                    // The stored default is at row 1; the move to row 0 would show
                                    // up in the database if Escape stored the selection.
                                    dialog.TemplateList()->SetSelection(0);
                                    PressEscape(dialog);
                                    return true;
                                }}),
              wxID_CANCEL);
    EXPECT_EQ(LoadDefaultExpressTemplateId(m_db), second);
    EXPECT_EQ(daxtest::UserconfigWrites(m_db), writes);
}

TEST_F(SelectPrintTemplateDialogTest, TemplatesThatCannotBeCountedOpenTheManager)
{
    for (PrintTemplateTable table : {kExpress, kExchange}) {
        SCOPED_TRACE(table == kExpress ? "e-waybill" : "exchange");
        // With its table gone the query itself fails, which must lead to the manager just as
        // finding no template does.
        m_db.ExecDML(table == kExpress ? "drop table custom_express_print_templates;"
                                       : "drop table custom_exchange_print_templates;");
        m_managerParents.clear();
        auto dialog = NewChooser(table);
        daxtest::LogCapture log;
        EXPECT_EQ(RunModal(*dialog, {Shown(*dialog),
                                     [&] {
                                         EXPECT_EQ(dialog->TemplateList()->GetCount(), 0u);
                                         PressEscape(*dialog);
                                         return true;
                                     }}),
                  wxID_CANCEL);
        // Just one run: the list is still empty after the manager, yet the chooser shows instead
        // of opening it again.
        EXPECT_EQ(m_managerParents.size(), 1u);
    }
}

TEST_F(SelectPrintTemplateDialogTest, BackFromTheManagerTheChoiceStaysSelected)
{
    Add(kExpress, L"甲", 2);
    const int second = Add(kExpress, L"乙", 3);
    CSelectExpressTemplateDialog dialog(m_frame, m_db);
    Prepare(dialog);
    // The new template takes position 1, ahead of the others at 2 and 3, so the chosen one moves
    // from row 1 to row 2. A chooser that kept the row number would now stand on a different
    // template.
    m_manager = [&] { Add(kExpress, L"前面的新模板", 1); };
    const int result =
        RunModal(dialog, {Shown(dialog),
                          [&] {
                              dialog.TemplateList()->SetSelection(1);
                              ClickLink(dialog);
                              return true;
                          },
                          [&] {
                              if (m_managerParents.empty())
                                  return false;
                              EXPECT_EQ(Entries(dialog.TemplateList()),
                                        (std::vector<std::wstring>{L"前面的新模板", L"甲", L"乙"}));
                              EXPECT_EQ(dialog.TemplateList()->GetSelection(), 2);
                              ClickOk(dialog);
                              return true;
                          }});
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetTemplateId(), second);
}

TEST_F(SelectPrintTemplateDialogTest, TheExchangeChooserReturnsTemplateNameAndStartNumber)
{
    Add(kExchange, L"顺丰", 1);
    const int second = Add(kExchange, L"德邦'物流", 2);
    Add(kExchange, L"未配置", 3, 0);
    CSelectExchangeTemplateDialog dialog(m_frame, m_db);
    Prepare(dialog);
    const int result = RunModal(
        dialog, {Shown(dialog), [&] {
                     EXPECT_EQ(dialog.GetTitle(), wxString(L"选择非淘系快递单模板"));
                     EXPECT_EQ(dialog.GetSize(), wxSize(400, 250));
                     EXPECT_EQ(dialog.GetMinSize(), wxSize(400, 250));
                     EXPECT_EQ(dialog.GetMaxSize().y, 250);
                     EXPECT_EQ(dialog.TaskPanel()->Groups().front()->Caption(),
                               wxString(L"选择当前使用的快递单模板"));
                     EXPECT_EQ(Entries(dialog.TemplateList()),
                               (std::vector<std::wstring>{L"顺丰", L"德邦'物流"}));
                     EXPECT_EQ(dialog.TemplateList()->GetSelection(), 0);
                     EXPECT_EQ(dialog.ManagerLink()->GetCaption(), wxString(L"非淘快递单模板配置"));
                     EXPECT_EQ(dialog.ManagerLink()->Tooltip(),
                               wxString(L"打开非淘快递单模板管理配置界面"));
                     EXPECT_EQ(dialog.ManagerLink()->GetTextColor(), wxColour(0, 0, 255));
                     // The label is looked for among all static texts of the panel; the |= keeps a
                     // match when later texts differ.
                     bool labelled = false;
                     for (wxWindow* child : dialog.TaskPanel()->GetChildren())
                         if (auto* label = dynamic_cast<wxStaticText*>(child))
                             labelled |=
                                 label->GetLabel() == wxString(L"起始快递单号:(为空则不执行发货)");
                     EXPECT_TRUE(labelled);
                     EXPECT_EQ(dialog.StartNumberEdit()->GetId(), 1300);
                     dialog.TemplateList()->SetSelection(1);
                     dialog.StartNumberEdit()->SetFocus();
                     dialog.StartNumberEdit()->WriteText(L"SF0001000");
                     ClickOk(dialog);
                     return true;
                 }});
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetTemplateId(), second);
    EXPECT_EQ(dialog.GetTemplateName(), L"德邦'物流");
    EXPECT_EQ(dialog.GetStartNumber(), L"SF0001000");
    EXPECT_TRUE(m_managerParents.empty());
    EXPECT_EQ(daxtest::UserconfigWrites(m_db), 0) << "no default for exchange templates";
}

TEST_F(SelectPrintTemplateDialogTest, TheExchangeRefillReselectsTheFirstTemplateOfTheChosenName)
{
    // The same name at rows 0 and 2 tells reselecting by name from reselecting by id: the user
    // picks row 2, and after the refill the first template of that name is selected.
    const int first = Add(kExchange, L"同名", 1);
    Add(kExchange, L"其他", 2);
    Add(kExchange, L"同名", 3);
    CSelectExchangeTemplateDialog dialog(m_frame, m_db);
    Prepare(dialog);
    const int result = RunModal(dialog, {Shown(dialog),
                                         [&] {
                                             dialog.TemplateList()->SetSelection(2);
                                             // The manager changes nothing here, yet the list is
                                             // filled again when it closes.
                                             ClickLink(dialog);
                                             return true;
                                         },
                                         [&] {
                                             if (m_managerParents.empty())
                                                 return false;
                                             EXPECT_EQ(dialog.TemplateList()->GetSelection(), 0);
                                             ClickOk(dialog);
                                             return true;
                                         }});
    EXPECT_EQ(result, wxID_OK);
    // OK takes the id from the row selected after the refill, so it is the first template's and
    // not that of the row the user picked before.
    EXPECT_EQ(dialog.GetTemplateId(), first);
    EXPECT_EQ(dialog.GetStartNumber(), L"") << "empty: print without shipping";
}

TEST_F(SelectPrintTemplateDialogTest, WithoutTemplatesEachChooserOpensTheManagerFirst)
{
    // The seller leaves the manager without configuring one, tries OK, then
    // sets one up through the link.
    struct Case {
        PrintTemplateTable table;
        const wchar_t* nothingChosen;
    } cases[] = {
        {kExpress, L"请选择电子面单快递模板"},
        {kExchange, L"请选择面单快递单模板"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table == kExpress ? "e-waybill" : "exchange");
        // A template that is present but disabled counts as none, so the manager must still open.
        Add(c.table, L"未配置", 1, 0);
        m_managerParents.clear();
        m_messages.clear();
        // The function left by the pass before refers to that pass's added, which is gone by now.
        // The chooser runs the manager before the first step, so it has to be cleared here.
        m_manager = nullptr;
        auto dialog = NewChooser(c.table);
        int added = 0;
        const int result = RunModal(
            *dialog, {Shown(*dialog),
                      [&] {
                          EXPECT_EQ(m_managerParents, std::vector<wxWindow*>{m_frame})
                              << "before the chooser shows, over its opener";
                          EXPECT_EQ(dialog->TemplateList()->GetCount(), 0u);
                          // OK with an empty list brings the message and leaves the chooser open;
                          // the next step waits for that message.
                          ClickOk(*dialog);
                          return true;
                      },
                      [&] {
                          if (m_messages.empty())
                              return false;
                          EXPECT_EQ(m_messages, std::vector<std::wstring>{c.nothingChosen});
                          EXPECT_TRUE(dialog->IsModal()) << "the chooser stays";
                          // Given only now, so the run before the chooser showed left the list
                          // empty and this second one fills it.
                          m_manager = [&] { added = Add(c.table, L"新模板", 2); };
                          ClickLink(*dialog);
                          return true;
                      },
                      [&] {
                          if (m_managerParents.size() < 2)
                              return false;
                          EXPECT_EQ(m_managerParents.back(), dialog.get());
                          EXPECT_EQ(Entries(dialog->TemplateList()),
                                    std::vector<std::wstring>{L"新模板"});
                          EXPECT_EQ(dialog->TemplateList()->GetSelection(), 0);
                          ClickOk(*dialog);
                          return true;
                      }});
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(dialog->GetTemplateId(), added);
        // Still the one message from the first OK; the second had a template to return.
        EXPECT_EQ(m_messages.size(), 1u);
    }
}

// The program's own managers: the e-waybill chooser's link opens
// "快递单模板管理" and comes back to the chooser; the exchange chooser opens
// "非淘系快递单模板管理" before it shows when no template is configured.
TEST_F(SelectPrintTemplateDialogTest, TheChoosersOpenTheProgramsManagers)
{
    Add(kExpress, L"甲", 1);
    {
        CSelectExpressTemplateDialog dialog(m_frame, m_db);
        // Message boxes are still answered by the fixture, but the manager is the real dialog, so
        // the steps have to close it themselves.
        Prepare(dialog, true);
        const int result =
            RunModal(dialog, {Shown(dialog),
                              [&] {
                                  ClickLink(dialog);
                                  return true;
                              },
                              [&] {
                                  auto* manager = ShownModal<CExpressTemplateManageDlg>();
                                  // A shown manager may not have its list yet; it is closed only
                                  // once that exists.
                                  if (manager == nullptr || manager->List() == nullptr)
                                      return false;
                                  EXPECT_EQ(manager->GetTitle(), wxString(L"快递单模板管理"));
                                  EXPECT_EQ(manager->GetParent(), &dialog);
                                  manager->EndModal(wxID_CANCEL);
                                  return true;
                              },
                              [&] {
                                  // EndModal only asks the manager's loop to end, so this waits
                                  // until the manager has gone before the chooser is used.
                                  if (ShownModal<CExpressTemplateManageDlg>() != nullptr)
                                      return false;
                                  EXPECT_EQ(Entries(dialog.TemplateList()),
                                            std::vector<std::wstring>{L"甲"});
                                  ClickOk(dialog);
                                  return true;
                              }});
        EXPECT_EQ(result, wxID_OK);
    }
    {
        CSelectExchangeTemplateDialog dialog(m_frame, m_db);
        Prepare(dialog, true);
        bool managerFirst = false;
        const int result =
            RunModal(dialog, {[&] {
                                  // Comes before Shown(dialog): the chooser isn't shown until the
                                  // manager closes, so waiting for it first would run into the
                                  // deadline.
                                  auto* manager = ShownModal<CExchangeTemplateManageDlg>();
                                  if (manager == nullptr || manager->List() == nullptr)
                                      return false;
                                  EXPECT_EQ(manager->GetTitle(), wxString(L"非淘系快递单模板管理"));
                                  // Read while the manager is up, as the chooser is shown later in
                                  // any case.
                                  managerFirst = !dialog.IsShown();
                                  manager->EndModal(wxID_CANCEL);
                                  return true;
                              },
                              Shown(dialog),
                              [&] {
                                  EXPECT_EQ(dialog.TemplateList()->GetCount(), 0u);
                                  PressEscape(dialog);
                                  return true;
                              }});
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_TRUE(managerFirst);
    }
}

} // namespace
