#pragma once

// Masks credential values and buyer data in request and reply texts before
// they reach the log.

#include <string>
#include <string_view>

/// Replaces the value of every form parameter that carries a credential
/// (session, access_token, refresh_token, sec_token, code, random_num) in an
/// "a=1&b=2" text or a URL query with "******". Other text is unchanged.
std::string MaskCredentialParams(std::string_view text);

/// As MaskCredentialParams, and also the values of the buyer's keys
/// (receiver_name, receiver_mobile, buyer_nick, ...); a value that holds JSON
/// with buyer data is shown decoded with that data masked
/// (MaskPrivateMembers). For every request that goes to the log.
std::string MaskPrivateParams(std::string_view text);

/// Replaces the value of every JSON member that carries a credential
/// (access_token, refresh_token, secret, token, token_result) with "******",
/// also where the member sits in JSON text held inside a string value
/// (written with escaped quotes). A text that is not JSON is scanned the same
/// way; other text is unchanged.
std::string MaskCredentialMembers(std::string_view text);

/// As MaskCredentialMembers, and also the buyer's data: receiver name,
/// phone, mobile and address, buyer message and nick, decrypted values, and
/// the "name" of a receiver object. For every answer that goes to the log.
std::string MaskPrivateMembers(std::string_view text);
