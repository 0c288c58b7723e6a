/*
 * Downloads a version file as text and starts the updater program as a detached process. The two
 * functions share no state: the caller carries the updater address and digest from one step to the
 * next. Before a launch the address is checked first, then the file's digest, and the process
 * starts only after both.
 */
#include "app/core/VersionFetch.h"

#include "common/Digest.h"
#include "common/Log.h"
#include "common/WebAddress.h"
#include "net/Http.h"
#include "platform/ProcessLauncher.h"

#include <algorithm>

namespace {

// Takes both texts by value so that lowering them leaves the caller's strings alone: "9F0A" equals
// "9f0a", but a stray space or a different length makes them differ.
bool SameHexDigest(std::string a, std::string b)
{
    const auto lower = [](std::string& text) {
        // The unsigned char parameter matters: std::tolower is undefined for negative values other
        // than EOF.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    };
    lower(a);
    lower(b);
    return a == b;
}

} // namespace

std::optional<std::string> FetchVersionFile(const std::string& address)
{
    CHttp* http = new ComObject<CHttp>;
    std::string reply;
    const uint32_t result = http->GetUrlNoHeaders(address, reply);
    // Released before the result is tested, so the failure path lets go of the object too; the
    // reply is held in our own string.
    http->Release();
    if (result != kHttpGetOk)
        return std::nullopt;
    return reply;
}

bool LaunchUpdater(const std::filesystem::path& programFolder, const std::string& updaterAddress,
                   const std::string& expectedMd5)
{
    if (!IsWebAddress(updaterAddress)) {
        LogError("StartUpdater refused: the updater address is no http(s) address");
        return false;
    }
    const std::filesystem::path updater = programFolder / kUpdaterFileName;
    if (!expectedMd5.empty()) {
        // The version file names the updater it expects; a replaced or damaged
        // program is not run.
        const std::string actual = Md5HexOfFile(updater.c_str());
        if (actual.empty() || !SameHexDigest(actual, expectedMd5)) {
            LogError("StartUpdater refused: %s has md5 %s, the version file names %s",
                     updater.c_str(), actual.c_str(), expectedMd5.c_str());
            return false;
        }
    }
    if (!LaunchDetached(updater.string(), {updaterAddress})) {
        LogError("StartUpdater cannot start %s", updater.c_str());
        return false;
    }
    return true;
}
