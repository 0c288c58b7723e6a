#pragma once

// The delivery-note template: one row of custom_invoice_print_templates2 in
// the trade database (paper, offset, printer, background picture) plus the
// element file "invoice_printtemplate_<id>" in SystemTemplates. The template
// manager writes the rows; the delivery-note prints and the chooser read
// them. Values enter the statements bound; the trade database object
// serialises them, so any thread may call these.

#include "printing/TemplateListTypes.h"

#include <string>
#include <vector>

class CUserDB;

struct _tag_InvoicePrintTemplate {
    int id = 0;
    int state = 0; ///< 1 complete (printer and both paper sizes set), 0 incomplete
    std::wstring name;
    int page_width = 0;  ///< millimetres
    int page_height = 0; ///< millimetres
    int client_left = 0; ///< print offset in millimetres, may be negative
    int client_top = 0;
    std::wstring printer_name;    ///< empty: none chosen
    std::wstring picfilename;     ///< background picture (JPG), empty for none
    int printpic = 0;             ///< 1 print the background, 0 only show it in the designer
    std::wstring template_expand; ///< kept as loaded

    bool operator==(const _tag_InvoicePrintTemplate&) const = default;
};

using InvoiceTemplateListRow = TemplateListRow;
using InvoiceTemplateWrite = TemplateWrite;

/// True with the record filled when the row exists (NULL numbers read as 0,
/// NULL texts as empty); false with the record untouched. Opens the trade
/// database ("tbtrade") when needed.
bool LoadInvoicePrintTemplate(CUserDB& db, int id, _tag_InvoicePrintTemplate& record);

/// Nothing for a negative id. Otherwise the record's state turns 1 when it
/// has a printer and both page sizes above 0 (never back to 0), then every
/// column but name and position of the row is written.
InvoiceTemplateWrite SaveInvoicePrintTemplate(CUserDB& db, _tag_InvoicePrintTemplate& record);

/// The rows by ascending position; false (logged) when the select failed.
bool LoadInvoiceTemplateList(CUserDB& db, std::vector<InvoiceTemplateListRow>& rows);

/// Inserts state 0, the name, the position, 300 × 600 mm, printpic 1, every
/// other number 0 and text empty; value is the new row id.
InvoiceTemplateWrite InsertInvoiceTemplate(CUserDB& db, const std::wstring& name, int position);
InvoiceTemplateWrite RenameInvoiceTemplate(CUserDB& db, int id, const std::wstring& name);

/// Deletes the row and moves its element file aside, so a later template
/// given the same row id starts with an empty layout.
InvoiceTemplateWrite DeleteInvoiceTemplate(CUserDB& db, int id, const std::wstring& programFolder);

/// "invoice_printtemplate_<id>", the name of the template's element file.
std::wstring InvoiceTemplateElementsName(int id);
