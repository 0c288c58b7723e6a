/*
 * Loads a real shared library, the maths library this process already uses, looks up functions in
 * it, then moves and frees the handle. A second test gives Load paths that must fail. Both get the
 * library's path from MathLibrary, which asks the dynamic linker which file holds cos.
 */
#include "platform/DynamicLibrary.h"

#include "tests/support/TestData.h"

#include <cmath>
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The system's maths library, found where this process loaded it.
std::filesystem::path MathLibrary()
{
    Dl_info info{};
    // The typed pointer picks the double overload; the bare name std::cos is ambiguous and could
    // not be cast.
    double (*cosine)(double) = &std::cos;
    dladdr(reinterpret_cast<void*>(cosine), &info);
    return info.dli_fname;
}

TEST(DynamicLibraryTest, LoadsAFileAndFindsItsExports)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.Load(MathLibrary())) << library.Error();
    auto* cosine = library.GetFunction<double(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library.Symbol("NoSuchExport"), nullptr);

    DynamicLibrary moved(std::move(library));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_TRUE(moved.IsLoaded());
    moved.Free();
    EXPECT_FALSE(moved.IsLoaded());
    EXPECT_EQ(moved.Symbol("cos"), nullptr);
}

TEST(DynamicLibraryTest, FailsWithAReasonAndNeverSearchesForABareName)
{
    const auto dir = daxtest::MakeTempDir("dynlib");
    std::ofstream(dir / "fake.so") << "not a library";
    // The last case is the same library that loads by full path in the test above.
    const std::filesystem::path cases[] = {
        dir / "missing.so",
        dir / "fake.so",
        dir,
        // Installed in the system's library folders, but not a file here.
        MathLibrary().filename(),
    };
    for (const auto& file : cases) {
        SCOPED_TRACE(file);
        DynamicLibrary library;
        EXPECT_FALSE(library.Load(file));
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_FALSE(library.Error().empty());
    }
    std::filesystem::remove_all(dir);
}

} // namespace
