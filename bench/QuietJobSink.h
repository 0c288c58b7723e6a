#pragma once

// A job's log and progress that go nowhere: the benches time the work, not
// the reporting.

#include "common/JobProgress.h"
#include "common/JobSink.h"

#include <string>

namespace daxbench {

class QuietJobSink : public IJobSink, public IJobProgress {
public:
    void Log(LogSeverity, std::wstring) override {}
    void SetStatus(int, std::wstring) override {}
    void SetProgressRange(int) override {}
    void SetProgressPos(int) override {}
    void StepProgress() override {}
};

} // namespace daxbench
