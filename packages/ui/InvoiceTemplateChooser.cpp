/*
 * Picks the database, the caller's or else the list windows' one, and runs the template choice
 * with a dialog that follows the radio clicks.
 */
#include "packages/ui/InvoiceTemplateChooser.h"

#include "packages/InvoiceTemplateChoice.h"
#include "trades/ui/ListWindowServices.h"
#include "ui/TaskDialog.h"

namespace {

// The task dialog that remembers the radio button last clicked.
class CInvoiceTemplateDialog : public CTaskDialog {
public:
    // Starts from the preselected radio, so a dialog confirmed without a click still reports a
    // choice.
    CInvoiceTemplateDialog(wxWindow* parent, const TaskDialogText& text)
        : CTaskDialog(parent, text), m_radio(text.defaultRadio)
    {
    }
    int Radio() const { return m_radio; }

protected:
    void OnRadioButtonClicked(int id) override { m_radio = id; }

private:
    int m_radio;
};

} // namespace

int ChooseInvoicePrintTemplate(wxWindow* parent, CSQLite3DBEx* db)
{
    // The tradeDB service may be unset, so it is tested before it is called.
    if (!db)
        db = GetListWindowServices().tradeDB ? GetListWindowServices().tradeDB() : nullptr;
    // No database gives 0, the same result as having no template.
    if (!db)
        return 0;
    return ChooseInvoiceTemplateId(LoadInvoiceTemplateEntries(*db),
                                   [parent](const TaskDialogText& question, int& radio) {
                                       CInvoiceTemplateDialog dialog(parent, question);
                                       const int answer = dialog.ShowModal();
                                       // The radio is handed over even after a cancel; only the
                                       // returned answer tells the two cases apart.
                                       radio = dialog.Radio();
                                       return answer;
                                   });
}
