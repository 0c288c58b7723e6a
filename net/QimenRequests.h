#pragma once

// Request texts of the platform's QIMEN channel: a trade's processing stage
// as one event or as a batch, and the registration of a shop. Each returns the
// signed parameter text for the seller's account, or the empty text when the
// account has no credential entry. Pure; any thread.

#include "net/CredentialList.h"

#include <string>
#include <vector>

/// One stage event; the program leaves ext and create empty and sends
/// platform "MAIN".
struct QimenEventRecord {
    std::wstring tid;
    std::wstring status;
    std::wstring ext;
    std::wstring platform;
    std::wstring create;
    std::wstring nick;
};

/// A record of the program's own kind for the trade and stage.
QimenEventRecord MakeQimenEventRecord(const std::wstring& nick, const std::wstring& tid,
                                      const std::wstring& status);

/// "taobao.qimen.trade.user.add" with the system parameters only.
std::wstring BuildQimenTradeUserAddRequest(const std::wstring& sellerNick,
                                           const CCredentialList& list = g_CredentialList);
/// "taobao.qimen.event.produce": the record's non-empty texts.
std::wstring BuildQimenEventProduceRequest(const std::wstring& sellerNick,
                                           const QimenEventRecord& record,
                                           const CCredentialList& list = g_CredentialList);
/// "messages" of a batch: [{"event":{...}}, ...] in list order, each event
/// with the record's non-empty texts. UTF-8, compact, ends with a line feed.
std::wstring BuildQimenEventsJson(const std::vector<QimenEventRecord>& records);
/// "taobao.qimen.events.produce" with the batch's messages.
std::wstring BuildQimenEventsProduceRequest(const std::wstring& sellerNick,
                                            const std::vector<QimenEventRecord>& records,
                                            const CCredentialList& list = g_CredentialList);
