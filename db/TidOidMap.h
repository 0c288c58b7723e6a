#pragma once

// Which sub-orders of which trades a package carries, by trade id, and its
// stored form: the JSON text of packageinfo.tidex,
//   [{"tid":"<tid>","oids":[{"oid":"<oid>"},...]},...]
// without white space. Every writer and reader of tidex goes through here.
//
// Trade ids are compared exactly and visited in the order they were first
// added; within a trade, sub-order ids keep the order they were added in, a
// repeated one included. Readers accept any order of trade ids.

#include "db/PackageOid.h"

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CTidOidMap {
public:
    CTidOidMap() = default;
    CTidOidMap(const CTidOidMap&) = delete;
    CTidOidMap& operator=(const CTidOidMap&) = delete;
    CTidOidMap(CTidOidMap&&) = default; // list nodes keep their addresses
    CTidOidMap& operator=(CTidOidMap&&) = default;

    /// Appends the sub-order to its trade: 1 when the trade was held
    /// already, 0 when this added it.
    int AddOid(const std::wstring& tid, const std::wstring& oid);

    /// Appends every trade id; the array's size afterwards.
    int GetTids(std::vector<std::wstring>& tids) const;

    /// A trade id: replaces the array by its sub-orders and returns their
    /// number, or returns 0 and leaves the array alone when it is not held.
    /// An empty trade id: appends the sub-orders of every trade, returns 0.
    int GetOids(const std::wstring& tid, std::vector<std::wstring>& oids) const;

    /// The tidex text; "[]" for an empty map.
    std::wstring ToJson() const;

    /// Adds the pairs a tidex text holds (without clearing first); the number
    /// of pairs added. Text that is not a JSON array adds nothing. An element
    /// without "tid" files its sub-orders under the empty trade id; one
    /// without a non-empty "oids" array adds nothing.
    int FromJson(std::wstring_view text);

    /// Appends one pair per sub-order of every trade; the number appended.
    int ToPackageOidList(std::vector<CPackageOid>& pairs) const;

    void Clear();
    bool IsEmpty() const { return m_trades.empty(); }

private:
    struct Trade {
        std::wstring tid;
        std::vector<std::wstring> oids;
    };
    std::list<Trade> m_trades;
    std::unordered_map<std::wstring, Trade*> m_byTid;
};
