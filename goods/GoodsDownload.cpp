#include "goods/GoodsDownload.h"

#include "common/JsonReadHelpers.h"
#include "common/StringHelpers.h"
#include "db/UserStockDB.h"
#include "net/ItemRequests.h"

#include <cwchar>
#include <mutex>

namespace {

std::wstring Member(const cJSON* good, const char* key)
{
    return JsonItemToString(cJSON_GetObjectItemCaseSensitive(good, key));
}

int Unsigned(const cJSON* good, const char* key)
{
    return static_cast<int>(wcstoul(Member(good, key).c_str(), nullptr, 10));
}

bool Flag(const cJSON* good, const char* key)
{
    return JsonItemToStringA(cJSON_GetObjectItemCaseSensitive(good, key)) == "true";
}

std::wstring Formatted(const wchar_t* format, int first, int second)
{
    wchar_t text[64];
    swprintf(text, std::size(text), format, first, second);
    return text;
}

} // namespace

const wchar_t* GoodsStateName(int state)
{
    switch (state) {
    case 32:
        return L"线上在售";
    case 1:
        return L"线上仓库定时上架";
    case 2:
        return L"线上仓库从未上架";
    case 4:
        return L"线上仓库我下架的";
    case 8:
        return L"线上仓库全部卖完";
    case 16:
        return L"线上仓库违规下架";
    case 7:
        return L"等待所有上架";
    default:
        return L"未知";
    }
}

ShortItemRecord ReadShortItem(const cJSON* good, int state)
{
    ShortItemRecord item;
    item.banner = state;
    item.num_iid = Member(good, "num_iid");
    item.title = Member(good, "title");
    item.nick = Member(good, "nick");
    item.type = Member(good, "type");
    item.cid = Member(good, "cid");
    item.seller_cids = Member(good, "seller_cids");
    item.props = Member(good, "props");
    item.pic_url = Member(good, "pic_url");
    item.list_time = Member(good, "list_time");
    item.delist_time = Member(good, "delist_time");
    item.price = Member(good, "price");
    item.modified = Member(good, "modified");
    item.approve_status = Member(good, "approve_status");
    item.postage_id = Member(good, "postage_id");
    item.outer_id = Member(good, "outer_id");
    item.num = Unsigned(good, "num");
    item.valid_thru = Unsigned(good, "valid_thru");
    item.sold_quantity = Unsigned(good, "sold_quantity");
    item.has_discount = Flag(good, "has_discount");
    item.has_invoice = Flag(good, "has_invoice");
    item.has_warranty = Flag(good, "has_warranty");
    item.has_showcase = Flag(good, "has_showcase");
    item.is_virtual = Flag(good, "is_virtual");
    item.is_taobao = Flag(good, "is_taobao");
    item.is_ex = Flag(good, "is_ex");
    item.is_cspu = Flag(good, "is_cspu");
    return item;
}

GoodsPageRequest PlatformGoodsPageRequest(const std::wstring& nick, ManualResetEvent* cancel,
                                          const PlatformCallContext& context)
{
    return [nick, cancel, context](const ShopItemQuery& query, JsonItemRef& answer,
                                   std::wstring& errorText) {
        const ApiResult result = DownloadShopItems(nick, query, cancel, answer, context);
        if (result != kApiOk)
            errorText = g_ItemClientSettings.m_errorText.Get();
        return result;
    };
}

CGoodsDownload::CGoodsDownload(std::wstring nick, DatabaseFinder findDatabase,
                               GoodsPageRequest request, IJobSink& sink, const CStopEvent& stop)
    : m_nick(std::move(nick)), m_findDatabase(std::move(findDatabase)),
      m_request(std::move(request)), m_sink(sink), m_stop(stop)
{
}

void CGoodsDownload::Log(std::wstring text)
{
    m_sink.Log(LogSeverity::Info, std::move(text));
}

void CGoodsDownload::LogAndStatus(std::wstring text)
{
    Log(text);
    m_sink.SetStatus(0, std::move(text));
}

void CGoodsDownload::Run()
{
    Log(L"开始下载店铺宝贝");
    if (m_nick.empty())
        Log(L"请选择店铺");
    else
        for (int state : kDownloadedGoodsStates)
            DownloadItemsOfState(state);
    LogAndStatus(m_stop.IsSet() ? L"退出下载店铺宝贝" : L"完成下载店铺宝贝");
}

ApiResult CGoodsDownload::DownloadItemsOfState(int state)
{
    CUserStockDB* db = m_findDatabase ? m_findDatabase(m_nick) : nullptr;
    if (!db)
        return 0;
    const std::wstring name = GoodsStateName(state);
    ShopItemQuery query{state, 1, kGoodsPageSize, L"modified:desc", L""};
    if (m_stop.IsSet())
        return kApiCancelled;
    Log(L"开始下载" + name + L"宝贝......");

    JsonItemRef answer;
    std::wstring error;
    int page = 1;
    int total = 0;
    int stateCount = 0;
    std::wstring lastModified;
    bool requested = m_request(query, answer, error) == kApiOk;
    if (!requested)
        Log(error);
    while (requested) {
        if (m_stop.IsSet())
            return kApiCancelled;
        if (query.page_no == 1) {
            const std::wstring totalText =
                JsonGetStringEx(answer, "total_results", kJsonUnlimitedDepth);
            total = static_cast<int>(wcstol(totalText.c_str(), nullptr, 10));
            if (totalText.empty() || total < 1)
                break;
            const std::wstring counted =
                L" 共" + std::to_wstring(total) + L" 截止日期:" + query.end_modified;
            Log(L"开始下载" + name + L"宝贝" + counted);
            m_sink.SetStatus(0, L"正在下载" + name + L"宝贝" + counted);
        }
        const int handledBefore = stateCount;
        if (!StorePage(*db, answer, state, page, stateCount, lastModified))
            break;
        // An empty page would page on for ever, and so would a new window
        // that starts at the same good as the last.
        if (stateCount == handledBefore || static_cast<long long>(page) * kGoodsPageSize >= total)
            break;
        if (page < kGoodsPageWindow) {
            ++page;
            ++query.page_no;
        } else {
            if (lastModified == query.end_modified)
                break;
            page = 1;
            query.page_no = 1;
            query.end_modified = lastModified;
        }
        answer = JsonItemRef();
        error.clear();
        if (m_request(query, answer, error) != kApiOk) {
            Log(error);
            break;
        }
    }
    LogAndStatus((m_stop.IsSet() ? L"退出" : L"完成") + name + L"宝贝下载");
    return 0;
}

bool CGoodsDownload::StorePage(CUserStockDB& db, const JsonItemRef& answer, int state, int page,
                               int& stateCount, std::wstring& lastModified)
{
    const cJSON* items = JsonFindItem(answer, "items", false, kJsonUnlimitedDepth);
    const cJSON* goods = items ? items->child : nullptr;
    if (!cJSON_IsArray(goods))
        return false;
    Log(Formatted(L"第%d页 %d个宝贝", page, cJSON_GetArraySize(goods)));

    // The page is one transaction, and no other thread's statement may join it.
    std::lock_guard lock(db.StatementLock());
    db.ExecDML("begin;");
    for (const cJSON* good = goods->child; good; good = good->next) {
        ShortItemRecord item = ReadShortItem(good, state);
        lastModified = item.modified;
        const wchar_t* logText;
        switch (db.FindShortItem(item)) {
        case kShortItemMissing:
            db.ExecDMLWide(BuildShortItemInsertSql(item));
            logText = L"[%d] %d 新增 下载宝贝:";
            break;
        case kShortItemChanged:
            item.dbstate = 2;
            db.ExecDMLWide(BuildShortItemUpdateSql(item));
            logText = L"[%d] %d 更新 下载宝贝:";
            break;
        default:
            db.SetShortItemState(item.num_iid);
            logText = L"[%d] %d 跳过 宝贝:";
        }
        ++stateCount;
        ++m_runningCount;
        Log(Formatted(logText, stateCount, m_runningCount) + item.title);
    }
    db.ExecDML("commit;");
    return true;
}
