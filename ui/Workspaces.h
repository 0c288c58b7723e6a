#pragma once

// The main frame's three workspaces: trade (menu 130), waybill printing
// (menu 129) and package (menu 333). Each is a CWorkspaceFrame with its menu,
// its status text, its shortcut bar's panes and its list frames; the handlers
// of their menu commands are set by whoever owns the target dialogs.

#include "common/SearchParams.h"
#include "ui/WorkspaceFrame.h"

class CTradeNavigatePane;
class CRefundNavigatePane;
class CPrintExpressNavigatePane;
class CTradeAdvancedSearchShortcutPane;
class CPrintExpressAdvancedSearchShortcutPane;
class CSearchShortcutPane;

/// "已卖出的宝贝", "退款管理", "查询" and "自定义查询" on the left; the trade list or
/// the sub-order list on the right, chosen by each search's `view`.
class CTradeFrame : public CWorkspaceFrame {
public:
    explicit CTradeFrame(wxWindow* parent);

    CTradeNavigatePane* TradeNavigation() const { return m_tradeNavigation; }
    CRefundNavigatePane* RefundNavigation() const { return m_refundNavigation; }
    /// Null when the search code gave no form.
    CSearchShortcutPane* Search() const { return m_search; }
    CTradeAdvancedSearchShortcutPane* CustomQueries() const { return m_customQueries; }
    /// The two list frames (null when their classes are not named).
    CDPaneFrame* TradeList() const { return m_tradeList; }
    CDPaneFrame* OrderList() const { return m_orderList; }

protected:
    void OnSearchRecord(std::uintptr_t record) override;

private:
    CTradeNavigatePane* m_tradeNavigation;
    CRefundNavigatePane* m_refundNavigation;
    CSearchShortcutPane* m_search;
    CTradeAdvancedSearchShortcutPane* m_customQueries;
    CDPaneFrame* m_tradeList = nullptr;
    CDPaneFrame* m_orderList = nullptr;
};

/// "等待打单的宝贝", "查询" and "自定义查询" on the left, the grouped sub-order list
/// on the right. Command 32951 opens or brings forward the goods window.
class CPrintExpressFrame : public CWorkspaceFrame {
public:
    explicit CPrintExpressFrame(wxWindow* parent);

    CPrintExpressNavigatePane* Navigation() const { return m_navigation; }
    CSearchShortcutPane* Search() const { return m_search; }
    CPrintExpressAdvancedSearchShortcutPane* CustomQueries() const { return m_customQueries; }

protected:
    void OnSearchRecord(std::uintptr_t record) override;

private:
    CPrintExpressNavigatePane* m_navigation;
    CSearchShortcutPane* m_search;
    CPrintExpressAdvancedSearchShortcutPane* m_customQueries;
};

/// "查询" on the left; the package list or the batch list on the right,
/// chosen by each search's `view`. The scan and supplement commands come
/// with their own code.
class CPackageFrame : public CWorkspaceFrame {
public:
    explicit CPackageFrame(wxWindow* parent);

    CSearchShortcutPane* Search() const { return m_search; }
    /// The two list frames (null when their classes are not named).
    CDPaneFrame* PackageList() const { return m_packageList; }
    CDPaneFrame* BatchList() const { return m_batchList; }

protected:
    void OnSearchRecord(std::uintptr_t record) override;

private:
    CSearchShortcutPane* m_search = nullptr;
    CDPaneFrame* m_packageList = nullptr;
    CDPaneFrame* m_batchList = nullptr;
};
