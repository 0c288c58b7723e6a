#pragma once

// One shop login as the authorisation delivers it, and the shape of a row of
// the system database's account table.

#include <string>

struct AppUserSession {
    int appType = 0;
    std::wstring session;
    std::wstring nick;
    std::wstring userId;
    std::wstring refreshToken;
    std::wstring loginLastTime;
};
