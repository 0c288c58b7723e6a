/*
 * Fetches the partner's code for one package and keeps it. The stored print data and the package's
 * receiver fields fill a request, PostPelkPrintData sends it, and the code found in the reply is
 * written to package_ex before the caller gets it. The code output stays empty on every failure.
 */
#include "printing/PelkInvoicePost.h"

#include "common/JsonReadHelpers.h"
#include "common/TextConversion.h"
#include "db/BoundStatement.h"
#include "db/PackageInfo.h"
#include "db/QueryRows.h"
#include "db/UserDB.h"
#include "printing/PelkClient.h"

bool PostInvoicePrintData(CUserDB& db, CPelkClient& client, const CPackageInfo& package,
                          ManualResetEvent* cancel, std::wstring& code, std::wstring& errorText)
{
    code.clear();
    PelkPrintDataRequest request;
    ForEachRow(db,
               L"select print_data,customarea_print_data from packageinfo where id=" +
                   std::to_wstring(package.id) + L";",
               "partner print data", [&](const CppSQLite3Query& query, int row) {
                   // Only the first row is used; without a row both print texts stay empty.
                   if (row != 0)
                       return;
                   request.printdata = Utf8ToWide(query.getStringField(0));
                   request.printcustom = Utf8ToWide(query.getStringField(1));
               });
    request.waybillcode = package.waybill_code;
    request.express = package.cp_code;
    request.receiver_province = package.receiver_state;
    request.receiver_city = package.receiver_city;
    request.receiver_name = package.receiver_name;
    request.receiver_mobile = package.receiver_mobile;
    request.tid = package.tid;
    request.userid = package.seller_nick;

    JsonItemRef reply;
    std::wstring clientError;
    // The returned result is not looked at: whether the reply holds a pelkcode decides what
    // follows.
    PostPelkPrintData(client, request, kPelkInvoicePostKind, kPelkInvoicePostHeader, cancel, reply,
                      clientError);
    const std::wstring answered = JsonGetStringEx(reply, "pelkcode", kJsonUnlimitedDepth);
    if (answered.empty()) {
        // The most specific reason wins: this call's error, then the client's last error, then the
        // text for an answer without a code.
        errorText = !clientError.empty()              ? clientError
                    : !client.LastErrorText().empty() ? client.LastErrorText()
                                                      : std::wstring(kPelkNoCodeText);
        return false;
    }
    const BoundStatementResult stored = RunBoundStatement(
        db, "update packageinfo set package_ex=? where id=?;", {answered, package.id});
    // A statement that runs but matches no row gives ok with 0 changes; that too counts as
    // failure, since the code was not kept.
    if (!stored.ok || stored.changes != 1) {
        errorText = stored.ok ? L"包裹不存在" : Utf8ToWide(stored.error);
        return false;
    }
    code = answered;
    return true;
}
