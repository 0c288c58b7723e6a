/*
 * Runs the print client against a fake component that listens on the loopback address and answers
 * as scripted. A test prepares the fake, connects, and then calls GetPrinters, GetUsablePrinters
 * or Print. The client sends one JSON frame with a fresh requestID and waits until an answer with
 * that identifier, a timeout, a cancel or a closed session ends the wait. The tests check the
 * result, the frame the fake received, and that no request stays pending. A fixed clock makes the
 * identifiers predictable, and recording hooks stand in for the browser and the warning box.
 */
#include "printing/TBCaiNiaoPrinterManage.h"

#include "common/JsonWriteHelpers.h"
#include "common/TextConversion.h"
#include "tests/fakes/FakePrintComponent.h"
#include "tests/fakes/FakeWebSocketServer.h"
#include "tests/support/MangledInput.h"

#include <gtest/gtest.h>
#include <set>
#include <thread>

using namespace std::chrono_literals;
using daxfake::FakePrintComponent;
using daxfake::FakePrinter;
using daxfake::WaitUntil;
using Behaviour = FakePrintComponent::Behaviour;

namespace {

// Request identifiers are these seconds followed by the client's counter, so a fresh client's
// first request is "1766000000" and "1", joined as "17660000001". The expected frames below rely
// on it.
constexpr int64_t kNow = 1766000000;

class TBCaiNiaoPrinterManageTest : public ::testing::Test {
protected:
    // Sets the hooks before any connection is made, so no test reads the real clock, opens a page
    // or shows a message.
    TBCaiNiaoPrinterManageTest()
    {
        m_client.SetClock([] { return kNow; });
        // Limits how long a test hangs when an expected answer does not come. Tests about waiting
        // set their own value.
        m_client.SetReplyTimeout(2s);
        m_client.SetUrlOpener([this](std::string_view url) {
            // The view is copied into a string, because it need not stay valid after the call.
            m_opened.emplace_back(url);
            return true;
        });
        m_client.SetWarningFunction(
            [this](const std::wstring& text) { m_warnings.push_back(text); });
    }

    // Gives 1 when connected. Tests assert on it, since a later 0 from GetPrinters could otherwise
    // just mean that there was no connection.
    int ConnectToFake() { return m_client.Connect(m_fake.Url().c_str()); }

    std::string LastFrame()
    {
        // Gives an empty text when nothing was received, so a comparison fails plainly instead of
        // calling back() on an empty list.
        const auto frames = m_fake.Frames();
        return frames.empty() ? std::string() : frames.back();
    }

    // Declared before the client so that it is destroyed after it: the client shuts down while its
    // server still exists.
    FakePrintComponent m_fake;
    CTBCaiNiaoPrinterManage m_client;
    std::vector<std::string> m_opened;
    std::vector<std::wstring> m_warnings;
};

TEST_F(TBCaiNiaoPrinterManageTest, AsksForThePrintersInTheComponentsFormat)
{
    m_fake.SetPrinters({{"KM-118", "enable", "local"}, {"\xE9\x9D\xA2\xE5\x8D\x95", "", "net"}});
    ASSERT_EQ(ConnectToFake(), 1);
    std::vector<_tag_CaiNiaoPrinterInfo> printers;
    EXPECT_EQ(m_client.GetPrinters(printers), 2);
    // Frames are compared byte for byte: the members stand in alphabetical order, without spaces,
    // and a newline ends the text.
    EXPECT_EQ(LastFrame(),
              "{\"cmd\":\"getPrinters\",\"requestID\":\"17660000001\",\"version\":\"1.0\"}\n");
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_EQ(printers[0].name, "KM-118");
    EXPECT_EQ(printers[0].status, "enable");
    EXPECT_EQ(printers[0].type, "local");
    EXPECT_EQ(printers[1].name, "\xE9\x9D\xA2\xE5\x8D\x95");
    // An answered request must also leave the pending table, or the table would grow with each
    // call.
    EXPECT_EQ(m_client.PendingCount(), 0);
}

TEST_F(TBCaiNiaoPrinterManageTest, PrinterListsThatAreMissingOrMisshapen)
{
    struct Case {
        const char* note;
        std::string printersJson; // empty: member left out
        int result;
        size_t records;
    };
    // A "printers" member that is missing or not an array counts as no printers. Array elements
    // are kept even when they hold nothing usable: {} and a numeric name both give a record of
    // empty texts, so the result is 2.
    const Case cases[] = {
        {"an empty array", "[]", 0, 0},
        {"no printers member", "", 0, 0},
        {"an object instead of an array", "{\"name\":\"KM\"}", 0, 0},
        {"a text instead of an array", "\"KM\"", 0, 0},
        {"elements without members give empty texts", "[{},{\"name\":1}]", 2, 2},
    };
    ASSERT_EQ(ConnectToFake(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        m_fake.SetPrintersJson(c.printersJson);
        // A new vector for each case, so that records of the case before cannot be counted.
        std::vector<_tag_CaiNiaoPrinterInfo> printers;
        EXPECT_EQ(m_client.GetPrinters(printers), c.result);
        EXPECT_EQ(printers.size(), c.records);
        for (const auto& printer : printers)
            EXPECT_EQ(printer.name + printer.status + printer.type, "");
    }
}

TEST_F(TBCaiNiaoPrinterManageTest, OffersOnlyEnabledPrintersInTheComponentsOrder)
{
    // Code page 936 has no U+20000, so this name arrives whole only if the UTF-8 is turned into
    // wide text without passing through that code page.
    const std::string outsideGbk = "\xF0\xA0\x80\x80-\xE2\x82\xAC"; // U+20000 and the euro sign
    // A printer is offered when its status is exactly "enable" or empty. "Enable" and "disable"
    // are both left out, and the second "B" stays because duplicates are not merged.
    m_fake.SetPrinters({{"B", "enable", ""},
                        {"A", "", ""},
                        {"hidden", "Enable", ""},
                        {"offline", "disable", ""},
                        {"B", "enable", ""},
                        {outsideGbk, "", ""}});
    ASSERT_EQ(ConnectToFake(), 1);
    std::vector<std::wstring> names;
    EXPECT_GT(m_client.GetUsablePrinters(names), 0);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"B", L"A", L"B", L"\U00020000-\u20AC"}));
    EXPECT_TRUE(m_warnings.empty());
}

TEST_F(TBCaiNiaoPrinterManageTest, NoPrintersWarnsAndGivesZero)
{
    m_fake.SetPrintersJson("[]");
    ASSERT_EQ(ConnectToFake(), 1);
    std::vector<std::wstring> names;
    EXPECT_EQ(m_client.GetUsablePrinters(names), 0);
    EXPECT_EQ(m_warnings, std::vector<std::wstring>{kGetPrintersFailedText});

    // The result tells whether printers came, not whether one can be used: a single disabled
    // printer gives a positive result, an empty name list and no warning. Callers have to look at
    // the list too.
    m_fake.SetPrinters({{"off", "disable", ""}});
    m_warnings.clear();
    EXPECT_GT(m_client.GetUsablePrinters(names), 0) << "printers came, none usable";
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(m_warnings.empty());
}

TEST_F(TBCaiNiaoPrinterManageTest, MatchesAnswersByTheirRequestIdOnly)
{
    m_fake.SetPrinters({{"KM", "", ""}});
    ASSERT_EQ(ConnectToFake(), 1);
    struct Case {
        const char* note;
        Behaviour behaviour;
        int result;
    };
    const Case cases[] = {
        {"an answer for another request first", Behaviour::kForeignFirst, 1},
        {"a text that is not JSON first", Behaviour::kNonJsonFirst, 1},
        {"a numeric requestID is no match", Behaviour::kNumericId, 0},
        {"no answer at all", Behaviour::kSilence, 0},
        {"then a plain answer again", Behaviour::kAnswer, 1},
    };
    // The silent case can end only by running out this time, so it is kept short. The other
    // answers have to arrive within it.
    m_client.SetReplyTimeout(300ms);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        m_fake.Script(c.behaviour);
        std::vector<_tag_CaiNiaoPrinterInfo> printers;
        EXPECT_EQ(m_client.GetPrinters(printers), c.result);
        // Checked after failures as well: a request that timed out must take its entry out of the
        // table.
        EXPECT_EQ(m_client.PendingCount(), 0);
    }
}

TEST_F(TBCaiNiaoPrinterManageTest, AnAnswerAfterItsRequestEndedIsDropped)
{
    m_fake.SetPrinters({{"KM", "", ""}});
    ASSERT_EQ(ConnectToFake(), 1);
    m_client.SetReplyTimeout(200ms);
    // The first request gives up after 200 ms while its answer is due at about 600 ms. The second
    // starts at about 200 ms and its own answer is due at about 1000 ms, so the stale one arrives
    // in the middle of the second wait.
    m_fake.Script(Behaviour::kLate, 600ms);
    std::vector<_tag_CaiNiaoPrinterInfo> printers;
    EXPECT_EQ(m_client.GetPrinters(printers), 0);

    // The next request waits while the late answer arrives; it takes only its own.
    m_client.SetReplyTimeout(5s);
    m_fake.Script(Behaviour::kLate, 800ms);
    EXPECT_EQ(m_client.GetPrinters(printers), 1);
    // One frame for each call: a request that timed out is not sent again.
    EXPECT_EQ(m_fake.Requests(), 2);
}

TEST_F(TBCaiNiaoPrinterManageTest, TheComponentClosingFailsAWaitingRequestAtOnce)
{
    ASSERT_EQ(ConnectToFake(), 1);
    m_client.SetReplyTimeout(60s);
    m_fake.Script(Behaviour::kCloseSession);
    const auto start = std::chrono::steady_clock::now();
    std::vector<_tag_CaiNiaoPrinterInfo> printers;
    EXPECT_EQ(m_client.GetPrinters(printers), 0);
    // With a reply timeout of 60 s, returning within 30 s shows that the closed session ended the
    // wait and not the clock.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_EQ(m_client.PendingCount(), 0);
    EXPECT_EQ(m_client.Print(Json::Value(Json::objectValue), 0), 0) << "the send fails now";
}

TEST_F(TBCaiNiaoPrinterManageTest, CancellingEndsTheWait)
{
    ASSERT_EQ(ConnectToFake(), 1);
    m_client.SetReplyTimeout(60s);
    m_fake.Script(Behaviour::kSilence);
    ManualResetEvent cancel;
    std::thread canceller([&] {
        // Waits until the fake has the request before setting the event, so that the cancel meets
        // a wait in progress and not a call that has yet to send.
        WaitUntil([&] { return m_fake.Requests() == 1; });
        cancel.Set();
    });
    std::vector<_tag_CaiNiaoPrinterInfo> printers;
    EXPECT_EQ(m_client.GetPrinters(printers, &cancel), 0);
    // The thread uses the local event by reference, so it must be joined before the event goes out
    // of scope.
    canceller.join();
    EXPECT_EQ(m_client.PendingCount(), 0);
}

TEST_F(TBCaiNiaoPrinterManageTest, UnsolicitedMessagesAreDropped)
{
    m_fake.SetPrinters({{"KM", "", ""}});
    ASSERT_EQ(ConnectToFake(), 1);
    // In turn: text that is not JSON, an identifier nobody waits for, an array where an object
    // belongs, and an identifier that is itself an object. The request afterwards shows that
    // receiving still works.
    for (const char* text : {"not json", "{\"cmd\":\"notifyPrintResult\",\"requestID\":\"1\"}",
                             "[1,2]", "{\"requestID\":{}}"})
        m_fake.SendText(text);
    std::vector<_tag_CaiNiaoPrinterInfo> printers;
    EXPECT_EQ(m_client.GetPrinters(printers), 1);
}

TEST_F(TBCaiNiaoPrinterManageTest, RequestIdsAreTheSecondsThenTheCounter)
{
    EXPECT_EQ(m_client.NextRequestId(), "17660000001");
    EXPECT_EQ(m_client.NextRequestId(), "17660000002");
    CTBCaiNiaoPrinterManage other;
    // 5 << 32 is 21474836480, and the counter 1 follows it. Cut to 32 bits the seconds would be 0,
    // so the long result shows that the full value is written.
    other.SetClock([] { return int64_t{5} << 32; });
    EXPECT_EQ(other.NextRequestId(), "214748364801") << "64-bit seconds, counter per client";

    // Many threads at once never share an identifier.
    std::vector<std::thread> threads;
    // Sized before the threads start, so the references they hold stay valid. Each thread appends
    // to its own list, which therefore needs no lock.
    std::vector<std::vector<std::string>> ids(4);
    for (auto& list : ids)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
                list.push_back(m_client.NextRequestId());
        });
    for (auto& thread : threads)
        thread.join();
    std::set<std::string> unique;
    for (const auto& list : ids)
        unique.insert(list.begin(), list.end());
    // 4 threads with 500 identifiers each. The clock stands still, so the counter alone keeps them
    // apart, and a lost increment would show as a smaller set.
    EXPECT_EQ(unique.size(), 2000u);
}

TEST_F(TBCaiNiaoPrinterManageTest, PrintSucceedsOnlyForTheStatusSuccess)
{
    ASSERT_EQ(ConnectToFake(), 1);
    struct Case {
        const char* note;
        std::string status;
        std::string previewUrl;
        int preview;
        int result;
        std::vector<std::string> opened;
    };
    // The page opens only when the status is exactly "success", preview is not 0 and an address
    // came. The result follows the status alone: success without a page still gives 1, and
    // "Success" gives 0 and opens nothing.
    const Case cases[] = {
        {"success", "success", "", 0, 1, {}},
        {"success in preview opens the page",
         "success",
         "https://preview.example/1",
         1,
         1,
         {"https://preview.example/1"}},
        {"success in preview without a page", "success", "", 1, 1, {}},
        {"a page without preview mode stays shut",
         "success",
         "https://preview.example/2",
         0,
         1,
         {}},
        {"another case of the word", "Success", "https://preview.example/3", 1, 0, {}},
        {"failed", "failed", "", 0, 0, {}},
        {"empty", "", "", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // The opener hook only ever appends, so addresses from the case before must go first.
        m_opened.clear();
        m_fake.SetPrintAnswer(c.status, c.previewUrl);
        Json::Value task(Json::objectValue);
        task["taskID"] = "t1";
        EXPECT_EQ(m_client.Print(task, c.preview), c.result);
        EXPECT_EQ(m_opened, c.opened);
    }
}

TEST_F(TBCaiNiaoPrinterManageTest, PrintSendsTheTaskAsUtf8WithTheTextRules)
{
    ASSERT_EQ(ConnectToFake(), 1);
    Json::Value task(Json::objectValue);
    // The backslash goes out as a space, giving "KM 118", and the character beyond the basic plane
    // goes out as four UTF-8 bytes.
    JsonSetStringUtf8(task, "printer", L"KM\\118 \U00020000");
    JsonSetStringUtf8(task, "taskID", L"7");
    // An empty text adds no member at all, so "empty" is absent from the expected frame.
    JsonSetStringUtf8(task, "empty", L"");
    EXPECT_EQ(m_client.Print(task, 0), 1);
    EXPECT_EQ(LastFrame(), "{\"cmd\":\"print\",\"requestID\":\"17660000001\",\"task\":{\"printer\":"
                           "\"KM 118 \xF0\xA0\x80\x80\",\"taskID\":\"7\"},\"version\":\"1.0\"}\n");
}

TEST_F(TBCaiNiaoPrinterManageTest, TextThatCodePage936HoldsGoesOutAsTheCodePageRouteWouldSendIt)
{
    // The code page 936 route: texts set as GBK, written as GBK, converted to
    // UTF-8 by the transport. The UTF-8 route must give the same bytes.
    const wchar_t* printer = L"菜鸟\\面单 a\\\\b \"KM\" C:\\x";
    Json::Value gbkTask(Json::objectValue);
    JsonSetString(gbkTask, "printer", printer);
    Json::Value gbkRequest(Json::objectValue);
    gbkRequest["cmd"] = "print";
    // Must equal the identifier the client will make for its first request, or the two texts would
    // differ for a reason that has nothing to do with encoding.
    gbkRequest["requestID"] = "17660000001";
    gbkRequest["task"] = gbkTask;
    gbkRequest["version"] = "1.0";
    const std::string expected = WideToUtf8A(JsonValueToString(gbkRequest));

    ASSERT_EQ(ConnectToFake(), 1);
    Json::Value task(Json::objectValue);
    JsonSetStringUtf8(task, "printer", printer);
    EXPECT_EQ(m_client.Print(task, 0), 1);
    EXPECT_EQ(LastFrame(), expected);
}

TEST_F(TBCaiNiaoPrinterManageTest, ConnectUsesTheStoredAddressUnlessOneIsGiven)
{
    EXPECT_EQ(m_client.Address(), "ws://127.0.0.1:13528");
    // Nothing listens on this port, so the connection is refused, which Connect reports as -1.
    const std::string refused = "ws://127.0.0.1:" + std::to_string(daxfake::UnusedLoopbackPort());
    EXPECT_EQ(m_client.Connect(refused.c_str()), -1);
    std::vector<_tag_CaiNiaoPrinterInfo> printers;
    EXPECT_EQ(m_client.GetPrinters(printers), 0) << "no connection: the send fails";
    EXPECT_EQ(m_client.Print(Json::Value(), 0), 0);
    // An address passed to Connect serves that call only; the stored one stays as it was.
    EXPECT_EQ(m_client.Address(), "ws://127.0.0.1:13528");
    EXPECT_EQ(ConnectToFake(), 1);
    EXPECT_EQ(ConnectToFake(), 1) << "connecting again replaces the transport";
    // The fake notices the old session's end some time after Connect returns, so the count is
    // polled and not read once.
    EXPECT_TRUE(WaitUntil([&] { return m_fake.OpenSessions() == 1; }));
    m_client.Disconnect();
    EXPECT_FALSE(m_client.Connected());
    EXPECT_TRUE(WaitUntil([&] { return m_fake.OpenSessions() == 0; }));
}

} // namespace

namespace {

TEST(TBCaiNiaoPrinterManageMangledTest, MangledAnswersAreReadOrDroppedWithoutCrashing)
{
    const std::string sample = "{\"cmd\":\"getPrinters\",\"requestID\":\"17660000001\","
                               "\"printers\":[{\"name\":\"KM\",\"status\":\"enable\","
                               "\"type\":\"local\"},{\"name\":\"\xE9\x9D\xA2\"}]}";
    // Never connected and with no request waiting, so whatever OnReceive can still parse has
    // nobody to go to and must be dropped.
    CTBCaiNiaoPrinterManage client;
    int parsed = 0;
    daxtest::ForEachMangledCopy(sample, "{}[]\":,\\\x80\xE9", 2000, 34u,
                                [&](const std::string& text) {
                                    std::vector<_tag_CaiNiaoPrinterInfo> list;
                                    const int count = ReadPrintersAnswer(text, list);
                                    EXPECT_EQ(static_cast<size_t>(count), list.size());
                                    // Counts the copies that still gave printers. Without the
                                    // check after the loop, the test would also pass if each copy
                                    // were rejected at once.
                                    parsed += count > 0;
                                    CTBCaiNiaoPrinterManage::OnReceive(text, &client);
                                    // The receive callback gets its client as a plain pointer and
                                    // has to accept a null one.
                                    CTBCaiNiaoPrinterManage::OnReceive(text, nullptr);
                                });
    EXPECT_GT(parsed, 0);
    EXPECT_EQ(client.PendingCount(), 0);
}

} // namespace
