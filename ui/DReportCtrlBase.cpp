/*
 * Joins the report's data in m_core to the windows that show it: group box, header, rows and
 * footer, stacked in one panel. Changes go to m_core first and the windows are then told to
 * recompute or redraw. Column changes meet in OnColumnsChanged, row rebuilding in Repopulate and
 * group folding in ChangeExpansion, so these three keep the cached columns, widths and scroll
 * position in step. Several methods also work before Create, when the window pointers are still
 * null. User actions on records reach the owner as command events through Notify.
 */
#include "ui/DReportCtrlBase.h"

#include "common/FilePath.h"
#include "common/Folders.h"
#include "common/ReportLayout.h"
#include "ui/DReportFooter.h"
#include "ui/DReportHeader.h"
#include "ui/DReportRows.h"
#include "ui/ReportFieldsChooserDlg.h"
#include "ui/ReportFilterTextDlg.h"
#include "ui/ReportInPlaceEdit.h"
#include "ui/ReportRecordItemCustom.h"

#include <algorithm>
#include <atomic>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

// Each of these events carries the record's key as its string and a notification code as its int;
// see Notify.
wxDEFINE_EVENT(DAX_EVT_REPORT_DBLCLICK, wxCommandEvent);
wxDEFINE_EVENT(DAX_EVT_REPORT_SELCHANGED, wxCommandEvent);
wxDEFINE_EVENT(DAX_EVT_REPORT_CHECKED, wxCommandEvent);

namespace {

// Counts the grids made in this process. The constructor takes the incremented value, so the first
// grid is number 1 and a number is not used again after its grid is gone. GetLayoutFilePath passes
// it on.
std::atomic<int> s_instanceCounter{0};
// Shared by the grids and read once in Create, so a change reaches only grids created later. The
// initial 0 makes ApplyFontSize return at once, which keeps the default font.
int s_reportFontSize = 0;

// Returned by reference because SetLayoutProgramFolder assigns through it. The path is built anew
// at each load or save, so a new folder also applies to grids that already exist.
std::filesystem::path& LayoutFolder()
{
    static std::filesystem::path folder = Utf8Path(GetModuleDirectory());
    return folder;
}

} // namespace

CDReportCtrlBase::CDReportCtrlBase() : m_instanceNumber(++s_instanceCounter)
{
    RegisterInPlaceItemClasses();
    // The hook calls the virtual FilterRecord when a record is filtered, not now, so an override
    // in a subclass is reached although the core is set up in the base constructor.
    m_core.SetFilterHook([this](CDReportRecordBase& record, const std::wstring& text,
                                bool preview) { return FilterRecord(&record, text, preview); });
}

CDReportCtrlBase::~CDReportCtrlBase()
{
    // Saved while the core still holds its content, without any call by the owner; a failure to
    // write is ignored.
    SaveLayout();
    // In-place controls of the items are children of the rows window: let the
    // items destroy them while that window still exists.
    m_core.ResetContent();
}

void CDReportCtrlBase::SetReportFontSize(int height)
{
    s_reportFontSize = height;
}

void CDReportCtrlBase::SetLayoutProgramFolder(std::filesystem::path folder)
{
    LayoutFolder() = std::move(folder);
}

std::filesystem::path CDReportCtrlBase::GetLayoutProgramFolder()
{
    return LayoutFolder();
}

void CDReportCtrlBase::ApplyFontSize(int height)
{
    // Needs the child windows, so it does nothing before Create has made them; heights of 8 or
    // less are ignored.
    if (height <= 8 || !m_rows)
        return;
    wxFont font = GetFont();
    font.SetPixelSize(wxSize(0, height));
    SetFont(font);
    for (wxWindow* part : {static_cast<wxWindow*>(m_groupBox), static_cast<wxWindow*>(m_header),
                           static_cast<wxWindow*>(m_rows)}) {
        part->SetFont(font);
        // The width stays free (-1) and the height follows the new font: with a character height
        // of 20 the group box gets 36, the header and the rows 30. The footer is not in this loop;
        // FooterRowsChanged below tells it instead.
        part->SetMinSize(wxSize(-1, part->GetCharHeight() + (part == m_groupBox ? 16 : 10)));
    }
    m_rows->FontChanged();
    m_footer->FooterRowsChanged();
    Layout();
}

void CDReportCtrlBase::SetTickColumnOn(bool on)
{
    // Create reads this flag to decide whether to add the tick column, so it has to be set before
    // Create.
    m_tickColumnOn = on;
    m_core.SetTickColumnOn(on);
}

bool CDReportCtrlBase::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                              const wxSize& size)
{
    if (!wxPanel::Create(parent, id, pos, size,
                         wxBORDER_SIMPLE | wxTAB_TRAVERSAL | wxCLIP_CHILDREN))
        return false;
    m_groupBox = new CDReportGroupBox(this);
    m_header = new CDReportHeader(this);
    m_rows = new CDReportRows(this);
    m_footer = new CDReportFooter(this);
    // The footer stays hidden until ShowFooterRows(true).
    m_footer->Hide();
    // Comes after all four children are made, because ApplyFontSize uses each of them without a
    // further check.
    ApplyFontSize(s_reportFontSize);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_groupBox, 0, wxEXPAND);
    sizer->Add(m_header, 0, wxEXPAND);
    // The only part with a proportion, so the rows take all the height the other parts leave.
    sizer->Add(m_rows, 1, wxEXPAND);
    sizer->Add(m_footer, 0, wxEXPAND);
    SetSizer(sizer);
    m_groupBox->Hide();

    // Item index 0 marks the row number column, which AddColumn therefore excludes from searching.
    if (m_rowNumberColumnOn)
        AddColumn(std::make_unique<CDReportColumn>(0, L"", 32, true, -1, true, true));
    if (m_tickColumnOn) {
        // Records hold the tick box as item 1 whether or not row numbers are shown.
        auto tick = std::make_unique<CDReportColumn>(1, L"", 18, false, -1, true, true);
        tick->m_tickColumn = 1;
        tick->m_tag = 1;
        tick->SetFiltrable(false);
        AddColumn(std::move(tick));
    }
    Layout();
    return true;
}

CDReportColumn* CDReportCtrlBase::AddColumn(std::unique_ptr<CDReportColumn> column)
{
    // The row number is written while drawing; searching it would match
    // whatever was drawn last.
    if (column->GetItemIndex() == 0)
        column->SetFiltrable(false);
    // Columns added while the multiline view is on must wrap like the rest of that view.
    if (m_core.IsMultilineView())
        column->SetWordBreak(true);
    CDReportColumn* added = m_core.AddColumn(std::move(column));
    OnColumnsChanged();
    return added;
}

CDReportRecordBase* CDReportCtrlBase::AddRecord(std::unique_ptr<CDReportRecordBase> record)
{
    return m_core.AddRecord(std::move(record));
}

CDReportRecordBase* CDReportCtrlBase::AddFooterRecord(std::unique_ptr<CDReportRecordBase> record)
{
    CDReportRecordBase* added = m_core.AddFooterRecord(std::move(record));
    if (m_footer)
        m_footer->FooterRowsChanged();
    Layout();
    return added;
}

void CDReportCtrlBase::ShowFooterRows(bool show)
{
    m_core.ShowFooterRows(show);
    if (m_footer) {
        m_footer->FooterRowsChanged();
        m_footer->Show(show);
    }
    Layout();
}

void CDReportCtrlBase::Populate()
{
    Repopulate(false);
}

void CDReportCtrlBase::PopulateAppended()
{
    Repopulate(true);
}

void CDReportCtrlBase::Repopulate(bool appendedOnly)
{
    // Commits the open edit before the rows are rebuilt, so that the typed text is already in the
    // record when filtering, sorting and grouping look at it.
    EndEdit(true);
    // The mode is read from the search window at each rebuild; a grid without that window matches
    // any keyword.
    bool allKeywords = m_filterDialog && m_filterDialog->IsAllKeywordsSelected();
    m_core.SetFilterMode(allKeywords ? ReportFilterMode::AllKeywords
                                     : ReportFilterMode::AnyKeyword);
    if (appendedOnly)
        m_core.PopulateAppended();
    else
        m_core.Populate();
    if (m_rows)
        m_rows->RowsChanged();
    if (m_header)
        m_header->Refresh();
    if (m_groupBox)
        m_groupBox->Refresh();
}

void CDReportCtrlBase::ResetContent()
{
    // The edit is dropped, not committed, because the record it belongs to is about to be
    // destroyed.
    EndEdit(false);
    m_core.ResetContent();
    if (m_rows)
        m_rows->RowsChanged();
}

void CDReportCtrlBase::RemoveCheckedRecords()
{
    // The edited record may be among those removed, so its text is discarded before the records
    // go.
    EndEdit(false);
    m_core.RemoveCheckedRecords();
    Populate();
}

CDReportRecordBase* CDReportCtrlBase::InsertRecord(size_t position,
                                                   std::unique_ptr<CDReportRecordBase> record)
{
    // Ends the edit before the record list changes. The windows are not told here: the caller
    // populates afterwards, once for several insertions if it likes.
    EndEdit(true);
    return m_core.InsertRecord(position, std::move(record));
}

void CDReportCtrlBase::RemoveRecordAt(size_t position)
{
    EndEdit(true);
    m_core.RemoveRecordAt(position);
}

int CDReportCtrlBase::FilterRecord(CDReportRecordBase*, const std::wstring&, bool)
{
    // Default for subclasses that have no filter rule of their own.
    return 0;
}

void CDReportCtrlBase::CheckAllRows(int mode)
{
    if (!m_tickColumnOn || m_core.GetRows().empty())
        return;
    // Clearing all ticks is reported as concerning every row, so the handler is called even when
    // no row in the grid was ticked.
    ChangeTicks([this, mode] { m_core.CheckAllRows(mode); }, mode == kTickNone);
    m_rows->Refresh();
}

void CDReportCtrlBase::CheckSelectedRows(int mode)
{
    if (!m_tickColumnOn || m_core.GetRows().empty())
        return;
    ChangeTicks([this, mode] { m_core.CheckSelectedRows(mode); }, false);
    m_rows->Refresh();
}

void CDReportCtrlBase::OnTickSwitched(const CDReportRecordBase& record)
{
    // Only a tick that went off is reported; switching one on does not call the handler.
    if (m_untickHandler && !record.m_tick.IsChecked())
        m_untickHandler({&record}, false);
}

void CDReportCtrlBase::ChangeTicks(const std::function<void()>& change, bool everyRow)
{
    if (!m_untickHandler) {
        change();
        return;
    }
    // Notes the ticked records before the change and afterwards drops those still ticked, which
    // leaves the ones that lost their tick. With A and B ticked and a change that leaves only B,
    // the list goes from {A, B} to {A}. The list holds plain pointers, so the change must not
    // destroy records. Rows without a record are skipped.
    std::vector<const CDReportRecordBase*> ticked;
    for (const CReportRow& row : m_core.GetRows())
        if (row.record && row.record->m_tick.IsChecked())
            ticked.push_back(row.record);
    change();
    std::erase_if(ticked,
                  [](const CDReportRecordBase* record) { return record->m_tick.IsChecked(); });
    // With everyRow the handler is called even with an empty list, since the change is not limited
    // to the records listed.
    if (!ticked.empty() || everyRow)
        m_untickHandler(ticked, everyRow);
}

int CDReportCtrlBase::GetCheckedRecordKeys(std::vector<std::wstring>& keys) const
{
    return m_core.GetCheckedRecordKeys(keys);
}

void CDReportCtrlBase::EnableMarkup(bool on)
{
    m_markupEnabled = on;
    if (m_rows)
        m_rows->Refresh();
}

void CDReportCtrlBase::SetMultilineView(bool on)
{
    if (on == m_core.IsMultilineView())
        return;
    m_core.SetMultilineView(on);
    if (m_rows)
        m_rows->HeightsChanged();
}

std::filesystem::path CDReportCtrlBase::GetLayoutFilePath() const
{
    return ReportLayoutFilePath(LayoutFolder(), m_layoutId, m_instanceNumber);
}

bool CDReportCtrlBase::LoadLayout()
{
    std::optional<ReportLayout> layout = LoadReportLayoutFile(GetLayoutFilePath());
    // A layout that cannot be read or applied ends here, before any window is touched.
    if (!layout || !ApplyReportLayout(m_core, *layout))
        return false;
    SetMultilineView(layout->multilineView);
    if (m_groupBox)
        m_groupBox->Show(m_core.IsGroupBoxVisible());
    // Order, visibility and widths may all differ now, so the cached columns are rebuilt before
    // the windows are laid out.
    OnColumnsChanged();
    Layout();
    return true;
}

bool CDReportCtrlBase::SaveLayout() const
{
    return SaveReportLayoutFile(GetLayoutFilePath(), CaptureReportLayout(m_core));
}

void CDReportCtrlBase::CreateFieldChooser()
{
    // A second call keeps the existing window, so its state is not lost and the grid has at most
    // one.
    if (!m_fieldChooser)
        m_fieldChooser = new CReportFieldsChooserDlg(this);
}

void CDReportCtrlBase::CreateFilterEdit()
{
    if (!m_filterDialog)
        m_filterDialog = new CReportFilterTextDlg(this);
}

void CDReportCtrlBase::SetFilterText(const std::wstring& text)
{
    // Only hands the text to the core; the rows window is not updated until the grid is populated
    // again.
    m_core.SetFilterText(text);
}

void CDReportCtrlBase::SetRightClickHook(RightClickHook hook, std::intptr_t userValue)
{
    m_rightClickHook = std::move(hook);
    m_rightClickUser = userValue;
}

void CDReportCtrlBase::SetPaintTexts(const wxString& groupBoxHint, const wxString& emptyText,
                                     const wxString& sortTooltipPrefix)
{
    m_groupBoxHint = groupBoxHint;
    m_sortTooltipPrefix = sortTooltipPrefix;
    SetEmptyGridText(emptyText);
}

void CDReportCtrlBase::SetEmptyGridText(const wxString& text)
{
    m_emptyText = text;
    // The text stands in for missing rows, so a grid that has rows needs no repaint.
    if (m_rows && m_core.GetRows().empty())
        m_rows->Refresh();
}

void CDReportCtrlBase::SetColumnVisible(int columnIndex, bool visible)
{
    CDReportColumn* column = m_core.GetColumn(columnIndex);
    // Locked columns keep their state. This check also covers the header menu and the drop on the
    // field chooser, which both come through here.
    if (!column || column->IsLocked() || column->IsVisible() == visible)
        return;
    column->SetVisible(visible);
    OnColumnsChanged();
}

void CDReportCtrlBase::ShowGroupBox(bool show)
{
    m_core.ShowGroupBox(show);
    if (m_groupBox) {
        m_groupBox->Show(show);
        m_groupBox->Refresh();
    }
    Layout();
    Refresh();
}

void CDReportCtrlBase::GroupByColumn(int columnIndex)
{
    CDReportColumn* column = m_core.GetColumn(columnIndex);
    if (!column || !column->IsGroupable())
        return;
    // A column already in the group order is not added twice, but the group box is still shown and
    // the rows are rebuilt.
    if (!m_core.IsInGroupOrder(column))
        m_core.GroupOrder().push_back({column, true});
    ShowGroupBox(true);
    Populate();
}

void CDReportCtrlBase::RemoveGroupColumn(int columnIndex)
{
    auto& order = m_core.GroupOrder();
    CDReportColumn* column = m_core.GetColumn(columnIndex);
    // A locked column keeps its place in the group order.
    if (column && column->IsLocked())
        return;
    std::erase_if(order, [column](const ReportOrderEntry& e) { return e.column == column; });
    Populate();
}

void CDReportCtrlBase::DropHeaderColumn(int columnIndex, const wxPoint& screenPoint)
{
    if (!m_core.GetColumn(columnIndex) || m_core.GetColumn(columnIndex)->IsLocked())
        return;
    // The targets are tried in a fixed order, group box, field chooser, header, and the first one
    // containing the point wins. The chooser is a separate window that may lie over the header, so
    // it has to be asked before the header. A drop elsewhere changes nothing.
    if (m_groupBox && m_groupBox->IsShown() && m_groupBox->GetScreenRect().Contains(screenPoint)) {
        GroupByColumn(columnIndex);
        return;
    }
    if (m_fieldChooser && m_fieldChooser->IsShown() &&
        m_fieldChooser->GetScreenRect().Contains(screenPoint)) {
        SetColumnVisible(columnIndex, false);
        return;
    }
    if (!m_header->GetScreenRect().Contains(screenPoint))
        return;
    int target = m_header->HitTestColumn(m_header->ScreenToClient(screenPoint).x);
    // Dropped on no column or on itself, the column stays where it is.
    if (target < 0 || target == columnIndex)
        return;
    m_core.MoveColumn(columnIndex, target);
    OnColumnsChanged();
}

void CDReportCtrlBase::DropChooserColumn(int columnIndex, const wxPoint& screenPoint)
{
    const CDReportColumn* column = m_core.GetColumn(columnIndex);
    if (!column || column->IsVisible() || !m_header ||
        !m_header->GetScreenRect().Contains(screenPoint))
        return;
    const int x = m_header->ScreenToClient(screenPoint).x;
    int before = m_header->HitTestColumn(x);
    // A negative hit can mean left of the first column as well as past the last one. The left side
    // is turned into the first visible column, so that the dropped column lands in front of it.
    if (before < 0 && x < m_rows->ColumnLeft(0))
        before = m_visibleColumns.empty() ? -1 : m_visibleColumns.front();
    // Moved while still hidden: SetColumnVisible then rebuilds the cached columns once, with both
    // the new place and the new visibility.
    m_core.MoveColumn(columnIndex, before);
    SetColumnVisible(columnIndex, true);
}

std::unique_ptr<wxMenu> CDReportCtrlBase::BuildHeaderMenu(int columnIndex) const
{
    auto menu = std::make_unique<wxMenu>();
    auto* columns = new wxMenu;
    for (int i = 0; i < m_core.GetColumnCount(); ++i) {
        const CDReportColumn* column = m_core.GetColumn(i);
        // Columns without a caption, such as the row number and tick columns made in Create, would
        // give blank entries.
        if (column->GetCaption().empty() || !column->IsShownInFieldChooser())
            continue;
        // The id holds the column's number, not its place in the menu, so skipped columns do not
        // shift it: column 3 always gets kHeaderCmdFirstColumn + 3.
        columns->AppendCheckItem(kHeaderCmdFirstColumn + i, wxString(column->GetCaption()));
        columns->Check(kHeaderCmdFirstColumn + i, column->IsVisible());
    }
    // The menu takes ownership of the submenu, which is why that one is a plain pointer.
    menu->AppendSubMenu(columns, wxString::FromUTF8("显示列"));
    menu->Append(kHeaderCmdGroupByColumn, wxString::FromUTF8("分组当前列"));
    // The grid has no mode in which the header arranges its items in groups
    // by itself (the only time the command would be off): a grouped grid
    // takes further group levels from here too.
    menu->Enable(kHeaderCmdGroupByColumn, columnIndex >= 0);
    menu->AppendCheckItem(kHeaderCmdGroupBox, wxString::FromUTF8("分组框"));
    menu->Check(kHeaderCmdGroupBox, m_core.IsGroupBoxVisible());
    return menu;
}

void CDReportCtrlBase::ExecuteHeaderCommand(int command, int columnIndex)
{
    // The upper bound keeps the index within the existing columns, so GetColumn below finds one.
    // This undoes the addition in BuildHeaderMenu: kHeaderCmdFirstColumn + 3 gives column 3 again.
    if (command >= kHeaderCmdFirstColumn &&
        command < kHeaderCmdFirstColumn + m_core.GetColumnCount()) {
        int index = command - kHeaderCmdFirstColumn;
        SetColumnVisible(index, !m_core.GetColumn(index)->IsVisible());
    } else if (command == kHeaderCmdGroupByColumn) {
        GroupByColumn(columnIndex);
    } else if (command == kHeaderCmdGroupBox) {
        ShowGroupBox(!m_core.IsGroupBoxVisible());
    }
    Refresh();
}

void CDReportCtrlBase::ShowHeaderMenu(const wxPoint& headerPoint, int columnIndex)
{
    std::unique_ptr<wxMenu> menu = BuildHeaderMenu(columnIndex);
    // Blocks until the menu closes and gives wxID_NONE when nothing was chosen. The point is in
    // the header's client coordinates.
    int command = m_header->GetPopupMenuSelectionFromUser(*menu, headerPoint);
    if (command != wxID_NONE)
        ExecuteHeaderCommand(command, columnIndex);
}

int CDReportCtrlBase::HitTestRow(const wxPoint& rowsPoint) const
{
    return m_rows ? m_rows->HitTestRow(rowsPoint) : -1;
}

void CDReportCtrlBase::FocusRow(int row)
{
    if (row < 0 || row >= int(m_core.GetRows().size()))
        return;
    m_core.SelectOnly(row);
    // Read before the focus is set, so that focusing the same row again sends no notification.
    int before = m_core.GetFocusedRow();
    m_core.SetFocusedRow(row);
    if (m_rows) {
        m_rows->EnsureRowShown(row);
        m_rows->Refresh();
    }
    if (before != row)
        OnSelectionChanged();
}

int CDReportCtrlBase::GetTopRowIndex() const
{
    // Scrolling counts displayed rows, while callers use indexes into all rows, including those
    // hidden in collapsed groups; RowAt converts from the first to the second. An empty grid gives
    // 0.
    return m_rows ? std::max(m_rows->RowAt(m_rows->GetVisibleRowsBegin()), 0) : 0;
}

void CDReportCtrlBase::SetTopRowIndex(int row)
{
    // A row hidden in a collapsed group scrolls to nothing.
    const int position = m_core.DisplayPosition(row);
    if (m_rows && position >= 0)
        m_rows->ScrollToRow(size_t(position));
}

bool CDReportCtrlBase::Show(bool show)
{
    // The state is noted only when the grid really goes from shown to hidden. A second Show(false)
    // would otherwise find both windows already hidden and forget that they were open.
    if (!show && IsShown()) {
        m_chooserWasVisible = m_fieldChooser && m_fieldChooser->IsShown();
        m_filterWasVisible = m_filterDialog && m_filterDialog->IsShown();
    }
    bool changed = wxPanel::Show(show);
    // Only a window that was open when the grid was hidden follows it, so one the user had closed
    // stays closed.
    if (m_fieldChooser && m_chooserWasVisible)
        m_fieldChooser->Show(show);
    if (m_filterDialog && m_filterWasVisible)
        m_filterDialog->Show(show);
    return changed;
}

bool CDReportCtrlBase::EditItem(int row, int columnNumber)
{
    if (row < 0 || row >= int(m_core.GetRows().size()) || !m_rows)
        return false;
    CDReportRecordBase* record = m_core.GetRows()[row].record;
    const CDReportColumn* column = m_core.GetColumn(columnNumber);
    if (!record || !column)
        return false;
    auto* item = dynamic_cast<CXTPReportRecordItemText*>(record->GetItem(column->GetItemIndex()));
    const auto position = std::find(m_visibleColumns.begin(), m_visibleColumns.end(), columnNumber);
    // Editing needs a text item, permission from both the column and the item, and a column that
    // is now visible.
    if (!item || !column->IsEditable() || !item->IsEditable() || position == m_visibleColumns.end())
        return false;
    const wxRect rowRect = m_rows->GetRowRect(row);
    if (rowRect.IsEmpty())
        return false;
    // m_visibleColumns and m_columnWidths run in parallel in display order. With columns {0, 3, 2}
    // visible, column 2 has visible index 2, and its width is m_columnWidths[2].
    const int visibleIndex = int(position - m_visibleColumns.begin());
    // The cell's line, without the preview beneath it.
    const wxRect cell(m_rows->ColumnLeft(visibleIndex), rowRect.y,
                      m_columnWidths[size_t(visibleIndex)], m_rows->GetBaseRowHeight());
    // Made at the first edit and then kept for later ones.
    if (!m_edit)
        m_edit = std::make_unique<CReportInPlaceEdit>(*this);
    m_edit->Begin(*m_rows, *record, column->GetItemIndex(), *item, cell);
    return true;
}

void CDReportCtrlBase::EndEdit(bool commit)
{
    if (m_edit)
        m_edit->End(commit);
}

wxWindow* CDReportCtrlBase::GetInPlaceEditor() const
{
    return m_edit ? m_edit->Editor() : nullptr;
}

void CDReportCtrlBase::OnRowDoubleClick(int row)
{
    if (row < 0 || row >= int(m_core.GetRows().size()))
        return;
    CDReportRecordBase* record = m_core.GetRows()[row].record;
    if (!record)
        return;
    // The preview is switched even without an owner or a key; only the notification depends on
    // them. It comes last, so the owner's handler finds the grid already updated.
    record->ShowPreview(!record->m_previewShown);
    m_rows->HeightsChanged();
    if (m_owner && !record->m_key.empty())
        Notify(DAX_EVT_REPORT_DBLCLICK, kReportNotifyDblClick, record->m_key);
}

void CDReportCtrlBase::OnRowsRightUp(const wxPoint& rowsPoint)
{
    if (!m_rightClickHookOn || !m_rightClickHook)
        return;
    // The hook gets coordinates of the whole grid, not of the rows window, so the point goes by
    // way of the screen.
    wxPoint client = ScreenToClient(m_rows->ClientToScreen(rowsPoint));
    m_rightClickHook(client.x, client.y, m_rightClickUser);
}

void CDReportCtrlBase::OnSelectionChanged()
{
    int focused = m_core.GetFocusedRow();
    if (focused < 0 || !m_owner)
        return;
    CDReportRecordBase* record = m_core.GetRows()[focused].record;
    // Rows without a record and records without a key send nothing, as the owner could not tell
    // which one is meant.
    if (record && !record->m_key.empty())
        Notify(DAX_EVT_REPORT_SELCHANGED, kReportNotifySelChanged, record->m_key);
}

void CDReportCtrlBase::OnItemChecked(const CDReportRecordBase* record)
{
    if (record && m_owner && !record->m_key.empty())
        Notify(DAX_EVT_REPORT_CHECKED, kReportNotifyChecked, record->m_key);
}

void CDReportCtrlBase::SetAutoColumnSizing(bool on)
{
    if (on == m_core.IsAutoColumnSizing())
        return;
    m_core.SetAutoColumnSizing(on);
    OnColumnsChanged();
}

void CDReportCtrlBase::ResizeColumn(int columnIndex, int width)
{
    // The visible columns go along because the width is worked out against the space they share;
    // before Create that space counts as 0.
    m_core.ResizeColumn(columnIndex, width, m_visibleColumns,
                        m_rows ? m_rows->GetClientSize().x : 0);
    OnColumnsChanged();
}

void CDReportCtrlBase::UpdateColumnWidths()
{
    std::vector<int> widths =
        m_core.ComputeColumnWidths(m_visibleColumns, m_rows ? m_rows->GetClientSize().x : 0);
    // Unchanged widths cause no repaint. Only the widths are recomputed here; a change of order or
    // visibility needs OnColumnsChanged.
    if (widths == m_columnWidths)
        return;
    m_columnWidths = std::move(widths);
    if (m_rows)
        m_rows->ColumnsChanged();
    if (m_header)
        m_header->Refresh();
}

void CDReportCtrlBase::SetGroupExpanded(int row, bool expanded)
{
    // The core's answer is passed on, so a call that changes nothing leaves scrolling and focus
    // alone.
    ChangeExpansion([&] { return m_core.SetGroupExpanded(row, expanded); });
}

void CDReportCtrlBase::ExpandAllGroups()
{
    ChangeExpansion([&] {
        m_core.ExpandAll();
        return true;
    });
}

void CDReportCtrlBase::CollapseAllGroups()
{
    ChangeExpansion([&] {
        m_core.CollapseAll();
        return true;
    });
}

void CDReportCtrlBase::ChangeExpansion(const std::function<bool()>& change)
{
    // Focus and top row must be read before the change, because folding alters which rows are
    // displayed and may move the focus.
    const int focusedBefore = m_core.GetFocusedRow();
    const int top = GetTopRowIndex();
    if (!change() || !m_rows)
        return;
    m_rows->DisplayedRowsChanged();
    // The top row stays on top; one that went into a collapsed group leaves
    // that group's row there (the nearest displayed row above it).
    const std::vector<int>& shown = m_core.GetDisplayedRows();
    // Relies on the displayed rows being in ascending order. With {0, 1, 5, 6} displayed and old
    // top row 3, the search stops at 5, position 2, and one back is position 1, the group's row 1.
    // Had the top row been 5, the result would be 5 itself.
    auto atOrAbove = std::upper_bound(shown.begin(), shown.end(), top);
    if (atOrAbove != shown.begin())
        m_rows->ScrollToRow(size_t(atOrAbove - shown.begin() - 1));
    const int focused = m_core.GetFocusedRow();
    // When folding moved the focus, the newly focused row is scrolled into view, which may
    // override the kept top row, and the owner is told as for any other selection.
    if (focused != focusedBefore) {
        if (focused >= 0)
            m_rows->EnsureRowShown(focused);
        OnSelectionChanged();
    }
}

void CDReportCtrlBase::OnColumnsChanged()
{
    // Rebuilds the list of visible column numbers in display order and then the widths that match
    // it entry by entry. Both must be complete before the rows and header are told, since drawing
    // and hit testing depend on them. Call this after any change of column order, visibility or
    // width.
    m_visibleColumns.clear();
    for (int number : m_core.GetDisplayOrder())
        if (m_core.GetColumn(number)->IsVisible())
            m_visibleColumns.push_back(number);
    m_columnWidths =
        m_core.ComputeColumnWidths(m_visibleColumns, m_rows ? m_rows->GetClientSize().x : 0);
    if (m_rows)
        m_rows->ColumnsChanged();
    if (m_header)
        m_header->Refresh();
    if (m_footer)
        m_footer->Refresh();
    if (m_fieldChooser)
        m_fieldChooser->RefreshList();
}

void CDReportCtrlBase::Notify(const wxEventType& type, int message, const std::wstring& key)
{
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(message);
    event.SetString(wxString(key));
    // Uses m_owner unchecked, so callers test it first. The event is processed at once: the
    // owner's handler has finished when this returns.
    m_owner->GetEventHandler()->ProcessEvent(event);
}
