#pragma once

// The chain of choices of the e-waybill template manager, without windows:
// shop account -> waybill subscription (provider) -> branch -> shipping
// address, and the provider's cloud-print templates. Each step offers only
// what the previous one allows; the grid shows the entries and the chosen
// index of each step. Every change a user makes goes through a Choose* or
// Set* call, which updates the current template and saves it at once;
// Show only reads. Every save stores state 1 when the chain reached an
// address and each required item holds a value, 0 otherwise.
//
// A failed select keeps the entries the step had (the failure is logged).
// UI thread only; the database object serialises its statements.

#include "net/WaybillSubscription.h"
#include "printing/ExpressPrintTemplate.h"

#include <string>
#include <vector>

class CUserDB;

struct ExpressTemplateAccount {
    std::wstring nick;
    std::wstring userId;
};

struct ExpressTemplateProvider {
    int rowId = 0;
    std::wstring name; ///< empty when no logistics company has the code
    std::wstring cpCode;
    std::wstring subscriptionText; ///< apply_subscription_info as stored
};

struct ExpressCloudTemplate {
    int rowId = 0;
    int type = 0; ///< 1 standard, 2 the seller's own
    std::wstring templateId;
    std::wstring name; ///< templatename as stored
    std::wstring url;
    std::wstring DisplayName() const { return type == 2 ? name + L"[自定义]" : name; }
};

class CExpressTemplateChain {
public:
    CExpressTemplateChain(CUserDB& db, std::vector<ExpressTemplateAccount> accounts);

    /// Takes the record and restores its choices; nothing is saved.
    void Show(const _tag_ExpressPrintTemplate& record);
    /// No template shown (id -1, every step empty).
    void Clear();

    void ChooseAccount(int index);
    void ChooseProvider(int index);
    void ChooseBranch(int index);
    void ChooseAddress(int index);
    void ChooseCloudTemplate(int index);
    void SetPrinterName(const std::wstring& name);
    void SetPrintTradeKeys(int keys);
    void SetSeparator(const std::wstring& separator);
    void SetSenderMobile(const std::wstring& value);
    void SetSenderPhone(const std::wstring& value);
    void SetSenderName(const std::wstring& value);
    /// The list renamed the current template: the record follows (the row
    /// is written by the list).
    void SetName(const std::wstring& name) { m_record.name = name; }
    /// Reads the providers of the current account again (after a refresh).
    void ReloadProviders();

    const _tag_ExpressPrintTemplate& Record() const { return m_record; }
    const std::vector<ExpressTemplateAccount>& Accounts() const { return m_accounts; }
    const std::vector<ExpressTemplateProvider>& Providers() const { return m_providers; }
    const std::vector<WaybillBranchAccount>& Branches() const
    {
        return m_subscription.branch_accounts;
    }
    /// The addresses of the chosen branch (empty without one).
    const std::vector<AddressParts>& Addresses() const;
    const std::vector<ExpressCloudTemplate>& CloudTemplates() const { return m_cloudTemplates; }

    /// Chosen indexes, -1 for none.
    int AccountIndex() const { return m_account; }
    int ProviderIndex() const { return m_provider; }
    int BranchIndex() const { return m_branch; }
    int AddressIndex() const { return m_address; }
    int CloudTemplateIndex() const { return m_cloudTemplate; }

    /// Texts of the two read-only information items.
    const std::wstring& BranchInfo() const { return m_branchInfo; }
    const std::wstring& AddressInfo() const { return m_addressInfo; }
    /// "当前快递单模板【name】" + " 有效" or " ***配置不完整***".
    std::wstring Caption() const;
    /// The chain reached an address of the account's subscription (values
    /// left from an earlier choice do not count) and every required item
    /// holds a value.
    bool Complete() const
    {
        return m_address >= 0 && MissingExpressTemplateItems(m_record).empty();
    }

private:
    void ClearProviders();
    void LoadProviders(const std::wstring& nick);
    void ApplyProvider(int index, bool fromUser);
    void FillBranches();
    void ApplyBranch(int index);
    void ApplyAddress(int index);
    void LoadCloudTemplates(const std::wstring& cpCode);
    void Save();

    CUserDB& m_db;
    std::vector<ExpressTemplateAccount> m_accounts;
    _tag_ExpressPrintTemplate m_record;
    std::vector<ExpressTemplateProvider> m_providers;
    WaybillSubscription m_subscription;
    std::vector<ExpressCloudTemplate> m_cloudTemplates;
    std::wstring m_branchInfo;
    std::wstring m_addressInfo;
    int m_account = -1;
    int m_provider = -1;
    int m_branch = -1;
    int m_address = -1;
    int m_cloudTemplate = -1;
};

/// The logged-in trade shops (nick and user id) in list order.
std::vector<ExpressTemplateAccount> LoggedInTemplateAccounts();
