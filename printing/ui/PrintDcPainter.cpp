/*
 * Measures text for the layout and later replays the recorded page onto a DC. Measuring uses fonts
 * sized in pixels of the job's resolution, so a replay with those same fonts fits the computed
 * layout. Fonts, loaded pictures and scaled pictures are each created at first use and kept for
 * later calls.
 */
#include "printing/ui/PrintDcPainter.h"

#include "common/TextConversion.h"
#include "printing/MulDiv.h"
#include "printing/PrintFonts.h"
#include "ui/PictureFile.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/imaggif.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/log.h>

namespace {

wxString ToWx(const std::wstring& text)
{
    return wxString(text.c_str(), text.size());
}

} // namespace

void EnsurePictureHandlers()
{
    // The handler list is global to wxImage and this runs for each painter, so a handler is added
    // only when missing.
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr)
        wxImage::AddHandler(new wxJPEGHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_GIF) == nullptr)
        wxImage::AddHandler(new wxGIFHandler);
}

CPrintDcPainter::CPrintDcPainter(PrintResolution ppi) : m_ppi(ppi), m_measureBitmap(8, 8)
{
    EnsurePictureHandlers();
    // A memory DC needs a bitmap selected before it can measure; 8 by 8 is enough, as nothing is
    // drawn on it.
    m_measureDc.SelectObject(m_measureBitmap);
}

const wxFont& CPrintDcPainter::Font(int index, bool pointFonts)
{
    // The two caches hold the same fonts in different units. The index is not checked and must be
    // valid for kPrintFontPoints.
    wxFont& font = pointFonts ? m_pointFonts[index] : m_pixelFonts[index];
    if (!font.IsOk()) {
        // Arial comes from fontconfig (Liberation Sans), CJK from its fallback.
        const int points = kPrintFontPoints[index];
        // Pixel fonts follow the vertical resolution: 9 points at 600 ppi are 9 * 600 / 72 = 75
        // pixels high.
        font = pointFonts
                   ? wxFont(wxFontInfo(points).FaceName("Arial"))
                   : wxFont(wxFontInfo(wxSize(0, MulDiv(points, m_ppi.y, 72))).FaceName("Arial"));
    }
    return font;
}

int CPrintDcPainter::CharWidth(int font, wchar_t c)
{
    m_measureDc.SetFont(Font(font, false));
    return m_measureDc.GetTextExtent(wxString(c)).x;
}

int CPrintDcPainter::LineHeight(int font)
{
    m_measureDc.SetFont(Font(font, false));
    return m_measureDc.GetCharHeight();
}

bool CPrintDcPainter::LoadPicture(const std::wstring& path)
{
    auto found = m_pictures.find(path);
    if (found == m_pictures.end()) {
        wxLogNull quiet; // a corrupt file is reported by the engine, not in a box
        // A failed load is kept too, as an image that is not Ok, so a broken file is read once and
        // not again for each page.
        found = m_pictures.emplace(path, LoadPictureFile(path)).first;
    }
    return found->second.IsOk();
}

const wxBitmap* CPrintDcPainter::ScaledPicture(const std::wstring& path, int width, int height)
{
    if (!LoadPicture(path))
        return nullptr;
    // The size is part of the key because one picture may appear at several sizes.
    const auto key = std::make_tuple(path, width, height);
    auto found = m_scaled.find(key);
    if (found == m_scaled.end()) {
        // LoadPicture has just put the entry there, so the lookup finds it and does not insert an
        // empty image.
        const wxImage& image = m_pictures[path];
        found =
            m_scaled.emplace(key, wxBitmap(image.Scale(width, height, wxIMAGE_QUALITY_BILINEAR)))
                .first;
    }
    return &found->second;
}

void CPrintDcPainter::Replay(wxDC& dc, const CPrintPage& page, bool pointFonts)
{
    // Bars must fall on whole pixels: no smoothing of the rectangles.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextBackground(*wxWHITE);
    dc.SetTextForeground(*wxBLACK);
    // Calls are drawn in the order they were recorded, so a later one covers an earlier one where
    // they overlap.
    for (const PrintDrawCall& call : page.Calls()) {
        const wxRect rect(call.rect.left, call.rect.top, call.rect.Width(), call.rect.Height());
        switch (call.kind) {
        case PrintCallKind::Fill:
            // Without a pen the fill gets no outline, which would add to the width of a bar.
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(call.black ? *wxBLACK_BRUSH : *wxWHITE_BRUSH);
            dc.DrawRectangle(rect);
            break;
        case PrintCallKind::Frame:
            dc.SetPen(*wxBLACK_PEN);
            // The empty brush keeps what was drawn inside the frame before.
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(rect);
            break;
        case PrintCallKind::Text: {
            dc.SetFont(Font(call.font, pointFonts));
            if (call.clipped) {
                // The clip ends with this block, so the next call is not cut off by it.
                wxDCClipper clip(dc, rect);
                dc.DrawText(ToWx(call.text), rect.x, rect.y);
            } else {
                dc.DrawText(ToWx(call.text), rect.x, rect.y);
            }
            break;
        }
        case PrintCallKind::Picture:
            // For a picture the call's text is its path. One that cannot be loaded is left out and
            // the rest of the page still drawn.
            if (const wxBitmap* bitmap = ScaledPicture(call.text, rect.width, rect.height))
                dc.DrawBitmap(*bitmap, rect.x, rect.y);
            break;
        }
    }
}
