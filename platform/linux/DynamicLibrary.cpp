/*
 * Owns at most one dlopen handle: Load, move assignment and the destructor all go through Free, so
 * no address from Symbol may be used after them.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>
#include <utility>

DynamicLibrary::~DynamicLibrary()
{
    Free();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_error(std::move(other.m_error))
{
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept
{
    if (this != &other) {
        Free();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_error = std::move(other.m_error);
    }
    return *this;
}

bool DynamicLibrary::Load(const std::filesystem::path& file)
{
    Free();
    m_error.clear();
    // dlopen searches LD_LIBRARY_PATH and the system folders for a bare
    // name; a path with a separator is only ever that file.
    const std::filesystem::path target = file.has_parent_path() ? file : "." / file;
    // RTLD_NOW makes a missing dependency symbol fail here and not at a later call.
    m_handle = ::dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* reason = ::dlerror();
        m_error = reason ? reason : "unknown error";
        return false;
    }
    return true;
}

void DynamicLibrary::Free()
{
    if (m_handle)
        ::dlclose(m_handle);
    m_handle = nullptr;
}

void* DynamicLibrary::Symbol(const char* name) const
{
    // With a null handle glibc's dlsym would search the whole program instead of failing.
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}
