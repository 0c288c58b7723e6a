#include "common/OutputJob.h"

#include "common/Log.h"
#include "common/MarkupEscape.h"

#include <chrono>
#include <exception>

OutputJobOutcome COutputJob::Run(const std::function<int()>& body, IJobSink& sink)
{
    m_state.exchange(static_cast<int>(OutputJobState::Running));
    std::optional<int> result = RunCatchingAll(body, "output dialog job");
    const bool threw = !result;
    if (threw) {
        sink.Log(LogSeverity::Error, kJobFailedLine);
        sink.SetStatus(0, kJobFailedLine);
    }
    OutputJobOutcome outcome;
    if (m_stop.Wait(std::chrono::milliseconds(1)))
        outcome = OutputJobOutcome::Stopped;
    else if (threw || *result == 0)
        outcome = OutputJobOutcome::Failed;
    else
        outcome = OutputJobOutcome::Completed;
    m_state.exchange(static_cast<int>(OutputJobState::Finished));
    return outcome;
}

std::optional<int> RunCatchingAll(const std::function<int()>& body, const char* jobName)
{
    try {
        return body();
    } catch (const std::exception& e) {
        LogError("%s failed: %s", jobName, e.what());
    } catch (...) {
        LogError("%s failed", jobName);
    }
    return std::nullopt;
}

std::wstring LogLineMarkup(std::wstring_view text, LogSeverity severity)
{
    std::wstring markup = severity == LogSeverity::Error
                              ? L"<Border><StackPanel><TextBlock TextWrapping='Wrap' "
                                L"FontSize='16' Background='Red' FontWeight='Bold'>"
                              : L"<Border><StackPanel><TextBlock TextWrapping='Wrap'>";
    markup += EscapeMarkupText(text);
    markup += L"</TextBlock></StackPanel></Border>";
    return markup;
}
