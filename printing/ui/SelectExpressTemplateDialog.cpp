/*
 * The chooser for the express table, whose choice outlasts the dialog because Accept stores it in
 * the database and the first fill reads it back.
 */
#include "printing/ui/SelectExpressTemplateDialog.h"

#include "db/DatabaseGlobals.h"
#include "printing/ui/ExpressTemplateManageDlg.h"

namespace {

constexpr CSelectPrintTemplateDialogBase::Texts kTexts{
    L"选择电子面单快递模板",   L"选择当前使用的电子面单模板",
    L"电子面单模板配置",       L"打开电子面单模板管理配置界面",
    L"请选择电子面单快递模板", CSelectExpressTemplateDialog::kHeight,
};

} // namespace

CSelectExpressTemplateDialog::CSelectExpressTemplateDialog(wxWindow* parent, CUserDB& db)
    : CSelectPrintTemplateDialogBase(parent, db, PrintTemplateTable::Express, kTexts)
{
}

CSelectExpressTemplateDialog::CSelectExpressTemplateDialog(wxWindow* parent)
    : CSelectExpressTemplateDialog(parent, g_TradeDB)
{
}

int CSelectExpressTemplateDialog::IndexAfterRefill(const std::vector<PrintTemplateChoiceRow>& rows)
{
    const PrintTemplateChoiceRow* selected = SelectedRow();
    // A selection made in the open dialog wins over the stored default, so returning from the
    // manager does not undo a choice not yet confirmed. The stored id is read only when no row is
    // selected, as on the first fill.
    return ChoiceIndexForId(rows, selected ? selected->id : LoadDefaultExpressTemplateId(Db()));
}

void CSelectExpressTemplateDialog::Accept(const PrintTemplateChoiceRow& row)
{
    StoreDefaultExpressTemplateId(Db(), row.id);
}

void CSelectExpressTemplateDialog::RunOwnManager(wxWindow* parent)
{
    CExpressTemplateManageDlg manager(parent, Db(), LoggedInTemplateAccounts());
    manager.SetMessageFunction(MessageFunction());
    manager.DoModal();
}
