#pragma once

// A grid column: which record item it shows and how. GUI-free; the grid
// window draws the columns from these values.

#include <cstdint>
#include <string>

class CXTPReportColumn {
public:
    CXTPReportColumn(int itemIndex, std::wstring caption, int width, bool autoSize = true,
                     int iconId = -1, bool sortable = true, bool visible = true)
        : m_itemIndex(itemIndex), m_caption(std::move(caption)), m_width(width),
          m_autoSize(autoSize), m_iconId(iconId), m_sortable(sortable), m_visible(visible)
    {
    }
    virtual ~CXTPReportColumn() = default;

    int GetItemIndex() const { return m_itemIndex; }
    const std::wstring& GetCaption() const { return m_caption; }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width < 0 ? 0 : width; }
    bool IsAutoSize() const { return m_autoSize; }
    int GetIconID() const { return m_iconId; }
    bool IsSortable() const { return m_sortable; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    /// Whether the keyword filter searches the column.
    bool IsFiltrable() const { return m_filtrable; }
    void SetFiltrable(bool filtrable) { m_filtrable = filtrable; }
    /// The keyword filter searches the column even while it is hidden.
    bool IsSearchedWhenHidden() const { return m_searchedWhenHidden; }
    void SetSearchedWhenHidden(bool searched) { m_searchedWhenHidden = searched; }
    /// The field chooser and the header's column menu offer the column.
    bool IsShownInFieldChooser() const { return m_shownInFieldChooser; }
    void SetShownInFieldChooser(bool shown) { m_shownInFieldChooser = shown; }
    /// The user cannot show, hide, move or ungroup the column, nor can a
    /// saved layout.
    bool IsLocked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }
    bool IsGroupable() const { return m_groupable; }
    void SetGroupable(bool groupable) { m_groupable = groupable; }
    /// The column's editable text items can be edited in place (off by default).
    bool IsEditable() const { return m_editable; }
    void SetEditable(bool editable) { m_editable = editable; }
    /// Text of the column's cells wraps (multi-line view).
    bool IsWordBreak() const { return m_wordBreak; }
    void SetWordBreak(bool wordBreak) { m_wordBreak = wordBreak; }

private:
    int m_itemIndex;
    std::wstring m_caption;
    int m_width;
    bool m_autoSize;
    int m_iconId;
    bool m_sortable;
    bool m_visible;
    bool m_filtrable = true;
    bool m_searchedWhenHidden = false;
    bool m_shownInFieldChooser = true;
    bool m_locked = false;
    bool m_groupable = true;
    bool m_wordBreak = false;
    bool m_editable = false;
};

/// The program's column: adds the tick-column mark and the list's column tag.
class CDReportColumn : public CXTPReportColumn {
public:
    using CXTPReportColumn::CXTPReportColumn;

    std::int32_t m_tickColumn = 0;
    std::int32_t m_tag = 0;
};
