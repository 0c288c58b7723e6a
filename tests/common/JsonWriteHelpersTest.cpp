/*
 * Checks how wide text is put into JsonCpp values and written out as JSON, in two forms that must
 * not be mixed within one value. The plain functions store strings as code page 936 bytes, and
 * JsonValueToString turns the written bytes back into wide text; the Utf8 functions do the same
 * with UTF-8. Before storing, the string setters replace lone backslashes by spaces, and the
 * writer then escapes what is left. The checks compare the exact written bytes, or parse the
 * result with cJSON as a receiver would.
 */
#include "common/JsonWriteHelpers.h"

#include "common/TextConversion.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>
#include <vector>

using namespace std::string_literals;

namespace {

// The written JSON as the code page 936 bytes it stands for.
std::string WrittenBytes(const Json::Value& value)
{
    return WideToGbk(JsonValueToString(value));
}

// What a peer reads back: the written text as UTF-8, parsed by cJSON.
std::wstring ReadBackMember(const std::wstring& written, const char* key)
{
    // The two marker texts returned below match no expected value, so a failed comparison shows
    // whether the JSON was unreadable or the member was absent.
    cJSON* root = cJSON_Parse(WideToUtf8A(written).c_str());
    if (root == nullptr)
        return L"<not JSON>";
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(root, key);
    // cJSON_IsString is false for a null item, so a missing key needs no check of its own. The
    // text is copied here because valuestring is freed together with root.
    std::wstring text = cJSON_IsString(item) ? Utf8ToWide(item->valuestring) : L"<missing>";
    cJSON_Delete(root);
    return text;
}

} // namespace

TEST(JsonWriteHelpersTest, SanitizeBlanksLoneBackslashesOnly)
{
    struct Case {
        const char* note;
        std::string in;
        std::string out;
    };
    // A backslash stays when a second backslash or a quote follows it, and the two are then
    // skipped together. Three backslashes are thus a pair plus a lone one, and only the third
    // becomes a space. A double-byte character is skipped whole as well, so the 0x5C in 9C 5C is
    // kept. After 0x81 a quote is no valid trail byte, so it is read on its own and the final
    // backslash is still blanked.
    const std::vector<Case> cases = {
        {"path", "C:\\a\\b", "C: a b"},
        {"doubled backslash kept", "a\\\\b", "a\\\\b"},
        {"escaped quote kept", "a\\\"b", "a\\\"b"},
        {"backslash at the end", "ab\\", "ab "},
        {"pair is skipped whole", "\\\\\\", "\\\\ "},
        {"pair then lone", "\\\\\\a", "\\\\ a"},
        {"backslash before a quote after a pair", "\\\\\\\"", "\\\\\\\""},
        {"trail byte 0x5C of a double-byte character",
         "\x9C\x5C"
         "a",
         "\x9C\x5C"
         "a"},
        {"double-byte character then lone backslash", "\xD6\xD0\\x", "\xD6\xD0 x"},
        {"lead byte without a trail byte", "\x81\"\\", "\x81\" "},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(SanitizeJsonBackslashes(c.in), c.out);
    }
}

TEST(JsonWriteHelpersTest, SetStringWritesTextDefaultOrNothing)
{
    struct Case {
        const char* note;
        const wchar_t* text;
        const wchar_t* defaultText;
        std::string written;
    };
    // A null default and an empty one differ: the first leaves the key out, the second writes an
    // empty string. Only the text has its backslashes blanked; the default is stored as given, so
    // its single backslash is written as an escaped pair. A pair in the text survives and becomes
    // four backslashes in the output.
    const std::vector<Case> cases = {
        {"lone backslashes become spaces", L"C:\\a\\b", nullptr, "{\"k\":\"C: a b\"}\n"},
        {"a backslash pair stays and each is escaped", L"a\\\\b", nullptr,
         "{\"k\":\"a\\\\\\\\b\"}\n"},
        {"empty text without default leaves the key out", L"", nullptr, "{}\n"},
        {"null text without default leaves the key out", nullptr, nullptr, "{}\n"},
        {"empty text takes the default", L"", L"def", "{\"k\":\"def\"}\n"},
        {"empty default is still written", nullptr, L"", "{\"k\":\"\"}\n"},
        {"default keeps its backslash", nullptr, L"a\\b", "{\"k\":\"a\\\\b\"}\n"},
        {"text wins over default", L"t", L"def", "{\"k\":\"t\"}\n"},
        {"Chinese goes in as code page 936", L"\x4E2D", nullptr, "{\"k\":\"\xD6\xD0\"}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        Json::Value value(Json::objectValue);
        JsonSetString(value, "k", c.text, c.defaultText);
        EXPECT_EQ(WrittenBytes(value), c.written);
    }
}

TEST(JsonWriteHelpersTest, SetStringReplacesAndIgnoresValuesWithoutMembers)
{
    Json::Value value(Json::objectValue);
    JsonSetString(value, "k", L"old");
    JsonSetString(value, "k", L"new");
    EXPECT_EQ(WrittenBytes(value), "{\"k\":\"new\"}\n");

    // JsonCpp rejects member access by name on an array, so the setters have to check the type
    // first and leave such a value untouched.
    Json::Value array(Json::arrayValue);
    array.append(1);
    JsonSetString(array, "k", L"x");
    JsonSetNeedEncrypt(array);
    JsonSetStringArray(array, "k", {L"x"});
    EXPECT_EQ(WrittenBytes(array), "[1]\n");

    // A default-constructed value is null, not an object; the first member set on it turns it into
    // one. A null key changes nothing.
    Json::Value empty;
    JsonSetString(empty, "k", L"x");
    JsonSetString(empty, nullptr, L"y");
    EXPECT_EQ(WrittenBytes(empty), "{\"k\":\"x\"}\n");
}

TEST(JsonWriteHelpersTest, NeedEncryptIsTheStringTrue)
{
    Json::Value value;
    JsonSetNeedEncrypt(value);
    // The value is the quoted string, not the JSON boolean.
    EXPECT_EQ(WrittenBytes(value), "{\"need_encrypt\":\"true\"}\n");
}

TEST(JsonWriteHelpersTest, StringArrayKeepsOrderAndEmptyListIsNull)
{
    Json::Value value;
    // Unlike JsonSetString, the array setter does not blank lone backslashes: the one in the
    // second element is kept and escaped by the writer.
    JsonSetStringArray(value, "list", {L"b", L"a\\b", L"\x4E2D"});
    // An empty list still creates the key, with null as its value and not [].
    JsonSetStringArray(value, "none", {});
    EXPECT_EQ(WrittenBytes(value), "{\"list\":[\"b\",\"a\\\\b\",\"\xD6\xD0\"],\"none\":null}\n");
}

TEST(JsonWriteHelpersTest, WriterIsCompactSortedAndEndsWithLineFeed)
{
    Json::Value value;
    // The keys are set out of order on purpose: JsonCpp keeps members sorted by name, so "alpha"
    // is written first.
    value["zeta"] = 1;
    value["alpha"]["inner"] = true;
    value["mid"].append(1);
    value["mid"].append("x");
    value["empty"] = Json::Value(Json::objectValue);
    EXPECT_EQ(JsonValueToString(value),
              L"{\"alpha\":{\"inner\":true},\"empty\":{},\"mid\":[1,\"x\"],\"zeta\":1}\n");
}

TEST(JsonWriteHelpersTest, WriterEscapesOnlyQuoteBackslashAndControls)
{
    Json::Value value;
    // The space after \x01 ends the hex escape, which would otherwise take in the d as a further
    // digit. The 0x7F byte and the slash are expected to pass unescaped.
    value["k"] = "q\"b\\t\tn\nc\x01 d\x7F/";
    EXPECT_EQ(WrittenBytes(value), "{\"k\":\"q\\\"b\\\\t\\tn\\nc\\u0001 d\x7F/\"}\n");
}

TEST(JsonWriteHelpersTest, HighBytesPassUnchanged)
{
    // GBK for "中": the character comes back, not a \u escape.
    Json::Value gbk;
    gbk["k"] = "\xD6\xD0";
    EXPECT_EQ(JsonValueToString(gbk), L"{\"k\":\"\x4E2D\"}\n");

    // UTF-8 bytes of "文中" and "café" are copied byte for byte too (they
    // happen to pair up as valid GBK, so the wide text maps back to them).
    Json::Value utf8;
    utf8["k"] = "\xE6\x96\x87\xE4\xB8\xAD";
    utf8["l"] = "caf\xC3\xA9";
    EXPECT_EQ(WrittenBytes(utf8), "{\"k\":\"\xE6\x96\x87\xE4\xB8\xAD\",\"l\":\"caf\xC3\xA9\"}\n");
}

TEST(JsonWriteHelpersTest, DoubleByteCharacterEndingInBackslashSurvives)
{
    // "淺" is 9C 5C in code page 936: neither the backslash step nor the
    // writer's escaping may split it, and the JSON must stay readable.
    struct Case {
        const char* note;
        const wchar_t* text;
        std::wstring readBack;
    };
    // Before a lone backslash the bytes are 9C 5C 5C 78. Read one by one, 5C 5C would pass for a
    // pair and stay; read as characters, the second 5C stands alone and becomes a space. Before a
    // quote, 5C 22 would likewise pass for an escaped quote.
    const std::vector<Case> cases = {
        {"alone", L"\x6DFA", L"\x6DFA"},
        {"before a quote", L"\x6DFA\"", L"\x6DFA\""},
        {"before a backslash pair", L"\x6DFA\\\\x", L"\x6DFA\\\\x"},
        {"before a lone backslash", L"\x6DFA\\x", L"\x6DFA x"},
        {"twice, with other characters", L"a\x6DFA\x4E2D\x6DFA", L"a\x6DFA\x4E2D\x6DFA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        Json::Value value;
        JsonSetString(value, "k", c.text);
        EXPECT_EQ(ReadBackMember(JsonValueToString(value), "k"), c.readBack);
    }
}

// In UTF-8 the bytes of a multi-byte character are all 0x80 or above, so a 0x5C byte is a real
// backslash wherever it appears and no characters need to be paired up.
TEST(JsonWriteHelpersTest, Utf8SanitizeBlanksLoneBackslashesOnly)
{
    struct Case {
        const char* note;
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"path", "C:\\a\\b", "C: a b"},
        {"doubled backslash kept", "a\\\\b", "a\\\\b"},
        {"escaped quote kept", "a\\\"b", "a\\\"b"},
        {"backslash at the end", "ab\\", "ab "},
        // A code page 936 reading would take 0xAD 0x5C for one character.
        {"backslash after a three-byte character", "\xE4\xB8\xAD\\x", "\xE4\xB8\xAD x"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(SanitizeJsonBackslashesUtf8(c.in), c.out);
    }
}

TEST(JsonWriteHelpersTest, Utf8FormKeepsEveryCharacter)
{
    // The emoji and the Hangul syllable have no place in GBK, so they come through only in the
    // UTF-8 form.
    const struct {
        const char* note;
        std::wstring text;
        std::wstring readBack;
    } cases[] = {
        {"GBK text reads back the same as through code page 936", L"\x4E2D\x6587 A",
         L"\x4E2D\x6587 A"},
        {"outside GBK", L"\x1F600\xD55C", L"\x1F600\xD55C"},
        {"apostrophe and quote", L"it's \"x\"", L"it's \"x\""},
        {"lone backslash blanked", L"a\\b", L"a b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        Json::Value value;
        JsonSetStringUtf8(value, "k", c.text);
        EXPECT_EQ(ReadBackMember(JsonValueToStringUtf8(value), "k"), c.readBack);
    }
    Json::Value gbk;
    JsonSetString(gbk, "k", L"\x4E2D\x6587 A");
    Json::Value utf8;
    JsonSetStringUtf8(utf8, "k", L"\x4E2D\x6587 A");
    // For text that GBK can hold, both forms must give the same wide JSON, although the bytes
    // stored inside the two values differ.
    EXPECT_EQ(JsonValueToString(gbk), JsonValueToStringUtf8(utf8));
}

TEST(JsonWriteHelpersTest, Utf8EmptyTextsAndListsAndEndOfText)
{
    Json::Value value;
    JsonSetStringUtf8(value, "empty", L"");
    // The default holds one backslash at its end. It is not blanked, as in the code page 936 form,
    // and comes out escaped.
    JsonSetStringUtf8(value, "fallback", L"", L"d\\");
    JsonSetStringArrayUtf8(value, "list", {L"b", L"\x1F600"});
    JsonSetStringArrayUtf8(value, "none", {});
    // "empty" is absent because an empty text without a default sets no key.
    EXPECT_EQ(WideToUtf8A(JsonValueToStringUtf8(value)),
              "{\"fallback\":\"d\\\\\",\"list\":[\"b\",\"\xF0\x9F\x98\x80\"],\"none\":null}\n");
    Json::Value array(Json::arrayValue);
    JsonSetStringUtf8(array, "k", L"x");
    EXPECT_TRUE(array.empty());
}
