#pragma once

// The record of a list whose cells come straight from one row structure:
// a table names, per cell in column order, the kind of item and the field
// it shows; the record creates its items from the table and fills them from
// a row. Shared by the trade workspace's lists and the grouped sub-order
// list. The record keeps the row's values once and makes its cell items on
// demand (ReportLeanRecord.h). A record may be built and filled on a worker;
// once added to a grid it belongs to the UI thread, like every record.

#include "common/ReportCellTexts.h"
#include "common/ReportLeanRecord.h"
#include "common/ReportRecordItemValues.h"
#include "db/TradeCodeTexts.h"
#include "trades/ReportRecordItemTradeInfo.h"

#include <cstdint>
#include <cwchar>
#include <memory>
#include <string>
#include <string_view>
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

template <class Row> class CListCellRecord : public CDReportLeanRecord {
public:
    /// The item showing cell `cell` (0-based, in column order); an item
    /// made on demand lives until the grid lets the record's items go.
    CXTPReportRecordItem* CellItem(int cell) const { return GetItem(m_firstCell + cell); }
    /// The caption of the cell, as long as its item lives.
    const std::wstring& CellText(int cell) const { return CellItem(cell)->GetCaption(); }

protected:
    /// A record of the table's cells (the table must outlive the record).
    CListCellRecord(const ListCellDef<Row>* cells, int count, bool hasTickBox)
        : CDReportLeanRecord(count, hasTickBox), m_cells(cells), m_firstCell(hasTickBox ? 2 : 1)
    {
        int receivers = 0;
        for (int i = 0; i < count; ++i)
            receivers += cells[i].kind == ListCellKind::Receiver;
        m_receivers = std::vector<CReportRecordItemTradeInfo>(size_t(receivers));
    }

    /// Keeps every cell's value from the row once (the texts as UTF-8, the
    /// numbers as their decimal text); a row state 2 or 3 colours the text.
    void FillCells(const Row& row)
    {
        const auto count = static_cast<size_t>(CellCount());
        std::vector<std::wstring> made(count);
        std::vector<std::wstring_view> values(count);
        for (int i = 0; i < CellCount(); ++i) {
            const ListCellDef<Row>& cell = m_cells[i];
            switch (cell.kind) {
            case ListCellKind::Text:
            case ListCellKind::Money:
                values[size_t(i)] = row.*cell.text;
                break;
            case ListCellKind::Number:
            case ListCellKind::Flag:
                made[size_t(i)] = std::to_wstring(row.*cell.number);
                break;
            case ListCellKind::YesNo:
                made[size_t(i)] = row.*cell.number != 0 ? L"1" : L"";
                break;
            case ListCellKind::Code:
                made[size_t(i)] = GetTradeCodeText(cell.codeField, (row.*cell.text).c_str());
                break;
            case ListCellKind::StateWord:
                values[size_t(i)] = RecordStateWord(row.*cell.number);
                if (std::uint32_t color = RecordStateTextColor(row.*cell.number);
                    color != kReportColorDefault)
                    SetRecordTextColor(*this, color);
                break;
            case ListCellKind::Empty:
            case ListCellKind::Receiver:
                break;
            }
            if (!made[size_t(i)].empty())
                values[size_t(i)] = made[size_t(i)];
        }
        SetValues(CReportCellTexts(values));
    }

    CXTPReportRecordItem* KeptCellItem(int cell) const override
    {
        if (m_cells[cell].kind != ListCellKind::Receiver)
            return nullptr;
        int receiver = 0;
        for (int i = 0; i < cell; ++i)
            receiver += m_cells[i].kind == ListCellKind::Receiver;
        return &m_receivers[size_t(receiver)];
    }

    bool IsPlainTextCell(int cell) const override
    {
        switch (m_cells[cell].kind) {
        case ListCellKind::Text:
        case ListCellKind::Code:
        case ListCellKind::StateWord:
        case ListCellKind::Empty:
            return true;
        default:
            return false;
        }
    }

    std::unique_ptr<CXTPReportRecordItem> MakeCellItem(int cell) const override
    {
        const std::wstring value = Values().Text(cell);
        switch (m_cells[cell].kind) {
        case ListCellKind::Number:
            return std::make_unique<CXTPReportRecordItemNumber>(
                double(std::wcstol(value.c_str(), nullptr, 10)));
        case ListCellKind::Money:
            return std::make_unique<CReportRecordItemPrice>(MoneyValue(value));
        case ListCellKind::YesNo: {
            auto yesNo = std::make_unique<CReportRecordItemBoolean>();
            yesNo->SetCaption(value.empty() ? L"否" : L"是");
            return yesNo;
        }
        case ListCellKind::Flag: {
            auto flag = std::make_unique<CReportRecordItemFlag>();
            const int number = int(std::wcstol(value.c_str(), nullptr, 10));
            flag->SetValue(number);
            flag->SetIconIndex(number + CReportRecordItemFlag::kFirstFlagIcon);
            return flag;
        }
        default:
            return std::make_unique<CXTPReportRecordItemText>(value);
        }
    }

private:
    const ListCellDef<Row>* m_cells;
    int m_firstCell;
    mutable std::vector<CReportRecordItemTradeInfo> m_receivers;
};
