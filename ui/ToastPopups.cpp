/*
 * Builds each toast in one pass: the text becomes markup, the markup is measured at a fixed width,
 * the layout follows from that height, and the items are added before the popup is shown.
 * Measuring uses the new popup's own markup context, so the popup must exist before its layout can
 * be computed. The one value kept between calls is the frame style; setting it only stores a
 * number, which is read when the next markup toast picks its theme.
 */
#include "ui/ToastPopups.h"

#include "common/MarkupEscape.h"
#include "common/ToastLayout.h"

#include <cmath>
#include <wx/display.h>

namespace {

constexpr int kFirstOffice2010Style = 32790;
// Starts one below the boundary, so GetMarkupPopupTheme answers 2 until a style has been set.
int s_frameStyle = kFirstOffice2010Style - 1;

// The text is escaped but the alignment goes into the attribute as it is, so pass only a plain
// alignment word.
std::wstring TitleMarkup(const std::wstring& text, const wchar_t* alignment)
{
    return L"<TextBlock VerticalAlignment='Center' FontWeight='Bold' Foreground='White' "
           L"TextAlignment='" +
           std::wstring(alignment) + L"'>" + EscapeMarkupText(text) + L"</TextBlock>";
}

std::wstring NoticeMarkup(const std::wstring& text)
{
    return L"<TextBlock TextWrapping='Wrap' TextAlignment='Center'>" +
           MarkupInlinesFromPlainText(text) + L"</TextBlock>";
}

// Rounds up so that a fraction of a pixel does not cut the last line: 40.2 gives 41. Markup that
// does not parse counts as height 0, and the toast is still laid out and shown.
int MeasuredHeight(CMarkupContext& context, const std::wstring& markup, int width)
{
    MarkupDocumentPtr element = context.Parse(markup);
    if (!element)
        return 0;
    MarkupSize size = context.Measure(*element, {static_cast<double>(width), kMarkupInfinity});
    return static_cast<int>(std::ceil(size.height));
}

PixelRect WorkArea(wxWindow* parent)
{
    // A null parent, or one that lies on no display, falls back to display 0.
    int index = parent ? wxDisplay::GetFromWindow(parent) : wxNOT_FOUND;
    wxRect area =
        wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    // wxRect's right and bottom are the last pixels inside, while PixelRect takes the edges just
    // past them: x 0 with width 1920 has GetRight() 1919 and gives 1920.
    return {area.x, area.y, area.GetRight() + 1, area.GetBottom() + 1};
}

} // namespace

void SetPopupFrameStyle(int styleId)
{
    s_frameStyle = styleId;
}

int GetMarkupPopupTheme()
{
    return s_frameStyle < kFirstOffice2010Style ? 2 : 4;
}

CPopupControl* ShowUpgradePopup(const std::wstring& title, wxWindow* parent,
                                const std::wstring& text)
{
    auto* popup =
        new CPopupControl(parent, kUpgradeToastTiming, std::make_unique<CPopupThemeCodejock>());
    popup->SetTransparency(kUpgradeToastAlpha);
    popup->SetMovable(false);
    std::wstring notice = NoticeMarkup(text);
    UpgradeToastLayout layout =
        MakeUpgradeToastLayout(MeasuredHeight(popup->Context(), notice, kUpgradeToastTextWidth));
    popup->AddItem(layout.title, TitleMarkup(title, L"Left"));
    popup->AddItem(layout.close, TitleMarkup(L"关闭", L"Right"), kPopupCloseItemId);
    popup->AddItem(layout.text, notice);
    popup->AddItem(layout.link, L"<TextBlock><Hyperlink>在线升级</Hyperlink></TextBlock>",
                   kUpgradeLinkId);
    popup->ShowAt(PlaceAtBottomRight(WorkArea(parent), layout.width, layout.height));
    return popup;
}

CPopupControl* ShowMarkupPopup(wxWindow* parent, const std::wstring& markup,
                               MarkupClickHandler clickHandler, int x, int y)
{
    auto* popup = new CPopupControl(parent, kMarkupToastTiming,
                                    std::make_unique<CPopupThemeLibrary>(GetMarkupPopupTheme()));
    popup->SetTransparency(kMarkupToastAlpha);
    popup->SetMovable(true);
    popup->SetClickHandler(std::move(clickHandler));
    MarkupToastLayout layout =
        MakeMarkupToastLayout(MeasuredHeight(popup->Context(), markup, kMarkupToastItem.Width()));
    popup->AddItem(layout.item, markup);
    popup->ShowAt({x, y, x + layout.width, y + layout.height});
    return popup;
}
