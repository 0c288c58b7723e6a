#pragma once

// CExchangeReportCtrl: the exchange-sheet builder's grid: seven fixed,
// unsortable columns under a plain header, and a row menu with the single
// command "删除当前记录", which takes the row out (its package gets no sheet).
// UI thread only.

#include "ui/DReportCtrl.h"

#include <functional>

class CExchangeReportCtrl : public CDReportCtrl {
public:
    /// The row menu's one command.
    static constexpr int kRemoveRowCommand = 1;

    /// Asks whether the record may leave the grid now (and lets the owner
    /// drop it from its own list); true removes it from the grid.
    using RemoveHandler = std::function<bool(CDReportRecordBase& record, size_t index)>;

    void CreateColumns(int first) override;
    /// Installs the row menu on a created grid.
    void SetRemoveHandler(RemoveHandler handler);

    /// A right click at a client point: the menu of the row there, if any.
    void OnRButtonUp(const wxPoint& client);
    /// The menu's command: removes the displayed row, when the owner agrees.
    bool RemoveRow(int row);

private:
    RemoveHandler m_remove;
};
