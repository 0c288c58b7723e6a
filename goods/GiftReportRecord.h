#pragma once

// CGiftReportRecord: one gift parcel of the gift list: the row number and
// tick box, then 23 cells (cell i shows in column i of kGiftReportColumns);
// the price cell shows price / 100 as money, the state cell a text by the
// stored consign_status, and the row takes the state's colour. Its key is
// the row id (the export and the re-consignment find rows by it); it also
// keeps print_data, which no column shows. A failed parcel carries the
// "发货" button in its state cell: the state cell is made by the list's
// factory then, which puts the button there. Built on any thread, then
// belongs to the UI thread with its grid.

#include "common/ReportRecordBase.h"
#include "db/GiftRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct GiftReportColumn {
    const wchar_t* caption;
    const wchar_t* field;
    int width;
    bool shown; ///< shown when the list has no saved layout
    int kind;   ///< the column's tag
};

inline constexpr int kGiftReportColumnCount = 23;
extern const GiftReportColumn kGiftReportColumns[kGiftReportColumnCount];
/// The grid layout the gift list saves its columns under.
inline constexpr int kGiftReportLayoutId = 8;

/// Cells with a role of their own.
namespace GiftReportCell {
inline constexpr int CpCode = 0;
inline constexpr int WaybillCode = 1;
inline constexpr int Tids = 10;
inline constexpr int SellerNick = 11;
inline constexpr int Price = 17;
inline constexpr int Status = 18;
inline constexpr int ConsignTime = 19;
inline constexpr int Memo = 20;
} // namespace GiftReportCell

/// Row text colours (0x00BBGGRR).
inline constexpr std::uint32_t kGiftSucceededColor = 0xFF0000; // blue
inline constexpr std::uint32_t kGiftFailedColor = 0x0000FF;    // red
inline constexpr std::uint32_t kGiftOtherColor = 0;            // black

/// What a re-consignment leaves in its row.
struct GiftReconsignOutcome {
    bool sent = false;  ///< the platform accepted the sending
    bool stored = true; ///< every local write succeeded
    std::wstring statusText;
    std::wstring consignTime;
    std::wstring memo;
};

class CGiftReportRecord;

/// Makes the state cell of a failed parcel (the one with the button).
using GiftButtonCellFactory =
    std::function<std::unique_ptr<CXTPReportRecordItem>(CGiftReportRecord& record)>;

class CGiftReportRecord : public CDReportRecordBase {
public:
    /// Without a factory a failed parcel's state cell is a plain text.
    explicit CGiftReportRecord(GiftButtonCellFactory buttonCell = {});

    /// Fills the cells, the key, the hidden print_data and the colours from
    /// the row. Once per record.
    void SetRow(const GiftPackageRow& row);

    int GetId() const { return m_id; }
    const std::wstring& GetPrintData() const { return m_printData; }
    /// Cell i of the column table, or null.
    CXTPReportRecordItem* GetCell(int column) const;
    /// The shown text of a cell.
    const std::wstring& CellText(int column) const;
    /// Whether the state cell shows the "发货" button now.
    bool HasConsignButton() const { return m_consignButton; }

    /// What a re-consignment sends: the id and, from the cells, seller_nick,
    /// tids, waybill_code and cp_code.
    GiftPackageRow ReconsignRow() const;
    /// Shows a re-consignment's result: state, time and memo cells; a sent
    /// parcel loses its button and turns blue.
    void ShowReconsignOutcome(const GiftReconsignOutcome& outcome);

private:
    GiftButtonCellFactory m_buttonCell;
    std::vector<std::unique_ptr<CXTPReportRecordItem>> m_cells;
    std::wstring m_printData;
    int m_id = 0;
    bool m_consignButton = false;
};

/// The state cell's text for a stored consign_status; the colour the row
/// takes (kReportColorDefault: the grid's own) and whether it has the button.
struct GiftStatusLook {
    const wchar_t* text;
    std::uint32_t color;
    bool button;
};
GiftStatusLook GiftStatusLookOf(const std::wstring& consignStatus);
