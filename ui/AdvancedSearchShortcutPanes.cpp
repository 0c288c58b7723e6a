/*
 * Shows stored queries as links and turns a click into a search. A click is deferred, then either
 * opens the query manager and rebuilds the list, or goes to the derived class, which picks the
 * service that makes its kind of record. SendRecord does the common part of the sending for both
 * classes.
 */
#include "ui/AdvancedSearchShortcutPanes.h"

#include "common/CustomQueryMarkup.h"
#include "ui/MarkupStatic.h"
#include "ui/WorkspaceServices.h"

#include <wx/sizer.h>

namespace {

template <class Record>
bool SendRecord(const CDShortcutBarPane& pane,
                const std::function<std::optional<Record>(const std::wstring&)>& make,
                const std::wstring& tag)
{
    const std::optional<Record> record = make ? make(tag) : std::nullopt;
    // The record is a local and only its address is sent, so a receiver must copy what it wants to
    // keep before the call returns. No record and a refused send both give false.
    return record && pane.SendSearchRecord(reinterpret_cast<std::uintptr_t>(&*record));
}

} // namespace

bool CAdvancedSearchShortcutPaneBase::Create(CDShortcutBar* bar)
{
    if (!CDShortcutBarPane::Create(bar, L"自定义查询"))
        return false;
    m_static = new CMarkupStatic(this, kMarkupId);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_static, 1, wxEXPAND);
    SetSizer(sizer);
    m_static->Bind(EVT_MARKUP_HYPERLINK_CLICK, &CAdvancedSearchShortcutPaneBase::OnHyperlink, this);
    // Needs m_static, so it comes after the control is made.
    Reload();
    return true;
}

void CAdvancedSearchShortcutPaneBase::Reload()
{
    const WorkspaceServices& services = GetWorkspaceServices();
    // Without a query service the list is empty, but the markup is still built and set.
    const std::vector<CustomQueryRow> rows =
        services.customQueries ? services.customQueries(m_cmdType) : std::vector<CustomQueryRow>{};
    m_static->SetMarkupText(BuildCustomQueryMarkup(rows));
    m_static->Refresh();
}

void CAdvancedSearchShortcutPaneBase::OnHyperlink(CMarkupHyperlinkEvent& event)
{
    // The click comes from inside the static, whose markup a reload replaces:
    // act once the click is over.
    CallAfter([this, tag = event.GetTag()] { OnCustomQueryClick(tag); });
}

void CAdvancedSearchShortcutPaneBase::OnCustomQueryClick(const std::wstring& tag)
{
    if (tag == kAddCustomQueryTag) {
        const WorkspaceServices& services = GetWorkspaceServices();
        if (services.manageCustomQueries)
            services.manageCustomQueries(this, m_cmdType);
        Reload();
        return;
    }
    // A damaged tag or a deleted query gives no record: nothing is sent.
    SendCustomQuery(tag);
}

bool CTradeAdvancedSearchShortcutPane::SendCustomQuery(const std::wstring& tag)
{
    return SendRecord(*this, GetWorkspaceServices().tradeCustomQuery, tag);
}

bool CPrintExpressAdvancedSearchShortcutPane::SendCustomQuery(const std::wstring& tag)
{
    return SendRecord(*this, GetWorkspaceServices().printCustomQuery, tag);
}
