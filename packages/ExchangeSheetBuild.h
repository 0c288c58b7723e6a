#pragma once

// The exchange-sheet builder's work without its window: loading the
// packages as rows, then making one sheet per row in grid order: the
// receiver as its trade keeps it (decrypted by OAID with the package's shop
// when masked, protected texts decrypted with the shop's secret, plain texts
// as they are), the sender from the
// exchange template, the running waybill number copied, then advanced. A
// failed decryption reports at once and the next rows go on; stop keeps the
// sheets made so far. Nothing is stored in the database.
//
// The dialog (packages/ui/BuildExchangeDlg.h) implements the sink and runs
// LoadRows and BuildSlips on its worker, one at a time; RemoveRow, the
// setters and the getters are for its UI thread between runs. The run owns
// the sheets; its owner frees them only after they were printed or exported.

#include "common/StopEvent.h"
#include "db/PackageInfoList.h"
#include "net/PlatformCallContext.h"
#include "packages/BuildRunSink.h"
#include "packages/PackageStore.h"
#include "printing/ExchangePrintTemplate.h"
#include "printing/ExchangeSheet.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CUserDB;

/// How a row reads: the receiver's name, mobile and address (masked after
/// loading, the sheet's after building), the preview line and the error mark.
struct ExchangeRowState {
    std::wstring name;
    std::wstring mobile;
    std::wstring address;
    std::wstring preview;
    bool error = false;
};

/// The exchange builder's rows, besides what every builder shows.
class IExchangeBuildSink : public virtual IBuildRunSink {
public:
    /// A new row for the package (bound to it); false when the window closes.
    virtual bool AddRow(CPackageInfo& package, const ExchangeRowState& state) = 0;
    virtual void UpdateRow(size_t row, const ExchangeRowState& state) = 0;
};

/// The plain text of a protected value of the shop (nick), or the value
/// unchanged when it cannot be decrypted; any other text unchanged.
using ProtectedTextDecryptor =
    std::function<std::wstring(const std::wstring& value, const std::wstring& nick)>;

/// Through the process's secrets (see net/ProtectedValue.h).
ProtectedTextDecryptor DefaultProtectedTextDecryptor();

class CExchangeSheetBuild {
public:
    /// The list is the caller's and outlives the run; the run only reads it.
    CExchangeSheetBuild(CPackageInfoList& packages, CUserDB& db,
                        const PlatformCallContext& context = DefaultPlatformCallContext(),
                        ProtectedTextDecryptor decryptProtected = DefaultProtectedTextDecryptor());

    void SetTemplate(int id, std::wstring displayName);
    /// The first sheet's waybill number (trimmed); empty gives every sheet an
    /// empty one.
    void SetStartNumber(std::wstring number);

    /// Worker: one row per package in list order, until stop is set.
    PackageLoadOutcome LoadRows(IExchangeBuildSink& sink, const CStopEvent& stop);
    /// UI thread, between runs: the row leaves the grid and gets no sheet.
    void RemoveRow(size_t row);
    /// Worker: makes the sheets; true when every row got its sheet (the
    /// dialog then closes with OK), false after the result report.
    bool BuildSlips(IExchangeBuildSink& sink, const CStopEvent& stop);
    /// The report of the run so far: the counts of the sheets made when
    /// there are some, else "获取收件明文信息成功包裹为0".
    std::wstring ResultReportMarkup() const;
    std::wstring SummaryMarkup() const;

    const CExchangeSheetList& Sheets() const { return m_sheets; }
    CExchangeSheetList& Sheets() { return m_sheets; }
    const PackageTotals& Totals() const { return m_totals; }
    const std::wstring& LastError() const { return m_lastError; }
    const std::wstring& RunningNumber() const { return m_runningNumber; }
    int GetTemplateId() const { return m_templateId; }

private:
    /// One row bound to the package; the load's totals count it.
    void AddExchangeRow(IExchangeBuildSink& sink, CPackageInfo& package);
    /// The report of the run so far, in the status area.
    void ShowResultReport(IExchangeBuildSink& sink) const;
    /// Decrypts the package's receiver into a new sheet; false with the
    /// error text when the platform refused.
    bool MakeSheet(const CPackageInfo& package, std::wstring& errorText);
    /// The receiver's five texts as OaidDecrypt gives them (an empty first
    /// text, name, address, mobile, phone); false with the error text.
    bool PlainReceiver(const CPackageInfo& package, std::vector<std::wstring>& texts,
                       std::wstring& errorText);
    /// The next running number; false when it cannot be advanced.
    bool AdvanceNumber();

    CPackageInfoList& m_packages;
    CUserDB& m_db;
    PlatformCallContext m_context;
    ProtectedTextDecryptor m_decryptProtected;
    int m_templateId = 0;
    std::wstring m_templateDisplayName;
    _tag_ExchangePrintTemplate m_template;
    std::wstring m_runningNumber;
    std::vector<CPackageInfo*> m_rows; ///< grid order
    CExchangeSheetList m_sheets;
    PackageTotals m_totals;
    int m_sequence = 1;
    std::wstring m_lastError;
};

/// "获取订单收件人信息中，请等待......"
inline constexpr const wchar_t* kDecryptingStatusText = L"获取订单收件人信息中，请等待......";
/// The running number has no successor within the 64-bit range.
inline constexpr const wchar_t* kNumberExhaustedText =
    L"快递单号已到最大值，无法继续编号，请重新设置起始单号";
