#include "net/LogMask.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 6> kMaskedKeys = {
    "session", "access_token", "refresh_token", "sec_token", "code", "random_num"};
constexpr std::string_view kMask = "******";

bool IsMaskedKey(std::string_view key)
{
    for (std::string_view masked : kMaskedKeys)
        if (key == masked)
            return true;
    return false;
}

} // namespace

std::string MaskCredentialParams(std::string_view text)
{
    std::string masked;
    masked.reserve(text.size());
    size_t start = 0;
    while (start <= text.size()) {
        // A parameter runs from its start to the next '&'; a URL's first one
        // starts after the '?'.
        size_t end = text.find_first_of("&?", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view parameter = text.substr(start, end - start);
        const size_t equals = parameter.find('=');
        if (equals != std::string_view::npos && IsMaskedKey(parameter.substr(0, equals))) {
            masked.append(parameter.substr(0, equals + 1));
            masked.append(kMask);
        } else {
            masked.append(parameter);
        }
        if (end == text.size())
            break;
        masked.push_back(text[end]);
        start = end + 1;
    }
    return masked;
}
