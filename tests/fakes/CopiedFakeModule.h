#pragma once

// A fake module copied to where the code under test loads it from, with a
// handle of the test's own on that copy to script and inspect it. The handle
// keeps the copy loaded, so its state lasts while the code under test loads
// and frees it.

#include "platform/DynamicLibrary.h"

#include <filesystem>
#include <stdexcept>
#include <type_traits>

namespace daxtest {

class CopiedFakeModule {
public:
    const std::filesystem::path& File() const { return m_file; }

protected:
    /// Copies the built fake `module` to `file` and loads it.
    CopiedFakeModule(const char* module, const std::filesystem::path& file) : m_file(file)
    {
        std::filesystem::copy_file(module, file, std::filesystem::copy_options::overwrite_existing);
        if (!m_library.Load(file))
            throw std::runtime_error(m_library.Error());
    }

    // Exports of the fake that are missing mean the wrong module was copied.
    template <typename Function, typename... Args>
    std::invoke_result_t<Function*, Args...> Call(const char* name, Args... args) const
    {
        auto* function = m_library.GetFunction<Function>(name);
        if (!function)
            throw std::runtime_error(name);
        return function(args...);
    }

private:
    std::filesystem::path m_file;
    DynamicLibrary m_library;
};

} // namespace daxtest
