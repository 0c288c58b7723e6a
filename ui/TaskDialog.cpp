#include "ui/TaskDialog.h"

#include <wx/artprov.h>
#include <wx/commandlinkbutton.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {
constexpr int kContentWidth = 420;
} // namespace

CTaskDialog::CTaskDialog(wxWindow* parent, const TaskDialogText& text)
    : wxDialog(parent, wxID_ANY, text.title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE)
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY,
                                wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)),
             0, wxALL, 10);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* instruction = new wxStaticText(this, wxID_ANY, text.instruction);
    instruction->SetFont(instruction->GetFont().Bold().Larger());
    column->Add(instruction, 0, wxBOTTOM, 8);
    auto* content = new wxStaticText(this, wxID_ANY, text.content);
    content->Wrap(kContentWidth);
    column->Add(content, 0, wxBOTTOM, 8);
    for (const TaskDialogText::Link& link : text.links) {
        auto* button = new wxCommandLinkButton(this, wxID_ANY, link.caption);
        button->Bind(wxEVT_BUTTON, &CTaskDialog::OnLink, this);
        m_links.emplace_back(link.id, button);
        column->Add(button, 0, wxEXPAND | wxBOTTOM, 4);
    }
    top->Add(column, 1, wxEXPAND | wxTOP | wxRIGHT, 10);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 1, wxEXPAND);
    if (!text.footer.empty()) {
        auto* footer = new wxStaticText(this, wxID_ANY, text.footer);
        sizer->Add(footer, 0, wxALL, 10);
    }
    SetSizerAndFit(sizer);
    Bind(wxEVT_CLOSE_WINDOW, &CTaskDialog::OnClose, this);
    CentreOnParent();
}

wxWindow* CTaskDialog::FindLink(int answerId) const
{
    for (const auto& [id, window] : m_links)
        if (id == answerId)
            return window;
    return nullptr;
}

void CTaskDialog::OnLink(wxCommandEvent& event)
{
    for (const auto& [id, window] : m_links)
        if (window == event.GetEventObject()) {
            EndModal(id);
            return;
        }
}

void CTaskDialog::OnClose(wxCloseEvent&)
{
    EndModal(VersionAnswer::Closed);
}
