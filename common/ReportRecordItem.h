#pragma once

// The grid's cell items: our own stand-ins for the toolkit's report record
// items (plain item, text, number, date-time, preview). GUI-free: the grid
// window reads captions, icons and tick boxes from them and draws them itself.
// Items belong to the UI thread, like the grid that shows them.

#include <cstdint>
#include <string>

/// A point and a rectangle in the grid's client coordinates.
struct ReportPoint {
    int x = 0;
    int y = 0;
};
struct ReportRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Contains(ReportPoint p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
};

class CXTPReportRecordItem;

/// Cell colours are 0x00BBGGRR (the layout of a Windows COLORREF); this value
/// leaves the grid's own colour.
inline constexpr std::uint32_t kReportColorDefault = 0xFF000000u;
constexpr std::uint32_t ReportRgb(int red, int green, int blue)
{
    return std::uint32_t(red & 0xFF) | std::uint32_t(green & 0xFF) << 8 |
           std::uint32_t(blue & 0xFF) << 16;
}

/// What a click inside a cell carries: the item hit (may be null) and where.
struct ReportItemClickArgs {
    CXTPReportRecordItem* item = nullptr;
    ReportPoint point;
    ReportRect itemRect;
};

/// The plain cell item: caption, icon, optional tick box, group caption and
/// sort comparison. Captions are returned by reference because the filter
/// reads every caption of every record on each populate. Every setter marks
/// the item changed: a record that makes its items from values of its own
/// keeps a changed item, and lets the others go (ReportLeanRecord.h).
class CXTPReportRecordItem {
public:
    CXTPReportRecordItem() = default;
    virtual ~CXTPReportRecordItem() = default;
    CXTPReportRecordItem(const CXTPReportRecordItem&) = delete;
    CXTPReportRecordItem& operator=(const CXTPReportRecordItem&) = delete;

    /// The text shown in the cell: the set caption, else the item's value text.
    virtual const std::wstring& GetCaption() const { return m_caption; }
    void SetCaption(std::wstring caption)
    {
        m_caption = std::move(caption);
        MarkChanged();
    }

    /// Text under which the item's row is grouped; the caption by default.
    virtual std::wstring GetGroupCaption() const { return GetCaption(); }
    /// String id of the group caption: 0 none of its own, -1 explicitly none.
    virtual int GetGroupCaptionID() const { return 0; }
    /// Order of two items' groups; the sort comparison by default.
    virtual int CompareGroupCaption(const CXTPReportRecordItem& other) const
    {
        return Compare(other);
    }
    /// Sort comparison (<0, 0, >0); ordinal comparison of the captions by default.
    virtual int Compare(const CXTPReportRecordItem& other) const;
    /// The text that decides which group the item's row joins, when it is not
    /// the group caption: rows whose identities are equal share a group, and
    /// CompareGroupCaption must order groups as the ordinal comparison of the
    /// identities does. Null (the default): the group caption decides.
    virtual const std::wstring* GetGroupIdentity() const { return nullptr; }
    /// The text the keyword filter searches: the caption by default; items
    /// whose caption is markup give the text the cell shows.
    virtual const std::wstring& GetFilterText() const { return GetCaption(); }

    /// A click inside the item's cell.
    virtual void OnClick(const ReportItemClickArgs& args) {}

    int GetIconIndex() const { return m_iconIndex; }
    void SetIconIndex(int index)
    {
        m_iconIndex = index;
        MarkChanged();
    }

    bool HasCheckbox() const { return m_hasCheckbox; }
    void HasCheckbox(bool has)
    {
        m_hasCheckbox = has;
        MarkChanged();
    }
    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked)
    {
        m_checked = checked;
        MarkChanged();
    }

    bool IsEditable() const { return m_editable; }
    void SetEditable(bool editable)
    {
        m_editable = editable;
        MarkChanged();
    }
    bool IsFocusable() const { return m_focusable; }
    void SetFocusable(bool focusable)
    {
        m_focusable = focusable;
        MarkChanged();
    }

    std::uint32_t GetTextColor() const { return m_textColor; }
    void SetTextColor(std::uint32_t color)
    {
        m_textColor = color;
        MarkChanged();
    }
    std::uint32_t GetBackgroundColor() const { return m_backColor; }
    void SetBackgroundColor(std::uint32_t color)
    {
        m_backColor = color;
        MarkChanged();
    }
    bool IsBold() const { return m_bold; }
    void SetBold(bool bold)
    {
        m_bold = bold;
        MarkChanged();
    }

    /// Whether a setter ran since the item was made (or last marked unchanged).
    bool IsChanged() const { return m_changed; }
    void MarkUnchanged() { m_changed = false; }

protected:
    void MarkChanged() { m_changed = true; }

    std::wstring m_caption;

private:
    int m_iconIndex = -1;
    bool m_hasCheckbox = false;
    bool m_checked = false;
    bool m_editable = true;
    bool m_focusable = true;
    std::uint32_t m_textColor = kReportColorDefault;
    std::uint32_t m_backColor = kReportColorDefault;
    bool m_bold = false;
    bool m_changed = false;
};

/// Ordinal comparison of two wide texts (-1, 0, 1).
int CompareOrdinal(const std::wstring& a, const std::wstring& b);

/// A text item: shows its value unless a caption is set.
class CXTPReportRecordItemText : public CXTPReportRecordItem {
public:
    CXTPReportRecordItemText() = default;
    explicit CXTPReportRecordItemText(std::wstring value) : m_value(std::move(value)) {}

    const std::wstring& GetCaption() const override
    {
        return m_caption.empty() ? m_value : m_caption;
    }
    const std::wstring& GetValue() const { return m_value; }
    void SetValue(std::wstring value)
    {
        m_value = std::move(value);
        MarkChanged();
    }

private:
    std::wstring m_value;
};

/// A number item: shows its value through a printf format unless a caption is
/// set; sorts by value.
class CXTPReportRecordItemNumber : public CXTPReportRecordItem {
public:
    explicit CXTPReportRecordItemNumber(double value = 0.0) : m_value(value) {}

    const std::wstring& GetCaption() const override;
    int Compare(const CXTPReportRecordItem& other) const override;

    double GetValue() const { return m_value; }
    void SetValue(double value)
    {
        m_value = value;
        m_formatted.clear();
        MarkChanged();
    }
    /// The printf format of the value; a text of static storage (a literal).
    void SetFormatString(const wchar_t* format)
    {
        m_format = format;
        m_formatted.clear();
        MarkChanged();
    }

private:
    double m_value;
    const wchar_t* m_format = L"%0.f";
    mutable std::wstring m_formatted; // cache of the value text, empty when stale
};

/// A date-time item: a 64-bit count of seconds since 1970 shown in local time.
class CXTPReportRecordItemDateTime : public CXTPReportRecordItem {
public:
    explicit CXTPReportRecordItemDateTime(std::int64_t time) : m_time(time) {}

    const std::wstring& GetCaption() const override;
    int Compare(const CXTPReportRecordItem& other) const override;

    std::int64_t GetValue() const { return m_time; }
    void SetValue(std::int64_t time)
    {
        m_time = time;
        m_formatted.clear();
        MarkChanged();
    }

private:
    std::int64_t m_time;
    mutable std::wstring m_formatted;
};

/// The record's preview line.
class CXTPReportRecordItemPreview : public CXTPReportRecordItem {
public:
    const std::wstring& GetPreviewText() const { return m_caption; }
    void SetPreviewText(std::wstring text)
    {
        m_caption = std::move(text);
        MarkChanged();
    }
};
