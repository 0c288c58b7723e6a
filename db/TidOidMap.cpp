/*
 * Groups sub-order ids by trade and converts the groups to and from JSON. The list m_trades owns
 * the trades and fixes their order, while m_byTid points into its nodes for lookup by id, so both
 * have to change together. AddOid is where entries are made, and FromJson goes through it too.
 */
#include "db/TidOidMap.h"

#include "common/JsonItemRef.h"
#include "common/JsonParse.h"
#include "common/JsonReadHelpers.h"
#include "common/TextConversion.h"

#include <memory>

namespace {

// cJSON writes the ids as JSON strings, so an id holding a quote or a
// backslash still gives a text that reads back as the same id.
struct JsonText {
    void operator()(char* text) const { cJSON_free(text); }
};

// The caller owns the returned object until it adds it to an array. Trade "7" with "1" and "2"
// gives {"tid":"7","oids":[{"oid":"1"},{"oid":"2"}]}.
cJSON* TradeObject(const std::wstring& tid, const std::vector<std::wstring>& oids)
{
    cJSON* trade = cJSON_CreateObject();
    cJSON_AddStringToObject(trade, "tid", WideToUtf8A(tid).c_str());
    cJSON* list = cJSON_AddArrayToObject(trade, "oids");
    for (const std::wstring& oid : oids) {
        cJSON* item = cJSON_CreateObject();
        cJSON_AddStringToObject(item, "oid", WideToUtf8A(oid).c_str());
        cJSON_AddItemToArray(list, item);
    }
    return trade;
}

} // namespace

int CTidOidMap::AddOid(const std::wstring& tid, const std::wstring& oid)
{
    if (auto found = m_byTid.find(tid); found != m_byTid.end()) {
        found->second->oids.push_back(oid);
        return 1;
    }
    // The index keeps this element's address. A list never moves its nodes as it grows; a vector
    // could, and would leave the pointers dangling.
    Trade& trade = m_trades.emplace_back(Trade{tid, {oid}});
    m_byTid.emplace(tid, &trade);
    return 0;
}

// Entries already in the array count as well: two held before and three trades here give 5.
int CTidOidMap::GetTids(std::vector<std::wstring>& tids) const
{
    for (const Trade& trade : m_trades)
        tids.push_back(trade.tid);
    return static_cast<int>(tids.size());
}

int CTidOidMap::GetOids(const std::wstring& tid, std::vector<std::wstring>& oids) const
{
    // Sub-orders filed under an empty trade id can therefore be read only together with those of
    // the other trades.
    if (tid.empty()) {
        for (const Trade& trade : m_trades)
            oids.insert(oids.end(), trade.oids.begin(), trade.oids.end());
        return 0;
    }
    const auto found = m_byTid.find(tid);
    if (found == m_byTid.end())
        return 0;
    oids = found->second->oids;
    return static_cast<int>(oids.size());
}

std::wstring CTidOidMap::ToJson() const
{
    const JsonItemRef root(cJSON_CreateArray(), true);
    for (const Trade& trade : m_trades)
        cJSON_AddItemToArray(root.Get(), TradeObject(trade.tid, trade.oids));
    const std::unique_ptr<char, JsonText> text(cJSON_PrintUnformatted(root.Get()));
    // Printing returns null when memory runs out; the result is then the text of an empty map.
    return text ? Utf8ToWide(text.get()) : L"[]";
}

int CTidOidMap::FromJson(std::wstring_view text)
{
    const std::string utf8 = WideToUtf8A(text);
    const JsonItemRef root = JsonParse(utf8);
    if (!cJSON_IsArray(root.Get()))
        return 0;
    int added = 0;
    const cJSON* element = nullptr;
    cJSON_ArrayForEach(element, root.Get())
    {
        // The element still belongs to the parsed tree, so its wrapper takes false, where ToJson
        // passes true for the array it creates.
        const JsonItemRef trade(const_cast<cJSON*>(element), false);
        const std::wstring tid = JsonGetStringEx(trade, "tid", kJsonUnlimitedDepth);
        const cJSON* oids = JsonFindItem(trade, "oids", false, kJsonUnlimitedDepth);
        if (!cJSON_IsArray(oids))
            continue;
        const cJSON* item = nullptr;
        cJSON_ArrayForEach(item, oids)
        {
            const JsonItemRef oid(const_cast<cJSON*>(item), false);
            // Elements that repeat a trade id are merged: two for "7", holding "1" and "2", leave
            // one trade with both ids and return 2.
            AddOid(tid, JsonGetStringEx(oid, "oid", kJsonUnlimitedDepth));
            ++added;
        }
    }
    return added;
}

int CTidOidMap::ToPackageOidList(std::vector<CPackageOid>& pairs) const
{
    int appended = 0;
    for (const Trade& trade : m_trades) {
        for (const std::wstring& oid : trade.oids) {
            pairs.push_back({trade.tid, oid});
            ++appended;
        }
    }
    return appended;
}

void CTidOidMap::Clear()
{
    // The index goes first because its pointers refer to the list's nodes.
    m_byTid.clear();
    m_trades.clear();
}
