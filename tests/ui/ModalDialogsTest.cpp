// Ending modal loops for a termination request, and the opening-size minimum
// of dialogs.

#include "ui/ModalDialogs.h"

#include "UiTestPump.h"
#include "ui/DialogMinimumSize.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

namespace {

// A native message box runs gtk_dialog_run, a loop wx does not own: the
// request must end it too, or the program could never reach its shut-down.
TEST(ModalDialogsTest, EndsANativeMessageBoxAndAWxDialog)
{
    wxMessageDialog box(nullptr, L"请登录账号", L"DaxClient", wxOK | wxICON_INFORMATION);
    // The driver has to exist before ShowModal, which does not return until the modal loop ends;
    // the request is made from inside that loop.
    daxtest::CModalDriver driver([&] {
        EndModalDialogs(wxID_CANCEL);
        return true;
    });
    EXPECT_NE(box.ShowModal(), wxID_OK); // returning at all is the point

    wxDialog dialog(nullptr, wxID_ANY, L"数据库操作");
    daxtest::CModalDriver second([&] {
        // Ending modal dialogs too early would miss this one, so the request waits until the
        // dialog is modal.
        if (!dialog.IsModal())
            return false;
        EndModalDialogs(wxID_CANCEL);
        return true;
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
}

// The dialog is on the heap and has no parent, so the caller must call Destroy on it.
wxDialog* MakeDialog(long style)
{
    auto* dialog =
        new wxDialog(nullptr, wxID_ANY, L"对话框", wxDefaultPosition, wxDefaultSize, style);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxButton(dialog, wxID_OK, L"确定并保存设置"), 0, wxALL, 20);
    dialog->SetSizerAndFit(sizer);
    return dialog;
}

TEST(DialogMinimumSizeTest, AResizableDialogKeepsItsOpeningSizeAsMinimum)
{
    CDialogMinimumSizeFilter filter;
    // A registered filter is called for events throughout the program, so it must be removed
    // before the local object goes out of scope.
    wxEvtHandler::AddFilter(&filter);

    struct Case {
        const char* what;
        long style;
        wxSize ownMinimum;
        bool takesOpeningSize;
    };
    const Case cases[] = {
        {"resizable", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxDefaultSize, true},
        {"fixed size", wxDEFAULT_DIALOG_STYLE, wxDefaultSize, false},
        {"own minimum", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxSize(40, 30), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxDialog* dialog = MakeDialog(c.style);
        // SetSizerAndFit has already set a minimum from the sizer. Passing wxDefaultSize clears
        // it, so that only the third case has a minimum of its own.
        dialog->SetMinSize(c.ownMinimum);
        // Makes the opening size differ from the fitted one, so that a minimum taken from the
        // sizer would not pass for the opening size.
        dialog->SetSize(dialog->GetSize() + wxSize(50, 40));
        const wxSize opening = dialog->GetSize();
        dialog->Show();
        daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
        if (c.takesOpeningSize) {
            EXPECT_EQ(dialog->GetMinSize(), opening);
            // Asks for far less than the minimum, to show that it limits real resizing and is not
            // just stored.
            dialog->SetSize(wxSize(10, 10));
            EXPECT_GE(dialog->GetSize().x, opening.x);
            EXPECT_GE(dialog->GetSize().y, opening.y);
        } else {
            EXPECT_EQ(dialog->GetMinSize(), c.ownMinimum);
        }
        dialog->Destroy();
    }
    wxEvtHandler::RemoveFilter(&filter);
}

} // namespace
