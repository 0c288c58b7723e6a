/*
 * Ships the waiting trades of a list of shops and passes over those above an amount limit. For
 * each shop RunShop counts the trades of the last thirty days and walks their pages; RunPage
 * fetches one page, reports its Qimen stages and hands each trade within the limit to SendTrade.
 * The waybill number and m_ended carry over from shop to shop, while the failure count starts
 * again at 0 for each.
 */
#include "shipping/AutoConsignment.h"

#include "common/ManualResetEvent.h"
#include "common/StringHelpers.h"
#include "common/TimeTexts.h"
#include "net/LogisticsCalls.h"
#include "net/QimenCalls.h"
#include "net/RefundAmount.h"
#include "net/TradeListCalls.h"
#include "platform/SystemSettings.h"
#include "shipping/OrderConsignment.h"

#include <cwctype>

namespace {

constexpr int64_t kThirtyDays = 2592000;
// Fifteen digits keep yuan * 100 below 10^17, well inside int64_t. Leading zeros count as digits
// too.
constexpr size_t kMaxYuanDigits = 15;
constexpr const wchar_t* kCancelledText = L"取消发货任务";
constexpr const wchar_t* kQimenStages[] = {L"QIMEN_ERP_TRANSFER", L"QIMEN_ERP_CHECK",
                                           L"QIMEN_CP_NOTIFY", L"QIMEN_CP_OUT"};

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The count and the page queries share this filter, so the page numbers worked out from the total
// fit the pages fetched.
TradeListQuery WaitingTrades(const std::wstring& start, const std::wstring& end)
{
    TradeListQuery query;
    query.status = L"WAIT_SELLER_SEND_GOODS";
    query.type = L"guarantee_trade,auto_delivery,ec,cod,fixed,step,pre_auth_type";
    query.start = start;
    query.end = end;
    return query;
}

} // namespace

// Rounds down to whole fen: "12.345" gives 1234 and "-12.345" gives -1235. A payment in whole fen
// therefore compares with the result as it would with the exact limit. Text after the number is
// ignored, so "12abc" gives 1200.
std::optional<int64_t> ReadAmountLimitFen(std::wstring_view text)
{
    size_t at = 0;
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
        negative = text[at++] == L'-';
    int64_t yuan = 0;
    size_t yuanDigits = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at, ++yuanDigits) {
        if (yuanDigits == kMaxYuanDigits)
            return std::nullopt;
        yuan = yuan * 10 + (text[at] - L'0');
    }
    int64_t fen = 0;
    int fenDigits = 0;
    bool belowFen = false; // a non-zero digit after the second decimal
    size_t decimals = 0;
    if (at < text.size() && text[at] == L'.') {
        for (++at; at < text.size() && IsDigit(text[at]); ++at, ++decimals) {
            if (fenDigits < 2) {
                fen = fen * 10 + (text[at] - L'0');
                ++fenDigits;
            } else if (text[at] != L'0') {
                belowFen = true;
            }
        }
    }
    // A lone sign or point is no number, but ".5" gives 50 and "5." gives 500.
    if (yuanDigits == 0 && decimals == 0)
        return std::nullopt;
    // Fills up missing decimals: "12.5" has read 5 so far, which becomes 50 fen, 1250 in total.
    for (; fenDigits < 2; ++fenDigits)
        fen *= 10;
    const int64_t total = yuan * 100 + fen;
    if (!negative)
        return total;
    return -total - (belowFen ? 1 : 0);
}

// The exact conversion goes first; the looser limit reader is the fallback, and text that neither
// can read counts as 0.
int64_t PaymentInFen(std::wstring_view payment)
{
    if (const std::optional<int64_t> exact = RefundFeeInFen(payment))
        return *exact;
    return ReadAmountLimitFen(payment).value_or(0);
}

bool FirstWaybillCanCount(const std::wstring& firstWaybill)
{
    return !IncrementTrailingNumber(firstWaybill).empty();
}

CAutoConsignmentRun::CAutoConsignmentRun(IJobSink& sink, IJobProgress* progress,
                                         AutoConsignmentParams params, ManualResetEvent& stop,
                                         const PlatformCallContext& context)
    : m_sink(sink), m_progress(progress), m_params(std::move(params)), m_stop(stop),
      m_context(context), m_waybill(m_params.firstWaybill)
{
}

void CAutoConsignmentRun::Run(const std::vector<std::wstring>& shops)
{
    // A set stop does not leave this loop: each remaining shop logs the cancellation and returns.
    // Once the waybill numbers are used up, the remaining shops return without a log line.
    for (const std::wstring& nick : shops) {
        if (m_params.kind == AutoConsignmentParams::Kind::Waybill)
            ConsignShop(nick);
        else
            SellerSendShop(nick);
    }
}

void CAutoConsignmentRun::ConsignShop(const std::wstring& nick)
{
    RunShop(nick);
}

void CAutoConsignmentRun::SellerSendShop(const std::wstring& nick)
{
    RunShop(nick);
}

void CAutoConsignmentRun::RunShop(const std::wstring& nick)
{
    if (m_ended)
        return;
    if (m_stop.IsSet()) {
        m_sink.Log(LogSeverity::Error, kCancelledText);
        return;
    }
    // The offset moves the local time to the platform's clock. Both ends are fixed once per shop,
    // so the count and every page cover the same period.
    const int64_t offset = g_Settings.m_platformClockOffset;
    const std::wstring start = FormatNowPlusSeconds(offset - kThirtyDays);
    const std::wstring end = FormatNowPlusSeconds(offset);

    TradeListQuery count = WaitingTrades(start, end);
    count.fields = L"tid";
    count.use_has_next = L"false";
    count.page_size = 1;
    count.page_no = 1;
    int32_t total = 0;
    if (TradesSoldGetCount(nick, count, &m_stop, total, m_context) != kApiOk) {
        m_sink.Log(LogSeverity::Error,
                   L"店铺：" + nick + L" 下载订单返回错误：" + g_TradeErrorText.Get() + L"\r\n");
        return;
    }
    m_sink.Log(LogSeverity::Info, L"下载订单记录 " + start + L"至" + end + L"时间段  共" +
                                      std::to_wstring(total) + L"个记录\r\n");
    if (total <= 0)
        return;
    if (m_progress) {
        m_progress->SetProgressRange(total);
        m_progress->SetProgressPos(0);
    }
    // From the last page to the first: each shipped trade leaves the list,
    // so the pages not yet read keep their places.
    int failures = 0;
    // Rounds up so that a partly filled last page is read too: if a page held 40 trades, 41 trades
    // would make 2 pages.
    const int pages = (total + kAutoConsignmentPageSize - 1) / kAutoConsignmentPageSize;
    for (int page = pages; page >= 1; --page) {
        if (m_stop.IsSet()) {
            m_sink.Log(LogSeverity::Error, kCancelledText);
            return;
        }
        // False ends this shop only; Run still goes on to the next one.
        if (!RunPage(nick, start, end, page, failures) || m_ended)
            return;
        // Checked between pages, so a page is worked through even when the limit is passed on the
        // way. The count covers failures in a row, across pages, because a successful send sets it
        // back to 0.
        if (failures > kAutoConsignmentFailureLimit)
            return;
    }
}

bool CAutoConsignmentRun::RunPage(const std::wstring& nick, const std::wstring& start,
                                  const std::wstring& end, int page, int& failures)
{
    TradeListQuery query = WaitingTrades(start, end);
    query.fields = L"tid,modified,status,buyer_nick,payment";
    query.use_has_next = L"true";
    query.page_size = kAutoConsignmentPageSize;
    query.page_no = page;
    TradeListRows rows;
    int32_t lastPage = 0;
    if (TradesSoldGetPage(nick, query, &m_stop, rows, lastPage, m_context) != kApiOk) {
        m_sink.Log(LogSeverity::Error, L"店铺：" + nick +
                                           L" taobao_trades_sold_get_tids下载订单返回错误：" +
                                           g_TradeErrorText.Get() + L"\r\n");
        return false;
    }
    if (!rows.empty()) {
        std::vector<std::wstring> tids;
        tids.reserve(rows.size());
        for (const auto& row : rows)
            tids.push_back(row->tid);
        // The stages go out in array order for the whole page before its first trade is sent, and
        // they include trades that the amount limit then holds back.
        for (const wchar_t* stage : kQimenStages)
            ProduceQimenEvents(nick, tids, stage, m_context);
    }
    for (const auto& row : rows) {
        if (m_stop.IsSet()) {
            m_sink.Log(LogSeverity::Error, kCancelledText);
            return false;
        }
        // Only a payment above the limit is held back: with a limit of 5000 fen, 50.00 is sent and
        // 50.01 is not. A trade without a payment text skips the comparison and is sent.
        if (!row->payment.empty() && PaymentInFen(row->payment) > m_params.amountLimitFen) {
            m_sink.Log(LogSeverity::Info, L"店铺：" + nick + L" 订单" + row->tid + L" 金额" +
                                              row->payment + L" 不执行发货\r\n");
        } else if (!SendTrade(nick, row->tid, failures)) {
            return false;
        }
        // Trades held back and failed sends step the bar as well, since the range is the count of
        // all waiting trades.
        if (m_progress)
            m_progress->StepProgress();
    }
    return true;
}

// The send gets no stop event: a stop would drop the answer of a send already
// on its way, which may have shipped the trade while the log said it failed.
bool CAutoConsignmentRun::SendTrade(const std::wstring& nick, const std::wstring& tid,
                                    int& failures)
{
    const bool numbered = m_params.kind == AutoConsignmentParams::Kind::Waybill;
    ApiResult result = kApiError;
    if (numbered) {
        // The number is counted up before the send, so the first trade gets the one after
        // m_params.firstWaybill.
        std::wstring next = IncrementTrailingNumber(m_waybill);
        if (next.empty()) {
            m_sink.Log(LogSeverity::Error, kWaybillsUsedUpText);
            // Stops the whole run, not just this shop, because all shops draw on the same number
            // series.
            m_ended = true;
            return false;
        }
        // Stored before the send and not taken back on failure, so a failed trade uses up its
        // number and the next trade gets a fresh one.
        m_waybill = std::move(next);
        const std::wstring subTid = WaitingSubOrderList(tid, m_context);
        result = LogisticsOfflineSend(nick, tid, subTid.empty() ? nullptr : subTid.c_str(),
                                      m_waybill, m_params.companyCode, nullptr, m_context);
    } else {
        result = LogisticsSellerSend(nick, tid, m_params.courierMobile, m_params.courierName, {},
                                     nullptr, m_context);
    }
    const std::wstring head =
        L"店铺：" + nick + L" 订单" + tid + (numbered ? L" 面单号" + m_waybill : std::wstring());
    if (result == kLogisticsSent) {
        m_sink.Log(LogSeverity::Info, head + L" 发货成功\r\n");
        failures = 0;
    } else {
        m_sink.Log(LogSeverity::Error,
                   head + L" 发货返回错误：" + g_LogisticsErrorText.Get() + L"\r\n");
        ++failures;
    }
    // A failed send also returns true, so the page goes on with its next trade; RunShop judges the
    // failure count.
    return true;
}
