#pragma once

// The custom-query pane ("自定义查询") of the trade and waybill-printing
// workspaces: the stored queries of its command type as markup links. A
// query's link sends its search record to the workspace; "添加自定义查询" runs
// the query manager and lists the queries again afterwards, whatever the
// manager's result. The two classes differ only in the command type and in
// the record they send. UI thread only.

#include "ui/DShortcutBar.h"

#include <string>

class CMarkupStatic;
class CMarkupHyperlinkEvent;

class CAdvancedSearchShortcutPaneBase : public CDShortcutBarPane {
public:
    static constexpr int kMarkupId = 13398;

    /// Creates the pane on the bar with its markup; false when the pane
    /// window cannot be made.
    bool Create(CDShortcutBar* bar);
    int GetCmdType() const { return m_cmdType; }
    CMarkupStatic* GetMarkupStatic() const { return m_static; }
    /// Lists the queries again.
    void Reload();
    /// Handles a click on the link with this tag.
    void OnCustomQueryClick(const std::wstring& tag);

protected:
    explicit CAdvancedSearchShortcutPaneBase(int cmdType) : m_cmdType(cmdType) {}
    /// Sends the stored query the tag names; false when there is none.
    virtual bool SendCustomQuery(const std::wstring& tag) = 0;
    void OnNotify(wxTreeEvent&) override {}

private:
    void OnHyperlink(CMarkupHyperlinkEvent& event);

    int m_cmdType;
    CMarkupStatic* m_static = nullptr;
};

/// Trade workspace, command type 3: a TradeSearchParam for the trade list.
class CTradeAdvancedSearchShortcutPane : public CAdvancedSearchShortcutPaneBase {
public:
    static constexpr int kCmdType = 3;
    CTradeAdvancedSearchShortcutPane() : CAdvancedSearchShortcutPaneBase(kCmdType) {}

protected:
    bool SendCustomQuery(const std::wstring& tag) override;
};

/// Waybill-printing workspace, command type 1: a PrintExpressSearchParam.
class CPrintExpressAdvancedSearchShortcutPane : public CAdvancedSearchShortcutPaneBase {
public:
    static constexpr int kCmdType = 1;
    CPrintExpressAdvancedSearchShortcutPane() : CAdvancedSearchShortcutPaneBase(kCmdType) {}

protected:
    bool SendCustomQuery(const std::wstring& tag) override;
};
