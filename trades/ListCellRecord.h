#pragma once

// The record of a list whose cells come straight from one row structure:
// a table names, per cell in column order, the kind of item and the field
// it shows; the record creates its items from the table and fills them from
// a row. Shared by the trade workspace's lists and the grouped sub-order
// list. A record may be built and filled on a worker; once added to a grid
// it belongs to the UI thread, like every record.

#include "common/ReportRecordBase.h"
#include "db/TradeCodeTexts.h"
#include "trades/ReportRecordItemTradeInfo.h"

#include <cstdint>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

enum class ListCellKind : std::uint8_t {
    Text,      ///< the text field as it is
    Number,    ///< the integer field
    Money,     ///< the text field's decimal value (0 when empty), "￥%.2f"
    YesNo,     ///< "是" for a non-zero integer field, else "否"
    Flag,      ///< the seller's flag icon of the integer field
    Code,      ///< the display text of a platform code (`codeField`)
    StateWord, ///< the row state of the integer field ("同步", "更新", ...)
    Empty,     ///< a text cell the row never fills
    Receiver,  ///< the receiver item of the grouped list, filled by its record
};

template <class Row> struct ListCellDef {
    ListCellKind kind;
    std::wstring Row::*text = nullptr;
    int Row::*number = nullptr;
    const wchar_t* codeField = nullptr;
};

/// The word of a row state: 1 "同步", 2 "更新", 3 "新增", else "未知".
const wchar_t* RecordStateWord(int dbstate);
/// The text colour of a row state: blue for 2, red for 3, else the default.
std::uint32_t RecordStateTextColor(int dbstate);
/// The decimal value at the start of a money text; 0 for an empty text.
double MoneyValue(const std::wstring& text);

template <class Row> class CListCellRecord : public CDReportRecordBase {
public:
    /// The item showing cell `cell` (0-based, in column order).
    CXTPReportRecordItem* CellItem(int cell) const { return GetItem(m_firstCell + cell); }
    /// The caption of the cell.
    const std::wstring& CellText(int cell) const { return CellItem(cell)->GetCaption(); }

protected:
    /// Creates one item per cell of the table (which must outlive the record).
    CListCellRecord(const ListCellDef<Row>* cells, int count, bool hasTickBox)
        : CDReportRecordBase(count, hasTickBox), m_cells(cells), m_count(count),
          m_firstCell(hasTickBox ? 2 : 1)
    {
        int sizes[6] = {};
        for (int i = 0; i < count; ++i)
            ++sizes[Store(cells[i].kind)];
        // Sized once: the record refers to the items by address.
        m_texts = std::vector<CXTPReportRecordItemText>(sizes[0]);
        m_numbers = std::vector<CXTPReportRecordItemNumber>(sizes[1]);
        m_prices = std::vector<CReportRecordItemPrice>(sizes[2]);
        m_yesNo = std::vector<CReportRecordItemBoolean>(sizes[3]);
        m_flags = std::vector<CReportRecordItemFlag>(sizes[4]);
        m_receivers = std::vector<CReportRecordItemTradeInfo>(sizes[5]);
        int next[6] = {};
        for (int i = 0; i < count; ++i) {
            switch (Store(cells[i].kind)) {
            case 0:
                AddItem(&m_texts[next[0]++]);
                break;
            case 1:
                AddItem(&m_numbers[next[1]++]);
                break;
            case 2:
                AddItem(&m_prices[next[2]++]);
                break;
            case 3:
                AddItem(&m_yesNo[next[3]++]);
                break;
            case 5:
                AddItem(&m_receivers[next[5]++]);
                break;
            default:
                AddItem(&m_flags[next[4]++]);
                break;
            }
        }
    }

    /// Fills every cell from the row, whose texts move into the cells; a row
    /// state 2 or 3 colours the text.
    void FillCells(Row& row)
    {
        for (int i = 0; i < m_count; ++i) {
            const ListCellDef<Row>& cell = m_cells[i];
            CXTPReportRecordItem* item = CellItem(i);
            switch (cell.kind) {
            case ListCellKind::Text:
                static_cast<CXTPReportRecordItemText*>(item)->SetValue(std::move(row.*cell.text));
                break;
            case ListCellKind::Number:
                static_cast<CXTPReportRecordItemNumber*>(item)->SetValue(row.*cell.number);
                break;
            case ListCellKind::Money:
                static_cast<CReportRecordItemPrice*>(item)->SetValue(MoneyValue(row.*cell.text));
                break;
            case ListCellKind::YesNo:
                item->SetCaption(row.*cell.number != 0 ? L"是" : L"否");
                break;
            case ListCellKind::Flag: {
                auto* flag = static_cast<CReportRecordItemFlag*>(item);
                flag->SetValue(row.*cell.number);
                flag->SetIconIndex(row.*cell.number + CReportRecordItemFlag::kFirstFlagIcon);
                break;
            }
            case ListCellKind::Code:
                static_cast<CXTPReportRecordItemText*>(item)->SetValue(
                    GetTradeCodeText(cell.codeField, (row.*cell.text).c_str()));
                break;
            case ListCellKind::StateWord:
                static_cast<CXTPReportRecordItemText*>(item)->SetValue(
                    RecordStateWord(row.*cell.number));
                if (std::uint32_t color = RecordStateTextColor(row.*cell.number);
                    color != kReportColorDefault)
                    SetRecordTextColor(*this, color);
                break;
            case ListCellKind::Empty:
            case ListCellKind::Receiver:
                break;
            }
        }
    }

private:
    // Which item vector holds a cell of the kind.
    static int Store(ListCellKind kind)
    {
        switch (kind) {
        case ListCellKind::Number:
            return 1;
        case ListCellKind::Money:
            return 2;
        case ListCellKind::YesNo:
            return 3;
        case ListCellKind::Flag:
            return 4;
        case ListCellKind::Receiver:
            return 5;
        default:
            return 0;
        }
    }

    const ListCellDef<Row>* m_cells;
    int m_count;
    int m_firstCell;
    std::vector<CXTPReportRecordItemText> m_texts;
    std::vector<CXTPReportRecordItemNumber> m_numbers;
    std::vector<CReportRecordItemPrice> m_prices;
    std::vector<CReportRecordItemBoolean> m_yesNo;
    std::vector<CReportRecordItemFlag> m_flags;
    std::vector<CReportRecordItemTradeInfo> m_receivers;
};
