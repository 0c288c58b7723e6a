/*
 * Turns one supplementary order into an issued and stored e-waybill. The package record is built
 * first and feeds the reachability query, the waybill request and the database row, so all three
 * carry the same receiver and package code. The application is saved locally before it is sent; it
 * is forgotten after a refusal, or once numbers that ended in no package have been settled.
 * Storing runs as one transaction under the database's statement lock. Failures come back as text
 * in the result, whose outcome stays Failed until the commit has succeeded.
 */
#include "shipping/SupplementWaybill.h"

#include "common/AppUserList.h"
#include "common/Log.h"
#include "common/ManualResetEvent.h"
#include "common/SqlLiteral.h"
#include "common/TimeTexts.h"
#include "db/TidOidMap.h"
#include "db/UserDB.h"
#include "net/CloudPrintApplyJson.h"
#include "net/ReachableJudge.h"
#include "net/WaybillCalls.h"
#include "packages/PackageBatchRows.h"
#include "packages/PackageOrderInput.h"
#include "packages/PackageStore.h"
#include "packages/UnstoredWaybills.h"
#include "packages/WaybillLedger.h"

#include <cstdio>
#include <mutex>

namespace {

/// The one order of a supplementary application.
constexpr const wchar_t* kObjectId = L"1";

// Fills the package from the template (courier and account), the shipment (receiver, shop, memo)
// and the user id. The waybill code and the batch id are still missing here: they are set after
// the platform's answer and after the batch insert.
CPackageInfo MakePackage(const _tag_ExpressPrintTemplate& templ, const SupplementShipment& shipment,
                         const std::wstring& userId)
{
    const SupplementReceiver& receiver = shipment.receiver;
    CPackageInfo package;
    package.type = 1;
    package.packagecode = SupplementPackageCode(shipment.orderNo);
    package.cp_code = templ.cp_code;
    package.expressname = templ.logistics_name;
    package.cainiao_username = templ.seller_nick;
    package.cainiao_userid = templ.user_id;
    package.seller_nick = shipment.sellerNick;
    package.user_id = userId;
    package.receiver_name = receiver.name;
    package.receiver_state = receiver.state;
    package.receiver_address = receiver.address;
    package.receiver_mobile = receiver.mobile;
    package.receiver_phone = receiver.phone;
    package.receiver_city = receiver.city;
    package.receiver_district = receiver.district;
    package.tidcount = 1;
    package.tid = shipment.orderNo;
    // The order has no real sub-orders, so its own number serves as both trade and sub-order;
    // tidcount, oidcount and goods_num are 1 to match.
    CTidOidMap map;
    map.AddOid(shipment.orderNo, shipment.orderNo);
    package.tidex = map.ToJson();
    package.oidcount = 1;
    package.oids = shipment.orderNo;
    package.seller_memos = shipment.sellerMemo;
    package.nums = L"1";
    package.goods_num = 1;
    package.express_facesheet_templatename = templ.name;
    package.express_facesheet_templateid = templ.id;
    // The receiver is known in plain text: it is sent as such, with no oaid.
    package.encrypt_receiver_name = receiver.name;
    package.encrypt_receiver_address = receiver.address;
    package.encrypt_receiver_mobile = receiver.mobile;
    package.encrypt_receiver_phone = receiver.phone;
    return package;
}

CloudPrintApplyRequest MakeRequest(const _tag_ExpressPrintTemplate& templ,
                                   const CPackageInfo& package)
{
    CloudPrintApplyRequest request = BuildCloudPrintApplyRequest(templ);
    CloudPrintTradeOrderInfo order;
    order.order_channels_type = L"TB";
    // The answer is searched for this same id later, so request and lookup must both use
    // kObjectId.
    order.object_id = kObjectId;
    order.trade_order_list = {package.tid};
    order.package_info.id = package.packagecode;
    // A single item with count 1, in step with the package's goods_num.
    order.package_info.items = {{1, L"补发货物"}};
    WaybillContact& recipient = order.recipient;
    recipient.city = package.receiver_city;
    recipient.detail = package.receiver_address;
    recipient.district = package.receiver_district;
    recipient.province = package.receiver_state;
    recipient.mobile = package.receiver_mobile;
    recipient.name = package.receiver_name;
    recipient.phone = package.receiver_phone;
    order.template_url = templ.template_url;
    order.user_id = package.user_id;
    request.trade_order_infos.push_back(std::move(order));
    return request;
}

ReachableJudgeQuery MakeQuery(const _tag_ExpressPrintTemplate& templ, const CPackageInfo& package)
{
    ReachableJudgeQuery query = BuildReachableJudgeQuery(templ, package);
    // The plain address replaces whatever detail the builder set. The oaid and order id are
    // cleared because the receiver is given in plain text and the platform does not know this
    // order.
    query.receiver_detail = package.receiver_address;
    query.receiver_oaid.clear();
    query.order_id.clear();
    return query;
}

bool EnsureOpen(CUserDB& db)
{
    // An open database is used as it is; OpenOnce runs only for a closed one.
    return db.IsOpened() || db.OpenOnce(L"tbtrade", 1);
}

/// Both rows or neither; the new package id, or 0 with batchId untouched.
int StoreRows(CUserDB& db, const PackageBatchRow& batch, CPackageInfo& package,
              const std::wstring& printData, const std::wstring& parentWaybillCode,
              const PackagePrintSettings& settings, int& batchId)
{
    // Held until the function returns, so statements of other threads that take this lock cannot
    // land between begin and commit.
    std::lock_guard guard(db.StatementLock());
    if (db.ExecDML("begin transaction;") < 0)
        return 0;
    const int newBatch = InsertBatchRow(db, batch);
    int packageId = 0;
    // The package row refers to its batch, so the batch must be inserted first. If that fails,
    // packageId stays 0 and the check below rolls back.
    if (newBatch > 0) {
        package.batch_id = newBatch;
        packageId = db.ExecInsertWide(
            BuildPackageInsertSql(package, EncodeStoredPrintData(printData), L"", parentWaybillCode,
                                  settings, kSupplementPackageMemo));
    }
    // The conditions run from left to right and stop at the first failure: the settling statement
    // runs only when both rows exist, and the commit only after it succeeded. A failed commit also
    // ends in the rollback.
    if (newBatch <= 0 || packageId <= 0 ||
        db.ExecDMLWide(SettledByStoredPackageSql(package.packagecode, package.waybill_code)) < 0 ||
        db.ExecDML("commit;") < 0) {
        db.ExecDML("rollback;");
        return 0;
    }
    // Set only after the commit, so the caller cannot receive the id of a batch that was rolled
    // back.
    batchId = newBatch;
    return packageId;
}

} // namespace

bool IsStoredPackageOrderNo(CUserDB& db, const std::wstring& orderNo)
{
    // A database that cannot be opened gives the same answer as a number that is not stored.
    if (!EnsureOpen(db))
        return false;
    return db.GetTableWide(L"select 1 from packageinfo where tid=" + SqlQuote(orderNo) +
                           L" limit 1;")
               .numRows() > 0;
}

std::wstring SupplementPackageCode(const std::wstring& orderNo)
{
    wchar_t digits[8];
    // The zero padding keeps the suffix at four digits: at Unix time 1700000123 the remainder is
    // 123 and the suffix "0123". The text depends on the clock, so a second call for the same
    // order may give another code.
    std::swprintf(digits, 8, L"%04d", static_cast<int>(CurrentTime() % 10000));
    return orderNo + digits;
}

SupplementWaybillResult ApplySupplementWaybill(const _tag_ExpressPrintTemplate& templ,
                                               const SupplementShipment& shipment,
                                               const SupplementWaybillServices& services)
{
    SupplementWaybillResult result;
    const PlatformCallContext& platform =
        services.platform ? *services.platform : DefaultPlatformCallContext();
    // The shop's nick selects the user id, while the platform calls below run under the template's
    // seller_nick; the two may differ.
    const std::wstring userId = services.userIdOfNick
                                    ? services.userIdOfNick(shipment.sellerNick)
                                    : g_AppUserList.GetAppUserIdByNick(shipment.sellerNick);
    // Built once and reused to the end: the saved application, the request and the stored row are
    // matched by this package code.
    CPackageInfo package = MakePackage(templ, shipment, userId);

    std::wstring reason;
    // Asked before applying, so an address judged out of reach uses up no waybill number.
    if (JudgeReachableBatch(templ.seller_nick, MakeQuery(templ, package), reason, platform,
                            services.cancel) != kReachable) {
        result.errorText = reason.empty() ? g_WaybillErrorText.Get() : reason;
        return result;
    }
    // A failed check counts as reachable; a cancelled one asks nothing more.
    if (services.cancel && services.cancel->IsSet()) {
        result.errorText = g_WaybillErrorText.Get();
        return result;
    }
    // db is null when no database was given or it could not be opened; the steps below test it
    // before using it.
    CUserDB* db = services.db && EnsureOpen(*services.db) ? services.db : nullptr;
    WaybillApplyGuard saveFirst;
    // The guard gets the application's JSON and reports whether it was saved. It captures db and
    // package by reference, which is sound because both outlive the apply call. Without a database
    // it stays empty.
    if (db)
        saveFirst = [&](const std::wstring& applyJson) {
            return SaveWaybillApplication(*db, {0, templ.seller_nick, templ.cp_code,
                                                package.packagecode, applyJson, L""}) > 0;
        };
    CloudPrintApplyResponse response;
    const ApiResult applied =
        ApplyCloudPrintWaybills(templ.seller_nick, MakeRequest(templ, package), response, platform,
                                services.cancel, saveFirst);
    if (applied != kApiOk) {
        // Only a refusal removes the saved application; after other failures the record stays in
        // the database.
        if (db && IsWaybillRefusal(applied))
            ForgetWaybillApplication(*db, package.packagecode);
        result.errorText = response.message.empty() ? g_WaybillErrorText.Get() : response.message;
        return result;
    }
    // An answer without a waybill is refused by the reader already; kept
    // here so a changed reader can never store a package without one.
    if (response.items.empty()) {
        result.errorText = kEmptyWaybillAnswerText;
        return result;
    }
    // Numbers issued for this order that end in no package are cancelled
    // at once, or kept for a later cancellation.
    auto settleIssued = [&](std::wstring text) {
        // Each issued number adds its own settlement text after a "；", so the user sees what
        // became of it. Without a database the text comes back unchanged.
        if (db) {
            for (const CloudPrintWaybillItem& issued : response.items)
                text += L"；" + SettleUnstoredWaybill(*db, templ.seller_nick, templ.cp_code,
                                                      issued.waybill_code, platform);
            ForgetWaybillApplication(*db, package.packagecode);
        }
        return text;
    };
    // An answer may hold waybills but none under this order's object id; those numbers are settled
    // as well.
    const CloudPrintWaybillItem* found = FindCloudPrintWaybillItem(response.items, kObjectId);
    if (!found) {
        result.errorText = settleIssued(kNoWaybillOfPackageText);
        return result;
    }
    const CloudPrintWaybillItem& item = *found;
    package.waybill_code = item.waybill_code;
    // Set before the storing, so a result that fails there still carries the issued number.
    result.waybillCode = item.waybill_code;

    PackageBatchRow batch;
    batch.code = shipment.batchStamp;
    batch.name = shipment.batchStamp;
    // Taken here, after the answer has arrived, when the caller gave no creation time.
    batch.created = shipment.batchCreated.empty() ? FormatNow() : shipment.batchCreated;
    batch.oidcount = 1;
    batch.goodsnum = 1;
    batch.packagecount = 1;
    batch.expressname = templ.logistics_name;
    batch.templateId = templ.id;
    batch.templateName = templ.name;
    PackagePrintSettings settings;
    settings.printer_name = templ.printer_name;

    // Without a database the id is 0, which leads into the same failure branch as a failed
    // transaction.
    const int packageId = db ? StoreRows(*db, batch, package, item.print_data,
                                         item.parent_waybill_code, settings, result.batchId)
                             : 0;
    if (packageId <= 0) {
        LogError("supplementary order %ls with waybill %ls could not be stored",
                 shipment.orderNo.c_str(), item.waybill_code.c_str());
        // With a database the number is settled and the outcome appended; without one the message
        // is built from the waybill code itself.
        result.errorText =
            db ? settleIssued(kPackageNotStoredText) : PackageNotStoredText(item.waybill_code);
        return result;
    }
    result.outcome = SupplementWaybillOutcome::Stored;
    result.packageId = packageId;
    return result;
}
