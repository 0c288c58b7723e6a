/*
 * Draws the template page with its elements and turns mouse events into edits. Each button or
 * motion handler converts the pointer to page pixels, passes it to the canvas model and hands the
 * returned step to Apply, which repaints the named rectangles and updates the property pane.
 * Painting shifts the DC by the scroll position, so the drawing code works in page pixels
 * throughout. Text is wrapped by the print engine's layout, which measures through a device that
 * refers to the view's font array; fonts, device and layout are therefore created in that order
 * and destroyed in reverse.
 */
#include "printing/ui/PrintTemplateDesignView.h"

#include "common/TextConversion.h"
#include "printing/PrintDevice.h"
#include "printing/PrintFonts.h"
#include "printing/PrintTextLayout.h"
#include "printing/ui/PaneProperties.h"
#include "printing/ui/PrintDcPainter.h"
#include "ui/PictureFile.h"

#include <algorithm>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/log.h>

// Measures the canvas fonts for the print engine's line breaking; it prints
// nothing.
class CScreenTextDevice final : public CPrintDevice {
public:
    explicit CScreenTextDevice(const std::array<wxFont, 15>& fonts) : m_fonts(fonts), m_bitmap(8, 8)
    {
        // A memory DC needs a bitmap selected before it can measure text. The size does not
        // matter, as nothing is drawn on it.
        m_dc.SelectObject(m_bitmap);
    }
    PrintResolution Resolution() const override { return {}; }
    int CharWidth(int font, wchar_t c) override
    {
        m_dc.SetFont(m_fonts[font]);
        return m_dc.GetTextExtent(wxString(c)).x;
    }
    int LineHeight(int font) override
    {
        m_dc.SetFont(m_fonts[font]);
        return m_dc.GetCharHeight();
    }
    bool LoadPicture(const std::wstring&) override { return false; }
    bool StartDocument(const std::wstring&) override { return false; }
    void PrintPage(const CPrintPage&) override {}
    bool EndDocument() override { return false; }

private:
    // Held by reference, so the array must outlive this device.
    const std::array<wxFont, 15>& m_fonts;
    // Declared before the DC so that the DC is destroyed first, while its selected bitmap still
    // exists.
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

namespace {

const wxColour kPageColour(255, 255, 128);
const wxColour kMarkerColour(255, 0, 255);
const wxColour kSelectedColour(0, 0, 255);

wxCursor CursorFor(DesignCursor cursor)
{
    switch (cursor) {
    case DesignCursor::SizeWE:
        return wxCursor(wxCURSOR_SIZEWE);
    case DesignCursor::SizeNS:
        return wxCursor(wxCURSOR_SIZENS);
    case DesignCursor::SizeNWSE:
        return wxCursor(wxCURSOR_SIZENWSE);
    case DesignCursor::SizeNESW:
        return wxCursor(wxCURSOR_SIZENESW);
    case DesignCursor::Hand:
        return wxCursor(wxCURSOR_HAND);
    case DesignCursor::Keep:
        break;
    }
    return wxNullCursor;
}

} // namespace

CPrintTemplateDesignView::CPrintTemplateDesignView(wxWindow* parent, wxWindowID id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize,
                       wxBORDER_SUNKEN | wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE)
{
    const wxSize ppi = wxScreenDC().GetPPI();
    // A screen that reports no resolution leaves the default of m_ppi in place.
    if (ppi.x > 0 && ppi.y > 0)
        m_ppi = {ppi.x, ppi.y};
    for (int i = 0; i < kPrintFontCount; ++i)
        m_fonts[i] = wxFont(wxFontInfo(kPrintFontPoints[i]).FaceName("Arial"));
    m_textDevice = std::make_unique<CScreenTextDevice>(m_fonts);
    m_textLayout = std::make_unique<CPrintTextLayout>(*m_textDevice);
    // The auto-buffered paint DC requires this style; OnPaint then has to fill the background
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollRate(10, 10);
    Bind(wxEVT_PAINT, &CPrintTemplateDesignView::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CPrintTemplateDesignView::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CPrintTemplateDesignView::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CPrintTemplateDesignView::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CPrintTemplateDesignView::OnCaptureLost, this);
}

CPrintTemplateDesignView::~CPrintTemplateDesignView()
{
    // wxWidgets does not allow a window to be destroyed while it holds the mouse capture, which
    // can happen when it closes in mid-drag.
    if (HasCapture())
        ReleaseMouse();
}

void CPrintTemplateDesignView::SetPageSizeMm(int widthMm, int heightMm)
{
    // Negative sizes become 0, and DrawCanvas paints no page for a zero width or height.
    m_model.SetPageSize(std::max(0, DesignPagePixels(widthMm, m_ppi.x)),
                        std::max(0, DesignPagePixels(heightMm, m_ppi.y)));
    m_background = wxBitmap();
    // Scaled from the decoded picture each time, not from the last bitmap, so repeated size
    // changes do not add up losses. Scaling needs both sides above zero.
    if (m_picture.IsOk() && m_model.PageWidth() > 0 && m_model.PageHeight() > 0)
        m_background = wxBitmap(
            m_picture.Scale(m_model.PageWidth(), m_model.PageHeight(), wxIMAGE_QUALITY_NORMAL));
    UpdateVirtualSize();
    Refresh();
}

bool CPrintTemplateDesignView::LoadBackground(const std::wstring& path, int widthMm, int heightMm)
{
    EnsurePictureHandlers();
    {
        wxLogNull quiet; // a broken picture leaves the plain page, no box
        // Has to be in place before SetPageSizeMm, which makes the page bitmap from it.
        m_picture = LoadPictureFile(path);
    }
    SetPageSizeMm(widthMm, heightMm);
    Update();
    return m_picture.IsOk();
}

void CPrintTemplateDesignView::UpdateVirtualSize()
{
    // The extra pixel lets an outline on the far edge scroll into view: a page 800 pixels wide
    // covers x 0-799, and an element ending at 800 still shows.
    SetVirtualSize(m_model.PageWidth() + 1, m_model.PageHeight() + 1);
}

void CPrintTemplateDesignView::RedrawCanvas()
{
    Refresh();
}

void CPrintTemplateDesignView::ElementEdited()
{
    List().SetModified(true);
}

void CPrintTemplateDesignView::DrawCanvas(wxDC& dc)
{
    const int width = m_model.PageWidth(), height = m_model.PageHeight();
    if (m_background.IsOk()) {
        dc.DrawBitmap(m_background, 0, 0);
    } else if (width > 0 && height > 0) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kPageColour));
        dc.DrawRectangle(0, 0, width, height);
    }
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    // Drawn in list order, so a later element covers an earlier one where they overlap.
    for (const auto& element : List().GetElements())
        DrawElement(dc, *element);
}

void CPrintTemplateDesignView::DrawElement(wxDC& dc, const _tag_PrintElement& e)
{
    const int l = e.left, t = e.top, r = e.right, b = e.bottom;
    const int midX = (l + r) / 2, midY = (t + b) / 2;
    dc.SetPen(wxPen(kMarkerColour));
    // Four 2 × 2 blocks at the corners and a pair of points outside the middle of each side. For
    // an element from (10, 20) to (110, 60) the middle is (60, 40), so the left pair is (9, 39)
    // and (9, 40). The outline is drawn afterwards and covers the marker points that lie on it.
    const wxPoint markers[] = {
        {l, t},
        {l - 1, t},
        {l, t - 1},
        {l - 1, t - 1},
        {r, t},
        {r + 1, t},
        {r, t - 1},
        {r + 1, t - 1},
        {l, b},
        {l - 1, b},
        {l, b + 1},
        {l - 1, b + 1},
        {r, b},
        {r + 1, b},
        {r, b + 1},
        {r + 1, b + 1},
        {l - 1, midY - 1},
        {l - 1, midY},
        {midX - 1, t - 1},
        {midX, t - 1},
        {r + 1, midY - 1},
        {r + 1, midY},
        {midX - 1, b + 1},
        {midX, b + 1},
    };
    for (const wxPoint& point : markers)
        dc.DrawPoint(point);

    dc.SetPen(e.selected ? wxPen(kSelectedColour, 2) : *wxBLACK_PEN);
    const wxPoint outline[] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    dc.DrawLines(5, outline);

    const int font = PrintFontIndex(e.fontsize);
    dc.SetFont(m_fonts[font]);
    // Sorting the edges gives a usable text area even when left and right, or top and bottom, are
    // swapped. The inset of one keeps text off the outline: edges 10 and 110 give 11 to 109, a
    // wrap width of 98.
    const int left = std::min(l, r) + 1, right = std::max(l, r) - 1;
    const int top = std::min(t, b) + 1, bottom = std::max(t, b) - 1;
    if (right > left && bottom > top && !e.text.empty()) {
        const int lineHeight = m_textDevice->LineHeight(font);
        int y = top;
        for (std::wstring_view line : m_textLayout->WrapLines(e.text, font, right - left)) {
            // A line is drawn when its top lies above the bottom edge. With top 21, bottom 59 and
            // a line height of 16, lines start at 21, 37 and 53, and the loop stops at 69.
            if (y >= bottom)
                break;
            dc.DrawText(wxString(line.data(), line.size()), left, y);
            y += lineHeight;
        }
    }

    if (e.selected) {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        // Both corner points count as inside, so the box is 10 × 10 pixels: for r = 110 and t = 20
        // it spans x 98-107 and y 22-31.
        dc.DrawRectangle(wxRect(wxPoint(r - 12, t + 2), wxPoint(r - 3, t + 11)));
        dc.DrawLine(r - 12, t + 2, r - 4, t + 10);
        dc.DrawLine(r - 12, t + 10, r - 4, t + 2);
    }
}

void CPrintTemplateDesignView::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    DoPrepareDC(dc);
    DrawCanvas(dc);
}

wxPoint CPrintTemplateDesignView::PagePoint(const wxMouseEvent& event) const
{
    // With the canvas scrolled right by 50 pixels, a pointer at window x 30 is at page x 80.
    return CalcUnscrolledPosition(event.GetPosition());
}

void CPrintTemplateDesignView::Apply(const CPrintTemplateDesignModel::Step& step)
{
    for (const DesignRect& rect : step.repaint) {
        const wxPoint origin = CalcScrolledPosition(wxPoint(rect.left, rect.top));
        // The right and bottom edges belong to the rectangle, hence the added one: edges 10 and 20
        // cover 11 pixels.
        RefreshRect(
            wxRect(origin.x, origin.y, rect.right - rect.left + 1, rect.bottom - rect.top + 1),
            false);
    }
    // The shown element is switched before the position is updated, so a step that does both
    // writes the position to the new element.
    if (step.showChanged && m_pane)
        m_pane->ShowElement(step.shown);
    if (step.positionChanged && m_pane)
        m_pane->UpdatePosition(List().GetCurrentElement());
}

void CPrintTemplateDesignView::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    const wxPoint point = PagePoint(event);
    // Capture keeps motion and the button release coming here when the pointer leaves the window.
    // Capturing twice is an error in wxWidgets, hence the test.
    if (!HasCapture())
        CaptureMouse();
    Apply(m_model.Press(point.x, point.y));
}

void CPrintTemplateDesignView::OnLeftUp(wxMouseEvent& event)
{
    const wxPoint point = PagePoint(event);
    if (HasCapture())
        ReleaseMouse();
    Apply(m_model.Release(point.x, point.y));
}

void CPrintTemplateDesignView::OnMotion(wxMouseEvent& event)
{
    const wxPoint point = PagePoint(event);
    if (m_model.IsDragging() && !event.LeftIsDown()) {
        // The button went up where this window did not see it.
        m_model.EndDrag();
    }
    const CPrintTemplateDesignModel::Step step = m_model.Move(point.x, point.y);
    Apply(step);
    // Off every element the window's own cursor comes back.
    if (!m_model.IsDragging())
        SetCursor(CursorFor(step.cursor));
}

void CPrintTemplateDesignView::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone, so there is nothing to release. wxWidgets requires a window
    // that captures the mouse to handle this event.
    m_model.EndDrag();
}
