#pragma once

// The exchange-sheet template: paper waybills of carriers outside the
// platform's e-waybill service, printed by the program's own engine. One
// row of custom_exchange_print_templates in the trade database (paper,
// offset, printer, background picture, sender, goods-text settings) plus the
// element file "exchange_printtemplate_<id>" in SystemTemplates. The
// template manager writes the rows; the exchange-sheet builder, its print
// and the chooser read them. Values enter the statements bound; the trade
// database object serialises them, so any thread may call these.

#include "printing/TemplateListTypes.h"

#include <string>
#include <vector>

class CUserDB;

struct _tag_ExchangePrintTemplate {
    int id = 0;    ///< -1 in the manager: no template
    int state = 0; ///< 1 complete (printer and both paper sizes set), 0 incomplete
    std::wstring name;
    int page_width = 0;  ///< millimetres
    int page_height = 0; ///< millimetres
    int client_left = 0; ///< print offset in millimetres, may be negative
    int client_top = 0;
    std::wstring printer_name; ///< empty: ask when printing
    std::wstring picfilename;  ///< background picture (JPG)
    int printpic = 0;          ///< 1 print the background, 0 only show it in the designer
    std::wstring sender_provice;
    std::wstring sender_city;
    std::wstring sender_district;
    std::wstring sender_town;
    std::wstring sender_mobile;
    std::wstring sender_name;
    std::wstring sender_address;
    std::wstring service_info;     ///< kept as loaded
    std::wstring print_trade_info; ///< kept as loaded
    int print_trade_keys = 0;      ///< goods-text item bits (GoodsTextRules.h)
    std::wstring print_splitchar;  ///< separator of the goods-text items
    std::wstring express_name;     ///< kept as loaded
    std::wstring cp_code;          ///< kept as loaded
    std::wstring template_expand;  ///< kept as loaded

    bool operator==(const _tag_ExchangePrintTemplate&) const = default;
};

using ExchangeTemplateListRow = TemplateListRow;
using ExchangeTemplateWrite = TemplateWrite;

/// True with the record filled when the row exists (NULL numbers read as 0,
/// NULL texts as empty); false with the record left exactly as it was.
/// Opens the trade database ("tbtrade") when needed.
bool LoadExchangePrintTemplate(CUserDB& db, int id, _tag_ExchangePrintTemplate& record);

/// The rule of `state`: it turns 1 once the record has a printer and both
/// page sizes above 0, and never goes back to 0.
int ExchangeTemplateStateAfterSave(const _tag_ExchangePrintTemplate& record);

/// Sets the record's state by that rule, then updates every column but
/// name, position and sender_phone of the row with its id. Nothing (ok,
/// value 0) for a negative id.
ExchangeTemplateWrite SaveExchangePrintTemplate(CUserDB& db, _tag_ExchangePrintTemplate& record);

/// The rows by ascending position; false (logged) when the select failed.
bool LoadExchangeTemplateList(CUserDB& db, std::vector<ExchangeTemplateListRow>& rows);

/// The record a new template is stored with: state 0, the name, 300 × 600
/// mm, printpic 1, every other number 0 and text empty.
_tag_ExchangePrintTemplate NewExchangeTemplateRecord(const std::wstring& name);

/// Inserts NewExchangeTemplateRecord(name) at that position; value is the
/// new row id.
ExchangeTemplateWrite InsertExchangeTemplate(CUserDB& db, const std::wstring& name, int position);
ExchangeTemplateWrite RenameExchangeTemplate(CUserDB& db, int id, const std::wstring& name);
ExchangeTemplateWrite DeleteExchangeTemplate(CUserDB& db, int id);

/// "exchange_printtemplate_<id>", the name of the template's element file.
std::wstring ExchangeTemplateElementsName(int id);

/// Moves a deleted template's element file aside
/// ("exchange_printtemplate_<id>.deleted-<n>.xml", the first free n), so a
/// later template given the same id starts with an empty layout while the
/// old one can still be recovered. True when there was no file or it moved.
bool SetAsideExchangeTemplateElements(const std::wstring& programFolder, int id);
