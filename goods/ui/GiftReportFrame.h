#pragma once

// CGiftReportFrame: the gift list in the right pane of the gift history
// workspace: the list toolbar (without "显示图"), the parcels grid
// (CGiftReportView) and a task panel with "导出CSV" (the ticked parcels to a
// CSV file) and "打开网站" (the bound gift site's web page). The workspace
// hands it every search (LoadRows); it loads the default search when it is
// created. Made by class in the workspace's splitter. UI thread only.

#include "goods/GiftSearchParam.h"
#include "ui/DReportFrameBase.h"

#include <string>

class CDReportCtrlBase;
class CGiftReportView;

class CGiftReportFrame : public CDReportFrameBase {
public:
    /// Task-panel items.
    enum Item {
        kExportCsvItem = 11,
        kOpenSiteItem = 14,
    };

    CGiftReportFrame();
    /// Creates the frame, then loads the default search.
    bool CreateFrame(wxWindow* parent, wxWindowID id) override;

    /// Shows the parcels the search finds, replacing the list; nothing
    /// without a view. Lookups find every time and state, without a limit.
    void LoadRows(const GiftSearchParam& search);
    /// The statement tail of a condition search (see BuildGiftQueryCondition).
    static std::wstring BuildQueryCondition(const GiftSearchParam& search);

    CGiftReportView* GetGiftView() const;
    /// The grid of the list, or null.
    CDReportCtrlBase* GetReportCtrl() const;

    /// "导出CSV": asks for the file, then exports the ticked parcels.
    void ExportTickedRows();
    /// "打开网站": the bound site's web page in the browser, or a warning
    /// when no site is bound.
    void OpenGiftSite();

protected:
    void CreateTaskPanelItems(CDTaskPanel& taskPanel) override;
    CDReportDBViewBase* CreateReportView(wxWindow* splitter) override;
    bool OnTaskPanelItemClick(CDTaskPanelGroupItem* item) override;

    wxDECLARE_DYNAMIC_CLASS(CGiftReportFrame);
};
