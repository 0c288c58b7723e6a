#pragma once

// CDReportViewBase: the view of a list window: a panel filled by one
// CDReportCtrlBase (id 100) with the program's texts and the list's columns.
// Create it with Create, so the subclass's CreateColumns is reached.
// UI thread only.

#include "ui/DReportCtrlBase.h"

#include <wx/panel.h>

class CDReportViewBase : public wxPanel {
public:
    static constexpr int kGridId = 100;

    CDReportViewBase() = default;
    /// Creates the window and the grid, adds the columns (CreateColumns with
    /// the grid's column count: 2 with the tick column, else 1), loads the
    /// saved layout and creates the field chooser and the search window.
    virtual bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

    CDReportCtrlBase& GetReportCtrl() const { return *m_grid; }
    /// Set before Create; the summary lists switch the tick column off.
    void SetTickColumnOn(bool on) { m_tickColumnOn = on; }
    bool IsTickColumnOn() const { return m_tickColumnOn; }

    /// Opens the print preview of the list in its own window (not modal);
    /// shows the command-failure message when no preview can be made.
    virtual void OnFilePrintPreview();

protected:
    /// Adds the list's columns from its column table, item indexes counted
    /// from first, and sets the grid's layout id.
    virtual void CreateColumns(int first) {}

private:
    CDReportCtrlBase* m_grid = nullptr;
    bool m_tickColumnOn = true;
};
