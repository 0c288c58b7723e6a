#include "trades/GroupOrderRow.h"

std::wstring GroupOrderIdentity(const GroupOrderRow& row)
{
    if (row.encrypt_receiver_name.empty() && !row.encrypt_receiver_address.empty())
        return row.encrypt_receiver_address;
    if (!row.encrypt_buyer_nick.empty())
        return row.encrypt_buyer_nick + L"|" + row.tradeinfo;
    if (!row.tradeinfo.empty())
        return row.tradeinfo;
    return row.tid;
}
