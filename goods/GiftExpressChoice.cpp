/*
 * Turns the gift site's price list into selectable goods lines and two code-to-name dictionaries,
 * and writes the dictionaries as text into the user configuration. LoadGiftExpressChoice fetches
 * the raw list, has BuildGiftExpressChoice build the result from it and then frees it.
 * StoreGiftDictionaries is a separate, later step that works from the finished choice alone.
 * Prices stay whole cents throughout and become yuan only in captions.
 */
#include "goods/GiftExpressChoice.h"

#include "common/Log.h"
#include "common/TextConversion.h"
#include "goods/GiftBinding.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr const wchar_t* kChosenType = L"TB";

bool FitsRecord(std::uint32_t price)
{
    return price <= std::uint32_t(std::numeric_limits<int>::max());
}

void Remember(GiftDictionary& dictionary, const std::wstring& code, const std::wstring& name)
{
    const auto known = std::find_if(dictionary.begin(), dictionary.end(),
                                    [&](const auto& pair) { return pair.first == code; });
    // Replacing the name in place keeps the pair's position, so the dictionary's order does not
    // depend on repeats.
    if (known != dictionary.end())
        known->second = name;
    else
        dictionary.emplace_back(code, name);
}

/// The token as CStringParser with '"' quotes gives it back for this
/// separator. The parser removes the quotes that open and close a quoted
/// part, and inside one two quotes stand for one and end it, so after each
/// such pair the quoting opens again.
std::wstring QuoteToken(const std::wstring& text, wchar_t separator)
{
    const wchar_t special[] = {separator, L'"', 0};
    // Text with neither the separator nor a quote goes out unchanged, which includes empty text.
    if (text.find_first_of(special) == std::wstring::npos)
        return text;
    std::wstring out;
    bool quoted = false;
    for (const wchar_t c : text) {
        if (!quoted) {
            out += L'"';
            quoted = true;
        }
        // A quote is written doubled and ends the quoted part; the next character opens a new one.
        // So a"b becomes "a"""b".
        if (c == L'"') {
            out += L"\"\"";
            quoted = false;
        } else {
            out += c;
        }
    }
    // After a final quote character the part is already closed, so a" becomes "a"" without a
    // further quote.
    if (quoted)
        out += L'"';
    return out;
}

} // namespace

GiftExpressChoice BuildGiftExpressChoice(const std::vector<GiftExpressPrice*>& list)
{
    GiftExpressChoice choice;
    // Counted before any filtering, null entries and other types included, so that
    // StoreGiftDictionaries can tell an empty answer from one without matching entries.
    choice.listedEntries = list.size();
    for (const GiftExpressPrice* entry : list) {
        if (entry == nullptr || entry->type != kChosenType)
            continue;
        Remember(choice.expresses, entry->express_code, entry->express_name);
        const std::wstring caption =
            GiftExpressGroupCaption(entry->express_name, entry->express_price);
        for (const GiftGoodsPrice* goods : entry->goods) {
            if (goods == nullptr)
                continue;
            // Remembered before the price check: goods whose price is too large get no line but
            // stay in the dictionary.
            Remember(choice.goods, goods->goods_code, goods->goods_name);
            // The record holds prices as int, so 2147483648 would not survive the casts below.
            // Each price is checked by itself; the total is added in 64 bits.
            if (!FitsRecord(entry->express_price) || !FitsRecord(goods->goods_price)) {
                LogError("gift price list: goods %s of express %s left out, price too large",
                         WideToUtf8A(goods->goods_code).c_str(),
                         WideToUtf8A(entry->express_code).c_str());
                continue;
            }
            GiftExpressLine line;
            line.groupCaption = caption;
            line.info.express_code = entry->express_code;
            line.info.express_name = entry->express_name;
            line.info.express_desc = entry->desc;
            line.info.goods_name = goods->goods_name;
            line.info.goods_code = goods->goods_code;
            line.info.express_price = int(entry->express_price);
            line.info.goods_price = int(goods->goods_price);
            choice.lines.push_back(std::move(line));
        }
    }
    return choice;
}

GiftExpressChoice LoadGiftExpressChoice(GiftSiteClient& client, std::wstring* error)
{
    std::vector<GiftExpressPrice*> list;
    // A local text lets a failure be logged even when the caller passes no error pointer. It is
    // copied out on success too, which clears an older message.
    std::wstring own;
    client.GetExpressList(list, &own);
    GiftExpressChoice choice = BuildGiftExpressChoice(list);
    // The list may be freed only after the build, which reads through its pointers.
    FreeGiftExpressList(list);
    if (!own.empty())
        LogError("gift price list failed: %s", WideToUtf8A(own).c_str());
    if (error != nullptr)
        *error = own;
    return choice;
}

std::wstring FormatGiftYuan(std::uint64_t cents)
{
    wchar_t text[48];
    // The cents are padded to two digits: 1205 gives 12.05 and 5 gives 0.05. The largest 64-bit
    // amount needs 23 characters with the terminator, so the buffer suffices.
    std::swprintf(text, std::size(text), L"\uFFE5%llu.%02u",
                  static_cast<unsigned long long>(cents / 100), unsigned(cents % 100));
    return text;
}

std::wstring GiftExpressGroupCaption(const std::wstring& expressName, std::uint32_t expressPrice)
{
    return expressName + L"        单价:[" + FormatGiftYuan(expressPrice) + L"]:";
}

bool IsDefaultGiftExpressLine(const GiftExpressInfo& line, const GiftExpressInfo& current)
{
    return line.express_code == current.express_code && line.goods_code == current.goods_code;
}

std::wstring JoinGiftDictionary(const GiftDictionary& dictionary)
{
    std::wstring text;
    for (const auto& [code, name] : dictionary) {
        if (!text.empty())
            text += L';';
        // Quoting is nested to match a reader that splits at ';' first and at ':' afterwards. Code
        // A with name x:y is first A:"x:y"; its quotes then make the outer call quote again,
        // giving "A:"""x:y"". Swapping the two levels would break reading back.
        text += QuoteToken(QuoteToken(code, L':') + L':' + QuoteToken(name, L':'), L';');
    }
    return text;
}

bool StoreGiftDictionaries(CUserDB& database, const GiftExpressChoice& choice)
{
    // An empty list, as after a failed request, leaves the dictionaries stored earlier untouched.
    if (choice.listedEntries == 0)
        return false;
    database.SetUserConfig(GiftUserConfig::kExpressDictName, GiftUserConfig::kExpressDictKey,
                           JoinGiftDictionary(choice.expresses), GiftUserConfig::kExpressDictKey);
    database.SetUserConfig(GiftUserConfig::kGoodsDictName, GiftUserConfig::kGoodsDictKey,
                           JoinGiftDictionary(choice.goods), GiftUserConfig::kGoodsDictKey);
    return true;
}
