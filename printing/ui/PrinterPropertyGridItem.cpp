/*
 * A text item for the property grid whose button replaces the text with a printer picked in a
 * dialog. Typed text comes in through StringToValue and a picked name through DisplayEditorDialog;
 * both report a change only when the new text differs from the value held.
 */
#include "printing/ui/PrinterPropertyGridItem.h"

#include "printing/ui/SystemPrintDialog.h"

#include <wx/propgrid/propgrid.h>

CPrinterPropertyGridItem::CPrinterPropertyGridItem(const wxString& caption, const wxString& name,
                                                   const wxString& value)
    : wxEditorDialogProperty(caption, name), m_chooser(&ChooseSystemPrinter)
{
    SetValue(value);
}

std::optional<wxString> CPrinterPropertyGridItem::ChooseSystemPrinter(wxWindow* parent)
{
    const auto choice = ShowSystemPrintDialog(parent);
    if (!choice)
        return std::nullopt;
    return wxString(choice->printer.c_str(), choice->printer.size());
}

wxString CPrinterPropertyGridItem::ValueToString(wxVariant& value, int) const
{
    return value.GetString();
}

bool CPrinterPropertyGridItem::StringToValue(wxVariant& variant, const wxString& text, int) const
{
    if (variant.GetString() == text)
        return false;
    variant = text;
    return true;
}

// A cancelled chooser and a pick of the printer already held both return false with the value
// untouched, so the grid is told of no change.
bool CPrinterPropertyGridItem::DisplayEditorDialog(wxPropertyGrid* pg, wxVariant& value)
{
    const std::optional<wxString> chosen = m_chooser(pg);
    if (!chosen || *chosen == value.GetString())
        return false;
    value = *chosen;
    return true;
}
