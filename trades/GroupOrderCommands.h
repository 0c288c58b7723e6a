#pragma once

// What the grouped sub-order list's commands decide around the modal dialogs
// they run: which operation a task-panel item or a menu command starts, the
// ticked trades, the one-click road from ticked sub-orders to built, printed
// and consigned parcels (the after-build and after-print settings decide
// whether each next step follows, is asked for or is skipped) and the
// traditional exchange-sheet printing. The dialogs are reached through
// IGroupOrderDialogs and the list through IGroupOrderListSide, so the
// decisions run without windows. UI thread: the dialogs are modal.

#include "db/PackageInfoList.h"

#include <string>
#include <vector>

class CReportGridCore;

/// Ids the task panel reports (8, 10, 12 and 14 have no panel item: they
/// are reached through the menu commands).
namespace GroupOrderItem {
constexpr int BuildAndPrint = 1093;
constexpr int TemplateManager = 1;
constexpr int Split = 6;
constexpr int Merge = 7;
constexpr int TraditionalPrint = 13;
constexpr int UpdateMemo = 8;
constexpr int UpdateFlag = 10;
constexpr int DownloadDetails = 12;
constexpr int LogisticsTrace = 14;
} // namespace GroupOrderItem

/// Commands of the list's multi-function menu (32934 has no menu entry).
namespace GroupOrderCommand {
constexpr int UpdateMemo = 32930;
constexpr int UpdateFlag = 32932;
constexpr int DownloadDetails = 32933;
constexpr int LogisticsTrace = 32934;
constexpr int BuildPerUnit = 32935;
} // namespace GroupOrderCommand

enum class GroupOrderAction {
    None,
    BuildAndPrint,
    BuildPerUnit,
    TemplateManager,
    Split,
    Merge,
    TraditionalPrint,
    UpdateMemo,
    UpdateFlag,
    DownloadDetails,
    LogisticsTrace,
};

GroupOrderAction GroupOrderActionOfItem(int id);
GroupOrderAction GroupOrderActionOfCommand(int command);

/// Appends the tids of the ticked record rows the grid shows, each once, in
/// the order of their first ticked row; the number appended. The records
/// must be CGroupOrderReportRecord.
int GetCheckedTids(const CReportGridCore& grid, std::vector<std::wstring>& tids);

inline constexpr const wchar_t* kNoExpressTemplateText = L"没有获取到快递模板";
inline constexpr const wchar_t* kPrintAfterBuildQuestion =
    L"面单号已经生成完成，是否继续选择打印电子面单？【可以通过系统配置选项后续处理方式不再提醒】";
inline constexpr const wchar_t* kConsignAfterPrintQuestion =
    L"面单打印完成，是否继续执行订单发货？【可以通过系统配置选项后续处理方式不再提醒】";
inline constexpr const wchar_t* kNothingToExchangeText = L"请勾选要批量打单的订单记录";
inline constexpr const wchar_t* kNothingToCheckText = L"请勾选要批量物流探查的记录";

/// What the package builder left behind.
struct PackageBuildOutcome {
    bool ok = false;      ///< the dialog ended with OK
    int successCount = 0; ///< packages that received a waybill
    std::wstring batchId; ///< the batch's id in decimal
};

/// What the exchange-template chooser yields after OK.
struct ExchangeTemplateChoice {
    int id = 0;
    std::wstring name;
    std::wstring startNumber; ///< empty: print without shipping
};

/// The modal dialogs and message boxes of the commands. Every Run* returns
/// whether the dialog ended with OK.
class IGroupOrderDialogs {
public:
    virtual ~IGroupOrderDialogs() = default;
    virtual bool RunExpressTemplateChooser(int& templateId) = 0;
    /// The template's template_name text; false when it cannot be loaded.
    virtual bool LoadExpressTemplateName(int templateId, std::wstring& templateName) = 0;
    virtual PackageBuildOutcome RunPackageBuilder(CPackageInfoList& packages, int templateId,
                                                  const std::wstring& templateName) = 0;
    virtual bool RunWaybillPrint(const std::wstring& filter) = 0;
    virtual void RunConsignment(const std::wstring& filter) = 0;
    /// Writes a statement to the trade database; its result is not needed.
    virtual void ExecTradeStatement(const std::wstring& sql) = 0;
    /// The platform's current time, "YYYY-MM-DD hh:mm:ss".
    virtual std::wstring PlatformNow() = 0;

    virtual bool RunExchangeTemplateChooser(ExchangeTemplateChoice& choice) = 0;
    /// Builds the exchange sheets of the packages and keeps them for the
    /// print or the export that follows.
    virtual bool RunExchangeBuilder(CPackageInfoList& packages,
                                    const ExchangeTemplateChoice& choice) = 0;
    virtual void RunExchangeExport() = 0;
    virtual void RunExchangePrint(int templateId) = 0;
    virtual void RunExpressTemplateManager() = 0;
    /// The express reachability check of the tids from the template's
    /// sender address; false when the template cannot be loaded.
    virtual bool RunDeliveryExpressCheck(int templateId, std::vector<std::wstring> tids) = 0;

    /// A question box with Yes and No: true for Yes.
    virtual bool AskYesNo(const std::wstring& question) = 0;
    virtual void Tell(const std::wstring& message) = 0;
};

/// What the commands need of the list itself.
class IGroupOrderListSide {
public:
    virtual ~IGroupOrderListSide() = default;
    virtual void CollectPackagesByGroup(CPackageInfoList& packages) = 0;
    virtual void CollectPackagesPerUnit(CPackageInfoList& packages) = 0;
    /// Re-runs the list's query keeping the ticks.
    virtual void Refresh() = 0;
};

/// [system] buildpackageandprintexpress and printexpressandconsignment
/// (pelkplug 1 has set both to 1 when the settings were read).
struct GroupOrderChainSettings {
    int buildThenPrint = 0;   ///< 0 ask, 2 print, anything else no print
    int printThenConsign = 0; ///< 0 ask, 2 consign, anything else no consignment
};

enum class PackageCollection { ByGroup, PerUnit };

/// The package filter of one batch: " batch_id=" + id.
std::wstring BatchFilterText(const std::wstring& batchId);
/// "update batchpackage set express_print_time='<now>' where id=<id>;"
std::wstring BuildExpressPrintTimeStatement(const std::wstring& batchId, const std::wstring& now);

/// Chooser, template, collection, builder, then print and consignment as
/// the settings say; the list is refreshed once waybills exist.
void RunBuildPrintConsign(IGroupOrderDialogs& dialogs, IGroupOrderListSide& list,
                          PackageCollection collection, const GroupOrderChainSettings& settings);

/// Exchange-template chooser, collection, sheet builder, then the CSV export
/// (exportExchange non-zero) or the print. The list is not refreshed.
void RunTraditionalPrint(IGroupOrderDialogs& dialogs, IGroupOrderListSide& list,
                         int exportExchange);

/// The ticked tids (none: the prompt), the e-waybill template chooser, then
/// the reachability check of that template. The list is not refreshed.
void RunLogisticsTrace(IGroupOrderDialogs& dialogs, std::vector<std::wstring> tids);
