#pragma once

// CWaybillSupplementDialog: one typed supplementary order that gets an
// e-waybill of the opener's template and becomes a one-package batch. Apply
// runs the platform calls and the store under a progress window with a
// "取消" button, so the dialog stays responsive; on success new_package_id
// holds the stored package for the opener to print. UI thread.

#include "net/PlatformCallContext.h"
#include "shipping/SupplementWaybill.h"
#include "shipping/ui/InputSupplementDialog.h"

class CUserDB;

class CWaybillSupplementDialog : public CInputSupplementDialog {
public:
    /// Runs the order's work (on a worker) while the user waits; the
    /// program's runner shows the platform-call progress window.
    using RunFn = std::function<void(wxWindow* parent, std::function<void(ManualResetEvent*)>)>;

    CWaybillSupplementDialog(wxWindow* parent, CUserDB& db,
                             const PlatformCallContext& context = DefaultPlatformCallContext());

    void SetRunFunction(RunFn run) { m_run = std::move(run); }
    /// The shop's user id for a nick (tests replace the account list).
    void SetUserIdFunction(std::function<std::wstring(const std::wstring&)> userIdOfNick)
    {
        m_userIdOfNick = std::move(userIdOfNick);
    }

    /// Set by the opener before the dialog runs.
    int template_id = 0;
    /// The stored package after OK; 0 before.
    int new_package_id = 0;

protected:
    bool Apply() override;

private:
    CUserDB& m_db;
    const PlatformCallContext& m_context;
    RunFn m_run;
    std::function<std::wstring(const std::wstring&)> m_userIdOfNick;
};
