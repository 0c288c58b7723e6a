#include "printing/ui/SystemPrintDialog.h"

#include "common/TextConversion.h"
#include "printing/PrintToFile.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace {

// "file:///a/b%20c.pdf" to "/a/b c.pdf"; empty for anything but a local file.
std::string LocalPath(const char* uri)
{
    if (uri == nullptr)
        return {};
    gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
    if (path == nullptr)
        return {};
    std::string local(path);
    g_free(path);
    return local;
}

} // namespace

std::optional<SystemPrinterChoice> ShowSystemPrintDialog(wxWindow* parent)
{
    GtkWindow* owner = nullptr;
    if (wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr)
        owner = GTK_WINDOW(top->GetHandle());
    GtkWidget* dialog = gtk_print_unix_dialog_new(nullptr, owner);
    auto* unix = GTK_PRINT_UNIX_DIALOG(dialog);
    gtk_print_unix_dialog_set_manual_capabilities(unix, GtkPrintCapabilities(0));
    gtk_print_unix_dialog_set_embed_page_setup(unix, FALSE);
    gtk_print_unix_dialog_set_has_selection(unix, FALSE);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    std::optional<SystemPrinterChoice> choice;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
        if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(unix)) {
            SystemPrinterChoice chosen;
            // CUPS queues are real printers; the file target is GTK's virtual
            // one that has an output file (another virtual one is no choice).
            if (gtk_printer_is_virtual(printer)) {
                GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(unix);
                chosen.outputFile =
                    LocalPath(gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI));
                g_object_unref(settings);
                if (!chosen.outputFile.empty())
                    chosen.printer = kPrintToFilePrinter;
            } else {
                chosen.printer = Utf8ToWide(gtk_printer_get_name(printer));
            }
            if (!chosen.printer.empty())
                choice = std::move(chosen);
        }
    }
    gtk_widget_destroy(dialog);
    return choice;
}
