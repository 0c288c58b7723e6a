/*
 * Hands ChooseInvoiceTemplateId the stored templates and a callback that asks through a modal task
 * dialog.
 */
#include "packages/ui/ChooseInvoicePrintTemplate.h"

#include "packages/InvoiceTemplateChoice.h"
#include "ui/TaskDialog.h"

#include <wx/radiobut.h>

int ChooseInvoicePrintTemplate(wxWindow* parent, CSQLite3DBEx& db)
{
    return ChooseInvoiceTemplateId(
        LoadInvoiceTemplateEntries(db), [parent](const TaskDialogText& question, int& radioId) {
            CTaskDialog dialog(parent, question);
            const int answer = dialog.ShowModal();
            // The buttons are read after ShowModal but before the dialog object goes; with none
            // selected radioId keeps the value it came with.
            for (const TaskDialogText::Link& radio : question.radios)
                if (auto* button = dynamic_cast<wxRadioButton*>(dialog.FindRadio(radio.id));
                    button && button->GetValue())
                    radioId = radio.id;
            return answer;
        });
}
