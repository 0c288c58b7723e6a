#pragma once

// A real click on a navigation pane's link: the task panel finds the link
// under the mouse, as with the seller's click.

#include "ui/DTaskPanel.h"
#include "ui/NavigateShortcutBarPane.h"
#include "ui/TaskPanelLinkItem.h"

#include <gtest/gtest.h>

namespace daxtest {

inline void ClickNavigationLink(CNavigateShortcutBarPane& pane, int cmdid)
{
    pane.SetSize(0, 0, 250, 600);
    CDTaskPanel* panel = pane.GetTaskPanel();
    panel->Reposition();
    for (const auto& group : panel->Groups())
        for (const auto& item : group->Items())
            if (auto* link = dynamic_cast<CTaskPanelLinkItem*>(item.get());
                link && link->GetID() == cmdid) {
                wxMouseEvent up(wxEVT_LEFT_UP);
                up.SetPosition(panel->CalcScrolledPosition(link->Rect().GetPosition()) +
                               wxPoint(3, 3));
                up.SetEventObject(panel);
                panel->ProcessWindowEvent(up);
                return;
            }
    ADD_FAILURE() << "no link " << cmdid;
}

} // namespace daxtest
