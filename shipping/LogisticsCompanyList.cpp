/*
 * Supplies the fixed company table, built on the first call and shared by reference afterwards.
 */
#include "shipping/LogisticsCompanyList.h"

const std::vector<LogisticsCompanyRow>& LogisticsCompanyList()
{
    // The index is typed by hand and must stay equal to the row's place plus one, so an insertion
    // means renumbering the rows below. A code does not identify a row: "HTKY" stands at both 6
    // and 28, and a search by code from the top would stop at 百世汇通.
    static const std::vector<LogisticsCompanyRow> rows = {
        {L"EMS标准快递", L"EMS", 1},
        {L"EMS经济快件", L"EYB", 2},
        {L"宅急送", L"ZJS", 3},
        {L"圆通", L"YTO", 4},
        {L"中通", L"ZTO", 5},
        {L"百世汇通", L"HTKY", 6},
        {L"优速", L"UC", 7},
        {L"申通", L"STO", 8},
        {L"天天快递", L"TTKDEX", 9},
        {L"全峰", L"QFKD", 10},
        {L"快捷", L"FAST", 11},
        {L"中国邮政", L"POST", 12},
        {L"邮政小包", L"POSTB", 13},
        {L"国通", L"GTO", 14},
        {L"韵达", L"YUNDA", 15},
        {L"德邦快递", L"DBKD", 16},
        {L"邮政标准快递", L"5000000007756", 17},
        {L"如风达", L"100004928", 18},
        {L"跨越", L"CN7000001003751", 19},
        {L"安能", L"2608021499_235", 20},
        {L"远成快运", L"2460304407_385", 21},
        {L"九曳供应链", L"2383545689_32", 22},
        {L"佳吉快运", L"JIAJI", 23},
        {L"佳吉快递", L"CNEX", 24},
        {L"顺丰", L"SF", 25},
        {L"百世物流", L"BEST", 26},
        {L"百世快运", L"BESTQJT", 27},
        {L"极兔速递", L"HTKY", 28},
        {L"速腾物流", L"DISTRIBUTOR_13494935", 29},
        {L"其他", L"other", 30},
    };
    return rows;
}
