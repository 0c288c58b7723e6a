/*
 * The chooser for the exchange table, adding a box for the starting number to the shared panel.
 * The base calls AddOwnItems once while it builds the panel, IndexAfterRefill on each fill and
 * Accept on OK, which copies the results into members for the opener to read.
 */
#include "printing/ui/SelectExchangeTemplateDialog.h"

#include "db/DatabaseGlobals.h"
#include "printing/ui/ExchangeTemplateManageDlg.h"
#include "ui/TaskPanelItems.h"

#include <wx/stattext.h>

namespace {

// Filled by position in the order of the Texts fields; two swapped strings would still compile and
// show up in the wrong place.
constexpr CSelectPrintTemplateDialogBase::Texts kTexts{
    L"选择非淘系快递单模板", L"选择当前使用的快递单模板",
    L"非淘快递单模板配置",   L"打开非淘快递单模板管理配置界面",
    L"请选择面单快递单模板", CSelectExchangeTemplateDialog::kHeight,
};

} // namespace

CSelectExchangeTemplateDialog::CSelectExchangeTemplateDialog(wxWindow* parent, CUserDB& db)
    : CSelectPrintTemplateDialogBase(parent, db, PrintTemplateTable::Exchange, kTexts)
{
}

CSelectExchangeTemplateDialog::CSelectExchangeTemplateDialog(wxWindow* parent)
    : CSelectExchangeTemplateDialog(parent, g_TradeDB)
{
}

void CSelectExchangeTemplateDialog::AddOwnItems(CDTaskPanelGroup& group)
{
    group.AddControlItem(
        new wxStaticText(TaskPanel(), wxID_ANY, wxString(L"起始快递单号:(为空则不执行发货)")), 0);
    m_startNumberEdit = new CTaskPanelEditItem;
    m_startNumberEdit->Create(&group, wxRect(0, 0, 120, 30), kStartNumberId, 0);
}

int CSelectExchangeTemplateDialog::IndexAfterRefill(const std::vector<PrintTemplateChoiceRow>& rows)
{
    // The base still holds the old rows at this point, so this is the choice before the refill. On
    // the first fill nothing is selected and no name is passed on.
    const PrintTemplateChoiceRow* selected = SelectedRow();
    return ChoiceIndexForName(rows, selected ? std::optional(selected->name) : std::nullopt);
}

void CSelectExchangeTemplateDialog::Accept(const PrintTemplateChoiceRow& row)
{
    m_templateName = row.name;
    // Copied as typed and not checked here; an empty box is accepted too.
    m_startNumber = m_startNumberEdit->GetValue().ToStdWstring();
}

void CSelectExchangeTemplateDialog::RunOwnManager(wxWindow* parent)
{
    CExchangeTemplateManageDlg manager(parent, Db());
    manager.SetMessageFunction(MessageFunction());
    manager.DoModal();
}
