/*
 * Returns the first identity that applies, so the order of the tests decides: an OAID wins over
 * buyer and trade.
 */
#include "trades/GroupOrderRow.h"

#include "db/StoredReceiver.h"

std::wstring GroupOrderIdentity(const GroupOrderRow& row)
{
    if (IsOaidReceiver(row.encrypt_receiver_name, row.encrypt_receiver_address))
        return row.encrypt_receiver_address;
    if (!row.encrypt_buyer_nick.empty())
        return row.encrypt_buyer_nick + L"|" + row.tradeinfo;
    if (!row.tradeinfo.empty())
        return row.tradeinfo;
    return row.tid;
}
