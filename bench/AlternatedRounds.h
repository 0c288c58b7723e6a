#pragma once

// Ratios of two paths measured side by side: each round times both, which
// goes first alternating, so that the load of other work on the machine falls
// on both alike. The spread of the rounds' ratios is printed as counters.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace daxbench {

class AlternatedRounds {
public:
    /// Runs `rounds` rounds of `ours` and `baseline`; each returns false when
    /// its work failed. A ratio above 1 means ours is slower.
    template <typename Ours, typename Baseline>
    bool Run(int rounds, Ours&& ours, Baseline&& baseline)
    {
        return Run(rounds, ours, baseline, [] {});
    }
    /// The same, with `settle` run untimed after each timed run: work a run
    /// left going after it returned (sends nobody waits for) ends there, not
    /// in the next run.
    template <typename Ours, typename Baseline, typename Settle>
    bool Run(int rounds, Ours&& ours, Baseline&& baseline, Settle&& settle)
    {
        auto settled = [&](auto& work, double& seconds) {
            const bool ok = Time(work, seconds);
            settle();
            return ok;
        };
        for (int round = 0; round < rounds; ++round) {
            double oursSeconds = 0;
            double baselineSeconds = 0;
            const bool oursFirst = round % 2 == 0;
            if (oursFirst && !settled(ours, oursSeconds))
                return false;
            if (!settled(baseline, baselineSeconds))
                return false;
            if (!oursFirst && !settled(ours, oursSeconds))
                return false;
            m_ours.push_back(oursSeconds);
            m_baseline.push_back(baselineSeconds);
            m_timeRatios.push_back(oursSeconds / baselineSeconds);
        }
        return true;
    }

    enum class Ratio {
        kSpeed, ///< baseline's time / ours: "at least 0.8 of the baseline"
        kTime,  ///< ours / baseline's time: "at most 3x the baseline"
    };

    /// Counters "<prefix>_min/median/max" of the rounds' ratios, and the
    /// min, median and max milliseconds of both.
    void Report(benchmark::State& state, const std::string& prefix, Ratio ratio) const
    {
        std::vector<double> ratios = m_timeRatios;
        if (ratio == Ratio::kSpeed)
            for (double& value : ratios)
                value = 1 / value;
        ratios = Sorted(ratios);
        state.counters[prefix + "_min"] = ratios.front();
        state.counters[prefix + "_median"] = Median(ratios);
        state.counters[prefix + "_max"] = ratios.back();
        state.counters["ours_min_ms"] = 1000 * Sorted(m_ours).front();
        state.counters["ours_median_ms"] = 1000 * Median(m_ours);
        state.counters["ours_max_ms"] = 1000 * Sorted(m_ours).back();
        state.counters["baseline_min_ms"] = 1000 * Sorted(m_baseline).front();
        state.counters["baseline_median_ms"] = 1000 * Median(m_baseline);
        state.counters["baseline_max_ms"] = 1000 * Sorted(m_baseline).back();
    }

private:
    template <typename Work> static bool Time(Work& work, double& seconds)
    {
        const auto started = std::chrono::steady_clock::now();
        const bool ok = work();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return ok;
    }
    static std::vector<double> Sorted(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values;
    }
    static double Median(const std::vector<double>& values)
    {
        const std::vector<double> sorted = Sorted(values);
        const size_t half = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
    }

    std::vector<double> m_ours;
    std::vector<double> m_baseline;
    std::vector<double> m_timeRatios;
};

} // namespace daxbench
