/*
 * Checks how an address that a page navigates to is sorted into a command for the program, an
 * allowed page or a blocked one, and how the command text and posted form data are then unpacked.
 * Addresses matching no known form are blocked, including the empty one.
 */
#include "common/PageCommand.h"

#include <gtest/gtest.h>

namespace {

TEST(PageCommand, ClassifiesNavigations)
{
    struct Case {
        const char* note;
        std::wstring address;
        PageNavigation expected;
    };
    // The command prefix "about:tb_orv" is 12 characters long and matches in either case;
    // "about:tb_or" has 11 and must be refused without reading past its end. The blank page passes
    // alone or with a # anchor, but not with other text after it.
    const Case cases[] = {
        {"command as written by the pages", L"about:tb_orv:dax_open_aliim",
         PageNavigation::Command},
        {"prefix in capitals", L"ABOUT:TB_ORV:dax_secret_extend", PageNavigation::Command},
        {"prefix alone", L"about:tb_orv", PageNavigation::Command},
        {"too short for the prefix", L"about:tb_or", PageNavigation::Block},
        {"other about address", L"about:tb_other", PageNavigation::Block},
        {"blank page", L"about:blank", PageNavigation::Allow},
        {"anchor on the blank page", L"about:blank#top", PageNavigation::Allow},
        {"blank look-alike", L"about:blankx", PageNavigation::Block},
        {"web link", L"http://example.com/a", PageNavigation::Allow},
        {"secure web link in capitals", L"HTTPS://example.com/", PageNavigation::Allow},
        {"local file", L"file:///etc/passwd", PageNavigation::Block},
        {"script address", L"javascript:alert(1)", PageNavigation::Block},
        {"data address", L"data:text/html,<b>x</b>", PageNavigation::Block},
        {"file transfer", L"ftp://example.com/", PageNavigation::Block},
        {"empty", L"", PageNavigation::Block},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(ClassifyPageNavigation(c.address), c.expected);
        EXPECT_EQ(IsPageCommandAddress(c.address), c.expected == PageNavigation::Command);
    }
}

TEST(PageCommand, CommandTextDropsOnlyTheScheme)
{
    EXPECT_EQ(PageCommandText(L"about:tb_orv:dax_open_decrypt_batch"),
              L"tb_orv:dax_open_decrypt_batch");
    // The six characters of "about:" go, and the rest keeps its case. Text without the scheme
    // gives an empty command.
    EXPECT_EQ(PageCommandText(L"ABOUT:TB_ORV:Cmd"), L"TB_ORV:Cmd");
    EXPECT_EQ(PageCommandText(L"abc"), L"");
}

TEST(PageCommand, PostedDataTurnsLineEndsIntoTabs)
{
    struct Case {
        const char* note;
        std::wstring posted;
        std::wstring expected;
    };
    // A CR and LF pair becomes one tab, the last pair included. In "a=1\rb\n\r\n" the first CR and
    // the first LF have no partner and stay. A CR at the very end has no next character to look
    // at.
    const Case cases[] = {
        {"two fields", L"a=1\r\nb=2\r\n", L"a=1\tb=2\t"},
        {"equals sign in a value", L"a=x=y\r\n", L"a=x=y\t"},
        {"lone CR and LF stay", L"a=1\rb\n\r\n", L"a=1\rb\n\t"},
        {"non-Latin text", L"seller_nick=小店\r\n", L"seller_nick=小店\t"},
        {"nothing posted", L"", L""},
        {"trailing CR", L"a=1\r", L"a=1\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(PostedDataText(c.posted), c.expected);
    }
}

TEST(PageCommand, OnlyWebLinksOpenInTheSystemBrowser)
{
    EXPECT_TRUE(OpensInSystemBrowser(L"https://example.com/"));
    EXPECT_TRUE(OpensInSystemBrowser(L"http://example.com/"));
    // Unlike the classification above, this check is case-sensitive: capitals are an allowed
    // navigation but do not open the system browser.
    EXPECT_FALSE(OpensInSystemBrowser(L"HTTP://example.com/"));
    EXPECT_FALSE(OpensInSystemBrowser(L"ftp://example.com/"));
    EXPECT_FALSE(OpensInSystemBrowser(L"about:tb_orv:x"));
}

} // namespace
