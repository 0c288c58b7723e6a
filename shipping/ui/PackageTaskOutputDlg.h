#pragma once

// CPackageTaskOutputDlg: what the package task windows share on top of the
// output dialog: the package filter the opener sets (an SQL condition built
// from row ids, see shipping/PackageFilter.h; empty for every package), the
// platform call context the job uses, and the cancel event that "停止" and
// the close box set so a running platform call ends its retry waits too.
//
// Threads: set the filter on the UI thread before ShowModal; the job reads
// it on the worker.

#include "common/ManualResetEvent.h"
#include "net/PlatformCallContext.h"
#include "ui/ProgressOutputDialog.h"

#include <string>

class CPackageTaskOutputDlg : public CProgressOutputDialog {
public:
    /// context: the program's calls unless a test passes its own (it must
    /// outlive the window).
    explicit CPackageTaskOutputDlg(
        wxWindow* parent, const PlatformCallContext& context = DefaultPlatformCallContext());
    ~CPackageTaskOutputDlg() override;

    void SetFilter(std::wstring filter) { m_filter = std::move(filter); }
    const std::wstring& Filter() const { return m_filter; }

protected:
    const PlatformCallContext& Context() const { return m_context; }
    ManualResetEvent* SendCancel() { return &m_sendCancel; }

private:
    std::wstring m_filter;
    const PlatformCallContext& m_context;
    ManualResetEvent m_sendCancel;
};
