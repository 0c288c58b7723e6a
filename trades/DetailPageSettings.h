#pragma once

// Where the detail pages point outside the program: the vendor's web host
// (the lock picture of "查看买家信息"), the platform's icon host (memo flags),
// its trade host (goods snapshots) and its chat-contact address (the buyer
// card's nick link). They come from [detailpages] of daxClient.ini
// ("webhost", "iconhost", "tradehost", "chathost"); a missing file or key
// keeps the default.

#include <filesystem>
#include <string>

struct DetailPageSettings {
    std::wstring webHost = L"https://www.orvanesoft.example"; ///< scheme and host, no path
    std::wstring iconHost = L"https://img.alicdn.com";        ///< scheme and host, no path
    std::wstring tradeHost = L"https://trade.taobao.com";     ///< scheme and host, no path
    std::wstring chatHost = L"https://amos.alicdn.com";       ///< scheme and host, no path
};

/// The settings of the file; defaults for what it does not name.
DetailPageSettings LoadDetailPageSettings(const std::filesystem::path& file);
