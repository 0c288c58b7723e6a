#include "net/DaxHttpClient.h"
#include "net/DaxRequests.h"

#include <cstdlib>
#include <gtest/gtest.h>

// The HTTP pool is never stopped, so completions of queued requests may run
// while the exit handlers do: the client they call and the log they write
// must still be there. Nothing listens on the port, so every transfer fails
// at once and its completion logs the failure and calls the client.
TEST(ClientLifetimeDeathTest, CompletionsDuringExitFindTheClientAndTheLog)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CCredentialList list;
            list.BuildAppCredentialList({{}, {}, {L"main-key", L"main-secret", L""}});
            g_DaxRestClient.SetServerUrls("http://127.0.0.1:1/dax/rest", "");
            const std::wstring text = BuildDaxAddressParseRequest(L"x", list);
            for (int i = 0; i < 3000; ++i)
                ExecuteDaxRequestAsync(kDaxKindMain, text, {}, nullptr, nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
