/*
 * Sets the stage for grid tests: SetUp builds and shows a frame with a configured grid, and
 * TearDown destroys it and pumps so that the deferred deletion happens before the next test. A
 * derived fixture can adjust the grid in Configure, which runs before Create, while the grid has
 * no window yet. Add leaves Populate to the caller, whereas AddSample populates and pumps itself.
 */
#pragma once

// A shown frame holding one grid with three text columns, and helpers that
// deliver mouse events the way the window system would.

#include "tests/support/ReportTestRecords.h"
#include "ui/DReportCtrlBase.h"
#include "ui/DReportRows.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

namespace daxtest {

using GridRecord = TextRecord;

// Handling one event can queue another, so several rounds are run. It does not wait for anything
// that arrives later.
inline void Pump()
{
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

// Calls the window's handlers directly, so their immediate effects are visible on return. The left
// button counts as held just for a left-down event.
inline void SendMouse(wxWindow* window, wxEventType type, const wxPoint& point,
                      bool control = false)
{
    wxMouseEvent event(type);
    event.SetPosition(point);
    event.SetEventObject(window);
    event.SetControlDown(control);
    event.SetLeftDown(type == wxEVT_LEFT_DOWN);
    window->GetEventHandler()->ProcessEvent(event);
}

/// Draws the grid's rows as a paint would (real paints arrive when the
/// window system decides).
inline void PaintRows(CDReportCtrlBase& grid)
{
    wxSize size = grid.GetRowsWindow()->GetClientSize();
    // A bitmap needs a size above zero, even if the window has no client area yet.
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1));
    wxMemoryDC dc(bitmap);
    grid.GetRowsWindow()->DrawRows(dc);
}

/// Frame + grid: columns 0 row number, 1 tick, 2 订单号, 3 城市, 4 备注.
class GridFixture : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(800, 600));
        grid = new CDReportCtrlBase;
        Configure(*grid);
        ASSERT_TRUE(grid->Create(frame, wxID_ANY));
        grid->SetPaintTexts(wxString::FromUTF8("拖动字段到这里进行分组显示"),
                            wxString::FromUTF8("空白表格"), wxString::FromUTF8("分类:"));
        const wchar_t* captions[] = {L"订单号", L"城市", L"备注"};
        // Column indexes 0 and 1 are taken by the row number and the tick, so the three captions
        // get 2, 3 and 4.
        for (int i = 0; i < 3; ++i)
            grid->AddColumn(std::make_unique<CDReportColumn>(i + 2, captions[i], 100));
        grid->CreateFieldChooser();
        grid->CreateFilterEdit();
        frame->Show();
        Pump();
    }
    void TearDown() override
    {
        frame->Destroy();
        Pump();
    }
    virtual void Configure(CDReportCtrlBase&) {}

    // The grid takes ownership of the record; the returned pointer is for looking at it while it
    // stays in the grid.
    GridRecord* Add(std::wstring key, std::vector<std::wstring> texts)
    {
        return static_cast<GridRecord*>(
            grid->AddRecord(std::make_unique<GridRecord>(std::move(key), texts)));
    }
    // 北京 occurs twice and the last record has an empty key, so tests have a repeated value and a
    // record without a key at hand.
    void AddSample()
    {
        Add(L"t1", {L"1001", L"北京", L"急"});
        Add(L"t2", {L"1002", L"上海", L""});
        Add(L"t3", {L"1003", L"北京", L""});
        Add(L"", {L"1004", L"广州", L""});
        grid->Populate();
        Pump();
    }
    // Gives the rows in shown order. A row without a record is a group row and appears as #
    // followed by its caption.
    std::vector<std::wstring> RowKeys()
    {
        std::vector<std::wstring> keys;
        for (const CReportRow& row : grid->GetCore().GetRows())
            keys.push_back(row.record ? row.record->m_key : L"#" + row.groupCaption);
        return keys;
    }

    // The frame is the grid's parent, so destroying the frame deletes the grid too.
    wxFrame* frame = nullptr;
    CDReportCtrlBase* grid = nullptr;
};

} // namespace daxtest
