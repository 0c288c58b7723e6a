#pragma once

// Tokens and decrypted buyer data may only cross the network in the clear
// when an endpoint setting says so (the vendor's servers speak plain HTTP by
// default). Such a transfer to an address that is not loopback is logged as
// a warning, once per address, so the setting does not go unnoticed.

#include <string>
#include <string_view>

/// True for an "http://" address whose host is not 127.x.x.x, "localhost" or "[::1]".
bool IsPlainHttpToRemote(std::string_view url);

/// Logs one warning per address for which IsPlainHttpToRemote holds; what
/// names the data ("a token", "decrypted data").
void WarnPlainHttpOnce(const std::string& url, const char* what);

/// True when the form text carries one of the credential parameters that the
/// log masks (session, access_token, refresh_token, ...).
bool CarriesCredential(std::string_view formText);
