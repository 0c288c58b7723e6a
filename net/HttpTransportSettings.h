#pragma once

// The transport's deployment choices, in [http] of daxClient.ini: "cafile",
// a PEM file of the certificate authorities to trust instead of the system
// store (certificate and host checks stay on either way), and "maxbodybytes",
// the largest response accepted. Missing, empty or non-positive values keep
// the defaults.

#include "net/HttpClient.h"

#include <cstddef>
#include <filesystem>
#include <string>

struct HttpTransportSettings {
    std::string caFile; ///< empty: the system store
    size_t maxBodyBytes = xnet::HttpClient::kDefaultMaxBodyBytes;
};

/// Reads [http]; a missing file or key keeps the default.
void LoadHttpTransportSettings(HttpTransportSettings& settings, const std::filesystem::path& file);

/// Gives the client the CA file and the body cap of the settings.
void ApplyHttpTransportSettings(const HttpTransportSettings& settings, xnet::HttpClient& client);
