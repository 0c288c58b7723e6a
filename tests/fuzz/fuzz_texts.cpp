// Any bytes as the small texts that come from outside: date and time texts
// of answers and files, platform time stamps, stored tidex texts, the
// version file.

#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "common/VersionCheck.h"
#include "db/TidOidMap.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring text = Utf8ToWide(bytes);
    SystemTime record;
    ParseDateTime(text.c_str(), &record);
    FormatTime(ParseDateTimeToTime(text.c_str()));
    FormatUnixTimestampText(text.c_str());
    NextDayStart(text.c_str());
    CTidOidMap map;
    if (map.FromJson(text) > 0)
        map.ToJson();
    ReadVersionReply(bytes);
    return 0;
}
