#pragma once

// CPackageSetConsignFlagJob: records that packages consigned by other means
// have been shipped: only their consigned flag is set, nothing is sent and
// nothing else changes. Runs on an output window's worker and stops before
// the next package; GUI-free.

#include "common/JobSink.h"
#include "common/StopEvent.h"
#include "net/PlatformCallContext.h"

#include <string>

inline constexpr const wchar_t* kPackageSetConsignFlagTitle = L"设置包裹发货标记";

class CPackageSetConsignFlagJob {
public:
    CPackageSetConsignFlagJob(IJobSink& sink, const CStopEvent& stop,
                              const PlatformCallContext& context);

    /// The consignment window's first and last lines around the mark. 0 when
    /// stopped, else the mark's result.
    int RunJob(const std::wstring& filter);

    /// Marks the packages the filter selects (dbflag 0): 1, or 0 when a
    /// mark could not be written.
    int MarkPackagesShipped(const std::wstring& filter);

private:
    IJobSink& m_sink;
    const CStopEvent& m_stop;
    const PlatformCallContext& m_context;
};
