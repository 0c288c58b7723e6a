#pragma once

// CCaiNiaoPrinterPropertyGridItem: a grid item holding the name of a printer
// of the Cainiao print component; its button runs the component's printer
// choice (CSelectCaiNiaoPrinterNameDialog, first entry preselected) and an
// OK takes the selected printer, reported to the grid's owner as a value
// change of this item. It is the printer item with another chooser.

#include "printing/ui/PrinterPropertyGridItem.h"

inline constexpr const wchar_t* kCaiNiaoPrinterItemPrompt =
    L"请选择打印电子面单的打印机名称，然后“确定”";

class CCaiNiaoPrinterPropertyGridItem : public CPrinterPropertyGridItem {
public:
    explicit CCaiNiaoPrinterPropertyGridItem(const wxString& caption,
                                             const wxString& name = wxPG_LABEL,
                                             const wxString& value = wxEmptyString);

    /// The print component's choice with this item's prompt.
    static std::optional<wxString> ChooseCaiNiaoPrinter(wxWindow* parent);
};
