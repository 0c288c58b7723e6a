/*
 * Fills a drop-down with the stored province sets, each entry carrying its set id as item data,
 * and opens the set manager when the custom entry is picked. AreaSetStatesOf supplies the reader
 * that turns such an id into its states.
 */
#include "search/ui/AreaSetChoice.h"

#include "common/Log.h"
#include "search/AreaSetStore.h"
#include "search/ui/ChoiceData.h"

#include <set>
#include <wx/choice.h>

void FillAreaSetChoice(wxChoice& choice, const SearchPaneServices& services)
{
    choice.Clear();
    AppendWithData(&choice, L"所有收货省份", 0);
    if (services.areaSets) {
        if (const auto sets = LoadAreaSets(*services.areaSets)) {
            for (const AreaSet& set : *sets)
                AppendWithData(&choice, wxString(set.name), set.id);
        } else {
            LogError("search: the area sets could not be read");
        }
    }
    // Added even when the sets could not be read, so the manager stays reachable.
    AppendWithData(&choice, L"自定义收货省份", -1);
    choice.SetSelection(0);
}

void BindAreaSetManager(wxWindow& form, wxChoice& choice, const SearchPaneServices& services)
{
    // The services are copied into the handler, but form and choice are held by reference and must
    // outlive it.
    choice.Bind(wxEVT_CHOICE, [&form, &choice, services](wxCommandEvent& event) {
        event.Skip();
        if (SelectedData(&choice, 0) >= 0)
            return;
        // The dialog is modal: let the choice's own event finish first.
        form.CallAfter([&form, &choice, services] {
            std::set<int> before;
            for (unsigned i = 0; i < choice.GetCount(); ++i)
                before.insert(ItemData(&choice, i));
            if (services.editAreaSets)
                services.editAreaSets(&form);
            FillAreaSetChoice(choice, services);
            // The seller opened the dialog to make a set: the last one made is chosen.
            for (unsigned i = choice.GetCount(); i-- > 0;) {
                // Searching backwards finds the newest set: with ids 0, 4, -1 before and 0, 4, 8,
                // 9, -1 after, 9 is chosen. If nothing was added, "所有收货省份" stays selected.
                const int id = ItemData(&choice, i);
                if (id > 0 && !before.count(id)) {
                    choice.SetSelection(static_cast<int>(i));
                    break;
                }
            }
        });
    });
}

AreaSetStatesReader AreaSetStatesOf(const SearchPaneServices& services)
{
    // Only the pointer is captured, so the database must outlive the returned reader.
    CSQLite3DBEx* db = services.areaSets;
    return [db](int id) { return db ? ReadAreaSetStates(*db, id) : AreaSetStatesRead{true, {}}; };
}
