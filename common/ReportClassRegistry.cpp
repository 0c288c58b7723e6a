/*
 * Maps class names to factories that build cell items. The table fills itself with the built-in
 * item classes on first use, and registering goes through the same accessor, so it can add names
 * but not replace a built-in one. Records do not use the table: their one name is compared
 * directly.
 */
#include "common/ReportClassRegistry.h"

#include "common/ReportRecordBase.h"

#include <map>

namespace {

template <class T>
void Add(std::map<std::wstring, ReportObjectFactory, std::less<>>& table, const wchar_t* name)
{
    table.emplace(name, [] { return std::make_unique<T>(); });
}

std::map<std::wstring, ReportObjectFactory, std::less<>>& Table()
{
    // Built on the first call, so it is ready even for static initialisers elsewhere, and never
    // deleted, so it outlives static destruction.
    static auto* table = [] {
        auto* t = new std::map<std::wstring, ReportObjectFactory, std::less<>>;
        Add<CReportRecordItemPrice>(*t, L"CReportRecordItemPrice");
        Add<CReportRecordItemCheck>(*t, L"CReportRecordItemCheck");
        Add<CReportRecordItemBoolean>(*t, L"CReportRecordItemBoolean");
        Add<CReportRecordItemFlag>(*t, L"CReportRecordItemFlag");
        Add<CReportRecordItemEnum>(*t, L"CReportRecordItemEnum");
        Add<CReportRecordItemIcon>(*t, L"CReportRecordItemIcon");
        Add<CReportRecordItemDate>(*t, L"CReportRecordItemDate");
        Add<CReportRecordItemBlurText>(*t, L"CReportRecordItemBlurText");
        return t;
    }();
    return *table;
}

} // namespace

bool RegisterReportItemClass(std::wstring name, ReportObjectFactory factory)
{
    return Table().emplace(std::move(name), std::move(factory)).second;
}

std::unique_ptr<CXTPReportRecordItem> CreateReportItemByName(std::wstring_view name)
{
    // std::less<> lets find take the view without building a string.
    auto found = Table().find(name);
    return found == Table().end() ? nullptr : found->second();
}

std::unique_ptr<CXTPReportRecord> CreateReportRecordByName(std::wstring_view name)
{
    if (name == L"CDReportRecordBase")
        return std::make_unique<CDReportRecordBase>();
    return nullptr;
}
