#pragma once

// Named area sets: receiver provinces kept under a name in the system
// database (shortcut_area_states), and the province list they are ticked
// from (areas with parent_id 1). A set's `states` text holds each ticked name
// followed by ",".

#include "db/SQLite3DBEx.h"

#include <optional>
#include <string>
#include <vector>

struct AreaSet {
    int id = 0;
    std::wstring name;
    std::wstring states;
    int position = 0;
    std::wstring context;
};

struct Province {
    int areaId = 0;
    std::wstring name;
};

/// The sets by position; none when the select failed.
std::optional<std::vector<AreaSet>> LoadAreaSets(CSQLite3DBEx& db);
/// The provinces in area id order; empty when none or the select failed.
std::vector<Province> LoadProvinces(CSQLite3DBEx& db);

/// A new set with no provinces; its id, negative when the insert failed.
int InsertAreaSet(CSQLite3DBEx& db, const std::wstring& name, int position);
/// Each write returns false when its statement failed or found no row.
bool RenameAreaSet(CSQLite3DBEx& db, int id, const std::wstring& name);
bool SaveAreaSetStates(CSQLite3DBEx& db, int id, const std::wstring& states);
bool DeleteAreaSet(CSQLite3DBEx& db, int id);

/// What reading a set's provinces at search time found.
struct AreaSetStatesRead {
    bool failed = false;                ///< the select failed
    std::optional<std::wstring> states; ///< none: no such set
};
AreaSetStatesRead ReadAreaSetStates(CSQLite3DBEx& db, int id);

/// The states text of the ticked names, in the order given.
std::wstring BuildStatesText(const std::vector<std::wstring>& tickedNames);
/// Whether the states text holds the name as a whole entry (a name inside
/// another name does not count).
bool StatesHoldName(const std::wstring& states, const std::wstring& name);
/// The provinces of a states text as SQL literals for an IN list.
std::wstring QuotedStates(const std::wstring& states);
