#pragma once

// The world of the consignment benches: a temporary folder holding the
// encrypted trade database, the loopback relay that confirms every offline
// send, and the shop "店铺" signed in through it. A bench derives from it
// and fills the database and its files.

#include "bench/BenchFolder.h"
#include "common/Log.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "net/PlatformCallContext.h"
#include "net/TaobaoClient.h"
#include "tests/fakes/FakePlatformRelay.h"

#include <cstdlib>
#include <filesystem>
#include <log4cpp/Priority.hh>
#include <string>

namespace daxbench {

inline constexpr const wchar_t* kBenchShop = L"店铺";

struct LoopbackConsignmentWorld {
    explicit LoopbackConsignmentWorld(const std::string& folderName)
    {
        g_Logger.setPriority(log4cpp::Priority::WARN);
        folder = ProcessTempFolder(folderName);
        SetDatabaseRootFolder(folder);
        relay.AddApp("main-key", "main-secret");
        relay.AddApp("shop-key", "shop-secret");
        relay.Respond("alibaba.ascp.logistics.offline.send", [](const daxfake::RelayCall&) {
            return daxfake::RelayAnswer{R"({"alibaba_ascp_logistics_offline_send_response":)"
                                        R"({"result":{"success":"true"}}})"};
        });
        list.BuildAppCredentialList({{}, {}, {L"main-key", L"main-secret", L""}});
        list.AddCredentialEntry(kBenchShop, L"shop-key", L"shop-secret", L"", L"shop-session",
                                L"99", L"shop-refresh", kCredentialTradeShop);
        client.SetUrls({relay.Url("/top/rest"), relay.Url("/dax/rest"), ""});
        if (db.Open(L"tbtrade", 1) != 1)
            std::abort();
        context.top = &client;
        context.credentials = &list;
        context.tradeDB = [this] { return static_cast<CUserDB*>(&db); };
    }
    ~LoopbackConsignmentWorld() { std::filesystem::remove_all(folder); }
    LoopbackConsignmentWorld(const LoopbackConsignmentWorld&) = delete;
    LoopbackConsignmentWorld& operator=(const LoopbackConsignmentWorld&) = delete;

    std::filesystem::path folder;
    daxfake::FakePlatformRelay relay;
    CCredentialList list;
    CTaobaoClient client;
    CUserTradeDB db;
    PlatformCallContext context;
};

} // namespace daxbench
