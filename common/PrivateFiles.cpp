/*
 * Creates and rewrites files so that group and others get no rights, and strips such rights from
 * what already exists. The process mask covers files made by other code, while the helpers here
 * also set the mode themselves. Stream opening and content replacement both go through
 * OpenPrivateFile, so its rule for modes holds for them too.
 */
#include "common/PrivateFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

void TakeOthersRights(const std::filesystem::path& path)
{
    struct stat info {};
    // chmod follows links, so a link is left alone; otherwise its target, perhaps outside the
    // folder, would be changed.
    if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode))
        return;
    // The owner's bits stay: 0644 becomes 0600 and 0755 becomes 0700.
    if ((info.st_mode & 077) != 0)
        ::chmod(path.c_str(), info.st_mode & 07700);
}

} // namespace

void UsePrivateCreationMask()
{
    ::umask(077);
}

int OpenPrivateFile(const std::filesystem::path& file, int flags)
{
    const int fd = ::open(file.c_str(), flags | O_CREAT | O_CLOEXEC, kPrivateFileMode);
    // open applies its mode only to a file it creates, so an existing one is narrowed here; errno
    // is kept from a failing fchmod.
    if (fd >= 0 && (flags & O_ACCMODE) != O_RDONLY) {
        const int saved = errno;
        ::fchmod(fd, kPrivateFileMode);
        errno = saved;
    }
    return fd;
}

std::FILE* OpenPrivateStream(const std::filesystem::path& file, const char* mode)
{
    int flags = std::strchr(mode, '+') ? O_RDWR : O_WRONLY;
    if (mode[0] == 'w')
        flags |= O_TRUNC;
    else if (mode[0] == 'a')
        flags |= O_APPEND;
    const int fd = OpenPrivateFile(file, flags);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, mode);
    if (!stream) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
    }
    return stream;
}

bool MakePrivateFolder(const std::filesystem::path& folder)
{
    if (::mkdir(folder.c_str(), kPrivateFolderMode) != 0)
        return false;
    ::chmod(folder.c_str(), kPrivateFolderMode);
    return true;
}

std::error_code MakePrivateFolders(const std::filesystem::path& folder)
{
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error))
        return {};
    // The root has no relative part and is its own parent, so the recursion stops there.
    if (folder.has_relative_path()) {
        if (const std::error_code outer = MakePrivateFolders(folder.parent_path()))
            return outer;
    }
    if (!MakePrivateFolder(folder)) {
        // Read before is_directory can overwrite errno.
        const int reason = errno;
        // Made meanwhile by another thread or program: that is no failure.
        if (!std::filesystem::is_directory(folder, error))
            return {reason, std::generic_category()};
    }
    return {};
}

std::error_code ReplaceFileContent(const std::filesystem::path& file, std::string_view bytes)
{
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    ::unlink(temporary.c_str());
    // O_EXCL refuses any entry already at that name, hence the unlink before it.
    const int fd = OpenPrivateFile(temporary, O_WRONLY | O_EXCL);
    if (fd < 0)
        return {errno, std::generic_category()};
    std::error_code error;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as an I/O error, or the loop might never end.
        if (written <= 0) {
            error = {written < 0 ? errno : EIO, std::generic_category()};
            break;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    if (!error && ::fsync(fd) != 0)
        error = {errno, std::generic_category()};
    // close can report a delayed write error; an earlier error takes precedence.
    if (::close(fd) != 0 && !error)
        error = {errno, std::generic_category()};
    if (!error)
        std::filesystem::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    }
    return error;
}

void KeepPrivate(const std::filesystem::path& path)
{
    TakeOthersRights(path);
    std::error_code error;
    // symlink_status does not follow links, so a linked folder is not walked.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error)))
        return;
    for (std::filesystem::recursive_directory_iterator it(path, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_symlink(error))
            TakeOthersRights(it->path());
    }
}
