#pragma once

// CPrintTemplateDesignView: the template designer's canvas. A scrolled
// window over the page (coordinates stay page pixels at the screen's
// resolution): the light-yellow page or the stretched background picture,
// each element with its magenta markers, outline and wrapped text, the
// selected one with a blue 2-pixel pen and its delete box. The mouse edits
// through the canvas model; only the rectangles it names are repainted.
// The property pane follows the current element. UI thread only.

#include "printing/PrintResolution.h"
#include "printing/PrintTemplateDesignModel.h"

#include <array>
#include <memory>
#include <string>
#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/scrolwin.h>

class CPaneProperties;
class CPrintTextLayout;
class CScreenTextDevice;

/// What the property pane asks of the canvas.
class CPrintTemplateDesignViewInterface {
public:
    virtual ~CPrintTemplateDesignViewInterface() = default;
    /// Repaints the whole canvas.
    virtual void RedrawCanvas() = 0;
    /// The shown element was edited in the pane: the template is modified.
    virtual void ElementEdited() = 0;
};

class CPrintTemplateDesignView : public wxScrolledWindow, public CPrintTemplateDesignViewInterface {
public:
    CPrintTemplateDesignView(wxWindow* parent, wxWindowID id);
    ~CPrintTemplateDesignView() override;

    CPrintTemplateDesignModel& Model() { return m_model; }
    CPrintElementList& List() { return m_model.List(); }
    void SetPropertyPane(CPaneProperties* pane) { m_pane = pane; }

    /// The resolution the page and the element files are converted at: the
    /// screen's unless set (tests).
    PrintResolution ScreenResolution() const { return m_ppi; }
    void SetScreenResolution(PrintResolution ppi) { m_ppi = ppi; }

    /// The page of width × height millimetres, plain yellow.
    void SetPageSizeMm(int widthMm, int heightMm);
    /// The picture stretched over the page of that size; false (and the
    /// plain page) when the file is missing, a folder or no picture.
    bool LoadBackground(const std::wstring& path, int widthMm, int heightMm);
    bool HasBackground() const { return m_background.IsOk(); }

    /// Draws the page and every element on a DC (paint, previews, tests).
    void DrawCanvas(wxDC& dc);

    void RedrawCanvas() override;
    void ElementEdited() override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void Apply(const CPrintTemplateDesignModel::Step& step);
    wxPoint PagePoint(const wxMouseEvent& event) const;
    void DrawElement(wxDC& dc, const _tag_PrintElement& element);
    void UpdateVirtualSize();

    CPrintTemplateDesignModel m_model;
    CPaneProperties* m_pane = nullptr;
    PrintResolution m_ppi;
    wxImage m_picture;
    wxBitmap m_background; ///< the picture scaled to the page
    std::array<wxFont, 15> m_fonts;
    std::unique_ptr<CScreenTextDevice> m_textDevice;
    std::unique_ptr<CPrintTextLayout> m_textLayout;
};
