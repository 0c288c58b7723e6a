#pragma once

// CSearchShortcutPane: the pane "查询" of a workspace's shortcut bar. It hosts
// the workspace's search form, which the search code creates as the pane's
// child; the form's search message reaches the workspace through the pane
// base. UI thread only.

#include "ui/DShortcutBar.h"

#include <functional>

class CSearchShortcutPane : public CDShortcutBarPane {
public:
    /// The form's control id.
    static constexpr int kFormId = 17185;
    /// Creates the form inside the pane (with kFormId) and returns it; null
    /// when it cannot be made.
    using FormFactory = std::function<wxWindow*(wxWindow* pane)>;

    /// Creates the pane on the bar with its form; false when either fails.
    bool Create(CDShortcutBar* bar, const FormFactory& makeForm);
    wxWindow* GetForm() const { return m_form; }

protected:
    void OnNotify(wxTreeEvent&) override {}

private:
    wxWindow* m_form = nullptr;
};
