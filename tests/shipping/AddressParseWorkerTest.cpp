/*
 * Checks how a background parser treats text that arrives faster than it can be parsed, and how it
 * closes during a parse. Each test builds a worker from a parse callback and an answer callback,
 * holds the parse at a known point and then acts on the worker. A mutex with a condition variable,
 * or an event, orders the two threads.
 */
#include "shipping/AddressParseWorker.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(AddressParseWorkerTest, OnlyTheLatestTextWaitingIsParsed)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    std::vector<std::wstring> parsed;
    std::vector<unsigned> answered;
    {
        CAddressParseWorker worker(
            [&](const std::wstring& text, DaxAddress& address, ManualResetEvent*) {
                std::unique_lock lock(mutex);
                parsed.push_back(text);
                changed.notify_all();
                // The first parse holds the worker while more text is typed.
                changed.wait(lock, [&] { return release; });
                address.name = text;
                return 0;
            },
            [&](unsigned number, const std::wstring& text, int result, const DaxAddress& address) {
                std::lock_guard lock(mutex);
                EXPECT_EQ(result, 0);
                EXPECT_EQ(address.name, text);
                answered.push_back(number);
                changed.notify_all();
            });
        EXPECT_EQ(worker.Request(L"a"), 1u);
        {
            // "a" must already be in the parser before more text is requested; otherwise it could
            // itself be replaced while waiting.
            std::unique_lock lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return parsed.size() == 1; }));
        }
        EXPECT_EQ(worker.Request(L"ab"), 2u);
        // Takes the place of the waiting "ab", so request 2 gets neither a parse nor an answer.
        EXPECT_EQ(worker.Request(L"abc"), 3u);
        {
            std::unique_lock lock(mutex);
            release = true;
            changed.notify_all();
            // Both answers must be in before the scope closes the worker, since closing cancels
            // work.
            ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return answered.size() == 2; }));
        }
    }
    EXPECT_EQ(parsed, (std::vector<std::wstring>{L"a", L"abc"}));
    EXPECT_EQ(answered, (std::vector<unsigned>{1, 3}));
}

TEST(AddressParseWorkerTest, ClosingAbandonsAParseInFlight)
{
    ManualResetEvent started;
    int answers = 0;
    {
        CAddressParseWorker worker(
            [&](const std::wstring&, DaxAddress&, ManualResetEvent* cancel) {
                started.Set();
                // A parser that would wait far longer than any test: only the
                // cancel event lets it return.
                return cancel && cancel->Wait(std::chrono::hours(1)) ? -1 : 0;
            },
            [&](unsigned, const std::wstring&, int result, const DaxAddress& address) {
                ++answers;
                EXPECT_EQ(result, -1);
                EXPECT_EQ(address.name, L"") << "a failed parse fills nothing";
            });
        worker.Request(L"张三");
        // Leaving the scope earlier would close an idle worker and never exercise the cancel
        // event.
        ASSERT_TRUE(started.Wait(5s));
    }
    // Closing may deliver the cancelled parse's answer or drop it; both are accepted.
    EXPECT_LE(answers, 1);
}

} // namespace
