#pragma once

// The template managers' tests: a fresh trade database, the real dialog
// (shown, not modal unless a test runs it so) with its message boxes
// answered and noted, and the steps a user takes in its list and grid, each
// followed by the events it causes.

#include "db/UserTradeDB.h"
#include "tests/db/DbTestSupport.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DEditListBox.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

namespace daxtest {

template <class Dialog> class TemplateManagerTest : public DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
    }
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        Pump();
        DatabaseFolderTest::TearDown();
    }
    Dialog* NewDialog()
    {
        auto* dialog = new Dialog(nullptr, m_db);
        dialog->SetProgramFolder((m_root / "").wstring());
        dialog->SetMessageFunction(
            [this](wxWindow*, const wxString& message, const wxString& caption, long) {
                m_messages.push_back(caption + L":" + message);
                return m_answer;
            });
        return dialog;
    }
    /// Replaces the dialog by a new one, shown.
    void ShowNewDialog()
    {
        if (m_dialog)
            m_dialog->Destroy();
        m_dialog = NewDialog();
        m_dialog->Show();
        Pump();
    }
    static void Pump()
    {
        PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    }
    void Change(int id, const wxVariant& value)
    {
        ASSERT_TRUE(m_dialog->Grid()->GetGrid()->ChangePropertyValue(m_dialog->Item(id), value));
        Pump();
    }
    void ChangeChild(int id, unsigned child, long value)
    {
        ASSERT_TRUE(m_dialog->Grid()->GetGrid()->ChangePropertyValue(
            m_dialog->Item(id)->Item(child), value));
        Pump();
    }
    wxListCtrl* ListCtrl() { return m_dialog->List()->GetListCtrl(); }
    void Select(long index)
    {
        ListCtrl()->SetItemState(index, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Pump();
    }
    /// Types the name into the editor of a new entry (or of the entry index) and ends the edit.
    void EditEntry(long index, const wxString& name)
    {
        if (index < 0)
            m_dialog->List()->StartNewItem();
        else
            ListCtrl()->EditLabel(index);
        ASSERT_NE(ListCtrl()->GetEditControl(), nullptr);
        ListCtrl()->GetEditControl()->SetValue(name);
        ListCtrl()->EndEditLabel(false);
        Pump();
    }
    void AddEntry(const wxString& name) { EditEntry(-1, name); }
    std::vector<std::string> Rows(const std::string& sql) { return JoinedRows(m_db, sql); }
    wxString Caption() { return m_dialog->Category()->GetLabel(); }
    bool CaptionIsRed() { return m_dialog->Category()->GetCell(0).GetFgCol() == *wxRED; }

    CUserTradeDB m_db;
    Dialog* m_dialog = nullptr;
    std::vector<wxString> m_messages;
    int m_answer = wxOK;
};

} // namespace daxtest
