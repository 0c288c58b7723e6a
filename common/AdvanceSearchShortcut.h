#pragma once

// One stored custom query: a row of advancesearch_shortcut_lnk in the trade
// database, with its two long texts decoded.

#include <string>

struct AdvanceSearchShortcut {
    int id = 0;
    int state = 0;
    std::wstring name;
    std::wstring desc;
    int is_show = 0;
    int orderbyid = 0; ///< the time column, coded as a search record's timeColumn
    int seqencing = 0; ///< the sort order, coded as sortOrder
    int pageno = 0;
    int pagesize = 0;
    std::wstring paramcontent; ///< the condition editor's stored form
    std::wstring conditionsql; ///< the SQL condition
};
