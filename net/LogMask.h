#pragma once

// Masks credential values in request texts before they reach the log.

#include <string>
#include <string_view>

/// Replaces the value of every form parameter that carries a credential
/// (session, access_token, refresh_token, sec_token, code, random_num) in an
/// "a=1&b=2" text or a URL query with "******". Other text is unchanged.
std::string MaskCredentialParams(std::string_view text);
