/*
 * Releases the program from nested modal loops in two passes: wx dialogs are ended through
 * EndModal, then the remaining modal GTK dialogs get a response.
 */
#include "ui/ModalDialogs.h"

#include <gtk/gtk.h>
#include <set>
#include <wx/dialog.h>
#include <wx/toplevel.h>

namespace {

// Collects the native handles of the wx top-level windows, so the GTK pass can leave them out.
std::set<GtkWidget*> WxOwnedWidgets()
{
    std::set<GtkWidget*> widgets;
    for (wxWindow* window : wxTopLevelWindows)
        widgets.insert(static_cast<GtkWidget*>(window->GetHandle()));
    return widgets;
}

// wxMessageDialog shows a GtkMessageDialog through gtk_dialog_run, outside
// wx's list of windows: only a GTK response ends that loop.
void AnswerNativeModalDialogs()
{
    const std::set<GtkWidget*> owned = WxOwnedWidgets();
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        auto* widget = static_cast<GtkWidget*>(item->data);
        if (GTK_IS_DIALOG(widget) && gtk_window_get_modal(GTK_WINDOW(widget)) &&
            gtk_widget_get_visible(widget) && owned.count(widget) == 0)
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
    }
    // Frees the list cells; the widgets in it are not owned by the list.
    g_list_free(toplevels);
}

} // namespace

void EndModalDialogs(int answer)
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = wxDynamicCast(window, wxDialog); dialog != nullptr && dialog->IsModal())
            dialog->EndModal(answer);
    AnswerNativeModalDialogs();
}
