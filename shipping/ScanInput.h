#pragma once

// The scan windows' processing, without windows: the submit rule, the
// package lookup by the scanned code, the package summary and the result
// rows. A scanned text is checked on the UI thread and processed on the
// window's worker, one at a time in the order submitted; the action on a
// found package is the window's, injected as a runner that blocks the worker
// until the action's window has ended.
//
// Only the last processed text crosses threads: the worker writes it after a
// successful action and the UI thread reads it at each submit, under a lock.

#include "db/PackageBatchRecord.h"

#include <functional>
#include <mutex>
#include <string>

class CSQLite3DBEx;

inline constexpr const wchar_t* kScanEmptyText = L"请录入信息，不能为空";
inline constexpr const wchar_t* kScanRepeatedText = L"当前录入的信息，已经处理完毕，请录入下一个";
inline constexpr const wchar_t* kScanRemovedText = L"包裹已删除";

/// What the scanned code is compared with: waybill_code, packagecode or package_ex.
enum class ScanCodeKind { WaybillCode = 1, PackageCode = 2, PackageEx = 3 };

/// "快递单号:", "包裹号:" or empty.
const wchar_t* ScanPromptText(ScanCodeKind kind);
/// A package-number command scans the partner code when pelkplug is 1.
ScanCodeKind PackageScanKind(int pelkPlug);

struct ScanLookup {
    enum class Status { Found, NotFound, RemovedOnly, Failed };
    Status status = Status::NotFound;
    PackageBatchRecord package; ///< Found (and RemovedOnly: the newest removed one)
};

/// The newest live package (dbflag 0) whose code of the kind equals the
/// text; without one, the newest removed one as RemovedOnly.
ScanLookup FindScanPackage(CSQLite3DBEx& db, ScanCodeKind kind, const std::wstring& text);

/// The ten lines of the message box, each ending in CR LF.
std::wstring BuildPackageSummary(const std::wstring& text, const PackageBatchRecord& package);

/// One row of the result grid.
struct ScanResultRow {
    int task = 0;
    std::wstring text;
    std::wstring result;
    std::wstring waybillCode;
    std::wstring packageCode;
    std::wstring receiverName;
    std::wstring receiverMobile;
    std::wstring time;
    bool error = false;
};

/// What the processing shows; called on the worker, each call copies its texts.
class IScanView {
public:
    virtual ~IScanView() = default;
    virtual void ShowStatus(const std::wstring& text) = 0;
    virtual void ShowMessage(const std::wstring& text) = 0;
    virtual void AddResultRow(const ScanResultRow& row) = 0;
};

/// Opens the trade database for the worker; null when it cannot be opened.
using ScanDatabase = std::function<CSQLite3DBEx*()>;
/// The action on a package id; true when its window ended with OK. Worker.
using ScanActionRunner = std::function<bool(int packageId)>;

/// The submit rule and the last processed text (set only after a successful
/// action), shared by the UI thread and the worker under a lock.
class CScanSubmitRule {
public:
    enum class Submit { Empty, Repeated, Queue };
    /// UI thread: whether the text goes to the worker.
    Submit Check(const std::wstring& text) const;
    void MarkProcessed(const std::wstring& text);
    std::wstring LastProcessedText() const;

private:
    mutable std::mutex m_lock;
    std::wstring m_lastText;
};

/// Worker: one queued text with its status lines; processInput's true makes
/// it the last processed text. A text equal to the last processed one (queued
/// twice) is refused as at submit.
void ProcessScanItem(IScanView& view, CScanSubmitRule& rule, const std::wstring& text,
                     const std::function<bool(const std::wstring&)>& processInput);

/// The package windows' processing of one text: lookup, summary, action, row.
class CScanPackageProcessor {
public:
    CScanPackageProcessor(IScanView& view, ScanCodeKind kind, ScanDatabase database,
                          ScanActionRunner action);

    /// Worker: finds the package and runs the action; true when it ended with OK.
    bool ProcessInput(const std::wstring& text);
    ScanCodeKind Kind() const { return m_kind; }

private:
    void AddResultRow(const std::wstring& text, const std::wstring& result, bool error);

    IScanView& m_view;
    ScanCodeKind m_kind;
    ScanDatabase m_database;
    ScanActionRunner m_action;
    int m_rows = 0;               ///< worker only
    PackageBatchRecord m_package; ///< the last package found; worker only
};
