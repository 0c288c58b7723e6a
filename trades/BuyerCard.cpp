/*
 * Builds the card as markup text, row by row, and later reads the nick back from the element that
 * was clicked. The order of BuyerCardValue ties it together: the same index picks the label, the
 * value and the grid row. The nick from a click can then be turned into the address of the chat
 * page.
 */
#include "trades/BuyerCard.h"

#include "common/MarkupEscape.h"
#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "net/TradeLevelCalls.h"

#include <array>

namespace {

// Indexed by grid row, so the order must follow BuyerCardValue.
constexpr std::array<const wchar_t*, kCardValueCount> kLabels{L"买家昵称", L"姓名", L"地址",
                                                              L"手机", L"电话"};
constexpr size_t kPlainMobileLength = 11;

// Leaves the Border open for the caller to close. A non-empty extra must end with a space, since
// the next attribute follows it directly.
void OpenCell(std::wstring& out, size_t row, int column, const wchar_t* extra)
{
    out += L"<Border ";
    out += extra;
    out +=
        L"Grid.Column='" + std::to_wstring(column) + L"' Grid.Row='" + std::to_wstring(row) + L"'>";
}

// The text goes in unescaped, so it has to be valid markup already.
void AppendNote(std::wstring& out, size_t row, int fontSize, const wchar_t* text)
{
    out += L"<Border Margin='5, 0, 5, 0' Grid.ColumnSpan='2' Grid.Row='" + std::to_wstring(row) +
           L"'><TextBlock TextAlignment='Left' FontSize='" + std::to_wstring(fontSize) +
           L"' FontWeight='Bold' Foreground='Red'>" + text + L"</TextBlock></Border>";
}

} // namespace

bool IsVirtualNumberMobile(const std::wstring& mobile)
{
    // The search starts at index 1, so a marker at the very beginning does not count. Eleven
    // digits followed by the marker pass; eleven digits alone fail on length.
    return mobile.size() > kPlainMobileLength &&
           mobile.find(kVirtualNumberMarker, 1) != std::wstring::npos;
}

std::wstring BuildBuyerCardMarkup(const std::vector<std::wstring>& values)
{
    auto value = [&](size_t index) {
        return EscapeMarkupText(index < values.size() ? values[index] : std::wstring());
    };
    // Tests the raw value, before escaping could change its length.
    const bool isVirtual =
        values.size() > kCardMobile && IsVirtualNumberMobile(values[kCardMobile]);
    // Five rows, or seven with the notes, which then take rows 5 and 6.
    const size_t rows = kCardValueCount + (isVirtual ? 2 : 0);
    std::wstring out = L"<Grid VerticalAlignment='Center' HorizontalAlignment='Center'>"
                       L"<Grid.ColumnDefinitions><ColumnDefinition/><ColumnDefinition/>"
                       L"</Grid.ColumnDefinitions><Grid.RowDefinitions>";
    for (size_t row = 0; row < rows; ++row)
        out += L"<RowDefinition/>";
    out += L"</Grid.RowDefinitions>";
    for (size_t row = 0; row < kCardValueCount; ++row) {
        OpenCell(out, row, 0, L"");
        out += L"<TextBlock>";
        out += kLabels[row];
        out += L"</TextBlock></Border>";
        OpenCell(out, row, 1, L"Margin='5, 0, 5, 0' ");
        out += L"<TextBlock TextAlignment='Right'>";
        if (row == kCardBuyerNick)
            out += L"<Hyperlink>" + value(row) + L"</Hyperlink>";
        else
            out += value(row);
        out += L"</TextBlock></Border>";
    }
    if (isVirtual) {
        AppendNote(out, kCardValueCount, 18, L"针对虚拟号订单，平台将会用虚拟号替换真实手机号");
        AppendNote(out, kCardValueCount + 1, 16,
                   L"先拨打虚拟号11位主机号，并根据提示音输入4位分机号");
    }
    out += L"</Grid>";
    return out;
}

std::optional<std::wstring> BuyerNickOfCardClick(const MarkupElement& element)
{
    if (element.kind != MarkupKind::Hyperlink)
        return std::nullopt;
    // A hyperlink without content still counts as a click on the nick, with an empty text, unlike
    // the nullopt of other elements.
    if (element.children.empty())
        return std::wstring();
    return element.children.front()->text;
}

std::string BuildChatContactUrl(const DetailPageSettings& settings, const std::wstring& nick)
{
    // The nick becomes UTF-8 first and is percent-encoded after that, so the escapes stand for
    // UTF-8 bytes and an "&" in it cannot start a new parameter.
    return WideToUtf8A(settings.chatHost) + "/getcid.aw?v=3&groupid=0&s=1&charset=utf-8&uid=" +
           WideToUtf8A(UrlEncode(WideToUtf8A(nick))) + "&site=cntaobao";
}
