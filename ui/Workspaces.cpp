#include "ui/Workspaces.h"

#include "common/MainFrameCommands.h"
#include "ui/GoodsFrame.h"

namespace {

WorkspaceMenu TradeMenu()
{
    return {130,
            {{L"订单管理实用工具",
              {{32899, L"商家配送发货"},
               {32878, L"手动发货"},
               {32879, L"退款管理"},
               {32881, L"导入备注修改"},
               {32883, L"手工备注修改"},
               {32965, L"历史订单追加备注"},
               {32885, L"导入快递单发货+订单号"},
               {32955, L"导入快递单发货(可编辑)"},
               {32893, L"导入买家旺旺验证订单"},
               {32953, L"修改物流运单号"},
               {32957, L"修改物流运单号(可编辑)"}}}}};
}

WorkspaceMenu WaybillMenu()
{
    return {129, {{L"打印管理实用工具", {{MainCommand::ShortTitles, L"短标题管理"}}}}};
}

WorkspaceMenu PackageMenu()
{
    return {
        333,
        {{L"包裹实用工具", {{32875, L"手工补单"}, {32895, L"批量补单"}}},
         {L"扫打快递单", {{32863, L"扫描快递单号打印快递单"}, {32864, L"扫描包裹号打印快递单"}}},
         {L"扫打发货单", {{32859, L"扫描快递单打印发货单"}, {32861, L"扫描包裹号打印发货单"}}},
         {L"扫描发货", {{32858, L"扫描快递单号发货"}, {32855, L"扫描包裹号发货"}}}}};
}

} // namespace

CTradeFrame::CTradeFrame(wxWindow* parent)
    : CWorkspaceFrame(parent, TradeMenu(), L"当前：订单管理", L"订单管理导航")
{
}

CPrintExpressFrame::CPrintExpressFrame(wxWindow* parent)
    : CWorkspaceFrame(parent, WaybillMenu(), L"当前：面单生成", L"打印面单管理导航")
{
    SetCommandHandler(MainCommand::ShortTitles, [] { OpenGoodsWindow(); });
}

CPackageFrame::CPackageFrame(wxWindow* parent)
    : CWorkspaceFrame(parent, PackageMenu(), L"当前：包裹管理", L"面单管理导航")
{
}
