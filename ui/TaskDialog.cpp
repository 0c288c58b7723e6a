/*
 * Builds the dialog from a TaskDialogText and turns clicks into the result of ShowModal. Create
 * records each link and push button with its answer id in m_links and each radio button in
 * m_radios; the handlers look the clicked window up there, since the windows themselves are made
 * with wxID_ANY. A link or push button passes through OnButtonClicked before the dialog ends,
 * while closing the window or an allowed Escape ends it without asking that hook.
 */
#include "ui/TaskDialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/commandlinkbutton.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {
constexpr int kContentWidth = 420;
} // namespace

CTaskDialog::CTaskDialog(wxWindow* parent, const TaskDialogText& text)
{
    Create(parent, text);
}

bool CTaskDialog::Create(wxWindow* parent, const TaskDialogText& text)
{
    if (!wxDialog::Create(parent, wxID_ANY, text.title, wxDefaultPosition, wxDefaultSize,
                          wxDEFAULT_DIALOG_STYLE))
        return false;
    m_allowCancel = text.allowCancel;
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    const wxArtID icon =
        text.icon == TaskDialogText::Icon::Information ? wxART_INFORMATION : wxART_WARNING;
    top->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(icon, wxART_MESSAGE_BOX)),
             0, wxALL, 10);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* instruction = new wxStaticText(this, wxID_ANY, text.instruction);
    instruction->SetFont(instruction->GetFont().Bold().Larger());
    column->Add(instruction, 0, wxBOTTOM, 8);
    if (!text.content.empty()) {
        auto* content = new wxStaticText(this, wxID_ANY, text.content);
        // Wrapped before SetSizerAndFit measures it, or one long line would set the width of the
        // dialog.
        content->Wrap(kContentWidth);
        column->Add(content, 0, wxBOTTOM, 8);
    }
    for (const TaskDialogText::Link& link : text.links) {
        auto* button = new wxCommandLinkButton(this, wxID_ANY, link.caption);
        button->Bind(wxEVT_BUTTON, &CTaskDialog::OnLink, this);
        m_links.emplace_back(link.id, button);
        column->Add(button, 0, wxEXPAND | wxBOTTOM, 4);
    }
    for (const TaskDialogText::Link& radio : text.radios) {
        // Only the first radio button starts a group, so they all exclude one another; m_radios is
        // still empty just then because the button is added to it further down.
        auto* button = new wxRadioButton(this, wxID_ANY, radio.caption, wxDefaultPosition,
                                         wxDefaultSize, m_radios.empty() ? wxRB_GROUP : 0);
        button->SetValue(radio.id == text.defaultRadio);
        button->Bind(wxEVT_RADIOBUTTON, &CTaskDialog::OnRadio, this);
        m_radios.emplace_back(radio.id, button);
        column->Add(button, 0, wxBOTTOM, 4);
    }
    top->Add(column, 1, wxEXPAND | wxTOP | wxRIGHT, 10);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 1, wxEXPAND);
    // A copy, so that OK and Cancel can be appended without changing the caller's list; they come
    // last in the row.
    std::vector<TaskDialogText::Link> buttons = text.buttons;
    if (text.okButton)
        buttons.push_back({TaskDialogText::kOk, L"确定"});
    if (text.cancelButton)
        buttons.push_back({TaskDialogText::kCancel, L"取消"});
    if (!buttons.empty()) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->AddStretchSpacer();
        for (const TaskDialogText::Link& entry : buttons) {
            auto* button = new wxButton(this, wxID_ANY, entry.caption);
            button->Bind(wxEVT_BUTTON, &CTaskDialog::OnLink, this);
            m_links.emplace_back(entry.id, button);
            row->Add(button, 0, wxLEFT, 6);
        }
        sizer->Add(row, 0, wxEXPAND | wxALL, 10);
    }
    if (!text.footer.empty()) {
        auto* footer = new wxStaticText(this, wxID_ANY, text.footer);
        sizer->Add(footer, 0, wxALL, 10);
    }
    SetSizerAndFit(sizer);
    Bind(wxEVT_CLOSE_WINDOW, &CTaskDialog::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &CTaskDialog::OnCharHook, this);
    CentreOnParent();
    return true;
}

// On a duplicate id the first one added wins: command links, then the text's own buttons, then OK
// and Cancel.
wxWindow* CTaskDialog::FindLink(int answerId) const
{
    for (const auto& [id, window] : m_links)
        if (id == answerId)
            return window;
    return nullptr;
}

wxWindow* CTaskDialog::FindRadio(int radioId) const
{
    for (const auto& [id, window] : m_radios)
        if (id == radioId)
            return window;
    return nullptr;
}

void CTaskDialog::OnLink(wxCommandEvent& event)
{
    for (const auto& [id, window] : m_links)
        if (window == event.GetEventObject()) {
            // When the hook returns false the dialog stays open and can be answered again.
            if (OnButtonClicked(id))
                EndModal(id);
            return;
        }
}

void CTaskDialog::OnRadio(wxCommandEvent& event)
{
    for (const auto& [id, window] : m_radios)
        if (window == event.GetEventObject())
            OnRadioButtonClicked(id);
}

void CTaskDialog::OnClose(wxCloseEvent&)
{
    EndModal(m_allowCancel ? TaskDialogText::kCancel : VersionAnswer::Closed);
}

void CTaskDialog::OnCharHook(wxKeyEvent& event)
{
    // Handled here because no button carries wxID_CANCEL, the id wx looks for on Escape; the
    // Cancel button's answer id is known only to m_links.
    if (m_allowCancel && event.GetKeyCode() == WXK_ESCAPE)
        EndModal(TaskDialogText::kCancel);
    else
        event.Skip();
}
