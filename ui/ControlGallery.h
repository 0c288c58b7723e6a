#pragma once

// CControlGallery: a column of drawn items, one of which may be selected, as
// the command bars' galleries show them. It owns its items; a change of the
// selection (by the user or by SelectItem) reaches OnSelectionChanged.
//
// CControlGalleryItem: one item, drawn as its caption on the row the gallery
// gives it (the gallery paints the selected row's background first). UI
// thread only.

#include <memory>
#include <vector>
#include <wx/vlbox.h>

class CControlGalleryItem {
public:
    explicit CControlGalleryItem(wxString caption) : m_caption(std::move(caption)) {}
    virtual ~CControlGalleryItem() = default;

    const wxString& GetCaption() const { return m_caption; }
    /// Draws the item in its row.
    virtual void Draw(wxDC& dc, const wxRect& rect, bool selected) const;

private:
    wxString m_caption;
};

class CControlGallery : public wxVListBox {
public:
    static constexpr int kItemHeight = 24;

    CControlGallery() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    /// Takes the item and appends it; returns it.
    CControlGalleryItem* AddItem(std::unique_ptr<CControlGalleryItem> item);
    void RemoveAllItems();
    /// Removes the item at index (nothing outside the list); the selection goes.
    void RemoveItem(size_t index);
    CControlGalleryItem* GetItem(size_t index) const;
    size_t GetItemCount() const { return m_items.size(); }
    /// The selected item, or null.
    CControlGalleryItem* GetSelectedItem() const;
    /// Selects the item at index (wxNOT_FOUND: none) and reports the change.
    void SelectItem(int index);

protected:
    virtual void OnSelectionChanged() {}

private:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;
    void OnListBoxSelected(wxCommandEvent& event);

    std::vector<std::unique_ptr<CControlGalleryItem>> m_items;
};
