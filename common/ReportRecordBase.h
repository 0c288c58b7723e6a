#pragma once

// The record of every list row: a list of cell items in column order, owned
// by the derived record as its members, plus the key and the preview line.

#include "common/ReportRecordItemValues.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ReportFilterKeyword;

/// The toolkit-style record: refers to its items (it does not own them) and
/// owns its preview item once one was attached.
class CXTPReportRecord {
public:
    CXTPReportRecord() = default;
    virtual ~CXTPReportRecord();
    CXTPReportRecord(const CXTPReportRecord&) = delete;
    CXTPReportRecord& operator=(const CXTPReportRecord&) = delete;

    /// Appends an item that lives at least as long as the record.
    void AddItem(CXTPReportRecordItem* item) { m_items.push_back(item); }
    /// The item at index, or null outside the list. A record that makes its
    /// items on demand returns one that lives until its ReleaseCellItems.
    virtual CXTPReportRecordItem* GetItem(int index) const
    {
        return index >= 0 && index < int(m_items.size()) ? m_items[index] : nullptr;
    }
    virtual int GetItemCount() const { return int(m_items.size()); }
    /// Whether the keyword occurs in the filter text of the item at index,
    /// answered from the record's own values without the item: 1 or 0; -1
    /// when the item must be asked (the default).
    virtual int FindKeyword(int index, const ReportFilterKeyword& keyword) const { return -1; }
    /// Appends the caption of the item at index to text when the item sorts
    /// and groups by its ordinal order, read from the record's own values
    /// without the item; false, text untouched, when the item must be asked
    /// (the default).
    virtual bool AppendOrdinalText(int index, std::wstring& text) const { return false; }
    /// Sets the text (resp. background) colour of every item.
    virtual void SetItemsTextColor(std::uint32_t color);
    virtual void SetItemsBackColor(std::uint32_t color);

    CXTPReportRecordItemPreview* GetItemPreview() const { return m_preview.get(); }
    void SetItemPreview(std::unique_ptr<CXTPReportRecordItemPreview> preview)
    {
        m_preview = std::move(preview);
    }

protected:
    void ReserveItems(int count) { m_items.reserve(count > 0 ? count : 0); }

private:
    std::vector<CXTPReportRecordItem*> m_items;
    std::unique_ptr<CXTPReportRecordItemPreview> m_preview;
};

/// Base of every list record: item 0 is the row number, item 1 the tick box
/// (when the record has one), the derived record's data items follow.
class CDReportRecordBase : public CXTPReportRecord {
public:
    /// For creation by class name only: no item is added.
    CDReportRecordBase() = default;
    CDReportRecordBase(int dataItemCount, bool hasTickBox);

    /// Lets go of the items the record made on demand and nobody changed
    /// (records that keep their items whole have nothing to let go). Callers
    /// must hold no item pointer of the record across it.
    virtual void ReleaseCellItems() {}
    /// While held, ReleaseCellItems keeps every item (an in-place editor
    /// works on one across events).
    void HoldCellItems(bool hold) { m_cellItemsHeld = hold; }
    bool AreCellItemsHeld() const { return m_cellItemsHeld; }

    /// Fills the preview text; records with a preview line override it.
    virtual void LoadPreviewText() {}
    /// Switches the preview line on or off; the record keeps a preview item
    /// afterwards, emptied when off.
    void ShowPreview(bool on);

    bool HasTickBox() const { return m_hasTickBox; }

    std::wstring m_key;
    std::wstring m_previewText;
    std::int32_t m_previewShown = 0;
    /// 1 draws the row (and its preview line) as an error.
    std::int32_t m_errorMark = 0;
    std::int32_t m_itemCount = 0;
    /// Position among the grid's records (load order), set when it is added
    /// and again by every full populate.
    std::int32_t m_recordIndex = 0;
    CXTPReportRecordItemNumber m_rowNumber;
    CReportRecordItemCheck m_tick;

protected:
    /// Every item is the derived record's to give (GetItem): the item list
    /// stays empty, the data items are made on demand.
    struct DataItemsOnDemand {};
    CDReportRecordBase(int dataItemCount, bool hasTickBox, DataItemsOnDemand);

private:
    bool m_hasTickBox = false;
    bool m_cellItemsHeld = false;
};

/// Sets the text (resp. background) colour of every item of the record.
void SetRecordTextColor(CXTPReportRecord& record, std::uint32_t color);
void SetRecordBackColor(CXTPReportRecord& record, std::uint32_t color);
