/*
 * Checks three pieces that carry work and messages to a dialog: the job runner, the log line
 * markup and the doorbell queue, plus the clamping of a progress range. A job runs as a callback
 * inside Run, which turns its result, the stop event and any exception into one outcome and
 * reports failures to the sink. The queue hands items from a producer to a consumer, and its push
 * calls return true when the consumer has to be woken.
 */
#include "common/OutputJob.h"

#include "common/DoorbellQueue.h"
#include "common/WindowMessages.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Keeps what the job reports in call order, so a test can check the number of messages as well as
// their content.
struct RecordingSink : IJobSink {
    std::vector<std::pair<LogSeverity, std::wstring>> lines;
    std::vector<std::pair<int, std::wstring>> status;
    void Log(LogSeverity severity, std::wstring text) override
    {
        lines.emplace_back(severity, std::move(text));
    }
    void SetStatus(int pane, std::wstring text) override { status.emplace_back(pane, text); }
};

TEST(OutputJob, OutcomeFollowsResultStopAndExceptions)
{
    struct Case {
        const char* note;
        int result;
        bool stopDuringJob;
        int throws; // 0 no, 1 std::exception, 2 anything else
        OutputJobOutcome expected;
    };
    const Case cases[] = {
        {"ran to its end: closes itself", 1, false, 0, OutputJobOutcome::Completed},
        {"any non-zero result counts", -3, false, 0, OutputJobOutcome::Completed},
        {"result 0 keeps the dialog open", 0, false, 0, OutputJobOutcome::Failed},
        {"stopped beats a non-zero result", 1, true, 0, OutputJobOutcome::Stopped},
        {"stopped with result 0", 0, true, 0, OutputJobOutcome::Stopped},
        {"a thrown exception is a failure", 1, false, 1, OutputJobOutcome::Failed},
        {"a thrown non-exception too", 1, false, 2, OutputJobOutcome::Failed},
        {"thrown after stop shows as stopped", 1, true, 1, OutputJobOutcome::Stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // A job that has run reads Finished, so each case needs its own to begin at NotStarted;
        // the new sink keeps the message counts per case.
        COutputJob job;
        RecordingSink sink;
        EXPECT_EQ(job.State(), OutputJobState::NotStarted);
        auto outcome = job.Run(
            [&] {
                EXPECT_EQ(job.State(), OutputJobState::Running);
                // The stop comes before the throw, so a case can have both. With stop set and
                // throws 1, Run catches the exception, still logs the failure, and returns Stopped
                // rather than Failed.
                if (c.stopDuringJob)
                    job.StopEvent().Set();
                if (c.throws == 1)
                    throw std::runtime_error("boom");
                if (c.throws == 2)
                    throw 7;
                return c.result;
            },
            sink);
        EXPECT_EQ(outcome, c.expected);
        EXPECT_EQ(job.State(), OutputJobState::Finished);
        if (c.throws) {
            // ASSERT ends the test here if the line is absent, before the index 0 below would read
            // an empty vector.
            ASSERT_EQ(sink.lines.size(), 1u);
            EXPECT_EQ(sink.lines[0].first, LogSeverity::Error);
            EXPECT_EQ(sink.lines[0].second, kJobFailedLine);
            ASSERT_EQ(sink.status.size(), 1u);
            EXPECT_EQ(sink.status[0].first, 0);
        } else {
            EXPECT_TRUE(sink.lines.empty());
        }
    }
}

TEST(OutputJob, LogLineMarkupEscapesAndWraps)
{
    EXPECT_EQ(LogLineMarkup(L"a<b>&c'\"", LogSeverity::Info),
              L"<Border><StackPanel><TextBlock TextWrapping='Wrap'>a&lt;b&gt;&amp;c&apos;&quot;"
              L"</TextBlock></StackPanel></Border>");
    // Guards against escaping twice: replacing < first and & afterwards would turn "x<&" into
    // "x&amp;lt;&amp;".
    EXPECT_EQ(LogLineMarkup(L"x<&", LogSeverity::Info),
              L"<Border><StackPanel><TextBlock TextWrapping='Wrap'>x&lt;&amp;"
              L"</TextBlock></StackPanel></Border>");
    EXPECT_EQ(LogLineMarkup(L"失败", LogSeverity::Error),
              L"<Border><StackPanel><TextBlock TextWrapping='Wrap' FontSize='16' "
              L"Background='Red' FontWeight='Bold'>失败</TextBlock></StackPanel></Border>");
    // Each & grows to five characters, so 50000 must come out whole, without a length limit
    // cutting them.
    const std::wstring longText(10000, L'&');
    std::wstring escaped;
    for (int i = 0; i < 10000; ++i)
        escaped += L"&amp;";
    EXPECT_NE(LogLineMarkup(longText, LogSeverity::Info).find(escaped), std::wstring::npos);
}

TEST(DoorbellQueue, RingsOncePerDrain)
{
    CDoorbellQueue<int> queue;
    EXPECT_TRUE(queue.Push(1)) << "the first item rings";
    EXPECT_FALSE(queue.Push(2));
    EXPECT_FALSE(queue.Push(3));
    EXPECT_EQ(queue.TakeAll(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(queue.TakeAll().empty());
    EXPECT_TRUE(queue.Push(4)) << "re-armed by the drain";
}

TEST(DoorbellQueue, NoItemIsLostBetweenProducerAndConsumer)
{
    CDoorbellQueue<int> queue;
    constexpr int kItems = 100000;
    std::atomic<int> rings{0};
    std::thread producer([&] {
        for (int i = 0; i < kItems; ++i)
            if (queue.Push(i))
                ++rings;
    });
    std::vector<int> got;
    // The consumer polls and ignores the rings. A lost item would keep this loop running for ever,
    // while a duplicate would end it early and fail the order check below.
    while (got.size() < kItems) {
        auto batch = queue.TakeAll();
        got.insert(got.end(), batch.begin(), batch.end());
    }
    // Join before the assertions: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable terminates the program.
    producer.join();
    for (int i = 0; i < kItems; ++i)
        ASSERT_EQ(got[i], i);
    EXPECT_LE(rings.load(), kItems);
}

TEST(DoorbellQueue, BatchesKeepTheirOrderAndRingLikeSingleItems)
{
    CDoorbellQueue<int> queue;
    std::vector<int> batch{1, 2, 3};
    // One ring covers the whole batch, and PushAll empties the caller's vector, which can then be
    // filled again.
    EXPECT_TRUE(queue.PushAll(batch));
    EXPECT_TRUE(batch.empty());
    EXPECT_FALSE(queue.Push(4));
    batch = {5, 6};
    EXPECT_FALSE(queue.PushAll(batch));

    // Taking into a used vector drops its old content.
    std::vector<int> taken{99};
    queue.TakeAll(taken);
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    batch = {7};
    EXPECT_TRUE(queue.PushAll(batch)) << "re-armed by the drain";
    queue.TakeAll(taken);
    EXPECT_EQ(taken, std::vector<int>{7});
}

TEST(TaskDialogRange, IsClampedNotWrapped)
{
    // Keeping just the low 16 bits would turn 65536 into 0, 70000 into 4464 and -5 into 65531.
    const std::pair<long long, int> cases[] = {{0, 0},         {-5, 0},        {70, 70},
                                               {65535, 65535}, {65536, 65535}, {70000, 65535}};
    for (auto [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(TaskDialogMessage::ClampRange(in), out);
    }
}

} // namespace
