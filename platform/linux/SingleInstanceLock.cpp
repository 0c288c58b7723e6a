#include "platform/SingleInstanceLock.h"

#include "common/PrivateFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstanceLock::~SingleInstanceLock()
{
    Release();
}

InstanceLockResult SingleInstanceLock::Acquire(const std::filesystem::path& lockFile)
{
    Release();
    int fd = OpenPrivateFile(lockFile, O_RDWR);
    // A read-only program folder may still hold a lock file from an earlier
    // start; flock works on a descriptor opened for reading.
    if (fd < 0)
        fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return InstanceLockResult::Unavailable;
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? InstanceLockResult::HeldElsewhere : InstanceLockResult::Unavailable;
    }
    m_fd = fd;
    return InstanceLockResult::Acquired;
}

void SingleInstanceLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
