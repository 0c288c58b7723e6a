#include "ui/GuardedApp.h"

#include "common/Log.h"
#include "db/CppSQLite3.h"

#include <exception>
#include <wx/msgdlg.h>

namespace {

// The event being dispatched on this thread, kept as names with static
// storage: the event and its object may be gone when the exception arrives.
struct RunningEvent {
    const wxChar* eventClass = nullptr;
    const wxChar* objectClass = nullptr;
    wxEventType type = wxEVT_NULL;
    int id = 0;
};
thread_local RunningEvent t_running;

std::string RunningEventText()
{
    if (!t_running.eventClass)
        return "no event";
    const wxString object =
        t_running.objectClass ? wxString(t_running.objectClass) : wxString("no object");
    return wxString(t_running.eventClass).utf8_string() + " type " +
           std::to_string(t_running.type) + " id " + std::to_string(t_running.id) + " from " +
           object.utf8_string();
}

} // namespace

CGuardedApp::CGuardedApp()
    : m_failureBox([](const wxString& text) {
          wxMessageBox(text, wxString::FromUTF8("提示"), wxOK | wxICON_ERROR);
      })
{
}

int CGuardedApp::FilterEvent(wxEvent& event)
{
    wxObject* object = event.GetEventObject();
    t_running = {event.GetClassInfo()->GetClassName(),
                 object ? object->GetClassInfo()->GetClassName() : nullptr, event.GetEventType(),
                 event.GetId()};
    return Event_Skip;
}

bool CGuardedApp::OnExceptionInMainLoop()
{
    Report();
    return true;
}

void CGuardedApp::ProcessPendingEvents()
{
    // wx takes a queued event off its queue and holds no lock while the
    // event runs, so the rest of the queue is still sound.
    for (;;) {
        try {
            wxApp::ProcessPendingEvents();
            return;
        } catch (...) {
            Report();
        }
    }
}

void CGuardedApp::OnUnhandledException()
{
    Report();
}

void CGuardedApp::Report()
{
    std::string what = "unknown exception";
    wxString text = wxString::FromUTF8("操作失败：");
    try {
        throw;
    } catch (const std::exception& error) {
        what = error.what();
        text += wxString::FromUTF8(what);
    } catch (const CppSQLite3Exception& error) {
        what = error.errorMessage();
        text += wxString::FromUTF8(what);
    } catch (...) {
        text += wxString::FromUTF8("未知错误");
    }
    LogError("exception in the main loop while handling %s: %s", RunningEventText().c_str(),
             what.c_str());
    // A handler that throws again while its box is open is logged only.
    if (m_showingFailure || !m_failureBox)
        return;
    m_showingFailure = true;
    m_failureBox(text);
    m_showingFailure = false;
}
