#pragma once

// The grid of the report dialogs: CDReportCtrlBase with its own creation
// routine and a hook for the dialog's columns.

#include "ui/DReportCtrlBase.h"

class CDReportCtrl : public CDReportCtrlBase {
public:
    /// Creates the window, installs the own header, sets the paint texts,
    /// adds the dialog's columns and creates the field chooser and the search
    /// window. False only when the window cannot be created.
    bool Create(const wxRect& rect, wxWindow* parent, wxWindowID id);

    /// Adds the dialog grid's columns, item indexes counted from first.
    virtual void CreateColumns(int first) {}
};
