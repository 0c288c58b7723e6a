#pragma once

// The partner delivery note's code: before a package's first partner note
// is printed, its e-waybill print data are posted to the partner's
// print-data service, whose answer carries the code ("pelkcode") printed in
// place of the package code. The code is kept in package_ex, so a package
// is posted at most once. Runs on the print's worker thread.

#include <string>

class CPelkClient;
class CUserDB;
class ManualResetEvent;
struct CPackageInfo;

/// The header block of the post.
inline constexpr const char* kPelkInvoicePostHeader =
    "Accept: */*\r\nContent-Type: application/json; charset=utf-8\r\nUser-Agent: Mozilla/5.0";
/// The request kind of the post (the client has one address for every kind).
inline constexpr int kPelkInvoicePostKind = 12;
/// Why an accepted answer without a code failed.
inline constexpr const wchar_t* kPelkNoCodeText = L"打印数据服务未返回pelkcode";

/// Posts the package (its print_data and customarea_print_data read from
/// packageinfo) and stores the answer's "pelkcode" (at any depth) in its
/// package_ex. True with code set when both worked; otherwise false with
/// errorText: the client's error, kPelkNoCodeText, or the database's
/// reason when the code could not be kept (it is then not printed, so a
/// reprint does not fetch a second code).
bool PostInvoicePrintData(CUserDB& db, CPelkClient& client, const CPackageInfo& package,
                          ManualResetEvent* cancel, std::wstring& code, std::wstring& errorText);
