// main() of the GUI test executables: starts wx without an event loop of its
// own, so tests can create real windows and pump events themselves.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

namespace {

// A wx assertion would open a modal dialog and hang the run under Xvfb; make
// it a test failure instead.
void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion " << cond.utf8_str().data() << " in " << func.utf8_str().data() << ": "
        << msg.utf8_str().data();
}

class GuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Test discovery lists the tests; that needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    wxSetAssertHandler(FailOnWxAssert);
    wxApp::SetInstance(new GuiTestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "cannot start wx (no display?)\n");
        return 1;
    }
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
