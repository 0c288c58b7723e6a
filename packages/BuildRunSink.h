#pragma once

// What the two builders (packages with e-waybills, exchange sheets) show
// while they run, besides their rows: the status area, the result report,
// the progress bar and the end of loading. The builder dialog implements it;
// each builder's own sink adds its rows. Called on the worker thread; each
// call is carried out on the window's thread before it returns.

#include <string>

/// "没有获取到快递模板": the builder's template cannot be read.
inline constexpr const wchar_t* kNoTemplateText = L"没有获取到快递模板";

enum class PackageLoadOutcome {
    Stopped,               ///< the stop event ended loading early
    Loaded,                ///< every package has its row: the countdown may start
    LoadedWithoutTemplate, ///< every row loaded, but there is no template to build with
};

class IBuildRunSink {
public:
    virtual ~IBuildRunSink() = default;
    virtual void SetStatus(const std::wstring& markup) = 0;
    /// The result report: the status area shows it and the button reads "关闭".
    virtual void ShowReport(const std::wstring& markup) = 0;
    virtual void ShowProgress(int range) = 0;
    virtual void StepProgress() = 0;
    virtual void HideProgress() = 0;
    /// Loading ended; with Loaded the summary replaces the status area.
    virtual void LoadFinished(PackageLoadOutcome outcome, const std::wstring& summaryMarkup) = 0;
};
