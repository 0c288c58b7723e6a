#pragma once

// CGroupOrderReportRecord: one row of the grouped sub-order list: a tick box
// and 44 cells in the order of kGroupOrderColumns, filled from a
// GroupOrderRow, keyed by the oid, with the sub-order's markup as its
// preview. Besides its cells it keeps the row's texts that the package
// collection copies into packages. UI thread only.

#include "trades/GroupOrderRow.h"
#include "trades/ListCellRecord.h"
#include "trades/ReportRecordItemTradeInfo.h"

/// The texts of the row kept beside the cells.
struct GroupOrderKeptTexts {
    std::wstring tid;
    std::wstring oid;
    std::wstring item_meal_id;
    std::wstring sku_id;
    std::wstring refund_id;
    std::wstring pic_path;
    std::wstring receiver_name;
    std::wstring receiver_state;
    std::wstring receiver_address;
    std::wstring receiver_mobile;
    std::wstring receiver_phone;
    std::wstring receiver_town;
    std::wstring receiver_city;
    std::wstring receiver_district;
    std::wstring trade_status;
    std::wstring buyer_message;
    std::wstring seller_memo;
    std::wstring encrypt_receiver_name;
    std::wstring encrypt_receiver_address;
    std::wstring encrypt_receiver_mobile;
    std::wstring encrypt_receiver_phone;
    std::wstring encrypt_buyer_nick;
    int seller_flag = 0;
};

class CGroupOrderReportRecord : public CListCellRecord<GroupOrderRow> {
public:
    CGroupOrderReportRecord();

    /// Fills the cells, the colours, the receiver item and the preview and
    /// sets the key to the oid. The row's texts move into the cells.
    void FillFromRow(GroupOrderRow row);

    const GroupOrderKeptTexts& Kept() const { return m_kept; }
    CReportRecordItemTradeInfo& Receiver() const;

private:
    GroupOrderKeptTexts m_kept;
};
