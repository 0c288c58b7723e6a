#include "ui/WindowInputGroup.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

void SeparateFromModalGrabs(wxTopLevelWindow& window)
{
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(window.GetHandle()));
    // The window keeps the group alive from now on.
    g_object_unref(group);
}
