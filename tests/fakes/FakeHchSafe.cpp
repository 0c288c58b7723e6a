// A stand-in for the platform's audit-log library, built as a loadable
// module with the library's three entries. A test scripts the answers of
// SyncReportActionV2 and reads back every report through the FakeHchSafe*
// exports on its own handle to the same file.

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#define FAKE_HCH_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Longer than any buffer: by default the id fills the caller's buffer.
std::string s_sessionId(1024, 's');
std::deque<int> s_answers;          // then 0
std::vector<std::string> s_reports; // "sessionId|appKey|action"
int s_plainReports = 0;

} // namespace

FAKE_HCH_EXPORT int GetSessionId(char* buffer, int* size)
{
    // Fills the whole buffer when the id is longer, without a terminator, as
    // a careless library would.
    const size_t room = static_cast<size_t>(*size);
    std::memcpy(buffer, s_sessionId.data(), std::min(room, s_sessionId.size()));
    if (s_sessionId.size() < room)
        buffer[s_sessionId.size()] = '\0';
    *size = static_cast<int>(s_sessionId.size());
    return 0;
}

FAKE_HCH_EXPORT int SyncReportAction(const char*, const char*)
{
    return ++s_plainReports;
}

FAKE_HCH_EXPORT int SyncReportActionV2(const char* sessionId, const char* appKey,
                                       const char* action)
{
    s_reports.push_back(std::string(sessionId) + "|" + appKey + "|" + action);
    if (s_answers.empty())
        return 0;
    const int answer = s_answers.front();
    s_answers.pop_front();
    return answer;
}

FAKE_HCH_EXPORT void FakeHchSafeSetSessionId(const char* id)
{
    s_sessionId = id;
}

FAKE_HCH_EXPORT void FakeHchSafeScript(int answer)
{
    s_answers.push_back(answer);
}

FAKE_HCH_EXPORT int FakeHchSafeReportCount()
{
    return static_cast<int>(s_reports.size());
}

FAKE_HCH_EXPORT const char* FakeHchSafeReport(int index)
{
    return s_reports.at(static_cast<size_t>(index)).c_str();
}

FAKE_HCH_EXPORT int FakeHchSafePlainReports()
{
    return s_plainReports;
}
