/*
 * Keeps one template record in step with the choices from account through provider and branch to
 * address, and with the provider's cloud-print templates. Choosing a step stores its index, copies
 * its values into m_record and runs the steps below it, each of which looks in its new list for
 * the value the record still holds and otherwise takes the first entry. Show and ReloadProviders
 * run the same cascade without saving, while the Choose and Set calls end in Save. The indexes
 * refer to the current lists, so a list and its index must change together.
 */
#include "printing/ExpressTemplateChain.h"

#include "common/AppUserList.h"
#include "common/Log.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/QueryRows.h"
#include "db/UserDB.h"
#include "net/WaybillSubscriptionParser.h"

namespace {

bool EnsureOpen(CUserDB& db)
{
    return db.IsOpened() || db.OpenOnce(L"tbtrade", 1);
}

std::wstring Text(const CppSQLite3Query& query, int field)
{
    return Utf8ToWide(query.getStringField(field));
}

// Finds the first entry whose key equals the wanted value, falls back to entry 0, and gives -1
// only for an empty list. Among keys "A", "B", "B" the wanted "B" gives 1 and "X" gives 0. A
// result of 0 thus does not prove a match, and callers copy the entry's values into the record
// again.
template <typename Entry, typename Key>
int IndexOf(const std::vector<Entry>& entries, const std::wstring& wanted, Key key)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (key(entries[i]) == wanted)
            return static_cast<int>(i);
    return entries.empty() ? -1 : 0;
}

// The sign is tested first because -1 cast to size_t would become a huge number.
bool InRange(int index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

} // namespace

// Holds the database by reference, so the database must outlive the chain.
CExpressTemplateChain::CExpressTemplateChain(CUserDB& db,
                                             std::vector<ExpressTemplateAccount> accounts)
    : m_db(db), m_accounts(std::move(accounts))
{
    // A new record has id 0, which Save would take for a real row; -1 marks that no template is
    // shown.
    m_record.id = -1;
}

void CExpressTemplateChain::Clear()
{
    m_record = {};
    m_record.id = -1;
    m_account = -1;
    ClearProviders();
}

// Restoring can change the record in memory: where a stored choice is no longer offered, the first
// entry replaces it. The row keeps its old values until the next Choose or Set call saves the
// whole record.
void CExpressTemplateChain::Show(const _tag_ExpressPrintTemplate& record)
{
    m_record = record;
    m_account = -1;
    // The loop does not stop at a match, so of two accounts with the same nick the later one is
    // taken.
    for (size_t i = 0; i < m_accounts.size(); ++i)
        if (m_accounts[i].nick == record.seller_nick)
            m_account = static_cast<int>(i);
    if (m_account < 0)
        ClearProviders();
    else
        LoadProviders(record.seller_nick);
}

// Returns a reference in every case, to a shared empty list when no branch is chosen. Otherwise it
// points into m_subscription, so it must not be kept across a change of provider.
const std::vector<AddressParts>& CExpressTemplateChain::Addresses() const
{
    static const std::vector<AddressParts> none;
    return InRange(m_branch, Branches().size()) ? Branches()[m_branch].addresses : none;
}

// Empties the lists, indexes and information texts but leaves m_record alone, because the next
// load searches for the record's old codes to restore the choices.
void CExpressTemplateChain::ClearProviders()
{
    m_providers.clear();
    m_provider = -1;
    m_subscription = {};
    m_branch = -1;
    m_address = -1;
    m_branchInfo.clear();
    m_addressInfo.clear();
    m_cloudTemplates.clear();
    m_cloudTemplate = -1;
}

void CExpressTemplateChain::LoadProviders(const std::wstring& nick)
{
    if (!EnsureOpen(m_db))
        return;
    // One entry per subscription row: the company's name comes from a
    // sub-select, so a code listed twice among the companies adds no row.
    std::wstring sql = L"select a.id,(select b.name from logistics_companies b where "
                       L"b.code=a.cp_code limit 1),a.cp_code,a.cp_type,a.apply_subscription_info "
                       L"from cainiao_waybill a where a.seller_nick=";
    AppendSqlQuoted(sql, nick);
    sql += L" order by a.id;";
    // Collected apart from m_providers, so that a failed select leaves the lists and indexes as
    // they were.
    std::vector<ExpressTemplateProvider> providers;
    const int rows =
        ForEachRow(m_db, sql, "e-waybill providers", [&](const CppSQLite3Query& query, int) {
            providers.push_back(
                {query.getIntField(0), Text(query, 1), Text(query, 2), Text(query, 4)});
        });
    if (rows < 0)
        return;
    // Must come before the move, since it empties m_providers as well.
    ClearProviders();
    m_providers = std::move(providers);
    const int chosen = IndexOf(m_providers, m_record.cp_code,
                               [](const ExpressTemplateProvider& p) { return p.cpCode; });
    if (chosen >= 0)
        ApplyProvider(chosen, false);
}

// The record's codes select the same provider, branch and address again if they are still offered.
// Quantities and other values refreshed on the way reach the row only with the next save.
void CExpressTemplateChain::ReloadProviders()
{
    if (m_account >= 0)
        LoadProviders(m_record.seller_nick);
}

// The index must be valid, as it is not checked here. With fromUser set, the row is read again
// first; a restore skips this because LoadProviders has only just read it.
void CExpressTemplateChain::ApplyProvider(int index, bool fromUser)
{
    ExpressTemplateProvider& provider = m_providers[index];
    if (fromUser) {
        // The row may have been rewritten by a refresh since the list was read.
        ForEachRow(m_db,
                   L"select a.cp_code,a.cp_type,a.apply_subscription_info from cainiao_waybill a "
                   L"where a.id=" +
                       std::to_wstring(provider.rowId) + L';',
                   "e-waybill provider", [&](const CppSQLite3Query& query, int) {
                       // provider is a reference into m_providers, so the fresh values also update
                       // the list. If the row is gone or the select fails, the values read earlier
                       // stay in use.
                       provider.cpCode = Text(query, 0);
                       provider.subscriptionText = Text(query, 2);
                   });
    }
    m_provider = index;
    if (!ParseWaybillSubscriptions(provider.subscriptionText, m_subscription))
        LogError("e-waybill provider %d: the stored subscription is not readable", provider.rowId);
    // The subscription text may carry no company code; the code of the row then stands in, as both
    // the record and the cloud-print template query depend on it.
    if (m_subscription.cp_code.empty())
        m_subscription.cp_code = provider.cpCode;
    m_record.logistics_name = provider.name;
    m_record.cp_code = m_subscription.cp_code;
    FillBranches();
}

// Requires m_subscription to be set for the chosen provider. Both indexes are reset first, so a
// provider without branches ends with no address and the template counts as incomplete.
void CExpressTemplateChain::FillBranches()
{
    m_branch = -1;
    m_address = -1;
    m_branchInfo.clear();
    m_addressInfo.clear();
    const int chosen = IndexOf(Branches(), m_record.branch_code,
                               [](const WaybillBranchAccount& b) { return b.branch_code; });
    if (chosen >= 0)
        ApplyBranch(chosen);
    // Cloud-print templates depend on the company and the shop, not on the branch. They are loaded
    // even when there is no branch, and choosing another branch does not reload them.
    LoadCloudTemplates(m_subscription.cp_code);
}

void CExpressTemplateChain::ApplyBranch(int index)
{
    m_address = -1;
    m_addressInfo.clear();
    if (!InRange(index, Branches().size()))
        return;
    // Set before ApplyAddress runs, because Addresses() finds its list through m_branch.
    m_branch = index;
    const WaybillBranchAccount& branch = Branches()[index];
    m_record.branch_code = branch.branch_code;
    m_record.branch_name = branch.branch_name;
    m_record.branch_status = branch.branch_status;
    m_record.allocated_quantity = branch.allocated_quantity;
    m_record.cancel_quantity = branch.cancel_quantity;
    m_record.print_quantity = branch.print_quantity;
    m_record.quantity = branch.quantity;
    m_record.segment_code = branch.segment_code;
    // Status 1 is shown as "正常", any other as its number, so status 2 reads "网点状态:2".
    m_branchInfo = L"网点名称:" + branch.branch_name + L"\r\n网点编码:" + branch.branch_code +
                   L"\r\n网点状态:" +
                   (branch.branch_status == 1 ? std::wstring(L"正常")
                                              : std::to_wstring(branch.branch_status)) +
                   L"\r\n已用面单数量:" + std::to_wstring(branch.allocated_quantity) +
                   L"\r\n取消的面单总数:" + std::to_wstring(branch.cancel_quantity) +
                   L"\r\n已经打印的面单总数:" + std::to_wstring(branch.print_quantity) +
                   L"\r\n电子面单余额数量:" + std::to_wstring(branch.quantity) + L"\r\n号段信息:" +
                   branch.segment_code;
    // The detail text alone identifies an address. A branch without addresses gives -1, which
    // ApplyAddress ignores: m_address stays -1 and Complete() is false, although the record still
    // holds the earlier address texts.
    const int address = IndexOf(branch.addresses, m_record.shipp_address_detail,
                                [](const AddressParts& a) { return a.detail; });
    ApplyAddress(address);
}

void CExpressTemplateChain::ApplyAddress(int index)
{
    const std::vector<AddressParts>& addresses = Addresses();
    if (!InRange(index, addresses.size()))
        return;
    m_address = index;
    const AddressParts& address = addresses[index];
    m_record.shipp_address_detail = address.detail;
    m_record.shipp_address_province = address.province;
    m_record.shipp_address_city = address.city;
    m_record.shipp_address_district = address.district;
    m_record.shipp_address_town = address.town;
    m_addressInfo = L"省：" + address.province + L"\r\n市：" + address.city + L"\r\n区：" +
                    address.district + L"\r\n街道：" + address.town + L"\r\n地址：" +
                    address.detail;
}

// Offers the standard templates of the company (type 1) and, of the sellers' own (type 2), only
// those of the current shop. m_record.seller_nick must therefore be set before the cascade starts.
void CExpressTemplateChain::LoadCloudTemplates(const std::wstring& cpCode)
{
    std::wstring sql = L"select id,type,templateid,templatename,templateurl,waybill_type from "
                       L"cainiao_cloudprint_templates where cp_code=";
    AppendSqlQuoted(sql, cpCode);
    sql += L" and (type=1 or (type=2 and seller_nick=";
    AppendSqlQuoted(sql, m_record.seller_nick);
    sql += L")) order by id;";
    std::vector<ExpressCloudTemplate> templates;
    const int rows = ForEachRow(
        m_db, sql, "e-waybill cloud-print templates", [&](const CppSQLite3Query& query, int) {
            templates.push_back({query.getIntField(0), query.getIntField(1), Text(query, 2),
                                 Text(query, 3), Text(query, 4)});
        });
    if (rows < 0)
        return;
    m_cloudTemplates = std::move(templates);
    m_cloudTemplate = IndexOf(m_cloudTemplates, m_record.template_id,
                              [](const ExpressCloudTemplate& t) { return t.templateId; });
    if (m_cloudTemplate < 0)
        return;
    const ExpressCloudTemplate& chosen = m_cloudTemplates[m_cloudTemplate];
    m_record.template_id = chosen.templateId;
    m_record.template_url = chosen.url;
    m_record.template_name = chosen.DisplayName();
}

void CExpressTemplateChain::ChooseAccount(int index)
{
    // An account without a nick is refused, as the nick is the key for its subscriptions and for
    // finding the account again in Show.
    if (!InRange(index, m_accounts.size()) || m_accounts[index].nick.empty())
        return;
    m_account = index;
    m_record.seller_nick = m_accounts[index].nick;
    m_record.user_id = m_accounts[index].userId;
    // LoadProviders keeps the existing lists when its select fails, so they are cleared first;
    // otherwise the former shop's providers could remain under the new account.
    ClearProviders();
    LoadProviders(m_record.seller_nick);
    // Saved even if the shop has no provider: no address is reached then, and the row gets state
    // 0.
    Save();
}

void CExpressTemplateChain::ChooseProvider(int index)
{
    if (!InRange(index, m_providers.size()))
        return;
    ApplyProvider(index, true);
    Save();
}

// Choosing a branch also selects an address: the one with the record's detail text if the branch
// has it, else its first.
void CExpressTemplateChain::ChooseBranch(int index)
{
    if (!InRange(index, Branches().size()))
        return;
    ApplyBranch(index);
    Save();
}

void CExpressTemplateChain::ChooseAddress(int index)
{
    if (!InRange(index, Addresses().size()))
        return;
    ApplyAddress(index);
    Save();
}

void CExpressTemplateChain::ChooseCloudTemplate(int index)
{
    if (!InRange(index, m_cloudTemplates.size()))
        return;
    ExpressCloudTemplate& chosen = m_cloudTemplates[index];
    // Reads the row again, as its name or address may have changed since the list was loaded.
    // chosen refers to the list entry, which is updated too; without a row the listed values are
    // used.
    ForEachRow(m_db,
               L"select id,type,templateid,templatename,templateurl,waybill_type from "
               L"cainiao_cloudprint_templates where id=" +
                   std::to_wstring(chosen.rowId) + L';',
               "e-waybill cloud-print template", [&](const CppSQLite3Query& query, int) {
                   chosen.templateId = Text(query, 2);
                   chosen.name = Text(query, 3);
                   chosen.url = Text(query, 4);
               });
    m_cloudTemplate = index;
    m_record.template_id = chosen.templateId;
    m_record.template_name = chosen.name;
    m_record.template_url = chosen.url;
    Save();
}

// Like the other Set calls, this saves at once and recomputes the state: a blank printer name
// turns a complete template into an incomplete one, and filling it in can complete it again.
void CExpressTemplateChain::SetPrinterName(const std::wstring& name)
{
    m_record.printer_name = name;
    Save();
}

void CExpressTemplateChain::SetPrintTradeKeys(int keys)
{
    m_record.print_trade_keys = keys;
    Save();
}

void CExpressTemplateChain::SetSeparator(const std::wstring& separator)
{
    m_record.print_splitchar = separator;
    Save();
}

void CExpressTemplateChain::SetSenderMobile(const std::wstring& value)
{
    m_record.sender_mobile = value;
    Save();
}

// The phone is not among the required items, so unlike the sender's mobile number and name it does
// not affect the state.
void CExpressTemplateChain::SetSenderPhone(const std::wstring& value)
{
    m_record.sender_phone = value;
    Save();
}

void CExpressTemplateChain::SetSenderName(const std::wstring& value)
{
    m_record.sender_name = value;
    Save();
}

// Asks Complete() afresh instead of reading the stored state, so after Show the caption fits the
// restored choices even where the row still holds an older state.
std::wstring CExpressTemplateChain::Caption() const
{
    return L"当前快递单模板【" + m_record.name + L"】" +
           (Complete() ? L" 有效" : L" ***配置不完整***");
}

void CExpressTemplateChain::Save()
{
    // Complete only when every required item holds a value: a template that
    // lacks the sender or the printer gets every waybill request refused.
    m_record.state = Complete() ? 1 : 0;
    // A result of 0 also comes back for a negative id, when no template is shown; the id test
    // keeps that case out of the log.
    if (SaveExpressPrintTemplate(m_db, m_record) == 0 && m_record.id >= 0)
        LogError("e-waybill template %d is no longer stored: the change was not saved",
                 m_record.id);
}

// Takes a snapshot: later logins and logouts do not change the returned list.
std::vector<ExpressTemplateAccount> LoggedInTemplateAccounts()
{
    std::vector<AppUserInfoPtr> users;
    g_AppUserList.CopyTaobaoAppUsers(users);
    std::vector<ExpressTemplateAccount> accounts;
    for (const AppUserInfoPtr& user : users)
        accounts.push_back({user->nick, user->userId});
    return accounts;
}
