#pragma once

// CDReportLeanRecord: a list record that keeps its row's values in a compact
// form of its own and makes the items of its data cells when they are
// asked for: to paint the rows on screen, to sort, group or filter, to copy.
// The grid lets them go again once it is done (ReleaseCellItems), so a
// listed row costs what it shows, not an item object and a wide string a
// cell. An item somebody changed (a memo written in place, a cell styled on
// its own) is kept as it is from then on. Colours set for the whole record
// are the record's, applied to every item it makes.

#include "common/ReportCellTexts.h"
#include "common/ReportRecordBase.h"

#include <cstdint>
#include <memory>

class CDReportLeanRecord : public CDReportRecordBase {
public:
    ~CDReportLeanRecord() override;

    CXTPReportRecordItem* GetItem(int index) const override;
    int GetItemCount() const override { return m_itemCount; }
    void SetItemsTextColor(std::uint32_t color) override;
    void SetItemsBackColor(std::uint32_t color) override;
    void ReleaseCellItems() override;
    int FindKeyword(int index, const ReportFilterKeyword& keyword) const override;
    bool AppendOrdinalText(int index, std::wstring& text) const override;

    /// Data cells whose item exists now (made and not let go, or kept).
    int MadeCellItemCount() const;

protected:
    CDReportLeanRecord(int cellCount, bool hasTickBox);

    int CellCount() const { return m_cellCount; }
    /// The cells' texts the record keeps (for its MakeCellItem).
    const CReportCellTexts& Values() const { return m_values; }
    /// New values: the items made from the old ones go.
    void SetValues(CReportCellTexts values)
    {
        m_values = std::move(values);
        m_made.reset();
    }
    /// Whether the cell's item is a plain text item (CXTPReportRecordItemText)
    /// of the kept text, so filtering and sorting read the text itself.
    virtual bool IsPlainTextCell(int cell) const { return false; }
    /// The item of a cell the record keeps whole, never made again; null
    /// for the cells made on demand.
    virtual CXTPReportRecordItem* KeptCellItem(int cell) const { return nullptr; }
    /// A new item showing the cell's value, as the record was filled.
    virtual std::unique_ptr<CXTPReportRecordItem> MakeCellItem(int cell) const = 0;

private:
    template <class Set> void SetEveryItem(const Set& set);
    /// The data cell of an item index whose value the kept text gives, or -1.
    int PlainTextCellOf(int index) const;

    int m_cellCount;
    CReportCellTexts m_values;
    std::uint32_t m_textColor = kReportColorDefault;
    std::uint32_t m_backColor = kReportColorDefault;
    // Per data cell: its item while it exists; the array goes with the last one.
    mutable std::unique_ptr<std::unique_ptr<CXTPReportRecordItem>[]> m_made;
};
