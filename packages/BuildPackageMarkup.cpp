/*
 * Assembles the status area's markup by joining fixed fragments that open and close elements
 * across one another. Each builder starts with the panel opening, adds its heading and, where
 * there are figures, lets AppendTotals write them side by side, then closes what is still open.
 * The fragments only fit together in this order: an element changed in one must be matched in the
 * others.
 */
#include "packages/BuildPackageMarkup.h"

#include "common/MarkupEscape.h"

namespace {

constexpr const wchar_t* kPanelOpen = L"<Border Padding='4' BorderThickness='1' "
                                      L"BorderBrush='#767676' Background='#e4ecf7'><StackPanel>";
// Ends the heading's TextBlock, draws two lines of height 1 under it and leaves a horizontal
// StackPanel open for the figures; kPanelClose ends that panel, the outer one and the Border.
constexpr const wchar_t* kHeadingRule =
    L"</TextBlock>   <Border Height='1' Background='#9ebbdd' />   <Border Height='1' "
    L"Background='White' />   <StackPanel Margin='1, 7, 0, 3' Orientation='Horizontal'>";
constexpr const wchar_t* kPanelClose = L"</StackPanel></StackPanel></Border>";
constexpr const wchar_t* kFigureOpen =
    L"<TextBlock Margin='20, 0, 0, 0' VerticalAlignment='Center' FontWeight='Bold'>";

void AppendFigure(std::wstring& markup, const wchar_t* caption, int value, bool blue)
{
    markup += kFigureOpen;
    markup += caption;
    if (blue)
        markup += L"<Run Foreground='Blue'>" + std::to_wstring(value) + L"</Run></TextBlock>";
    else
        markup += std::to_wstring(value) + L"</TextBlock>";
}

// The three counts follow the blue flag; the template name keeps the default colour and is the one
// outside text here, so it alone is escaped.
void AppendTotals(std::wstring& markup, const PackageTotals& totals,
                  const std::wstring& templateName, bool blue)
{
    AppendFigure(markup, L"包裹数量：", totals.packageCount, blue);
    AppendFigure(markup, L"商品总数：", totals.goodsTotal, blue);
    AppendFigure(markup, L"订单数：", totals.orderCount, blue);
    markup += kFigureOpen;
    markup += L"快递模板：" + EscapeMarkupText(templateName) + L"</TextBlock>";
}

} // namespace

std::wstring BuildStatusMarkup(const std::wstring& text)
{
    return std::wstring(kPanelOpen) + L"   <TextBlock Padding='1, 3, 1, 3' FontWeight='Bold'>" +
           EscapeMarkupText(text) + kHeadingRule + kPanelClose;
}

std::wstring BuildSummaryMarkup(const PackageTotals& totals, const std::wstring& templateName)
{
    std::wstring markup = std::wstring(kPanelOpen) +
                          L"   <TextBlock Padding='1, 3, 1, 3' FontWeight='Bold'>批次打印详情" +
                          kHeadingRule;
    AppendTotals(markup, totals, templateName, false);
    markup += kPanelClose;
    return markup;
}

std::wstring BuildResultReportMarkup(const std::wstring& errorText, bool withCounts,
                                     const PackageTotals& totals, const std::wstring& templateName,
                                     const ResultReportWording& wording)
{
    std::wstring markup = std::wstring(kPanelOpen) +
                          L"<TextBlock Padding='1, 3, 1, 3' FontWeight='Bold'><Run "
                          L"Foreground='Red'>" +
                          wording.errorHeading + EscapeMarkupText(errorText) +
                          L"</Run></TextBlock><TextBlock Padding='1, 0, 0, 3' "
                          L"FontWeight='Bold'><Run Foreground='Blue'>";
    if (!withCounts) {
        markup += wording.nothingBuilt;
        // No inner panel was opened on this path, so one StackPanel and the Border are closed by
        // hand; kPanelClose would close one StackPanel too many.
        markup += L"</Run></TextBlock></StackPanel></Border>";
        return markup;
    }
    markup += wording.countsHeading;
    markup += L"</Run></TextBlock><StackPanel Margin='1, 0, 0, 3' Orientation='Horizontal'>";
    AppendTotals(markup, totals, templateName, true);
    markup += kPanelClose;
    return markup;
}
