#pragma once

// A grouped sub-order grid without a window: the list's columns on a grid
// core set up as the list's view sets it up, and rows made from a few
// receiver facts. Shared by the grouped list's tests and benchmarks.

#include "common/ReportGridCore.h"
#include "trades/GroupOrderColumns.h"
#include "trades/GroupOrderReportRecord.h"
#include "trades/GroupOrderRowsOrder.h"

#include <memory>
#include <string>
#include <vector>

namespace daxtest {

/// A row of buyer `buyer`'s trade `tid` in shop `shop`, to receiver `name`
/// at `address`, with the open uid `uid`; the receiver key joins buyer, name
/// and address as the download writes it.
inline GroupOrderRow GroupRow(const std::wstring& oid, const std::wstring& tid,
                              const std::wstring& buyer, const std::wstring& name,
                              const std::wstring& address, const std::wstring& uid = L"uid-1",
                              const std::wstring& shop = L"小店", int num = 1)
{
    GroupOrderRow row;
    row.oid = oid;
    row.tid = tid;
    row.buyer_nick = buyer;
    row.seller_nick = shop;
    row.title = L"宝贝" + oid;
    row.num_iid = L"N" + oid;
    row.outer_iid = L"O" + oid;
    row.sku_properties_name = L"颜色:红";
    row.item_meal_name = L"套餐" + oid;
    row.pic_path = L"p" + oid;
    row.num = num;
    row.price = L"5.00";
    row.refund_status = L"NO_REFUND";
    row.status = L"WAIT_SELLER_SEND_GOODS";
    row.receiver_name = name;
    row.receiver_mobile = L"13800000000";
    row.receiver_state = L"浙江省";
    row.receiver_city = L"杭州市";
    row.receiver_district = L"西湖区";
    row.receiver_address = address;
    row.encrypt_buyer_nick = uid;
    row.encrypt_receiver_name = L"*" + name;
    row.tradeinfo = buyer + L"," + row.receiver_mobile + L"," + name + L"," + address;
    row.identity = GroupOrderIdentity(row);
    return row;
}

class GroupOrderGrid {
public:
    static constexpr int kFirstDataItem = 2; // row number, tick box

    GroupOrderGrid()
    {
        for (const ReportColumnDef& def : kGroupOrderColumns) {
            auto column =
                std::make_unique<CDReportColumn>(kFirstDataItem + def.itemIndex, def.caption,
                                                 def.width, true, -1, def.sortable != 0, true);
            column->m_tag = def.columnId;
            m_core.AddColumn(std::move(column));
        }
        PrepareGroupOrderGrid(m_core);
    }

    CGroupOrderReportRecord& Add(GroupOrderRow row, bool ticked = false)
    {
        auto record = std::make_unique<CGroupOrderReportRecord>();
        record->FillFromRow(std::move(row));
        record->m_tick.SetChecked(ticked);
        return static_cast<CGroupOrderReportRecord&>(*m_core.AddRecord(std::move(record)));
    }

    CReportGridCore& Core() { return m_core; }
    void Populate() { m_core.Populate(); }

    /// The column showing the column id.
    CDReportColumn* Column(int id) const
    {
        for (int i = 0; i < m_core.GetColumnCount(); ++i)
            if (m_core.GetColumn(i)->m_tag == id)
                return m_core.GetColumn(i);
        return nullptr;
    }

    /// The rows as texts: a heading's receiver name (with "#oid" when split
    /// or merged), a record's oid indented.
    std::vector<std::wstring> Outline() const
    {
        std::vector<std::wstring> lines;
        for (const CReportRow& row : m_core.GetRows()) {
            if (row.record) {
                lines.push_back(L"  " + row.record->m_key);
                continue;
            }
            const auto& first = static_cast<const CGroupOrderReportRecord&>(*row.firstRecord);
            std::wstring line = first.Kept().receiver_name;
            if (first.Receiver().GetGroupMode() != CReportRecordItemTradeInfo::PerReceiver)
                line += L"#";
            lines.push_back(line);
        }
        return lines;
    }

private:
    CReportGridCore m_core;
};

} // namespace daxtest
