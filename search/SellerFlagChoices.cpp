/*
 * Keeps the captions and their numbers in one table, which serves both the choice list and the tag
 * lookup.
 */
#include "search/SellerFlagChoices.h"

const std::vector<SellerFlagChoice>& SellerFlagChoices()
{
    static const std::vector<SellerFlagChoice> choices = {
        {L"不选(不修改)", kSellerFlagUnchanged},
        {L"红旗", 1},
        {L"黄旗", 2},
        {L"绿旗", 3},
        {L"蓝旗", 4},
        {L"紫旗", 5},
        {L"橙色", 6},
        {L"浅蓝", 7},
        {L"浅粉", 8},
        {L"深绿", 9},
        {L"桃红", 10},
        {L"灰旗", 0},
    };
    return choices;
}

std::wstring SellerFlagTag(int flag)
{
    // Without flag > 0, the value -1 would match the first entry and return its "unchanged"
    // caption as a tag.
    for (const SellerFlagChoice& choice : SellerFlagChoices())
        if (choice.flag == flag && flag > 0)
            return choice.caption;
    return L"灰旗";
}
