#include "ui/ReportImageList.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/module.h>

namespace {

wxImageList* s_imageList = nullptr;

// Draws a flag in the 16 x 16 cell at x.
void DrawFlag(wxDC& dc, int x, const wxColour& colour)
{
    dc.SetPen(wxPen(wxColour(64, 64, 64)));
    dc.DrawLine(x + 3, 2, x + 3, 15);
    dc.SetPen(wxPen(colour.ChangeLightness(70)));
    dc.SetBrush(wxBrush(colour));
    wxPoint cloth[] = {{x + 4, 2}, {x + 13, 2}, {x + 11, 5}, {x + 13, 8}, {x + 4, 8}};
    dc.DrawPolygon(5, cloth);
}

// Cells: 0 red button with a white cross, 1 blue smiling face, 2 grey face,
// 3 the red character for the platform, 4 exclamation mark in a red circle,
// 5..15 the seller flags (grey, red, yellow, green, blue, purple, orange,
// light blue, light pink, olive, peach), 16 plain white. White backgrounds;
// no magenta pixel, so nothing turns transparent.
wxBitmap DrawCells()
{
    wxBitmap bitmap(16 * kReportImageCount, 16, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();

    dc.SetBrush(wxBrush(wxColour(220, 30, 30)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawCircle(8, 8, 7);
    dc.SetPen(wxPen(*wxWHITE, 2));
    dc.DrawLine(5, 5, 11, 11);
    dc.DrawLine(11, 5, 5, 11);

    for (int cell : {1, 2}) {
        int x = cell * 16;
        dc.SetPen(wxPen(cell == 1 ? wxColour(20, 80, 200) : wxColour(128, 128, 128)));
        dc.SetBrush(wxBrush(cell == 1 ? wxColour(90, 150, 240) : wxColour(190, 190, 190)));
        dc.DrawCircle(x + 8, 8, 7);
        dc.DrawPoint(x + 5, 6);
        dc.DrawPoint(x + 10, 6);
        if (cell == 1)
            dc.DrawArc(x + 4, 9, x + 12, 9, x + 8, 8);
        else
            dc.DrawLine(x + 5, 11, x + 11, 11);
    }

    dc.SetTextForeground(wxColour(230, 60, 0));
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, 13)).Bold()));
    dc.DrawText(wxString::FromUTF8("淘"), 3 * 16 + 1, 1);

    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(210, 20, 20)));
    dc.DrawCircle(4 * 16 + 8, 8, 7);
    dc.SetPen(wxPen(*wxWHITE, 2));
    dc.DrawLine(4 * 16 + 8, 4, 4 * 16 + 8, 9);
    dc.DrawPoint(4 * 16 + 8, 12);

    const wxColour flags[] = {{150, 150, 150}, {230, 30, 30},  {240, 210, 0}, {30, 170, 30},
                              {30, 80, 220},   {140, 40, 180}, {250, 140, 0}, {120, 190, 240},
                              {250, 180, 200}, {110, 120, 30}, {240, 90, 120}};
    for (int i = 0; i < 11; ++i)
        DrawFlag(dc, (5 + i) * 16, flags[i]);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

class ReportImageListModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override
    {
        delete s_imageList;
        s_imageList = nullptr;
    }

private:
    wxDECLARE_DYNAMIC_CLASS(ReportImageListModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(ReportImageListModule, wxModule);

} // namespace

wxImageList* GetReportImageList()
{
    if (!s_imageList) {
        s_imageList = new wxImageList(16, 16, true, kReportImageCount);
        s_imageList->Add(DrawCells(), wxColour(255, 0, 255));
    }
    return s_imageList;
}
