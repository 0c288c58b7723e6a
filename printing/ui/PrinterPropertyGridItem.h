#pragma once

// CPrinterPropertyGridItem: a grid item holding a printer name; its button
// opens the system print dialog (CUPS queues and the file target "Print to
// File") and an OK takes the dialog's printer, reported to the grid's owner
// as a value change of this item.
// Cancel changes nothing. The chooser can be replaced (tests). UI thread only.

#include <functional>
#include <optional>
#include <wx/propgrid/editors.h>
#include <wx/propgrid/props.h>

class CPrinterPropertyGridItem : public wxEditorDialogProperty {
public:
    /// The chosen printer's name, or nothing when the user cancelled.
    using Chooser = std::function<std::optional<wxString>(wxWindow* parent)>;

    explicit CPrinterPropertyGridItem(const wxString& caption, const wxString& name = wxPG_LABEL,
                                      const wxString& value = wxEmptyString);

    void SetChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    /// The system print dialog: a queue's name or "Print to File".
    static std::optional<wxString> ChooseSystemPrinter(wxWindow* parent);

    const wxPGEditor* DoGetEditorClass() const override { return wxPGEditor_TextCtrlAndButton; }
    wxString ValueToString(wxVariant& value, int argFlags = 0) const override;
    bool StringToValue(wxVariant& variant, const wxString& text, int argFlags = 0) const override;

protected:
    bool DisplayEditorDialog(wxPropertyGrid* pg, wxVariant& value) override;

private:
    Chooser m_chooser;
};
