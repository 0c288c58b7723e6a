#pragma once

// One running instance per copy of the program folder: an exclusive lock on a
// file in that folder, held for the life of the process. The kernel drops the
// lock when the process ends however it ends, so a killed instance never
// blocks the next start; the descriptor is not inherited by started programs.

#include <filesystem>

enum class InstanceLockResult {
    Acquired,      // this process is the folder's instance
    HeldElsewhere, // another process of the same folder runs
    Unavailable,   // the lock file can be neither created nor opened
};

class SingleInstanceLock {
public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    /// Takes the lock on the file (created when missing) without waiting.
    InstanceLockResult Acquire(const std::filesystem::path& lockFile);

    /// Gives the lock up; Acquire may be called again.
    void Release();

private:
    int m_fd = -1;
};
