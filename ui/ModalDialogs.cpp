#include "ui/ModalDialogs.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

void EndModalDialogs(int answer)
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = wxDynamicCast(window, wxDialog); dialog != nullptr && dialog->IsModal())
            dialog->EndModal(answer);
}
