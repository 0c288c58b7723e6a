/*
 * Makes the printer grid item take its value from the component's printer dialog, by handing the
 * base class a static chooser that returns the selected name, or nothing when the dialog ends with
 * a result other than 1.
 */
#include "printing/ui/CaiNiaoPrinterPropertyGridItem.h"

#include "printing/ui/SelectCaiNiaoPrinterNameDialog.h"

CCaiNiaoPrinterPropertyGridItem::CCaiNiaoPrinterPropertyGridItem(const wxString& caption,
                                                                 const wxString& name,
                                                                 const wxString& value)
    : CPrinterPropertyGridItem(caption, name, value)
{
    SetChooser(&ChooseCaiNiaoPrinter);
}

std::optional<wxString> CCaiNiaoPrinterPropertyGridItem::ChooseCaiNiaoPrinter(wxWindow* parent)
{
    CSelectCaiNiaoPrinterNameDialog dialog(parent);
    dialog.m_prompt = kCaiNiaoPrinterItemPrompt;
    dialog.m_okText = L"确定";
    dialog.m_firstRadioId = 1030;
    dialog.m_selected = 0;
    // The empty optional says that nothing was chosen, which an empty name could not.
    if (dialog.DoModal() != 1)
        return std::nullopt;
    return wxString(dialog.SelectedName());
}
