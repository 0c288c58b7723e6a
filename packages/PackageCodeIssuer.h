#pragma once

// Package codes of one build run: the trade id followed by four digits of the
// current time (seconds modulo 10000). The code is the waybill request's
// package id, so two packages of one trade built within a second must not
// share it: a code already issued in this run takes the next suffix. The
// waybill service answers a code it has seen with the number it issued for
// it, so a code an earlier run sent (the caller's `taken`) is passed over too.

#include <functional>
#include <set>
#include <string>

class CPackageCodeIssuer {
public:
    using TakenCode = std::function<bool(const std::wstring& code)>;
    std::wstring Next(const std::wstring& tid, const TakenCode& taken = {});

private:
    std::set<std::wstring> m_issued;
};
