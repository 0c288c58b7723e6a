#pragma once

// A console reporter that keeps each benchmark's mean real time per
// iteration, so that a bench's main can print ratios after the run.

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace daxbench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_seconds[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
    }
    /// 0 for a benchmark that did not run.
    double Seconds(const std::string& name) const
    {
        const auto found = m_seconds.find(name);
        return found == m_seconds.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace daxbench
