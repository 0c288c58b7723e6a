#pragma once

// Package codes of one build run: the trade id followed by four digits of the
// current time (seconds modulo 10000). The code is the waybill request's
// package id, so two packages of one trade built within a second must not
// share it: a code already issued in this run takes the next suffix.

#include <set>
#include <string>

class CPackageCodeIssuer {
public:
    std::wstring Next(const std::wstring& tid);

private:
    std::set<std::wstring> m_issued;
};
