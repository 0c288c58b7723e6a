/*
 * Runs items through a stage in which worker threads turn each pushed item into a result and a
 * second callback publishes the results in push order. The producer calls Push until it returns
 * false or the items run out, then Finish, which waits for the outcome and reports it. The tests
 * read the published results after Finish, because until then the callbacks may still be changing
 * them. Blocking, early stops, exceptions and an empty run are covered as well.
 */
#include "common/HandOffStage.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Stage = CHandOffStage<int, int>;

std::optional<int> Twice(int& item)
{
    return item * 2;
}

TEST(HandOffStage, PublishesEveryResultInOrderWhateverThreadMadeIt)
{
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        std::vector<int> published;
        // Starts true and is cleared if the make callback ever runs on the pushing thread, so even
        // a single worker must not borrow the producer. It is atomic because several workers may
        // write it.
        std::atomic<bool> madeElsewhere{true};
        const auto producer = std::this_thread::get_id();
        Stage stage(
            threads, 2,
            [&](int& item) -> std::optional<int> {
                if (std::this_thread::get_id() == producer)
                    madeElsewhere = false;
                // Uneven work, so later items often finish first.
                if (item % 7 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                return item * 2;
            },
            [&](int& result) {
                // This vector has no lock, so the test relies on publish calls not overlapping,
                // even with three workers.
                published.push_back(result);
                return true;
            });
        for (int i = 0; i < 500; ++i)
            ASSERT_TRUE(stage.Push(i));
        EXPECT_TRUE(stage.Finish());
        ASSERT_EQ(published.size(), 500u);
        for (int i = 0; i < 500; ++i)
            ASSERT_EQ(published[i], 2 * i);
        EXPECT_TRUE(madeElsewhere);
    }
}

TEST(HandOffStage, AFullQueueHoldsTheProducerBack)
{
    std::atomic<bool> release{false};
    std::atomic<int> pushed{0};
    Stage stage(
        1, 2,
        [&](int& item) -> std::optional<int> {
            // Keeps the single worker busy with its first item, so the queue can fill up behind
            // it.
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return item;
        },
        [](int&) { return true; });
    std::thread producer([&] {
        for (int i = 0; i < 10; ++i) {
            stage.Push(i);
            // Counts pushes that have returned. A push that is still blocked is not included.
            ++pushed;
        }
    });
    // One item being made and two waiting; the fourth push waits.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (pushed < 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Gives a fourth push time to slip through, which the count of exactly 3 would then reveal.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(pushed.load(), 3);
    release = true;
    producer.join();
    EXPECT_EQ(pushed.load(), 10);
    EXPECT_TRUE(stage.Finish());
}

TEST(HandOffStage, NoResultOrARefusedOneStopsTheStageAfterTheEarlierResults)
{
    struct Case {
        const char* note;
        bool refuseInMake;
    } cases[] = {{"make gives nothing", true}, {"publish refuses", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        std::vector<int> published;
        Stage stage(
            3, 100,
            [&](int& item) -> std::optional<int> {
                // With three workers, items 4 and 5 may already be made when 3 fails. They must
                // still not be published, so the list ends at 2.
                if (c.refuseInMake && item == 3)
                    return std::nullopt;
                return item;
            },
            [&](int& result) {
                if (!c.refuseInMake && result == 3)
                    return false;
                published.push_back(result);
                return true;
            });
        bool refused = false;
        // The refusal reaches the producer some pushes after item 3, so the loop runs until Push
        // says no. The upper bound ends the test if that doesn't happen.
        for (int i = 0; i < 100000 && !refused; ++i)
            refused = !stage.Push(i);
        EXPECT_TRUE(refused) << "the producer learns it should stop";
        EXPECT_FALSE(stage.Finish());
        EXPECT_EQ(published, (std::vector<int>{0, 1, 2}));
    }
}

TEST(HandOffStage, AnExceptionStopsTheStageAndComesBackFromFinish)
{
    Stage stage(
        2, 1,
        [](int& item) -> std::optional<int> {
            if (item == 1)
                throw std::runtime_error("bad row");
            return item;
        },
        [](int&) { return true; });
    stage.Push(0);
    stage.Push(1);
    // The exception is thrown on a worker thread and has to be carried over to the thread that
    // calls Finish. After that the stage takes no more items.
    EXPECT_THROW(stage.Finish(), std::runtime_error);
    EXPECT_FALSE(stage.Push(2));
}

TEST(HandOffStage, FinishingWithNothingHandedOverEndsAtOnce)
{
    std::atomic<int> started{0};
    Stage stage(
        3, 1, Twice, [](int&) { return true; }, [&] { ++started; });
    EXPECT_TRUE(stage.Finish());
    EXPECT_EQ(started.load(), 3) << "the start hook runs once on each thread";
    EXPECT_TRUE(stage.Finish()) << "a second finish is harmless";
}

} // namespace
