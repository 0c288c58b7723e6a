#pragma once

// What the trade-level calls and the receiver decryption run against: the
// program's platform client, credential list and trade database unless a
// caller (a test) names its own.

#include "net/CredentialList.h"
#include "net/TaobaoClient.h"

class CUserDB;

struct TradeCallTargets {
    CTaobaoClient* client = nullptr;
    const CCredentialList* list = nullptr;
    CUserDB* tradeDB = nullptr;

    CTaobaoClient& Client() const { return client ? *client : g_TaobaoClient; }
    const CCredentialList& List() const { return list ? *list : g_CredentialList; }
    /// The database that keeps virtual numbers, the program's opened on
    /// first use; null when it cannot be opened (the caller still gets its
    /// decrypted texts).
    CUserDB* VirtualMobileDB() const;
};
