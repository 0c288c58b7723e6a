/*
 * Reads the delivery-note templates and settles on one id, asking only when there is a real
 * choice. ChooseInvoiceTemplateId takes the loaded entries, builds the question from them and
 * leaves showing it to the callback it is given. The radio ids tie question and answer together:
 * the base is added when the question is built and taken off when the answer comes back.
 */
#include "packages/InvoiceTemplateChoice.h"

#include "common/Log.h"
#include "common/TextConversion.h"

std::vector<InvoiceTemplateEntry> LoadInvoiceTemplateEntries(CSQLite3DBEx& db)
{
    // A read-only load keeps its columns when no row comes, so a table
    // without fields is a failed read, never an empty list.
    CppSQLite3Table table = db.GetReadOnlyTableWide(
        L"select id,name from custom_invoice_print_templates2 order by position asc;");
    if (table.numFields() == 0) {
        LogError("delivery-note templates could not be read");
        return {};
    }
    std::vector<InvoiceTemplateEntry> templates(table.numRows());
    for (int row = 0; row < table.numRows(); ++row) {
        table.setRow(row);
        templates[row].id = table.getIntField(0);
        templates[row].name = Utf8ToWide(table.getStringField(1));
    }
    return templates;
}

TaskDialogText InvoiceTemplateQuestion(const std::vector<InvoiceTemplateEntry>& templates)
{
    TaskDialogText question;
    question.title = L"选择发货单模板";
    question.icon = TaskDialogText::Icon::Information;
    question.instruction = L"请你选择打印发货单的模板，然后“确定”";
    question.buttons = {{TaskDialogText::kCancel, L"取消"}, {TaskDialogText::kOk, L"确定"}};
    question.allowCancel = true;
    for (const InvoiceTemplateEntry& entry : templates)
        question.radios.push_back({kInvoiceTemplateRadioBase + entry.id, entry.name});
    // No template has id 0: the first radio button is the one preselected.
    if (!question.radios.empty())
        question.defaultRadio = question.radios.front().id;
    return question;
}

int ChooseInvoiceTemplateId(const std::vector<InvoiceTemplateEntry>& templates,
                            const InvoiceTemplateAsker& ask)
{
    if (templates.empty())
        return 0;
    if (templates.size() == 1)
        return templates.front().id;
    const TaskDialogText question = InvoiceTemplateQuestion(templates);
    // Starts at the preselected button, so an asker that leaves it alone chooses the first
    // template. Template 7 has radio id 1037, and 1037 - 1030 gives 7 again.
    int radio = question.defaultRadio;
    // A missing callback counts as a cancel, since calling an empty std::function would throw.
    if (!ask || ask(question, radio) != TaskDialogText::kOk)
        return -1;
    return radio - kInvoiceTemplateRadioBase;
}
