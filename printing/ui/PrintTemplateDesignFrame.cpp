/*
 * Builds the designer window and moves one template between its element file and the canvas. The
 * canvas view holds the element list; the frame fills it in LoadTemplate, writes it out in
 * SaveTemplate and reads its modified flag when closing. Loading and saving use the view's
 * resolution and the same folder choice, so a saved layout is read back at the same scale.
 * LoadTemplate has to run before a save, since it sets the name that the file is saved under.
 */
#include "printing/ui/PrintTemplateDesignFrame.h"

#include "common/FilePath.h"
#include "common/Folders.h"
#include "common/TextConversion.h"
#include "printing/TemplateElementFile.h"
#include "printing/TemplateElementSave.h"
#include "printing/ui/PaneControls.h"
#include "printing/ui/PaneProperties.h"
#include "printing/ui/PrintTemplateDesignView.h"
#include "ui/WindowInputGroup.h"

#include <filesystem>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

CPrintTemplateDesignFrame::CPrintTemplateDesignFrame(wxWindow* owner, const wxString& title,
                                                     PrintTemplateFieldTable table)
    : wxFrame(owner, wxID_ANY, title, wxDefaultPosition, wxSize(900, 640), wxDEFAULT_FRAME_STYLE),
      m_table(table)
{
    // The manager that opens the designer is modal: without a window group
    // of its own its modal grab would keep the mouse and keys from here.
    SeparateFromModalGrabs(*this);
    // wxGTK ignores a frame's close box while a modal dialog runs, except for
    // dialog-like windows.
    SetExtraStyle(GetExtraStyle() | wxTOPLEVEL_EX_DIALOG);
    m_aui.SetManagedWindow(this);

    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_TEXT | wxTB_NOICONS | wxTB_FLAT);
    m_toolBar->SetName(L"模板管理");
    m_toolBar->AddTool(kSaveCommand, L"保存模板打印内容配置", wxNullBitmap,
                       L"保存模板打印内容配置");
    m_toolBar->Realize();
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { SaveTemplate(); }, kSaveCommand);

    m_view = new CPrintTemplateDesignView(this, wxID_HIGHEST + 1);
    m_fields = new CPaneControls(this, table, m_view);
    m_fields->SetId(kFieldPaneId);
    m_properties = new CPaneProperties(this, table);
    m_properties->SetId(kPropertyPaneId);
    // The canvas and the property pane point at each other, so they are linked once both exist:
    // selection goes from canvas to pane, edits go from pane to canvas.
    m_view->SetPropertyPane(m_properties);
    m_properties->SetView(m_view);

    m_aui.AddPane(
        m_toolBar,
        wxAuiPaneInfo().Name("toolbar").Caption(L"模板管理").ToolbarPane().Top().Gripper(false));
    m_aui.AddPane(m_view, wxAuiPaneInfo().Name("canvas").CenterPane());
    m_aui.AddPane(m_fields, wxAuiPaneInfo()
                                .Name("fields")
                                .Caption(L"打印内容")
                                .Right()
                                .BestSize(380, 360)
                                .MinSize(200, 120)
                                .CloseButton(false));
    m_aui.AddPane(m_properties, wxAuiPaneInfo()
                                    .Name("properties")
                                    .Caption(L"属性")
                                    .Right()
                                    .Position(1)
                                    .BestSize(380, 260)
                                    .MinSize(200, 120)
                                    .CloseButton(false));
    m_aui.Update();
    Bind(wxEVT_CLOSE_WINDOW, &CPrintTemplateDesignFrame::OnClose, this);
}

CPrintTemplateDesignFrame::~CPrintTemplateDesignFrame()
{
    // The manager hooks into this window's event handling, so it has to be detached before the
    // window itself is torn down.
    m_aui.UnInit();
}

void CPrintTemplateDesignFrame::LoadTemplate(const std::wstring& templateName, int pageWidthMm,
                                             int pageHeightMm, const std::wstring& backgroundPath)
{
    m_templateName = templateName;
    std::error_code error;
    // The overload with an error code reports an unreadable path as "not a file" instead of
    // throwing; such a path gets the plain page.
    if (!backgroundPath.empty() &&
        std::filesystem::is_regular_file(Utf8Path(backgroundPath), error))
        m_view->LoadBackground(backgroundPath, pageWidthMm, pageHeightMm);
    else
        m_view->SetPageSizeMm(pageWidthMm, pageHeightMm);

    CPrintElementList& list = m_view->List();
    list.Clear();
    // Emptied together with the list, so the pane does not go on showing an element of the
    // previous template.
    m_properties->ShowElement(nullptr);
    const PrintResolution ppi = m_view->ScreenResolution();
    const std::wstring folder = m_programFolder.empty() ? GetModuleDirectory() : m_programFolder;
    // With no element loaded there is nothing to label. Otherwise each text is replaced by the
    // label that this frame's field table gives the element.
    if (LoadTemplateElementsByName(templateName, ppi.x, ppi.y, list, ppi, folder) > 0)
        for (const auto& element : list.GetElements())
            element->text = TemplateFieldLabel(m_table, *element);
    // Loading and labelling are not user edits. Clearing the flag after both keeps an untouched
    // template from asking to be saved on close.
    list.SetModified(false);
    m_view->RedrawCanvas();
}

bool CPrintTemplateDesignFrame::SaveTemplate()
{
    const PrintResolution ppi = m_view->ScreenResolution();
    const std::wstring folder = m_programFolder.empty() ? GetModuleDirectory() : m_programFolder;
    const TemplateSaveResult saved =
        SaveTemplateElementsReplacing(folder, m_templateName, m_view->List(), ppi.x, ppi.y);
    if (!saved.ok) {
        ShowDialogMessage(m_message, this, L"保存模板失败：" + saved.path + L"\n" + saved.reason,
                          L"保存模板", wxOK | wxICON_ERROR);
        return false;
    }
    // Cleared only once the file is written; after a failed save, closing still asks.
    m_view->List().SetModified(false);
    return true;
}

void CPrintTemplateDesignFrame::OnClose(wxCloseEvent& event)
{
    if (m_view->List().IsModified()) {
        const int answer = ShowDialogMessage(m_message, this, L"你是否保存对模板的修改?",
                                             L"保存模板修改提示", wxYES_NO | wxICON_QUESTION);
        // A failed save keeps the window, so the layout is not lost unasked.
        if (answer == wxYES && !SaveTemplate() && event.CanVeto()) {
            // Only a failed save after "yes" stops the close. Answering "no" goes on to Destroy,
            // and so does a close that cannot be vetoed, even when the save failed.
            event.Veto();
            return;
        }
    }
    Destroy();
}
