/*
 * Runs a call directly on the main thread and queues it through the application object from other
 * threads.
 */
#include "ui/AccountSlotDelivery.h"

#include "common/AccountSlots.h"

#include <wx/app.h>
#include <wx/thread.h>

void InstallAccountSlotDelivery()
{
    g_AccountSlots.SetDelivery([](std::function<void()> call) {
        if (wxThread::IsMain())
            call();
        else if (wxTheApp != nullptr)
            wxTheApp->CallAfter(std::move(call));
    });
}
