#pragma once

// CGoodsReportRecord: one item row of the goods report: tick box, title,
// merchant code, short title (edited in place), unit price, quantity sold and
// sales; keyed by the item id. Its preview line shows the item's thumbnail,
// the file beside the stored picture path with "_sum.jpg" appended, which
// the grid loads only when the row is drawn. kGoodsReportColumns is the
// column table in cell order. Built on any thread; the grid owns it.

#include "common/ReportRecordBase.h"

#include <string>

class CppSQLite3Table;

struct GoodsReportColumn {
    const wchar_t* caption;
    const wchar_t* fieldName;
    int width;
    int kind;
};

inline constexpr int kGoodsReportColumnCount = 6;
extern const GoodsReportColumn kGoodsReportColumns[kGoodsReportColumnCount];
/// The column kind of the editable short-title column.
inline constexpr int kGoodsShortTitleKind = 705;
inline constexpr int kGoodsReportLayoutId = 14;

/// A row of the report's statement, read on the view's worker.
struct GoodsReportRow {
    std::wstring numIid, title, price;
    int quantity = 0;
    std::wstring sales, shortTitle, outerIid, picturePath;
};
GoodsReportRow ReadGoodsReportRow(const CppSQLite3Table& table);

class CGoodsReportRecord : public CDReportRecordBase {
public:
    explicit CGoodsReportRecord(GoodsReportRow row);

    /// The thumbnail markup; the picture path is escaped.
    void LoadPreviewText() override;

    const std::wstring& NumIid() const { return m_numIid; }
    const std::wstring& PicturePath() const { return m_picturePath; }

    CXTPReportRecordItemText m_title;
    CXTPReportRecordItemText m_outerIid;
    CXTPReportRecordItemText m_shortTitle;
    CReportRecordItemPrice m_price;
    CXTPReportRecordItemNumber m_quantity;
    CReportRecordItemPrice m_sales;

private:
    std::wstring m_picturePath;
    std::wstring m_numIid;
};

/// The preview markup of a picture path.
std::wstring GoodsThumbnailMarkup(const std::wstring& picturePath);
