#pragma once

// Cell items that put a real child control over their grid cell: an edit
// with an optional mask, a drop-down list, a check list and an edit list. The
// grid calls OnDrawCaption after drawing the cell; the control is created the
// first time, then moved over the cell on every drawing. The control lives as
// long as the item. Fill the members before the first drawing.

#include "common/ReportRecordItem.h"

#include <string>
#include <vector>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

class CDEditListBox;
class CDMaskEdit;
class wxCheckListBox;
class wxChoice;

class CReportRecordItemCustom : public CXTPReportRecordItem {
public:
    CReportRecordItemCustom();
    ~CReportRecordItemCustom() override;

    /// Creates the control on first use as a child of the grid window and
    /// places it over the item rectangle.
    void OnDrawCaption(wxWindow* gridWindow, const wxRect& itemRect);
    wxWindow* GetControl() const { return m_control.get(); }

protected:
    virtual wxWindow* CreateControl(wxWindow* parent, const wxRect& rect) = 0;
    virtual wxRect ControlRect(const wxRect& item) const = 0;
    virtual bool IsControlShown() const { return true; }
    /// Edits and combos taller than 20 pixels move their top down by half the excess.
    static wxRect CenteredEditRect(const wxRect& item);

    wxWeakRef<wxWindow> m_control;
};

class CReportRecordItemEdit : public CReportRecordItemCustom {
public:
    CDMaskEdit* GetEdit() const;

    std::wstring m_text;
    std::wstring m_editMask;
    std::wstring m_maskLiteral;
    std::wstring m_maskDefault;
    bool m_numbersOnly = false;

protected:
    wxWindow* CreateControl(wxWindow* parent, const wxRect& rect) override;
    wxRect ControlRect(const wxRect& item) const override { return CenteredEditRect(item); }
};

class CReportRecordItemComboBoxEx : public CReportRecordItemCustom {
public:
    /// Copies the strings; appends them to the list too once it exists.
    void SetItems(const std::vector<std::wstring>& items);
    /// The stored selected text before the control exists, afterwards the
    /// text of its selection (empty when nothing is selected).
    std::wstring GetSelectedText() const;
    wxChoice* GetComboBox() const;

    std::vector<std::wstring> m_items;
    std::wstring m_selectedText;
    bool m_shown = true;

protected:
    wxWindow* CreateControl(wxWindow* parent, const wxRect& rect) override;
    wxRect ControlRect(const wxRect& item) const override { return CenteredEditRect(item); }
    bool IsControlShown() const override { return m_shown; }
};

class CReportRecordItemCheckListBox : public CReportRecordItemCustom {
public:
    wxCheckListBox* GetCheckListBox() const;

    std::vector<std::wstring> m_items;
    std::vector<std::wstring> m_ticked;

protected:
    wxWindow* CreateControl(wxWindow* parent, const wxRect& rect) override;
    wxRect ControlRect(const wxRect& item) const override;
};

class CReportRecordItemEditListBox : public CReportRecordItemCustom {
public:
    CDEditListBox* GetEditListBox() const;

    std::vector<std::wstring> m_items;

protected:
    wxWindow* CreateControl(wxWindow* parent, const wxRect& rect) override;
    wxRect ControlRect(const wxRect& item) const override;
};

/// Registers the four classes for creation by name (once; later calls do nothing).
void RegisterInPlaceItemClasses();
