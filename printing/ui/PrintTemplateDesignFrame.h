#pragma once

// CPrintTemplateDesignFrame: the template designer, a modeless top-level
// window over one template's element file. The canvas fills the middle; the
// field list (pane 32849) is docked at the right and the property pane
// (32850) below it; the tool bar "模板管理" holds the save command 32852.
// A save writes the whole file at the screen's resolution through a
// temporary file; a failure is reported with its path and reason and leaves
// the template modified. Closing a modified template asks whether to save.
// CExchangePrintTemplateDesignFrame offers the exchange-sheet fields,
// CInvoicePrintTemplateDesignFrame the delivery-note fields. UI thread only.

#include "net/ui/DialogMessage.h"
#include "printing/PrintTemplateFields.h"

#include <string>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>

class CPaneControls;
class CPaneProperties;
class CPrintTemplateDesignView;
class wxToolBar;

class CPrintTemplateDesignFrame : public wxFrame {
public:
    static constexpr int kSaveCommand = 32852;
    static constexpr int kFieldPaneId = 32849;
    static constexpr int kPropertyPaneId = 32850;

    CPrintTemplateDesignFrame(wxWindow* owner, const wxString& title,
                              PrintTemplateFieldTable table);
    ~CPrintTemplateDesignFrame() override;

    /// Shows the template: its page (the background picture when the path
    /// names a picture file, else the plain page of that size) and the
    /// elements of its file, each labelled by its field; not modified.
    void LoadTemplate(const std::wstring& templateName, int pageWidthMm, int pageHeightMm,
                      const std::wstring& backgroundPath);
    /// Writes the element file; false (reported) when it could not be written.
    bool SaveTemplate();

    /// The folder holding "SystemTemplates": the executable's unless set.
    void SetProgramFolder(const std::wstring& folder) { m_programFolder = folder; }
    /// The message boxes; empty: wxMessageBox.
    void SetMessageFunction(DialogMessageFunction message) { m_message = std::move(message); }

    const std::wstring& TemplateName() const { return m_templateName; }
    PrintTemplateFieldTable Table() const { return m_table; }
    CPrintTemplateDesignView* View() const { return m_view; }
    CPaneControls* FieldPane() const { return m_fields; }
    CPaneProperties* PropertyPane() const { return m_properties; }
    wxToolBar* TemplateToolBar() const { return m_toolBar; }
    wxAuiManager& PaneManager() { return m_aui; }

private:
    void OnClose(wxCloseEvent& event);

    PrintTemplateFieldTable m_table;
    std::wstring m_templateName;
    std::wstring m_programFolder;
    DialogMessageFunction m_message;
    wxAuiManager m_aui;
    wxToolBar* m_toolBar = nullptr;
    CPrintTemplateDesignView* m_view = nullptr;
    CPaneControls* m_fields = nullptr;
    CPaneProperties* m_properties = nullptr;
};

class CExchangePrintTemplateDesignFrame : public CPrintTemplateDesignFrame {
public:
    CExchangePrintTemplateDesignFrame(wxWindow* owner, const wxString& title)
        : CPrintTemplateDesignFrame(owner, title, ExchangePrintTemplateFields())
    {
    }
};

class CInvoicePrintTemplateDesignFrame : public CPrintTemplateDesignFrame {
public:
    CInvoicePrintTemplateDesignFrame(wxWindow* owner, const wxString& title)
        : CPrintTemplateDesignFrame(owner, title, InvoicePrintTemplateFields())
    {
    }
};
