/*
 * Turns the picks of the download dialog into the query to send: a status by its index in a fixed
 * table, a preset as a start text reckoned back from the time the caller passes in. The clock is
 * not read here, so the same arguments give the same texts.
 */
#include "trades/DownloadRangeChoices.h"

#include "trades/TradeDownloader.h"

const std::vector<TradeStatusChoice>& DownloadStatusChoices()
{
    static const std::vector<TradeStatusChoice> choices = {
        {L"所有状态", L""},
        {L"等待买家付款", L"ALL_WAIT_PAY"},
        {L"买家已付款，等待卖家发货", L"WAIT_SELLER_SEND_GOODS"},
        {L"卖家已发货，等待买家确认收货", L"WAIT_BUYER_CONFIRM_GOODS"},
        {L"买家已签收,货到付款专用", L"TRADE_BUYER_SIGNED"},
        {L"交易成功", L"TRADE_FINISHED"},
        {L"交易关闭", L"ALL_CLOSED"},
    };
    return choices;
}

const wchar_t* RangePresetText(RangePreset preset)
{
    // Indexed by the enum's value, so the texts must stay in the order of RangePreset.
    static const wchar_t* const kTexts[kRangePresetCount] = {
        L"当天",       L"最近24小时", L"最近三天",   L"最近七天",
        L"最近半个月", L"最近一个月", L"最近三个月", L"自定义时间"};
    return kTexts[static_cast<int>(preset)];
}

std::wstring RangePresetStart(RangePreset preset, TimeValue now)
{
    switch (preset) {
    case RangePreset::Today:
        // Keeps the ten characters of the date: "2024-05-06 13:20:00" becomes "2024-05-06
        // 00:00:00".
        return FormatTime(now).substr(0, 10) + L" 00:00:00";
    case RangePreset::Last24Hours:
        return FormatTime(now - 86400);
    case RangePreset::LastThreeDays:
        return FormatTime(now - 259200);
    case RangePreset::LastSevenDays:
        return FormatTime(now - 604800);
    case RangePreset::LastHalfMonth:
        // 15 days of 86400 seconds; the month presets are likewise a flat 30 and 90 days, whatever
        // the calendar says.
        return FormatTime(now - 1296000);
    case RangePreset::LastMonth:
        return FormatTime(now - 2592000);
    case RangePreset::LastThreeMonths:
        return FormatTime(now - 7776000);
    case RangePreset::Custom:
        break;
    }
    return {};
}

TradeListQuery MakeRangeQuery(int statusChoice, const std::wstring& start, const std::wstring& end)
{
    const auto& choices = DownloadStatusChoices();
    TradeListQuery query;
    if (statusChoice >= 0 && statusChoice < static_cast<int>(choices.size()))
        query.status = choices[statusChoice].value;
    query.start = start;
    query.end = end;
    query.type = kDownloadTradeTypes;
    return query;
}
