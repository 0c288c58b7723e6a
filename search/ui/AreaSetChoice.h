#pragma once

// The receiver-province choice of the search forms: "所有收货省份" (item
// data 0), the named area sets by position (their ids) and "自定义收货省份"
// (-1), which runs the area-set manager and fills the choice again. The
// provinces of the chosen set are read when a search is built. UI thread
// only.

#include "search/SearchOptionForm.h"

#include <functional>

class CSQLite3DBEx;
class wxChoice;
class wxWindow;

/// What a form needs of the program.
struct SearchPaneServices {
    /// The database the area sets are read from (the system database).
    CSQLite3DBEx* areaSets = nullptr;
    /// Runs the area-set dialog modally; empty does nothing.
    std::function<void(wxWindow* parent)> editAreaSets;
};

/// Fills the choice from the services' database (only the two fixed items
/// when there is none or the sets cannot be read) and selects the first.
void FillAreaSetChoice(wxChoice& choice, const SearchPaneServices& services);
/// Makes a choice of "自定义收货省份" run the manager on the form, once the
/// choice's own event is over, and fill the choice again: a set made there
/// is chosen (the last one when several), else "所有收货省份".
void BindAreaSetManager(wxWindow& form, wxChoice& choice, const SearchPaneServices& services);
/// Reads a set's provinces from the services' database; every read fails
/// without one.
AreaSetStatesReader AreaSetStatesOf(const SearchPaneServices& services);
