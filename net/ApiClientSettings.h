#pragma once

// Where the API clients send: each endpoint is one whole address (scheme,
// host, port and path) in [endpoints] of daxClient.ini, so a deployment picks
// its hosts and tests point the clients at 127.0.0.1. The defaults are the
// vendor's servers with the schemes, ports and paths the servers speak; the
// vendor's own REST servers speak plain HTTP (their token-carrying requests
// are then logged as a warning, see PlainHttpWarning.h).

#include <filesystem>
#include <string>

struct ApiClientSettings {
    std::string topRelay;        ///< toprelay: the platform API relay, "/top/rest"
    std::string topDaxRest;      ///< topdaxrest: the platform client's vendor REST path
    std::string topTestGateway;  ///< toptestgateway: the test gateway, "/mockgw/gw?"
    std::string daxFirstServer;  ///< daxfirst: usage, address, decryption
    std::string daxSecondServer; ///< daxsecond: relayed trades
    std::string doudianRelay;    ///< doudian: "/doudian/router"
    std::string alibabaRouter;   ///< alibaba: "/alibaba/router"
    std::string pinduoduoBase;   ///< pinduoduo: the relay's base address, no path
    std::wstring productCode;    ///< appver: the program's service-market product code

    ApiClientSettings();
};

/// Reads [endpoints]; a missing file, key or empty value keeps the default.
void LoadApiClientSettings(ApiClientSettings& settings, const std::filesystem::path& file);

/// Points the process's clients (platform, vendor REST, Doudian, Alibaba,
/// Pinduoduo) at the settings' addresses. Called once at start-up, before
/// any request.
void ApplyApiClientSettings(const ApiClientSettings& settings);
