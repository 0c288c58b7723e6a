#pragma once

// A list whose items are markup texts of varying height: the log list of the
// output dialogs. Each text is parsed once when it is added; heights are kept
// and measured again only when the list's width changes (once a series of
// size events has been handled), so painting touches the visible items alone. The selected item can
// be copied as plain text by its context menu ("复制") or from an edit box opened by a double
// click. UI thread only: workers add lines through their dialog's UI-thread calls.

#include "common/MarkupElement.h"
#include "ui/MarkupContext.h"

#include <deque>
#include <memory>
#include <string>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

/// The copy command of the context menu.
inline constexpr int kMarkupListCopyCommand = 2025;
/// The selected item's colour (RGB 166, 175, 201).
extern const wxColour kMarkupListSelectionColour;

class CMarkupListCtrl : public wxVListBox {
public:
    CMarkupListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0);

    /// Appends an item; markup that does not parse gives an empty item of the
    /// default height.
    void AddMarkupString(const std::wstring& markup);
    /// Inserts an item before the given index (0: on top).
    void InsertMarkupString(size_t index, const std::wstring& markup);
    void DeleteAllItems();

    size_t GetCount() const { return m_items.size(); }
    const std::wstring& GetItemMarkup(size_t index) const { return m_items.at(index).markup; }
    /// The plain text of an item (empty for markup that did not parse).
    std::wstring GetItemPlainText(size_t index) const;
    int GetItemHeight(size_t index) const { return m_items.at(index).height; }
    int GetDefaultItemHeight() const;

    /// Whether the point lies on the selected item (the menu and the edit
    /// box only open there).
    bool IsOnSelectedItem(const wxPoint& point) const;
    /// Copies the selected item's plain text to the clipboard; false when
    /// nothing is selected or the clipboard cannot be opened.
    bool CopySelection();
    /// Opens the edit box over the selected item; null when none is selected.
    wxTextCtrl* EditSelection();
    CMarkupContext& Context() { return m_context; }
    bool SetFont(const wxFont& font) override;

protected:
    wxCoord OnMeasureItem(size_t n) const override;
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;

private:
    struct Item {
        std::wstring markup;
        MarkupDocumentPtr element;
        int height = 0;
    };

    Item MakeItem(const std::wstring& markup);
    int MeasureHeight(const MarkupDocument* element);
    void OnSize(wxSizeEvent& event);
    void RemeasureItems();
    void OnRightUp(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);

    // Drawing happens in const overrides but lays out through the context's
    // caches.
    mutable CMarkupContext m_context;
    std::deque<Item> m_items; // newest-on-top log lists insert every line at the front
    std::unique_ptr<wxMenu> m_menu;
    int m_measuredWidth = -1;
    bool m_remeasurePending = false;
};
