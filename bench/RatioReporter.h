#pragma once

// A console reporter that keeps each benchmark's mean real time per
// iteration, so that a bench's main can print ratios after the run.

#include <benchmark/benchmark.h>
#include <cstdio>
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

/// Runs the benchmarks the command line names, keeping their times.
inline void RunSpecifiedBenchmarks(int& argc, char** argv, RatioReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

/// Prints "label = <time of a> / <time of b> (target)" when both ran.
inline void PrintRatio(const RatioReporter& reporter, const char* label, const std::string& a,
                       const std::string& b, const char* target)
{
    const double first = reporter.Seconds(a);
    const double second = reporter.Seconds(b);
    if (first > 0 && second > 0)
        std::printf("%s = %.2f (%s)\n", label, first / second, target);
}

} // namespace daxbench
