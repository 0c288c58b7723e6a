#include "printing/ui/SystemPrintDialog.h"

#include "common/Log.h"
#include "common/TextConversion.h"
#include "printing/PrintToFile.h"

#include <cstring>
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

// GTK 3's print dialog asks its notebook for the tab label of a page it
// never added whenever a CUPS printer's options arrive ("assertion 'list !=
// NULL' failed", seven times per opening). Harmless, and not ours to mend:
// while the dialog runs that one message goes to the log, everything else of
// GTK's where it always goes.
class CQuietNotebookCriticals {
public:
    CQuietNotebookCriticals()
        : m_handler(g_log_set_handler("Gtk", G_LOG_LEVEL_CRITICAL, &CQuietNotebookCriticals::Handle,
                                      nullptr))
    {
    }
    ~CQuietNotebookCriticals() { g_log_remove_handler("Gtk", m_handler); }
    CQuietNotebookCriticals(const CQuietNotebookCriticals&) = delete;
    CQuietNotebookCriticals& operator=(const CQuietNotebookCriticals&) = delete;

private:
    static void Handle(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer)
    {
        if (message != nullptr && std::strstr(message, "gtk_notebook_get_tab_label") != nullptr) {
            g_Logger.debug("print dialog: %s", message);
            return;
        }
        g_log_default_handler(domain, level, message, nullptr);
    }

    guint m_handler;
};

} // namespace

std::optional<SystemPrinterChoice> ShowSystemPrintDialog(wxWindow* parent)
{
    const CQuietNotebookCriticals quiet;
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
