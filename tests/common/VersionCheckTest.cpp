/*
 * Checks the path from a downloaded version file to what the user gets to see. ReadVersionReply
 * turns the reply into a result and texts; DecideStartCheck and DecideAboutCheck then take that
 * same read result and the program's own stamp and choose an action each, one for the start of the
 * program and one for the about check. Separate functions build the dialog texts from the file's
 * contents. A reply that cannot be used has to pass through all of this without any action.
 */
#include "common/VersionCheck.h"

#include "tests/support/MangledInput.h"

#include <gtest/gtest.h>

namespace {

constexpr const wchar_t* kStamp = L"20260623112233456";

// The values go into the XML unescaped, so a caller must pass text without markup characters if
// the file is to stay well formed.
std::string VersionFile(const std::string& state, const std::string& version,
                        const std::string& url = "https://example.test/new")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><update><version>" + version +
           "</version><state>" + state + "</state><url>" + url +
           "</url><content>新版本说明</content><md5file>abc</md5file></update>";
}

} // namespace

TEST(VersionCheckTest, ReadsTheTextsAndKeepsOnlyWebAddresses)
{
    // The version sits inside a nested element while the state is directly below the root, and
    // both must be found. The scheme in capitals shows that its case does not matter.
    const VersionFileRead read = ReadVersionReply(
        "<update><info><version>2</version></info><state>open</state><url>HTTPS://x.test/a</url>"
        "<content>说明</content><md5file>m</md5file><updatermd5>u</updatermd5></update>");
    // Current only says here that the file could be read. Comparing the version with the stamp is
    // left to the two decision functions.
    ASSERT_EQ(read.result, VersionCheckResult::Current);
    EXPECT_EQ(read.info.version, L"2");
    EXPECT_EQ(read.info.state, L"open");
    EXPECT_EQ(read.info.url, L"HTTPS://x.test/a");
    EXPECT_EQ(read.info.content, L"说明");
    EXPECT_EQ(read.info.md5file, L"m");
    EXPECT_EQ(read.info.updaterMd5, L"u");

    // An address that is not http or https, has no host or contains a blank is emptied, while the
    // rest of the file stays usable. The dialogs then leave out the link to the page.
    for (const char* url : {"file:///bin/sh", "/usr/bin/xterm", "javascript:alert(1)", "http://",
                            "https://a.test/x y", "ftp://a.test/"}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(ReadVersionReply(VersionFile("open", "1", url)).info.url, L"");
    }
}

TEST(VersionCheckTest, BadRepliesGiveUpQuietly)
{
    struct Case {
        const char* note;
        std::optional<std::string> reply;
        int result;
    };
    // A missing reply and an unusable one stay distinct: nullopt gives FetchFailed, while text
    // that arrived gives NotXml. In the last case the content alone has kMaxVersionFileBytes
    // characters, so the tags around it push a well-formed file over the limit.
    const Case cases[] = {
        {"unreachable", std::nullopt, VersionCheckResult::FetchFailed},
        {"empty (the transport's failure text)", std::string("receive data is empty!"),
         VersionCheckResult::NotXml},
        {"nothing at all", std::string(), VersionCheckResult::NotXml},
        {"not XML", std::string("<html><body>502"), VersionCheckResult::NotXml},
        {"huge",
         "<update><content>" + std::string(kMaxVersionFileBytes, 'x') + "</content></update>",
         VersionCheckResult::NotXml},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const VersionFileRead read = ReadVersionReply(c.reply);
        EXPECT_EQ(read.result, c.result);
        const VersionDecision decision = DecideStartCheck(read, kStamp);
        // The reason for the failure is carried through the decision, so it is still known
        // although nothing is shown.
        EXPECT_EQ(decision.result, c.result);
        EXPECT_EQ(decision.action, VersionAction::None);
        EXPECT_EQ(DecideAboutCheck(read, kStamp), AboutCheckAction::Nothing);
    }
}

TEST(VersionCheckTest, DecidesByStateAndVersion)
{
    struct Case {
        const char* note;
        std::string state;
        std::string version;
        int result;
        VersionAction action;
        AboutCheckAction about;
    };
    // The state is judged first, and the version counts only when it is open: warn and close act
    // even though their version equals the stamp. Versions are compared for equality, not order,
    // so an older one is offered as well. States are case-sensitive, which makes Close an unknown
    // one. When the program is current, the start check stays silent while the about check answers
    // with a message.
    const Case cases[] = {
        {"current", "open", "20260623112233456", VersionCheckResult::Current, VersionAction::None,
         AboutCheckAction::UpToDateMessage},
        {"newer", "open", "20270101000000000", VersionCheckResult::UpdateOffer,
         VersionAction::UpdateToast, AboutCheckAction::UpdateDialog},
        {"older counts as new", "open", "20200101000000000", VersionCheckResult::UpdateOffer,
         VersionAction::UpdateToast, AboutCheckAction::UpdateDialog},
        {"no version element text", "open", "", VersionCheckResult::UpdateOffer,
         VersionAction::UpdateToast, AboutCheckAction::UpdateDialog},
        {"notice", "warn", "20260623112233456", VersionCheckResult::Notice,
         VersionAction::NoticeToast, AboutCheckAction::NoticeDialog},
        {"withdrawn", "close", "20260623112233456", VersionCheckResult::Withdrawn,
         VersionAction::WithdrawnDialog, AboutCheckAction::Nothing},
        {"Close is no close", "Close", "1", VersionCheckResult::OtherState, VersionAction::None,
         AboutCheckAction::Nothing},
        {"unknown state", "paused", "1", VersionCheckResult::OtherState, VersionAction::None,
         AboutCheckAction::Nothing},
        {"no state", "", "1", VersionCheckResult::OtherState, VersionAction::None,
         AboutCheckAction::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const VersionFileRead read = ReadVersionReply(VersionFile(c.state, c.version));
        const VersionDecision decision = DecideStartCheck(read, kStamp);
        EXPECT_EQ(decision.result, c.result);
        EXPECT_EQ(decision.action, c.action);
        EXPECT_EQ(DecideAboutCheck(read, kStamp), c.about);
    }
}

TEST(VersionCheckTest, DialogTextsOfferThePageOnlyWhenThereIsOne)
{
    VersionFileInfo info;
    info.content = L"停止使用说明";
    info.url = L"https://example.test/why";

    const TaskDialogText withdrawn = WithdrawnDialogText(info);
    EXPECT_EQ(withdrawn.title, L"重要提醒");
    EXPECT_EQ(withdrawn.instruction, L"当前版本Orvane网店管理软件停止使用");
    EXPECT_EQ(withdrawn.content, info.content);
    EXPECT_EQ(withdrawn.footer, info.url);
    // Fatal on purpose, because the lines below index into the links.
    ASSERT_EQ(withdrawn.links.size(), 2u);
    EXPECT_EQ(withdrawn.links[0].id, VersionAnswer::RunUpdater);
    EXPECT_EQ(withdrawn.links[0].caption, L"运行自动升级");
    EXPECT_EQ(withdrawn.links[1].id, VersionAnswer::OpenPage);
    EXPECT_EQ(withdrawn.links[1].caption, L"了解详情");

    const TaskDialogText update = AboutUpdateDialogText(info);
    EXPECT_EQ(update.title, L"升级提醒");
    EXPECT_EQ(update.instruction, L"发现Orvane软件新版本");
    // The about dialogs add a third link for later, which the withdrawn dialog does not offer.
    ASSERT_EQ(update.links.size(), 3u);
    EXPECT_EQ(update.links[1].caption, L"下载新版本");
    EXPECT_EQ(update.links[2].id, VersionAnswer::Later);
    EXPECT_EQ(update.links[2].caption, L"以后再提醒");

    const TaskDialogText notice = AboutNoticeDialogText(info);
    EXPECT_EQ(notice.instruction, L"Orvane软件公告");
    EXPECT_EQ(notice.links.size(), 3u);

    // Without an address the page link disappears and Later moves from position 2 to 1, so an
    // answer has to be recognised by its id and not by its place.
    info.url.clear();
    const TaskDialogText noPage = AboutNoticeDialogText(info);
    ASSERT_EQ(noPage.links.size(), 2u);
    EXPECT_EQ(noPage.links[0].id, VersionAnswer::RunUpdater);
    EXPECT_EQ(noPage.links[1].id, VersionAnswer::Later);
}

TEST(VersionCheckTest, MangledVersionFilesDoNotCrash)
{
    const std::string seed = VersionFile("open", "20260623112233456");
    daxtest::ForEachMangledCopy(seed, "<>/&\"'x", 400, 7u, [](const std::string& mangled) {
        // The results are left unchecked because a mangled copy may still be a valid file; what
        // counts is that all three calls return.
        const VersionFileRead read = ReadVersionReply(mangled);
        DecideStartCheck(read, kStamp);
        DecideAboutCheck(read, kStamp);
    });
}
