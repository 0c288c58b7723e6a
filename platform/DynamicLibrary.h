#pragma once

// A shared library loaded at run time (the optional outside components the
// program binds to: the decryption kit's libraries, the audit-log library).
// The library stays loaded for the life of the object; moving the object
// moves the ownership. A second object on the same file holds a second
// reference to the one loaded copy, as the loader counts them.

#include <filesystem>
#include <string>

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    /// Loads the file, resolving every symbol now. A name without a folder is
    /// taken as a file in the current folder, never searched for in the
    /// system's library paths. Frees what the object held before. Returns
    /// false, with Error() telling why, when the file cannot be loaded.
    bool Load(const std::filesystem::path& file);

    /// Drops this object's reference; the loader unloads the library with the last one.
    void Free();

    bool IsLoaded() const { return m_handle != nullptr; }

    /// The exported symbol's address; null when it is missing or nothing is loaded.
    void* Symbol(const char* name) const;

    /// The exported function of type Function (a function type); null when missing.
    template <typename Function> Function* GetFunction(const char* name) const
    {
        return reinterpret_cast<Function*>(Symbol(name));
    }

    /// The loader's reason for the last failed Load.
    const std::string& Error() const { return m_error; }

private:
    void* m_handle = nullptr;
    std::string m_error;
};
