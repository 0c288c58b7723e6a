#pragma once

// The e-waybill print task: the packages of a batch print as one "print"
// request to the Cainiao print component, one document per package. The first
// package whose e-waybill template loads with a courier code decides the
// printer and the template address of the task; each document carries the
// package's stored print data (UTF-8 end to end, so no character is lost on
// the way) and, when the goods text says anything, the custom-area element.
// Any thread; the database serialises its statements.

#include <json/value.h>
#include <optional>
#include <string>
#include <vector>

class CUserDB;
struct CPackageInfo;

/// One package row of the batch print, as the grid holds it.
struct CaiNiaoPrintRow {
    int packageId = 0;
    std::wstring waybillCode;
    std::wstring printData; ///< as stored: Base64 of the UTF-8 JSON text
    int templateId = 0;
};

/// The package rows of the batch print: not deleted, matching the filter (an
/// SQL condition over packageinfo that the caller builds from ids; empty: all).
struct CaiNiaoPackageRow {
    int id = 0;
    std::wstring packagecode;
    std::wstring waybill_code;
    std::wstring receiver_name;
    std::wstring receiver_mobile;
    std::wstring express_printer_name;
    std::wstring print_data;
    std::wstring customarea_print_data;
    std::wstring tidex;
    int express_facesheet_templateid = 0;
};

/// The rows in id order; none at all when the query failed (a part of the
/// rows must not print as if it were all of them).
std::optional<std::vector<CaiNiaoPackageRow>> LoadCaiNiaoPackageRows(CUserDB& db,
                                                                     const std::wstring& filter);

/// The stored print data decoded: Base64 to bytes (cut at a zero byte), then
/// "&quot;", "&lt;", "&gt;", "&nbsp;", "&apos;" and "&amp;" replaced in that order.
std::string DecodeWaybillPrintData(const std::wstring& printData);

/// The goods text of the custom print area: the goods-text rules over the
/// package with the template's item bits and separator and the user's
/// print-item order. The package's three custom contents are always empty
/// here (each enabled one prints an empty pair of brackets).
std::wstring BuildGoodsPrintText(const CPackageInfo& package, int flags,
                                 const std::wstring& separator, const std::vector<int>& printOrder,
                                 CUserDB& db);

/// The inputs of one task besides its rows.
struct CaiNiaoPrintTaskOptions {
    bool preview = false;
    std::vector<int> printOrder;
    std::string taskId; ///< 17-digit local time stamp
};

/// The task object: "taskID", "preview", "firstDocumentNumber" 1,
/// "totalDocumentCount", "printer" (absent in preview or when empty) and one
/// document per row in row order.
Json::Value BuildCaiNiaoPrintTask(CUserDB& db, const std::vector<CaiNiaoPrintRow>& rows,
                                  const CaiNiaoPrintTaskOptions& options);
