#pragma once

// The real dialogs behind the grouped sub-order list's package commands:
// the template choosers and manager, the package builder, the e-waybill
// print, the consignment, the exchange-sheet builder and its print or CSV
// export. The exchange builder is kept until its sheets are printed or
// exported. UI thread.

#include "net/PlatformCallContext.h"
#include "trades/GroupOrderCommands.h"

#include <memory>

class CBuildExchangeDlg;
class CUserDB;
class wxWindow;

class CGroupOrderChainDialogs : public IGroupOrderDialogs {
public:
    /// context: the program's calls unless a test passes its own (it must
    /// outlive this object).
    CGroupOrderChainDialogs(wxWindow& owner, CUserDB& db,
                            const PlatformCallContext& context = DefaultPlatformCallContext());
    ~CGroupOrderChainDialogs() override;

    bool RunExpressTemplateChooser(int& templateId) override;
    bool LoadExpressTemplateName(int templateId, std::wstring& templateName) override;
    PackageBuildOutcome RunPackageBuilder(CPackageInfoList& packages, int templateId,
                                          const std::wstring& templateName) override;
    bool RunWaybillPrint(const std::wstring& filter) override;
    void RunConsignment(const std::wstring& filter) override;
    void ExecTradeStatement(const std::wstring& sql) override;
    std::wstring PlatformNow() override;
    bool RunExchangeTemplateChooser(ExchangeTemplateChoice& choice) override;
    bool RunExchangeBuilder(CPackageInfoList& packages,
                            const ExchangeTemplateChoice& choice) override;
    void RunExchangeExport() override;
    void RunExchangePrint(int templateId) override;
    void RunExpressTemplateManager() override;
    bool RunDeliveryExpressCheck(int templateId, std::vector<std::wstring> tids) override;
    bool AskYesNo(const std::wstring& question) override;
    void Tell(const std::wstring& message) override;

private:
    wxWindow& m_owner;
    CUserDB& m_db;
    const PlatformCallContext& m_context;
    std::unique_ptr<CBuildExchangeDlg> m_exchange;
};

/// Makes the grouped list's commands use these dialogs on the list
/// services' trade database (none when it cannot be opened).
void InstallGroupOrderDialogs();
