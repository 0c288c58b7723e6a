/*
 * Turns a stored custom query into the search record of the print list or the trade list. Starting
 * from a tag, the text is parsed to an id, the query is loaded, and only then is the record
 * written. FillCommon sets the fields both records share, and each overload adds those of its own
 * list.
 */
#include "db/SearchParamFromShortcut.h"

#include <climits>

namespace {

template <typename Param>
void FillCommon(const AdvanceSearchShortcut& shortcut, const CAppUserList& users, Param& param)
{
    // Combined as unsigned because the kind uses the top bit: id 5 gives 0xF0000005, which the int
    // field holds as -268435451.
    param.kind = static_cast<int>(kSearchKindCustomQuery | static_cast<uint32_t>(shortcut.id));
    param.shops = users.GetActiveAppUserNickList();
    // The filters are reset one by one because the caller's record may still hold those of an
    // earlier search.
    param.status = 0;
    param.refund = 0;
    param.flag = 0;
    param.buyerMessage = 0;
    param.states.clear();
    param.timeFrom.clear();
    param.timeTo.clear();
    param.sortOrder = shortcut.seqencing;
    param.timeColumn = shortcut.orderbyid;
    param.pageNo = shortcut.pageno;
    param.pageSize = shortcut.pagesize;
    param.condition = shortcut.conditionsql;
}

std::optional<AdvanceSearchShortcut> LoadTagged(CSQLite3DBEx& db, std::wstring_view tag)
{
    const std::optional<int> id = ShortcutIdFromTag(tag);
    AdvanceSearchShortcut shortcut;
    // The order matters: the id is dereferenced only once it is known to exist.
    if (!id || !LoadAdvanceSearchShortcut(db, *id, shortcut))
        return std::nullopt;
    return shortcut;
}

} // namespace

void MakeSearchParamFromShortcut(const AdvanceSearchShortcut& shortcut, const CAppUserList& users,
                                 PrintExpressSearchParam& param)
{
    FillCommon(shortcut, users, param);
    param.printState = 0;
}

void MakeSearchParamFromShortcut(const AdvanceSearchShortcut& shortcut, const CAppUserList& users,
                                 int showHidden, TradeSearchParam& param)
{
    FillCommon(shortcut, users, param);
    param.view = 0;
    param.showHidden = showHidden;
}

std::optional<int> ShortcutIdFromTag(std::wstring_view tag)
{
    if (tag.empty())
        return std::nullopt;
    long long id = 0;
    for (wchar_t c : tag) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        id = id * 10 + (c - L'0');
        // Tested after each digit, so the long long cannot overflow however long the tag is.
        // "2147483647" passes, while "2147483648" is refused at its last digit.
        if (id > INT_MAX)
            return std::nullopt;
    }
    // Refuses "0" and "000"; leading zeros are otherwise harmless, so "007" gives 7.
    if (id <= 0)
        return std::nullopt;
    return static_cast<int>(id);
}

bool MakeSearchParamFromTag(CSQLite3DBEx& db, std::wstring_view tag, const CAppUserList& users,
                            PrintExpressSearchParam& param)
{
    const std::optional<AdvanceSearchShortcut> shortcut = LoadTagged(db, tag);
    if (shortcut)
        MakeSearchParamFromShortcut(*shortcut, users, param);
    return shortcut.has_value();
}

bool MakeSearchParamFromTag(CSQLite3DBEx& db, std::wstring_view tag, const CAppUserList& users,
                            int showHidden, TradeSearchParam& param)
{
    const std::optional<AdvanceSearchShortcut> shortcut = LoadTagged(db, tag);
    if (shortcut)
        MakeSearchParamFromShortcut(*shortcut, users, showHidden, param);
    return shortcut.has_value();
}
