#pragma once

// The grid benchmarks' data: 50,000 records of 60 text columns the size of
// a trade list (short codes, names, amounts, a few long texts).

#include "tests/support/ReportTestRecords.h"

#include <string>
#include <vector>

namespace daxbench {

inline constexpr int kRecordCount = 50000;
inline constexpr int kColumnCount = 60;

inline std::vector<std::wstring> ColumnCaptions()
{
    std::vector<std::wstring> captions;
    for (int c = 0; c < kColumnCount; ++c)
        captions.push_back(L"字段" + std::to_wstring(c));
    return captions;
}

/// The texts of record i: column 0 an order number, column 1 one of 997
/// buyer names, columns 2 and 3 long texts, the rest short values.
inline std::vector<std::wstring> RecordTexts(int i)
{
    std::vector<std::wstring> texts(kColumnCount);
    texts[0] = L"T" + std::to_wstring(3000000000LL + i * 7919LL % 1000003);
    texts[1] = L"买家" + std::to_wstring((i * 31) % 997);
    texts[2] =
        L"浙江省杭州市西湖区文三路" + std::to_wstring(i % 500) + L"号 " + std::wstring(60, L'长');
    texts[3] = L"卖家备注: 请尽快发货, 客户要求顺丰快递, 不要放快递柜 " + std::to_wstring(i);
    for (int c = 4; c < kColumnCount; ++c)
        texts[c] = std::to_wstring((i + c) % 1000) + L".00";
    return texts;
}

/// The keys and texts of every record, made once: the grids and the list
/// take them as the rows a list read, so a round measures what a control
/// does with them, not the formatting of three million numbers.
struct BenchRows {
    std::vector<std::wstring> keys;
    std::vector<std::vector<std::wstring>> texts;
};
inline const BenchRows& AllRecordTexts()
{
    static const BenchRows rows = [] {
        BenchRows made;
        for (int i = 0; i < kRecordCount; ++i) {
            made.keys.push_back(L"k" + std::to_wstring(i));
            made.texts.push_back(RecordTexts(i));
        }
        return made;
    }();
    return rows;
}

/// Records of whole items, or lean records (the form the lists keep).
inline void FillRecords(CReportGridCore& grid, bool lean = false)
{
    const BenchRows& rows = AllRecordTexts();
    grid.ReserveRecords(kRecordCount);
    for (int i = 0; i < kRecordCount; ++i) {
        if (lean)
            grid.AddRecord(std::make_unique<daxtest::LeanTextRecord>(rows.keys[size_t(i)],
                                                                     rows.texts[size_t(i)]));
        else
            daxtest::AddTextRecord(grid, rows.keys[size_t(i)], rows.texts[size_t(i)]);
    }
}

} // namespace daxbench
