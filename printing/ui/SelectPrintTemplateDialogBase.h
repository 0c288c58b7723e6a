#pragma once

// CSelectPrintTemplateDialogBase: what the two template choosers share. A
// task panel with one group: the list of the enabled templates (1089), the
// blue link to the template manager (100), the subclass's own items, and
// "确定" (1305). Without an enabled template (or when they cannot be
// counted) the manager runs first; the link runs it again and the list is
// filled anew, keeping the choice the subclass remembers. "确定" without a
// choice tells so and keeps the dialog open. UI thread only.

#include "net/ui/DialogMessage.h"
#include "printing/PrintTemplateChoice.h"
#include "ui/DTaskPanelDlgBase.h"

#include <functional>
#include <vector>
#include <wx/odcombo.h>

class CTaskPanelButtonItem;
class CTaskPanelLinkItem;
class CUserDB;

class CSelectPrintTemplateDialogBase : public CDTaskPanelDlgBase {
public:
    static constexpr int kListId = 1089;
    static constexpr int kManagerLinkId = 100;
    static constexpr int kOkId = 1305;
    static constexpr int kWidth = 400;

    /// The texts and the height of one chooser.
    struct Texts {
        const wchar_t* title;
        const wchar_t* groupCaption;
        const wchar_t* linkText;
        const wchar_t* linkTooltip;
        const wchar_t* nothingChosen;
        int height; ///< the width is the same for both
    };

    /// Runs the template manager modally over the parent window.
    using ManagerFunction = std::function<void(wxWindow* parent)>;

    /// Replaces the template manager (tests); empty: the program's manager.
    void SetManagerFunction(ManagerFunction manager) { m_manager = std::move(manager); }
    /// The message boxes, passed on to the manager; empty: wxMessageBox.
    void SetMessageFunction(DialogMessageFunction message) { m_message = std::move(message); }

    /// The chosen template's id, after wxID_OK.
    int GetTemplateId() const { return m_templateId; }

    wxOwnerDrawnComboBox* TemplateList() const { return m_list; }
    CTaskPanelLinkItem* ManagerLink() const { return m_link; }
    CTaskPanelButtonItem* OkButton() const { return m_ok; }
    /// The templates the list shows, in its order.
    const std::vector<PrintTemplateChoiceRow>& Rows() const { return m_rows; }

    /// What a click on the link does.
    void OnManagerLink();
    /// What a click on "确定" does.
    void OnOk();

protected:
    CSelectPrintTemplateDialogBase(wxWindow* parent, CUserDB& db, PrintTemplateTable table,
                                   const Texts& texts);

    void OnInitDialog() override;

    /// Adds the items between the link and the spacer.
    virtual void AddOwnItems(CDTaskPanelGroup&) {}
    /// The entry to select in the rows just read, from the choice before.
    virtual int IndexAfterRefill(const std::vector<PrintTemplateChoiceRow>& rows) = 0;
    /// Takes the results from the chosen row before the dialog ends with OK.
    virtual void Accept(const PrintTemplateChoiceRow& row) = 0;
    /// The program's manager of the table.
    virtual void RunOwnManager(wxWindow* parent) = 0;

    CUserDB& Db() const { return m_db; }
    const DialogMessageFunction& MessageFunction() const { return m_message; }
    /// The row of the selected entry, or null.
    const PrintTemplateChoiceRow* SelectedRow() const;

private:
    void FillList();
    void RunManager(wxWindow* parent);
    void OnPanelMessage(CWindowMessageEvent& event);

    CUserDB& m_db;
    PrintTemplateTable m_table;
    Texts m_texts;
    std::vector<PrintTemplateChoiceRow> m_rows;
    wxOwnerDrawnComboBox* m_list = nullptr;
    CTaskPanelLinkItem* m_link = nullptr;
    CTaskPanelButtonItem* m_ok = nullptr;
    int m_templateId = 0;
    ManagerFunction m_manager;
    DialogMessageFunction m_message;
};
