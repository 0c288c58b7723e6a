#pragma once

// CGiftReportView: the gift list's grid over the parcels of the gift
// database: the 23 columns of CGiftReportRecord under a plain header, saved
// under layout 8. Rows are read and their records built on the loader's row
// threads; the UI thread only adds them. A failed parcel's "发货" button
// sends it again (ReconsignRow). UI thread but for ReadRow.

#include "ui/DReportDBViewBase.h"

#include <wx/gdicmn.h>

class CGiftReportRecord;
class wxButton;

class CGiftReportView : public CDReportDBViewBase {
public:
    /// The "发货" button at 96 DPI.
    static constexpr int kConsignButtonWidth = 30;
    static constexpr int kConsignButtonHeight = 18;

    CGiftReportView();
    ~CGiftReportView() override;
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY) override;

    /// Sends the parcel of the record again under a progress window, its
    /// button disabled meanwhile, then writes and shows the result. Only for
    /// records with the button.
    void ReconsignRow(CGiftReportRecord& record);

    /// The record with the key, or null.
    CGiftReportRecord* FindRecord(const std::wstring& key) const;
    /// The button in the record's state cell once it was drawn, or null.
    static wxButton* ConsignButtonOf(const CGiftReportRecord& record);

protected:
    void CreateColumns(int first) override;
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override;
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> row) override;

private:
    wxSize m_buttonSize{kConsignButtonWidth, kConsignButtonHeight};
};
