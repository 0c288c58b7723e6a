#pragma once

// Decrypted buyer data may only cross the network in the clear when an
// endpoint setting says so (the vendor's servers speak plain HTTP by
// default). Such a transfer to an address that is not loopback is logged as
// a warning, once per address, so the setting does not go unnoticed. A
// shop's token never goes in the clear to another machine: such a request
// is refused before it is sent.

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

/// The error text of a request not sent because it would carry a shop's
/// token in the clear to url.
std::wstring TokenInClearText(const std::string& url);

/// True when a form text carrying a credential must not go to url (plain
/// HTTP to a host that is not loopback); logs one error per such address.
bool RefusesTokenInClear(const std::string& url, std::string_view formText);

/// True the first time it is asked for a vendor address that is plain HTTP
/// to a host that is not loopback (the seller is then told at login that the
/// shop's tokens will not go there); logs the same once.
bool TakePlainHttpLoginNotice(const std::string& url);
