#include "ui/WidgetAnimations.h"

#include <gtk/gtk.h>
#include <wx/window.h>

void KeepScrollbarsShown(wxWindow& scrolled)
{
    // A window with scrollbars is a scrolled window around its drawing area.
    GtkWidget* widget = static_cast<GtkWidget*>(scrolled.GetHandle());
    if (widget && GTK_IS_SCROLLED_WINDOW(widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
}
