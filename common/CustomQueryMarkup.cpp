/*
 * Builds the pane's markup as one string: a fixed opening, an image and a link for each row in the
 * order given, then a fixed closing.
 */
#include "common/CustomQueryMarkup.h"

#include "common/MarkupEscape.h"

namespace {

// Leaves the Border, the outer StackPanel and the inner vertical StackPanel open so that the rows
// land in the inner one; kClosing must close the three in reverse.
constexpr const wchar_t* kHeader =
    L"<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>"
    L"<StackPanel TextBlock.FontFamily='Tahoma'>   <TextBlock Padding='1, 3, 1, 3' "
    L"FontWeight='Bold'>管理自定义查询</TextBlock>   <TextBlock Padding='9, 6, 30, 7' "
    L"TextWrapping='Wrap'>通过<Hyperlink Tag='add' "
    L"ToolTip='添加自定义查询'>添加自定义查询</Hyperlink>添加快捷查询</TextBlock>   <Border "
    L"Height='1' Background='#9ebbdd' />   <Border Height='1' Background='White' />   "
    L"<StackPanel Margin='1, 7, 0, 3' Orientation='Vertical'>";
constexpr const wchar_t* kClosing = L"   </StackPanel></StackPanel></Border>";

} // namespace

std::wstring BuildCustomQueryMarkup(const std::vector<CustomQueryRow>& rows)
{
    std::wstring markup = kHeader;
    for (const CustomQueryRow& row : rows) {
        markup += L"<Image Source='12'/><TextBlock Margin='7, 0, 0, 0' "
                  L"VerticalAlignment='Center' FontWeight='Bold'><Hyperlink Tag='";
        // The id is written as decimal digits, so unlike the two texts it needs no escaping.
        markup += std::to_wstring(row.id);
        markup += L"' ToolTip='";
        markup += EscapeMarkupText(row.desc);
        markup += L"'>";
        markup += EscapeMarkupText(row.name);
        markup += L"</Hyperlink></TextBlock>";
    }
    return markup + kClosing;
}
