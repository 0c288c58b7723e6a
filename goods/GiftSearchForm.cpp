/*
 * Turns what the gift search panes hold into GiftSearchParam values. BuildGiftSearchParam makes a
 * condition search from the form and gets the provinces of an area set through the reader it is
 * given; the shortcut and lookup functions start from the default search and change a few fields.
 * Province names and pasted numbers become quoted SQL literals here, ready for an IN list.
 */
#include "goods/GiftSearchForm.h"

#include "common/NavigationSearch.h"
#include "common/SqlLiteral.h"
#include "common/StringHelpers.h"
#include "search/AreaSetStore.h"

#include <vector>

StringMap ReadGiftDictionary(CUserDB& db, std::wstring_view username, int userkey)
{
    StringMap dictionary;
    std::wstring value;
    int ivalue = 0;
    // The express choice writes the row with its key as ivalue; another
    // ivalue is a row of some other use.
    if (db.GetUserConfig(username, userkey, value, ivalue) > 0 && ivalue == userkey)
        ParseKeyValuePairs(value.c_str(), dictionary);
    return dictionary;
}

// For example "广东省,北京" gives '广东省','北京','广东','北京市'.
std::wstring GiftProvincesText(const std::wstring& states)
{
    std::vector<std::wstring> names;
    SplitString(states, L",", names);
    // The loop appends to names, so the count is fixed first; otherwise it would run over its own
    // additions.
    const size_t stored = names.size();
    // The receiver provinces come from the platform with or without "省".
    for (size_t i = 0; i < stored; ++i) {
        const std::wstring& name = names[i];
        const size_t mark = name.find(L'省');
        if (mark == std::wstring::npos || mark == 0)
            continue;
        std::wstring shortName;
        for (wchar_t c : name)
            if (c != L'省')
                shortName += c;
        // This may move the vector's storage, after which the reference name is no longer valid.
        names.push_back(std::move(shortName));
    }
    std::wstring text = JoinWithQuotes(names, 1);
    // The municipality literals begin with a comma, so they may only follow a list that has an
    // item.
    if (text.empty())
        return text;
    // The four municipalities come as "北京市" and the like.
    static constexpr const wchar_t* kMunicipalities[][2] = {{L"北京", L",'北京市'"},
                                                            {L"天津", L",'天津市'"},
                                                            {L"重庆", L",'重庆市'"},
                                                            {L"上海", L",'上海市'"}};
    // The raw text is searched, so a stored "北京市" is listed twice; a repeated value does not
    // change what an IN list matches.
    for (const auto& municipality : kMunicipalities)
        if (states.find(municipality[0]) != std::wstring::npos)
            text += municipality[1];
    return text;
}

std::wstring BuildGiftLookupList(std::wstring_view text)
{
    std::wstring list;
    size_t start = 0;
    // A start equal to the size is the empty line after a final line break and is dropped below.
    // "A1\r\n\nB2" gives 'A1','B2'.
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos)
            end = text.size();
        std::wstring line;
        for (wchar_t c : text.substr(start, end - start))
            if (c != L'\r')
                line += c;
        if (!line.empty()) {
            if (!list.empty())
                list += L',';
            AppendSqlQuoted(list, line);
        }
        start = end + 1;
    }
    return list;
}

int GiftPageNumber(const std::wstring& text)
{
    const int page = LeadingNumber(text);
    return page > 0 ? page : 1;
}

int GiftPageSize(const std::wstring& text)
{
    const int size = LeadingNumber(text);
    return size > 0 ? size : kGiftSearchDefaultPageSize;
}

namespace {

std::wstring TimeBound(const std::wstring& date, const std::wstring& time)
{
    // A time without a date sets no bound.
    return date.empty() ? std::wstring() : date + L' ' + time;
}

} // namespace

bool BuildGiftSearchParam(const GiftSearchForm& form, const AreaSetStatesReader& readStates,
                          GiftSearchParam& param)
{
    // Read before param is touched, so a failed read leaves the caller's record as it was. The
    // values 0 and -1 skip the read and give no province condition.
    std::wstring provinces;
    if (form.areaSet >= 1 && readStates) {
        const AreaSetStatesRead read = readStates(form.areaSet);
        if (read.failed)
            return false;
        if (read.states)
            provinces = GiftProvincesText(*read.states);
    }
    param.expressCode = form.expressCode;
    param.goodsCode = form.goodsCode;
    param.consignStatus = form.consignStatus;
    param.provinces = std::move(provinces);
    param.sort = form.sort;
    param.timeBasis = form.timeBasis;
    param.start = TimeBound(form.fromDate, form.fromTime);
    param.end = TimeBound(form.toDate, form.toTime);
    param.page = GiftPageNumber(form.pageNo);
    param.pageSize = GiftPageSize(form.pageSize);
    return true;
}

// Links 3 and 4 set only the start; the end stays open and the default time basis, submit time,
// applies.
GiftSearchParam GiftShortcutSearchParam(int id, int pageSize)
{
    GiftSearchParam param = DefaultGiftSearchParam(pageSize);
    switch (id) {
    case 1:
        param.consignStatus = GiftConsignFilter::Failed;
        break;
    case 2:
        param.consignStatus = GiftConsignFilter::Succeeded;
        break;
    case 3:
        param.start = NavigationDateText(0);
        break;
    case 4:
        param.start = NavigationDateText(3);
        break;
    default:
        break;
    }
    return param;
}

GiftSearchParam GiftLookupSearchParam(int kind, std::wstring lookupList, int pageSize)
{
    GiftSearchParam param = DefaultGiftSearchParam(pageSize);
    param.lookupKind = kind;
    param.lookupList = std::move(lookupList);
    return param;
}
