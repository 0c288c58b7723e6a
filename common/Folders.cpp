/*
 * Works on files and folders through UTF-8 paths: it creates missing folders, replaces a file's
 * content under a lock, and renames a file to a free name. The executable's path, read from
 * /proc/self/exe, gives both the module directory and the test for whose version is asked. That
 * version is shared state behind a mutex, and stays empty until SetModuleFileVersion has run.
 */
#include "common/Folders.h"

#include "common/FilePath.h"
#include "common/PrivateFiles.h"
#include "common/TextConversion.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::mutex s_versionMutex;
std::wstring s_moduleVersion;

std::filesystem::path ExecutablePath()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

} // namespace

std::wstring GetModuleDirectory()
{
    std::string exe = ExecutablePath().string();
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return {};
    // The slash is kept, so "/opt/app/run" gives "/opt/app/" and a file name can be appended
    // directly.
    return Utf8ToWide(std::string_view(exe).substr(0, slash + 1));
}

void CreateDirectoryPath(const std::wstring& path)
{
    const std::string utf8 = Utf8Path(path).native();
    if (utf8.empty() || utf8[0] != '/' || utf8.size() >= PATH_MAX)
        return;
    // Starting at 1 skips the root. "/a/b/c" tries "/a", then "/a/b": parents must come first,
    // since a folder cannot be made inside a missing one.
    for (size_t slash = utf8.find('/', 1); slash != std::string::npos;
         slash = utf8.find('/', slash + 1)) {
        const std::string folder = utf8.substr(0, slash);
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0)
            MakePrivateFolder(folder);
    }
}

int WriteBufferToFile(const std::wstring& path, const void* bytes, size_t length)
{
    if (path.empty() || (!bytes && length > 0))
        return 0;
    const std::string utf8 = Utf8Path(path).native();
    // No truncation is requested here, because the old content must survive if the lock below is
    // refused; ftruncate later cuts off any longer remainder.
    int fd = OpenPrivateFile(utf8, O_WRONLY);
    if (fd < 0)
        return 0;
    // The stand-in for opening without sharing: refuse a file another writer
    // holds locked, and hold it locked while writing.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return 0;
    }
    const auto* p = static_cast<const char*>(bytes);
    size_t done = 0;
    while (done < length) {
        // write may take fewer bytes than asked, so the loop goes on from done; an interrupted
        // call is repeated.
        ssize_t n = ::write(fd, p + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    bool complete = done == length && ftruncate(fd, static_cast<off_t>(length)) == 0;
    ::close(fd);
    if (!complete) {
        ::unlink(utf8.c_str());
        return 0;
    }
    return 1;
}

bool SetFileAside(const std::wstring& path, const std::wstring& tag, std::wstring* aside)
{
    namespace fs = std::filesystem;
    if (aside)
        aside->clear();
    const fs::path file = Utf8Path(path);
    std::error_code error;
    // A missing file sets no error and counts as success, while a failed check returns false.
    if (!fs::exists(file, error))
        return !error;
    const std::string stem = file.stem().string() + "." + WideToUtf8A(tag) + "-";
    for (int n = 1; n < 10000; ++n) {
        fs::path target = file;
        target.replace_filename(stem + std::to_string(n) + file.extension().string());
        // rename would silently replace an existing file, so taken numbers are skipped. For
        // "data.txt" and tag "bad", the first try is "data.bad-1.txt".
        if (fs::exists(target, error))
            continue;
        fs::rename(file, target, error);
        if (!error && aside)
            *aside = Utf8ToWide(target.string());
        return !error;
    }
    return false;
}

void SetModuleFileVersion(const std::wstring& version)
{
    std::lock_guard lock(s_versionMutex);
    s_moduleVersion = version;
}

std::wstring GetFileVersionString(const std::wstring& path)
{
    std::error_code error;
    const auto exe = ExecutablePath();
    // equivalent compares the files themselves, not their spelling, so a link to the executable
    // matches too.
    if (exe.empty() || !std::filesystem::equivalent(Utf8Path(path), exe, error) || error)
        return {};
    std::lock_guard lock(s_versionMutex);
    return s_moduleVersion;
}
