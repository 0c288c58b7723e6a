#pragma once

// The automatic consignment of every trade the platform lists as waiting for
// shipment, shop by shop: the numbered-waybill run (consecutive waybill
// numbers of one company) and the seller-delivery run (the seller's own
// courier). Trades paid above a limit are skipped; every trade of a page is
// first announced on the QIMEN channel. Nothing is written locally.
//
// A run lives on a task window's worker: it blocks on each platform call and
// tests the stop event before each shop, each page and each trade, so after
// Stop nothing more is sent. The waybill counter is the run's and carries
// from shop to shop.

#include "common/JobProgress.h"
#include "common/JobSink.h"
#include "net/PlatformCallContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ManualResetEvent;

inline constexpr const wchar_t* kInvalidAmountText = L"输入有效的金额";
inline constexpr const wchar_t* kWaybillOutOfRangeText =
    L"起始快递单号末尾的数字太大，无法递增，请重新输入";
inline constexpr const wchar_t* kWaybillsUsedUpText = L"快递单号末尾的数字已到上限，停止发货";

/// Trades per page of the waiting-trade list.
inline constexpr int kAutoConsignmentPageSize = 80;
/// Failures in a row (seen after a page) that end a shop.
inline constexpr int kAutoConsignmentFailureLimit = 50;

/// An amount limit in fen from the leading number of a text (blanks, an
/// optional sign, digits, an optional point and decimals; decimals past the
/// fen dropped towards minus infinity, which compares exactly with whole-fen
/// payments). None when the text starts with no number or has more than 15
/// digits of yuan.
std::optional<int64_t> ReadAmountLimitFen(std::wstring_view text);

/// A payment text in fen: exactly as decimal text; what is not such text is
/// read by its leading number, else as 0.
int64_t PaymentInFen(std::wstring_view payment);

/// The first waybill number can be counted up (its trailing number is inside
/// the 64-bit range).
bool FirstWaybillCanCount(const std::wstring& firstWaybill);

struct AutoConsignmentParams {
    enum class Kind { Waybill, SellerDelivery };
    Kind kind = Kind::Waybill;
    std::wstring firstWaybill; ///< the entered number: the first trade gets the next one
    std::wstring companyCode;
    std::wstring courierName;
    std::wstring courierMobile;
    int64_t amountLimitFen = 0;
};

class CAutoConsignmentRun {
public:
    CAutoConsignmentRun(IJobSink& sink, IJobProgress* progress, AutoConsignmentParams params,
                        ManualResetEvent& stop,
                        const PlatformCallContext& context = DefaultPlatformCallContext());

    /// Every shop in order with the run's per-shop operation.
    void Run(const std::vector<std::wstring>& shops);
    void ConsignShop(const std::wstring& nick);
    void SellerSendShop(const std::wstring& nick);

    /// The last waybill number handed out (the entered one before any).
    const std::wstring& CurrentWaybill() const { return m_waybill; }

private:
    void RunShop(const std::wstring& nick);
    /// False when the page could not be read (no further page).
    bool RunPage(const std::wstring& nick, const std::wstring& start, const std::wstring& end,
                 int page, int& failures);
    /// False when the run must end (stopped, or no waybill number left).
    bool SendTrade(const std::wstring& nick, const std::wstring& tid, int& failures);

    IJobSink& m_sink;
    IJobProgress* m_progress;
    AutoConsignmentParams m_params;
    ManualResetEvent& m_stop;
    const PlatformCallContext& m_context;
    std::wstring m_waybill;
    bool m_ended = false; ///< the waybill numbers ran out
};
