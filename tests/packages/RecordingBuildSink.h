#pragma once

// A package-build sink that records what the run shows: the rows with their
// states, the status and report texts, the load outcome. An optional hook
// runs after each row update (to press stop mid-batch).

#include "packages/PackageBatchBuild.h"

#include <functional>
#include <string>
#include <vector>

namespace daxtest {

class RecordingBuildSink : public IPackageBuildSink {
public:
    bool AddRow(CPackageInfo& package, const PackageRowState& state) override
    {
        packages.push_back(&package);
        rows.push_back(state);
        return true;
    }
    void UpdateRow(size_t row, const PackageRowState& state) override
    {
        rows.at(row) = state;
        if (onUpdate)
            onUpdate(row, state);
    }
    void SetStatus(const std::wstring& markup) override { status = markup; }
    void ShowReport(const std::wstring& markup) override { report = markup; }
    void ShowProgress(int range) override { progressRange = range; }
    void StepProgress() override { ++steps; }
    void HideProgress() override {}
    void LoadFinished(PackageLoadOutcome result, const std::wstring& summary) override
    {
        outcome = result;
        summaryMarkup = summary;
    }

    std::vector<CPackageInfo*> packages;
    std::vector<PackageRowState> rows;
    std::wstring status, report, summaryMarkup;
    int progressRange = -1;
    int steps = 0;
    PackageLoadOutcome outcome = PackageLoadOutcome::Stopped;
    std::function<void(size_t, const PackageRowState&)> onUpdate;

    std::vector<std::wstring> Captions() const
    {
        std::vector<std::wstring> captions;
        for (const auto& row : rows)
            captions.push_back(row.waybill);
        return captions;
    }
};

} // namespace daxtest
