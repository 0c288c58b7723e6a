#pragma once

// The one grid of every list window and report dialog: a virtual, owner-drawn
// report over CReportGridCore. It adds a row-number column and a tick column
// with tick operations, a header with its own menu, a group box, a floating
// field chooser and search window, preview lines switched by double click,
// notifications to an owner window, a right-click hook and a layout saved to
// "reportstate/dreportctrl<id>.xml" below the program folder.
//
// Drawing reads only the rows on screen: row numbers are assigned when the
// rows are built (Populate), so a paint costs the same for 50 or 50,000
// rows. Everything here belongs to the UI thread; workers reach the grid
// through CallAfter with Populate() / ResetContent().

#include "common/ReportGridCore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/event.h>
#include <wx/panel.h>

class CDReportFooter;
class CDReportHeader;
class CDReportGroupBox;
class CDReportRows;
class CReportFieldsChooserDlg;
class CReportInPlaceEdit;
class CReportFilterTextDlg;
class wxMenu;

/// Private message numbers of the grid, kept as the names of the operations
/// and notifications that stand in for them.
inline constexpr int kReportMsgPopulate = 0x498;
inline constexpr int kReportMsgReset = 0x499;
inline constexpr int kReportNotifyDblClick = 0x3332;
inline constexpr int kReportNotifySelChanged = 0x3333;
inline constexpr int kReportNotifyChecked = 0x3334;

/// Sent (processed synchronously) to the owner window: GetInt() is the
/// message number above, GetString() the record's key.
wxDECLARE_EVENT(DAX_EVT_REPORT_DBLCLICK, wxCommandEvent);
wxDECLARE_EVENT(DAX_EVT_REPORT_SELCHANGED, wxCommandEvent);
/// The user switched the tick box of a cell item (not the tick column's).
wxDECLARE_EVENT(DAX_EVT_REPORT_CHECKED, wxCommandEvent);
/// An editable text cell was changed in place (see ReportInPlaceEdit.h).
wxDECLARE_EVENT(DAX_EVT_REPORT_VALUECHANGED, wxCommandEvent);

/// Header menu commands (the menu returns them; no command message).
inline constexpr int kHeaderCmdGroupByColumn = 4;
inline constexpr int kHeaderCmdGroupBox = 5;
inline constexpr int kHeaderCmdFirstColumn = 500;

class CDReportCtrlBase : public wxPanel {
public:
    using RightClickHook = std::function<void(int x, int y, std::intptr_t user)>;

    CDReportCtrlBase();
    /// Writes the layout file, then destroys records, columns and windows.
    ~CDReportCtrlBase() override;

    /// Creates the window: the row-number and tick columns when on, the image
    /// list, the font size setting. False when the window cannot be created.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // Set before Create.
    void SetRowNumberColumnOn(bool on) { m_rowNumberColumnOn = on; }
    void SetTickColumnOn(bool on);
    bool IsTickColumnOn() const { return m_tickColumnOn; }
    /// Chooses the layout file; set before LoadLayout (0 = by instance number).
    void SetLayoutId(int id) { m_layoutId = id; }
    int GetLayoutId() const { return m_layoutId; }
    int GetInstanceNumber() const { return m_instanceNumber; }
    /// Item index of the first data item of a record (row number and tick first).
    int GetFirstDataItemIndex() const { return m_tickColumnOn ? 2 : 1; }

    /// The font height applied to every grid created afterwards (the setting
    /// reportctrlfontsize; 8 or less keeps the default font).
    static void SetReportFontSize(int height);
    /// Applies a font height to this grid now; 8 or less changes nothing.
    void ApplyFontSize(int height);
    /// The folder holding "reportstate/" (the program folder by default).
    static void SetLayoutProgramFolder(std::filesystem::path folder);
    static std::filesystem::path GetLayoutProgramFolder();

    // Columns and records.
    CDReportColumn* AddColumn(std::unique_ptr<CDReportColumn> column);
    CDReportRecordBase* AddRecord(std::unique_ptr<CDReportRecordBase> record);
    /// Footer rows (totals): drawn in a strip under the rows, outside sorting,
    /// filtering and ticks; shown while ShowFooterRows is on.
    CDReportRecordBase* AddFooterRecord(std::unique_ptr<CDReportRecordBase> record);
    void ShowFooterRows(bool show);
    bool IsFooterRowsShown() const { return m_core.IsFooterRowsShown(); }
    CReportGridCore& GetCore() { return m_core; }
    const CReportGridCore& GetCore() const { return m_core; }

    /// Rebuilds the rows from the records (filter and sort applied) and redraws.
    void Populate();
    /// Populate for a grid that has only gained records since the last one
    /// (CReportGridCore::PopulateAppended), and redraws.
    void PopulateAppended();
    /// Removes every record and row and redraws.
    void ResetContent();
    /// Removes the ticked records (the database is not touched) and populates.
    void RemoveCheckedRecords();
    /// Inserts a record before position, or removes the one there; the rows
    /// are rebuilt by the next Populate. An open in-place edit is kept first.
    CDReportRecordBase* InsertRecord(size_t position, std::unique_ptr<CDReportRecordBase> record);
    void RemoveRecordAt(size_t position);

    /// 1 hides the record whatever the keywords say; the default lets them decide.
    virtual int FilterRecord(CDReportRecordBase* record, const std::wstring& filterText,
                             bool includePreview);

    // Ticks.
    void CheckAllRows(int mode);
    void CheckSelectedRows(int mode);
    int GetCheckedRecordKeys(std::vector<std::wstring>& keys) const;
    /// Told the records whose ticks the seller has just taken off, and
    /// whether every row was unticked at once.
    using UntickHandler =
        std::function<void(const std::vector<const CDReportRecordBase*>& unticked, bool everyRow)>;
    void SetUntickHandler(UntickHandler handler) { m_untickHandler = std::move(handler); }

    /// Captions that begin with '<' are drawn as markup (malformed markup as text).
    void EnableMarkup(bool on);
    bool IsMarkupEnabled() const { return m_markupEnabled; }

    void SetMultilineView(bool on);
    bool IsMultilineView() const { return m_core.IsMultilineView(); }
    bool IsPreviewMostlyShown() const { return m_core.IsPreviewMostlyShown(); }

    // Layout file.
    std::filesystem::path GetLayoutFilePath() const;
    /// Applies the layout file when it loads; otherwise changes nothing.
    bool LoadLayout();
    bool SaveLayout() const;

    // Floating windows.
    void CreateFieldChooser();
    void CreateFilterEdit();
    CReportFieldsChooserDlg* GetFieldChooser() const { return m_fieldChooser; }
    CReportFilterTextDlg* GetFilterDialog() const { return m_filterDialog; }
    /// The grid's filter text (what the search edit holds).
    void SetFilterText(const std::wstring& text);

    // Owner and right-click hook.
    void SetOwnerWindow(wxWindow* owner) { m_owner = owner; }
    wxWindow* GetOwnerWindow() const { return m_owner; }
    void SetRightClickHook(RightClickHook hook, std::intptr_t userValue);
    void EnableRightClickHook(bool on) { m_rightClickHookOn = on; }

    // Header and paint texts.
    /// Marks the program's own header as installed (it is the default).
    void InstallOwnHeader() { m_ownHeaderInstalled = true; }
    /// Replaces the own header by the plain one: no header menu, no tick-all click.
    void UsePlainHeader() { m_ownHeaderInstalled = false; }
    bool IsOwnHeaderInstalled() const { return m_ownHeaderInstalled; }
    void SetPaintTexts(const wxString& groupBoxHint, const wxString& emptyText,
                       const wxString& sortTooltipPrefix);
    void SetEmptyGridText(const wxString& text);
    const wxString& GetEmptyGridText() const { return m_emptyText; }
    const wxString& GetGroupBoxHint() const { return m_groupBoxHint; }
    const wxString& GetSortTooltipPrefix() const { return m_sortTooltipPrefix; }

    // Columns, grouping and the header menu.
    void SetColumnVisible(int columnIndex, bool visible);
    void ShowGroupBox(bool show);
    bool IsGroupBoxVisible() const { return m_core.IsGroupBoxVisible(); }
    /// Adds the column to the grouping order (unless there), shows the group box.
    void GroupByColumn(int columnIndex);
    void RemoveGroupColumn(int columnIndex);
    /// A header column dragged and dropped at a screen point: onto the group
    /// box it groups, onto the field chooser it hides, onto another header
    /// column it moves there.
    void DropHeaderColumn(int columnIndex, const wxPoint& screenPoint);
    /// A hidden column dragged from the field chooser and dropped at a screen
    /// point: onto the header it shows again, before the column under the
    /// point (after the last one past their end).
    void DropChooserColumn(int columnIndex, const wxPoint& screenPoint);
    /// The header's context menu for the column clicked.
    std::unique_ptr<wxMenu> BuildHeaderMenu(int columnIndex) const;
    void ExecuteHeaderCommand(int command, int columnIndex);
    /// Shows the header menu at a header point and runs the chosen command.
    void ShowHeaderMenu(const wxPoint& headerPoint, int columnIndex);

    // Rows area.
    CDReportRows* GetRowsWindow() const { return m_rows; }
    CDReportHeader* GetHeader() const { return m_header; }
    CDReportFooter* GetFooter() const { return m_footer; }
    CDReportGroupBox* GetGroupBox() const { return m_groupBox; }
    /// The row at a point of the rows window, or -1.
    int HitTestRow(const wxPoint& rowsPoint) const;
    /// Scrolls the row into view and makes it the focused, only selected row.
    void FocusRow(int row);
    int GetTopRowIndex() const;
    void SetTopRowIndex(int row);

    /// Column numbers of the visible columns, left to right.
    const std::vector<int>& GetVisibleColumns() const { return m_visibleColumns; }
    /// Drawn widths of the visible columns, left to right.
    const std::vector<int>& GetColumnWidths() const { return m_columnWidths; }
    /// Automatic column sizing: the auto-size columns share the width the
    /// others leave, so the columns fill the rows area (no horizontal scroll).
    void SetAutoColumnSizing(bool on);
    bool IsAutoColumnSizing() const { return m_core.IsAutoColumnSizing(); }
    /// The user drags a column's border to a width.
    void ResizeColumn(int columnIndex, int width);
    /// Recomputes the drawn widths (the rows area was resized); redraws on change.
    void UpdateColumnWidths();

    // Group rows.
    /// Expands or collapses a group row (no-op for other rows).
    void SetGroupExpanded(int row, bool expanded);
    void ExpandAllGroups();
    void CollapseAllGroups();

    bool Show(bool show = true) override;

    /// Opens the in-place editor on a record row's cell of an editable
    /// column whose item is an editable text item; false for any other cell.
    bool EditItem(int row, int columnNumber);
    /// Ends a running in-place edit; commit stores the text.
    void EndEdit(bool commit);
    /// The running in-place editor, or null.
    wxWindow* GetInPlaceEditor() const;

    // Called by the rows window.
    void OnRowDoubleClick(int row);
    void OnRowsRightUp(const wxPoint& rowsPoint);
    /// Focus moved: notifies the owner of the focused record.
    virtual void OnSelectionChanged();
    /// A cell item's tick box was switched by the user: notifies the owner.
    void OnItemChecked(const CDReportRecordBase* record);
    /// The record's box in the tick column was switched by the user.
    void OnTickSwitched(const CDReportRecordBase& record);
    /// Column layout changed (width, visibility, order): redraws header and rows.
    void OnColumnsChanged();

private:
    void Repopulate(bool appendedOnly);
    void Notify(const wxEventType& type, int message, const std::wstring& key);
    /// Runs an expand or collapse (change returns whether anything changed),
    /// then redraws keeping the top row in place and follows a moved focus.
    void ChangeExpansion(const std::function<bool()>& change);
    /// Runs a tick change on the rows and tells the untick handler the
    /// records it unticked.
    void ChangeTicks(const std::function<void()>& change, bool everyRow);

    CReportGridCore m_core;
    std::unique_ptr<CReportInPlaceEdit> m_edit;
    bool m_rowNumberColumnOn = true;
    bool m_tickColumnOn = true;
    int m_layoutId = 0;
    CReportFieldsChooserDlg* m_fieldChooser = nullptr;
    CReportFilterTextDlg* m_filterDialog = nullptr;
    bool m_chooserWasVisible = false;
    bool m_filterWasVisible = false;
    bool m_rightClickHookOn = false;
    std::intptr_t m_rightClickUser = 0;
    RightClickHook m_rightClickHook;
    UntickHandler m_untickHandler;
    bool m_ownHeaderInstalled = true;
    bool m_markupEnabled = false;
    wxWindow* m_owner = nullptr;
    int m_instanceNumber;

    CDReportGroupBox* m_groupBox = nullptr;
    CDReportHeader* m_header = nullptr;
    CDReportRows* m_rows = nullptr;
    CDReportFooter* m_footer = nullptr;
    std::vector<int> m_visibleColumns;
    std::vector<int> m_columnWidths;
    wxString m_groupBoxHint;
    wxString m_emptyText;
    wxString m_sortTooltipPrefix;
};
