#pragma once

// A finished PDF handed to a CUPS queue as one print job: created, its one
// document sent, and closed, so that once this returns the spooler holds
// every page of it (printing them at its own pace, also after this program
// ends). The paper of a set-up with user paper goes with the job as CUPS's
// custom media, so the queue neither scales the pages nor prints them on
// its default paper. Any thread (CUPS keeps one connection per thread).

#include "printing/PrintHost.h"

#include <string>
#include <string_view>

/// CUPS's name of the set-up's user paper ("Custom.100x150mm"); empty for
/// the printer's own paper.
std::string CupsCustomMedia(const PrinterSetup& setup);

/// The queue's id of the new job; 0 when the queue refused or the sending
/// failed (no job is left behind then), with CUPS's reason in error.
int SubmitCupsPdfJob(const PrinterSetup& setup, const std::wstring& title, std::string_view pdf,
                     std::string& error);
