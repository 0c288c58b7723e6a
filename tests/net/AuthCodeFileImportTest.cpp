/*
 * Runs the import of shop authorization codes from a text file: the bytes are split into codes,
 * each code is exchanged for a login, an accepted login is handed to a store callback, and each
 * code tried leaves one numbered line in the job sink. The earlier tests pass lambdas for the
 * exchange and the store, so they see just the import's own rules. The fixture tests put the real
 * token call against a fake relay in place of the exchange lambda. Stop and cancel events are set
 * from inside a running step, which makes the moment of the interruption exact.
 */
#include "net/AuthCodeFileImport.h"

#include "common/FilePath.h"
#include "net/AccountCalls.h"
#include "tests/fakes/FakeShopAuthorization.h"
#include "tests/net/PlatformCallFixture.h"
#include "tests/support/RecordingJobSink.h"
#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using daxtest::RecordingSink;

// Binary mode keeps the bytes as given; in text mode Windows would turn each "\n" into "\r\n" and
// the separator cases would no longer test what they spell out. The unnamed stream is closed
// before the path is returned, so the import reads a complete file.
std::filesystem::path WriteBytes(const std::string& bytes)
{
    const auto file = daxtest::MakeTempDir("codes") / "codes.txt";
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

// Each of these is 14 bytes long, above the eleven a code needs, and has a nine-character prefix
// that one test below cuts off to get a nick.
const std::string kCodeA = "TOP-code-aaaa1";
const std::string kCodeB = "TOP-code-bbbb2";
const std::string kCodeC = "TOP-code-cccc3";

} // namespace

TEST(AuthCodeFileImportTest, LinesSplitAtNulCrAndLfAndShortLinesAreNoCodes)
{
    // Rows with a NUL build their strings with an explicit length, because a conversion from a
    // plain literal would stop at the first NUL and silently drop the rest of the case.
    const struct {
        const char* note;
        std::string bytes;
        std::vector<std::string> codes;
    } cases[] = {
        {"empty", "", {}},
        {"one code, no final line end", "ABCDEFGHIJK", {"ABCDEFGHIJK"}},
        {"ten bytes is too short, eleven is a code", "ABCDEFGHIJ\nABCDEFGHIJK\n", {"ABCDEFGHIJK"}},
        {"CRLF, blank lines and a short line between codes",
         kCodeA + "\r\n\r\n\r\nshort\r\n" + kCodeB + "\r\n",
         {kCodeA, kCodeB}},
        {"NUL and lone CR separate too",
         kCodeA + std::string(1, '\0') + kCodeB + "\r" + kCodeC,
         {kCodeA, kCodeB, kCodeC}},
        {"separators only", std::string("\r\n\0\n\r", 5), {}},
        {"blanks belong to the line", "  " + kCodeA + " ", {"  " + kCodeA + " "}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(SplitAuthCodeLines(row.bytes), row.codes);
    }
}

TEST(AuthCodeFileImportTest, TenThousandLinesAreTenThousandNumberedCodes)
{
    std::string bytes;
    // Even numbers end in LF and odd ones in CRLF, so both line ends alternate in one file.
    // "CODE-100000" is exactly eleven bytes, the shortest line that still counts as a code.
    for (int i = 0; i < 10000; ++i)
        bytes += "CODE-" + std::to_string(100000 + i) + (i % 2 ? "\r\n" : "\n");
    const auto codes = SplitAuthCodeLines(bytes);
    ASSERT_EQ(codes.size(), 10000u);
    EXPECT_EQ(codes.front(), "CODE-100000");
    EXPECT_EQ(codes.back(), "CODE-109999");

    RecordingSink sink;
    CStopEvent stop;
    int stored = 0;
    const auto counts = ImportAuthCodeFile(
        WriteBytes(bytes), sink, stop,
        [](const std::wstring& code, AppUserSession& login) {
            // Dropping the five characters of "CODE-" leaves the number as nick, so the last log
            // line can be checked against its own code: CODE-109999 gives 109999.
            login.nick = code.substr(5);
            return kApiOk;
        },
        [&](const AppUserSession&) {
            ++stored;
            return true;
        });
    EXPECT_EQ(counts.codes, 10000);
    EXPECT_EQ(stored, 10000);
    // One line per code and nothing else: the begin and end lines come from RunAuthCodeImportJob,
    // not from ImportAuthCodeFile. The assertion also keeps back() from being called on an empty
    // vector.
    ASSERT_EQ(sink.lines.size(), 10000u);
    EXPECT_EQ(sink.lines.back(), L"10000  CODE-109999  账号：109999  授权码成功");
}

TEST(AuthCodeFileImportTest, EachCodeIsNumberedAndAcceptedOnesAreStored)
{
    // "授权码" in the ANSI code page (GBK) before the code's ASCII part.
    const std::string gbkCode = "\xca\xda\xc8\xa8\xc2\xeb-12345678";
    // The blank line and "short" must not use up a number, so the codes are 1, 2 and 3. The last
    // one has no line end and has to reach the exchange decoded to wide characters.
    const auto file = WriteBytes(kCodeA + "\n\nshort\n" + kCodeB + "\n" + gbkCode);
    RecordingSink sink;
    CStopEvent stop;
    std::vector<std::wstring> exchanged;
    std::vector<AppUserSession> stored;
    const auto counts = ImportAuthCodeFile(
        file, sink, stop,
        [&](const std::wstring& code, AppUserSession& login) {
            // Recorded before the refusal below, so the list shows each code that was tried, not
            // just the accepted ones.
            exchanged.push_back(code);
            if (code == L"TOP-code-bbbb2")
                return kApiErrorHigh;
            // The size counts refused codes too: the first call names its shop 店1, the second is
            // refused, and the third names its shop 店3. The gap ties a stored login to its code.
            login.nick = L"店" + std::to_wstring(exchanged.size());
            login.appType = 0; // the import decides the type
            return kApiOk;
        },
        [&](const AppUserSession& login) {
            stored.push_back(login);
            return true;
        });
    EXPECT_EQ(counts.codes, 3);
    EXPECT_EQ(counts.accepted, 2);
    EXPECT_EQ(exchanged, (std::vector<std::wstring>{L"TOP-code-aaaa1", L"TOP-code-bbbb2",
                                                    L"授权码-12345678"}));
    EXPECT_EQ(sink.lines, (std::vector<std::wstring>{
                              L"1  TOP-code-aaaa1  账号：店1  授权码成功",
                              L"2  TOP-code-bbbb2授权码失败******",
                              L"3  授权码-12345678  账号：店3  授权码成功",
                          }));
    // The refused second code is logged as Info as well; its failure shows in the text, not in the
    // severity.
    EXPECT_EQ(sink.severities, std::vector<LogSeverity>(3, LogSeverity::Info));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].nick, L"店1");
    // The exchange left 0 here, so the 1 was set by the import before it called the store.
    EXPECT_EQ(stored[0].appType, 1);
    EXPECT_EQ(stored[1].nick, L"店3");
}

// A login that could not be stored is no shop added: the seller must see that
// code fail, not succeed.
TEST(AuthCodeFileImportTest, ACodeWhoseLoginIsNotStoredCountsAsFailed)
{
    const auto file = WriteBytes(kCodeA + "\n" + kCodeB + "\n");
    RecordingSink sink;
    CStopEvent stop;
    const auto counts = ImportAuthCodeFile(
        file, sink, stop,
        [](const std::wstring& code, AppUserSession& login) {
            login.nick = code.substr(9);
            return kApiOk;
        },
        [](const AppUserSession& login) { return login.nick != L"aaaa1"; });
    EXPECT_EQ(counts.codes, 2);
    EXPECT_EQ(counts.accepted, 1);
    EXPECT_EQ(sink.lines, (std::vector<std::wstring>{
                              L"1  TOP-code-aaaa1授权码失败******",
                              L"2  TOP-code-bbbb2  账号：bbbb2  授权码成功",
                          }));
}

TEST(AuthCodeFileImportTest, StopIsHonouredBeforeTheNextCode)
{
    const auto file = WriteBytes(kCodeA + "\n" + kCodeB + "\n" + kCodeC + "\n");
    RecordingSink sink;
    CStopEvent stop;
    int calls = 0;
    RunAuthCodeImportJob(file, sink, stop,
                         [&](const std::wstring&, AppUserSession&) {
                             ++calls;
                             // The stop arrives in the middle of the first code. That code still
                             // gets its result line, and the two codes after it are neither
                             // exchanged nor logged.
                             stop.Set(); // the user pressed stop while the first code ran
                             return kApiCallLimit;
                         },
                         {});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sink.lines,
              (std::vector<std::wstring>{kImportAuthCodeBegin, L"1  TOP-code-aaaa1授权码失败******",
                                         kImportAuthCodeStopped}));
    EXPECT_EQ(sink.status, kImportAuthCodeStopped);
}

TEST(AuthCodeFileImportTest, FileErrorsEndTheImportWithTheirLine)
{
    // The folder is created and only the file is absent, so the parent path can serve as the
    // "folder instead of a file" row.
    const auto missing = daxtest::MakeTempDir("codes") / "none.txt";
    const auto missingChinese = missing.parent_path() / "卖家's 授权码.txt";
    const struct {
        const char* note;
        std::filesystem::path file;
        std::wstring line;
    } cases[] = {
        {"missing file", missing, L"导入文件读取失败！文件路径:" + missing.wstring()},
        {"missing file with a Chinese name", missingChinese,
         L"导入文件读取失败！文件路径:" + WidePath(missingChinese)},
        {"folder instead of a file", missing.parent_path(),
         L"导入文件读取失败！文件路径:" + missing.parent_path().wstring()},
        {"empty file", WriteBytes(""), L"导入文件为空！"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        RecordingSink sink;
        CStopEvent stop;
        bool exchanged = false;
        const int result = RunAuthCodeImportJob(row.file, sink, stop,
                                                [&](const std::wstring&, AppUserSession&) {
                                                    exchanged = true;
                                                    return kApiOk;
                                                },
                                                {});
        // A file error does not change the job's result or its closing line: it returns 0 and ends
        // with the done text, and the only sign of the error is the line between begin and done.
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(exchanged);
        EXPECT_EQ(sink.lines,
                  (std::vector<std::wstring>{kImportAuthCodeBegin, row.line, kImportAuthCodeDone}));
        EXPECT_EQ(sink.status, kImportAuthCodeDone);
    }
}

namespace {
class AuthCodeImportRelayTest : public daxtest::PlatformCallFixture {
protected:
    /// Imports the file with the relay's token exchange; the stored logins in order.
    AuthCodeImportCounts Import(const std::filesystem::path& file, RecordingSink& sink,
                                std::vector<AppUserSession>& stored)
    {
        // Nothing sets this event, so Import runs through the whole file.
        CStopEvent stop;
        return ImportAuthCodeFile(
            file, sink, stop,
            [&](const std::wstring& code, AppUserSession& login) {
                // The result goes straight back to the import, so an error from the token call
                // becomes that code's failure line. The call uses the fixture's client, whose
                // waits m_waiter records.
                return CreateAuthToken(1, code, login, m_client, m_list);
            },
            [&](const AppUserSession& login) {
                stored.push_back(login);
                return true;
            });
    }
};
} // namespace

TEST_F(AuthCodeImportRelayTest, CodesRefusedOneAfterAnotherDoNotStopTheImport)
{
    daxfake::FakeShopAuthorization platform(m_relay);
    platform.AddCode(kCodeA, {"甲店", "11", "token-a"});
    platform.AddCode(kCodeC, {"丙店", "33", "token-c"});
    platform.AddCode(kCodeB, {"乙店", "22", "token-b"});
    // The code is known to the fake platform but refused, while the BAD codes were never added;
    // both kinds must fail alike. In the file three failures come in a row before the first
    // success.
    platform.Refuse(kCodeB);
    const auto file =
        WriteBytes("BAD-code-000001\n" + kCodeB + "\nBAD-code-000002\n" + kCodeA + "\n" + kCodeC);
    RecordingSink sink;
    std::vector<AppUserSession> stored;
    const auto counts = Import(file, sink, stored);
    EXPECT_EQ(counts.codes, 5);
    EXPECT_EQ(counts.accepted, 2);
    EXPECT_EQ(sink.lines[0], L"1  BAD-code-000001授权码失败******");
    EXPECT_EQ(sink.lines[1], L"2  TOP-code-bbbb2授权码失败******");
    EXPECT_EQ(sink.lines[2], L"3  BAD-code-000002授权码失败******");
    EXPECT_EQ(sink.lines[3], L"4  TOP-code-aaaa1  账号：甲店  授权码成功");
    EXPECT_EQ(sink.lines[4], L"5  TOP-code-cccc3  账号：丙店  授权码成功");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].session, L"token-a");
    EXPECT_EQ(stored[0].refreshToken, L"r-token-a");
    EXPECT_EQ(stored[0].userId, L"11");
    EXPECT_EQ(stored[1].nick, L"丙店");
    // Five codes and five calls: each code is sent once, whether it is accepted or not.
    EXPECT_EQ(m_relay.CallCount("taobao.top.auth.token.create"), 5);
    EXPECT_TRUE(m_waiter.RecordedWaits().empty()); // a refused code is not retried
}

TEST_F(AuthCodeImportRelayTest, ATokenWithoutSessionNickOrUserIdIsAFailedCodeAndNotStored)
{
    daxfake::FakeShopAuthorization platform(m_relay);
    // The values are nick, user id and session. Each of the first three codes lacks exactly one of
    // them, so a dropped check for one field would let just that code through.
    platform.AddCode("TOP-code-nosession", {"甲店", "11", ""});
    platform.AddCode("TOP-code-nonick000", {"", "11", "token-x"});
    platform.AddCode("TOP-code-nouserid0", {"甲店", "", "token-y"});
    platform.AddCode(kCodeB, {"乙店", "22", "token-b"});
    const auto file =
        WriteBytes("TOP-code-nosession\nTOP-code-nonick000\nTOP-code-nouserid0\n" + kCodeB + "\n");
    RecordingSink sink;
    std::vector<AppUserSession> stored;
    const auto counts = Import(file, sink, stored);
    EXPECT_EQ(counts.codes, 4);
    EXPECT_EQ(counts.accepted, 1);
    EXPECT_EQ(sink.lines, (std::vector<std::wstring>{
                              L"1  TOP-code-nosession授权码失败******",
                              L"2  TOP-code-nonick000授权码失败******",
                              L"3  TOP-code-nouserid0授权码失败******",
                              L"4  TOP-code-bbbb2  账号：乙店  授权码成功",
                          }));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].session, L"token-b");
}

TEST_F(AuthCodeImportRelayTest, TheCancelEventEndsACodesRetryWaits)
{
    // More than one refusal is scripted, so a client that went on after the first wait would not
    // run into a success by accident.
    for (int i = 0; i < 11; ++i)
        m_relay.Script("taobao.top.auth.token.create",
                       {{daxfake::FakePlatformRelay::ErrorAnswer(7, "App Call Limited")}});
    // The first wait sets the cancel event and reports it as set. This needs a client of its own,
    // because the waiter is handed over when the client is constructed.
    daxtest::RecordingWaiter cancelling(1);
    CTaobaoClient client{nullptr, &m_scheduler, &cancelling};
    client.SetUrls({m_relay.Url("/top/rest"), m_relay.Url("/dax/rest"), ""});
    ManualResetEvent cancel;
    AppUserSession login;
    // The event has to be passed in here, since the waiter can only set the one it receives. One
    // call is refused, one wait is cancelled, no second call follows, and the caller gets the
    // refusal's own code.
    EXPECT_EQ(CreateAuthToken(1, L"TOP-code-aaaa1", login, client, m_list, &cancel), kApiCallLimit);
    EXPECT_EQ(cancelling.RecordedWaits().size(), 1u);
    EXPECT_EQ(m_relay.CallCount("taobao.top.auth.token.create"), 1);
}
