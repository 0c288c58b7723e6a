#pragma once

// CStockReportFrame: the stock list window in the workspace's right column:
// the toolbar "列表操作" (4112), the goods grid (CStockReportView) and a task
// panel of 180 pixels. The workspace hands it each filled search record.
// "刷新" and "删除勾选" do nothing, "多功能菜单" is shown disabled. UI thread
// only.

#include "goods/GoodsSearchParam.h"
#include "ui/DReportFrameBase.h"

class CDReportCtrlBase;
class CStockReportView;

class CStockReportFrame : public CDReportFrameBase {
public:
    static constexpr int kToolBarId = 4112;

    CStockReportFrame();
    bool CreateFrame(wxWindow* parent, wxWindowID id) override;

    void LoadOnSaleGoods(const GoodsSearchParam& record);
    void LoadWarehouseGoods(const GoodsSearchParam& record);
    void LoadLocalGoods(const GoodsSearchParam& record);

    /// The grid of the list, or null.
    CDReportCtrlBase* GetReportCtrl() const;
    CStockReportView* GetStockView() const;

protected:
    CDReportDBViewBase* CreateReportView(wxWindow* splitter) override;
    void CreateListToolBarItems(wxToolBar& toolBar) override;

private:
    void Load(const GoodsSearchParam& record);

    wxDECLARE_DYNAMIC_CLASS(CStockReportFrame);
};
