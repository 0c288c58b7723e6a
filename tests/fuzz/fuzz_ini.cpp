// Any bytes as the settings file: reading keys of sections that are there,
// that are not, and of every section line the file holds.

#include "platform/PrivateProfile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("ini", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return 0;
    const std::filesystem::path file = "/proc/self/fd/" + std::to_string(fd);
    GetPrivateProfileString("endpoints", "toprelay", "", 260, file);
    GetPrivateProfileString("log", "level", "300", 8, file);
    GetPrivateProfileInt("log", "level", 300, file);
    GetPrivateProfileString("", "", "x", 1, file);
    // The first section the bytes name, with its first key.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t open = text.find('[');
    const size_t close = text.find(']', open == std::string::npos ? 0 : open);
    if (open != std::string::npos && close != std::string::npos) {
        const std::string section = text.substr(open + 1, close - open - 1);
        const size_t equals = text.find('=', close);
        const size_t lineStart = text.rfind('\n', equals == std::string::npos ? 0 : equals);
        if (equals != std::string::npos) {
            const size_t keyStart = lineStart == std::string::npos ? 0 : lineStart + 1;
            GetPrivateProfileString(section, text.substr(keyStart, equals - keyStart), "", 4096,
                                    file);
        }
    }
    return 0;
}
