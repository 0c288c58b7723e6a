#pragma once

// CPackageInfoView: the detail view in the package list's pane "包裹信息".
// It shows one package on two tabs, "包裹信息" and "操作日志", built by the
// core (packages/PackageInfoPages.h), and answers the page's "查看买家信息"
// form with the buyer card of the package's first trade. The list points it
// at a package with SetKey; the package is read again only for another id.
// UI thread only.

#include "db/PackageBatchRecord.h"
#include "db/TidOidMap.h"
#include "trades/ui/DetailViewServices.h"
#include "ui/html/HtmlTabView.h"

#include <memory>
#include <string>

class CPackageInfoView : public CHtmlTabView {
public:
    enum Tab { kPackageTab, kOperLogTab };

    explicit CPackageInfoView(DetailViewServices services = DefaultDetailViewServices());

    /// Points the view at a package and shows the selected tab; nothing
    /// happens for the id already shown. A package that is not stored leaves
    /// the browser on its page.
    void SetKey(const std::wstring& id);
    /// The page of the tab; empty for an unknown tab, without a package or
    /// when its query failed (logged).
    std::wstring BuildTabPage(int index);
    std::wstring BuildPackagePage();
    std::wstring BuildOperLogPage();
    void ShowTab(int index) override;
    void OnPageCommand(const std::wstring& command, const std::wstring& postedData) override;
    /// Decrypts the first trade's buyer into the card, when the body posts a
    /// package_id.
    void ShowBuyerCard(const std::wstring& postedData);

    const std::wstring& GetKey() const { return m_key; }
    const PackageBatchRecord* GetPackage() const { return m_package.get(); }
    /// The page last loaded into the browser.
    const std::wstring& GetShownPage() const { return m_shownPage; }

protected:
    void CreateTabs(CHtmlTabControl& tabs) override;

private:
    DetailViewServices m_services;
    std::wstring m_key;
    std::unique_ptr<PackageBatchRecord> m_package;
    CTidOidMap m_trades;
    std::wstring m_shownPage;
};
