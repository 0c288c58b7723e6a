/*
 * Runs the dialogs that the grouped list's commands chain together, each method showing one modal
 * step and handing its result back to the caller. The exchange steps share m_exchange:
 * RunExchangeBuilder fills it, and RunExchangeExport or RunExchangePrint uses its sheets and then
 * releases it. The other steps keep nothing between calls. InstallGroupOrderDialogs registers the
 * maker that creates this object on the list services' trade database.
 */
#include "packages/ui/GroupOrderChainDialogs.h"

#include "goods/CsvExportKinds.h"
#include "goods/ui/ExportCSVDlg.h"
#include "net/ui/DoudianLogisticsGetDeliveryExpressDlg.h"
#include "packages/ui/BuildExchangeDlg.h"
#include "packages/ui/BuildPackageDlg.h"
#include "packages/ui/PackageListServices.h"
#include "printing/ExpressPrintTemplate.h"
#include "printing/ExpressTemplateChain.h"
#include "printing/ui/ExchangeBatchPrintDlg.h"
#include "printing/ui/ExpressTemplateManageDlg.h"
#include "printing/ui/SelectExchangeTemplateDialog.h"
#include "printing/ui/SelectExpressTemplateDialog.h"
#include "shipping/ui/PackageConsignmentOutputDlg.h"
#include "trades/ui/GroupOrderDialogs.h"
#include "trades/ui/ListWindowServices.h"

namespace {

// Copies each sheet into the plain values the CSV exporter takes, one slip per sheet in the same
// order. The slips hold no pointer back to the sheets.
std::vector<ExchangeSlipValues> SlipsOfSheets(const CExchangeSheetList& sheets)
{
    std::vector<ExchangeSlipValues> slips;
    slips.reserve(sheets.size());
    for (const auto& sheet : sheets) {
        ExchangeSlipValues slip;
        slip.orderNumbers = sheet->tid;
        slip.orderCount = sheet->tidcount;
        slip.state = sheet->receiver_state;
        slip.city = sheet->receiver_city;
        slip.district = sheet->receiver_district;
        slip.town = sheet->receiver_town;
        slip.address = sheet->receiver_address;
        slip.name = sheet->receiver_name;
        slip.mobile = sheet->receiver_mobile;
        slip.phone = sheet->receiver_phone;
        slip.virtualNumber = sheet->receiver_private_mobile;
        slip.seller = sheet->seller_nick;
        slip.goodsCount = sheet->goods_num;
        slip.outerIids = sheet->outer_iids;
        slip.skuProperties = sheet->sku_property_names;
        slip.goods = sheet->titles;
        slips.push_back(std::move(slip));
    }
    return slips;
}

} // namespace

// Owner, database and context are kept by reference, so all three must outlive this object.
CGroupOrderChainDialogs::CGroupOrderChainDialogs(wxWindow& owner, CUserDB& db,
                                                 const PlatformCallContext& context)
    : m_owner(owner), m_db(db), m_context(context)
{
}

// Defined here because the header only forward-declares CBuildExchangeDlg, and destroying the
// unique_ptr needs the complete type.
CGroupOrderChainDialogs::~CGroupOrderChainDialogs() = default;

bool CGroupOrderChainDialogs::RunExpressTemplateChooser(int& templateId)
{
    CSelectExpressTemplateDialog chooser(nullptr, m_db);
    // templateId is written only after OK, so a cancelled chooser leaves the caller's value alone.
    if (chooser.ShowModal() != wxID_OK)
        return false;
    templateId = chooser.GetTemplateId();
    return true;
}

bool CGroupOrderChainDialogs::LoadExpressTemplateName(int templateId, std::wstring& templateName)
{
    _tag_ExpressPrintTemplate record;
    // Any result but 1 counts as not loaded, and templateName then stays unchanged.
    if (LoadExpressPrintTemplate(m_db, templateId, record) != 1)
        return false;
    templateName = record.template_name;
    return true;
}

PackageBuildOutcome CGroupOrderChainDialogs::RunPackageBuilder(CPackageInfoList& packages,
                                                               int templateId,
                                                               const std::wstring& templateName)
{
    CBuildPackageDlg builder(packages, nullptr, m_db, m_context);
    builder.SetTemplate(templateId, templateName);
    const bool ok = builder.ShowModal() == wxID_OK;
    // The count and the batch id are read from the closed dialog whatever the answer was, so a run
    // that ended without OK still reports them.
    return {ok, builder.GetSuccessCount(), builder.GetBatchIdText()};
}

bool CGroupOrderChainDialogs::RunWaybillPrint(const std::wstring& filter)
{
    // An unset service counts as not printed. The last argument false prints without preview.
    const auto& print = GetPackageListServices().printWaybills;
    return print && print(nullptr, filter, false);
}

void CGroupOrderChainDialogs::RunConsignment(const std::wstring& filter)
{
    // 0 is the same mode that the package list's services use for PackageTask::Consign; 1 is the
    // one for the extra waybill.
    CPackageConsignmentOutputDlg consignment(0, nullptr, m_context);
    consignment.SetFilter(filter);
    consignment.ShowModal();
}

void CGroupOrderChainDialogs::ExecTradeStatement(const std::wstring& sql)
{
    m_db.ExecDMLWide(sql);
}

std::wstring CGroupOrderChainDialogs::PlatformNow()
{
    return GetPackageListServices().now();
}

bool CGroupOrderChainDialogs::RunExchangeTemplateChooser(ExchangeTemplateChoice& choice)
{
    CSelectExchangeTemplateDialog chooser(nullptr, m_db);
    if (chooser.ShowModal() != wxID_OK)
        return false;
    choice = {chooser.GetTemplateId(), chooser.GetTemplateName(), chooser.GetStartNumber()};
    return true;
}

bool CGroupOrderChainDialogs::RunExchangeBuilder(CPackageInfoList& packages,
                                                 const ExchangeTemplateChoice& choice)
{
    // The builder is a member and not a local because its sheets are needed after this call. The
    // assignment also drops a builder still held from an earlier chain.
    m_exchange = std::make_unique<CBuildExchangeDlg>(packages, nullptr, m_db, m_context);
    m_exchange->SetTemplate(choice.id, choice.name);
    m_exchange->SetStartNumber(choice.startNumber);
    // A build that made no sheet ends the chain: there is nothing to print or export.
    if (m_exchange->ShowModal() == wxID_OK && !m_exchange->GetSheets().empty())
        return true;
    // Reached after a cancel as well as after a build without sheets. With the pointer empty, a
    // later export or print call returns at once.
    m_exchange.reset();
    return false;
}

void CGroupOrderChainDialogs::RunExchangeExport()
{
    if (!m_exchange)
        return;
    CExportExchangeCSVDlg exporter(nullptr, SlipsOfSheets(m_exchange->GetSheets()));
    exporter.ShowModal();
    // One build serves one export or print, whether or not the user went through with it: a second
    // call finds no builder and does nothing.
    m_exchange.reset();
}

void CGroupOrderChainDialogs::RunExchangePrint(int templateId)
{
    if (!m_exchange)
        return;
    // The print dialog gets a pointer to the builder's own sheet list, not a copy, so m_exchange
    // may only be released after ShowModal has returned.
    CExchangeBatchPrintDlg print(m_db, &m_exchange->GetSheets(), templateId);
    print.ShowModal();
    m_exchange.reset();
}

void CGroupOrderChainDialogs::RunExpressTemplateManager()
{
    CExpressTemplateManageDlg manager(nullptr, m_db, LoggedInTemplateAccounts());
    manager.ShowModal();
}

bool CGroupOrderChainDialogs::RunDeliveryExpressCheck(int templateId,
                                                      std::vector<std::wstring> tids)
{
    _tag_ExpressPrintTemplate record;
    // False means that the template could not be loaded and no dialog was shown. Once the check
    // has been shown the result is true, whatever came out of it.
    if (LoadExpressPrintTemplate(m_db, templateId, record) != 1)
        return false;
    CDoudianLogisticsGetDeliveryExpressDlg check(nullptr, m_context);
    // The job is a reference into the dialog, so filling it here, before ShowModal, sets what the
    // dialog works on.
    DoudianDeliveryExpressJob& job = check.Job();
    job.tids = std::move(tids);
    // The values go in by position: city, detail, district, province, town. Reordering them, or
    // the members of the address type, would put parts into the wrong fields without a compile
    // error.
    job.senderAddress = {record.shipp_address_city, record.shipp_address_detail,
                         record.shipp_address_district, record.shipp_address_province,
                         record.shipp_address_town};
    job.cpCode = record.cp_code;
    check.ShowModal();
    return true;
}

bool CGroupOrderChainDialogs::AskYesNo(const std::wstring& question)
{
    // Any answer other than wxYES counts as no.
    return ShowListMessageBox(m_owner, wxString(question), wxYES_NO | wxICON_QUESTION) == wxYES;
}

void CGroupOrderChainDialogs::Tell(const std::wstring& message)
{
    ShowListMessageBox(m_owner, wxString(message));
}

void InstallGroupOrderDialogs()
{
    // The database is asked for each time a dialogs object is made, not at installation. Without
    // one the maker returns null, so its caller has to expect that.
    SetGroupOrderDialogsMaker([](wxWindow& owner) -> std::unique_ptr<IGroupOrderDialogs> {
        CUserDB* db = GetListWindowServices().tradeDB();
        if (!db)
            return nullptr;
        return std::make_unique<CGroupOrderChainDialogs>(owner, *db);
    });
}
