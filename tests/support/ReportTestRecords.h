#pragma once

// Records for the grid tests: a tick box and text columns, or a price and a
// flag column, with columns numbered like a list's column table.

#include "common/ReportCellTexts.h"
#include "common/ReportGridCore.h"
#include "common/ReportLeanRecord.h"

#include <memory>
#include <string>
#include <vector>

namespace daxtest {

/// A record with a tick box and one text item per given text (items 2...).
class TextRecord : public CDReportRecordBase {
public:
    TextRecord(std::wstring key, const std::vector<std::wstring>& texts)
        : CDReportRecordBase(int(texts.size()), true), m_texts(texts.size())
    {
        m_key = std::move(key);
        for (size_t i = 0; i < texts.size(); ++i) {
            m_texts[i].SetValue(texts[i]);
            AddItem(&m_texts[i]);
        }
    }
    void LoadPreviewText() override
    {
        if (m_previewText.empty())
            m_previewText = L"preview of " + m_key;
    }
    std::vector<CXTPReportRecordItemText> m_texts;
};

/// The same record kept lean: the texts once, items made on demand; the
/// cell numberCell (if any) is a number item.
class LeanTextRecord : public CDReportLeanRecord {
public:
    LeanTextRecord(std::wstring key, const std::vector<std::wstring>& texts, int numberCell = -1)
        : CDReportLeanRecord(int(texts.size()), true), m_numberCell(numberCell)
    {
        m_key = std::move(key);
        SetValues(CReportCellTexts(texts));
    }
    /// Items made so far.
    mutable int made = 0;

protected:
    bool IsPlainTextCell(int cell) const override { return cell != m_numberCell; }
    std::unique_ptr<CXTPReportRecordItem> MakeCellItem(int cell) const override
    {
        ++made;
        if (cell == m_numberCell)
            return std::make_unique<CXTPReportRecordItemNumber>(std::stod(Values().Text(cell)));
        return std::make_unique<CXTPReportRecordItemText>(Values().Text(cell));
    }

private:
    int m_numberCell;
};

/// Adds the row-number column, the tick column and one text column per caption.
inline void AddStandardColumns(CReportGridCore& grid, const std::vector<std::wstring>& captions)
{
    grid.AddColumn(std::make_unique<CDReportColumn>(0, L"", 32));
    auto tick = std::make_unique<CDReportColumn>(1, L"", 18, false);
    tick->m_tickColumn = 1;
    tick->m_tag = 1;
    grid.AddColumn(std::move(tick));
    for (size_t i = 0; i < captions.size(); ++i)
        grid.AddColumn(std::make_unique<CDReportColumn>(int(i) + 2, captions[i], 80));
}

inline TextRecord* AddTextRecord(CReportGridCore& grid, std::wstring key,
                                 const std::vector<std::wstring>& texts)
{
    auto record = std::make_unique<TextRecord>(std::move(key), texts);
    auto* raw = record.get();
    grid.AddRecord(std::move(record));
    return raw;
}

/// The keys of the record rows, "#caption" for group rows.
inline std::vector<std::wstring> RowKeys(const CReportGridCore& grid)
{
    std::vector<std::wstring> keys;
    for (const CReportRow& row : grid.GetRows())
        keys.push_back(row.record ? row.record->m_key : L"#" + row.groupCaption);
    return keys;
}

} // namespace daxtest
