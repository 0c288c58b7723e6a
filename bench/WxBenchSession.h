#pragma once

// wx started for a window benchmark's main: an application object that does
// nothing on its own, no event loop (the benchmarks pump), and wx stopped again
// when the session ends.

#include <wx/app.h>
#include <wx/init.h>

namespace daxbench {

class WxBenchSession {
public:
    WxBenchSession(int& argc, char** argv)
    {
        wxApp::SetInstance(new BenchApp);
        m_started = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }
    ~WxBenchSession()
    {
        if (m_started)
            wxTheApp->OnExit();
        wxEntryCleanup();
    }
    WxBenchSession(const WxBenchSession&) = delete;
    WxBenchSession& operator=(const WxBenchSession&) = delete;

    bool Started() const { return m_started; }

private:
    class BenchApp : public wxApp {
    public:
        bool OnInit() override { return true; }
    };
    bool m_started = false;
};

} // namespace daxbench
