/*
 * Sends the rows as one print task and then marks each package as printed in the database. Run
 * remembers the accepted task's ids, time and per-row marks, so a later call with resume set and
 * the same ids in the same order only repeats the marks that failed. A preview is sent but neither
 * marked nor remembered.
 */
#include "printing/CaiNiaoWaybillPrintJob.h"

#include "common/Log.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "net/PlatformTime.h"
#include "printing/MarkWaybillPrinted.h"

#include <algorithm>

bool WaybillPrintOutcome::Succeeded() const
{
    switch (kind) {
    case Kind::Empty:
    case Kind::Previewed:
        return true;
    case Kind::Printed:
        // An accepted task with even one unmarked row is no success, which tells the caller that
        // marking is unfinished.
        return std::all_of(marked.begin(), marked.end(), [](bool on) { return on; });
    case Kind::Failed:
        break;
    }
    return false;
}

CCaiNiaoWaybillPrintJob::CCaiNiaoWaybillPrintJob(CUserDB& db, PrintFunction print)
    : m_db(db), m_print(std::move(print)), m_taskId(FormatNowStamp), m_printTime(PlatformTimeText)
{
}

void CCaiNiaoWaybillPrintJob::SetClocks(TextClock taskId, TextClock printTime)
{
    m_taskId = std::move(taskId);
    m_printTime = std::move(printTime);
}

WaybillPrintOutcome CCaiNiaoWaybillPrintJob::Run(const std::vector<CaiNiaoPrintRow>& rows,
                                                 bool resume)
{
    WaybillPrintOutcome outcome;
    // Nothing is sent and no clock is read for an empty list.
    if (rows.empty())
        return outcome;
    std::vector<int> ids;
    for (const CaiNiaoPrintRow& row : rows)
        ids.push_back(row.packageId);
    // Sending an accepted task again would print every waybill twice.
    if (resume && m_accepted && ids == m_acceptedIds) {
        outcome.kind = WaybillPrintOutcome::Kind::Printed;
        outcome.printTime = m_acceptedTime;
        MarkRows(rows, outcome);
        return outcome;
    }

    outcome.printTime = m_printTime();
    CaiNiaoPrintTaskOptions options;
    options.preview = m_preview;
    options.printOrder = m_printOrder;
    options.taskId = WideToUtf8A(m_taskId());
    outcome.sent = true;
    // Only a result of 1 counts as accepted.
    if (m_print(BuildCaiNiaoPrintTask(m_db, rows, options), m_preview ? 1 : 0) != 1) {
        LogError("print task %s of %zu waybills was not accepted", options.taskId.c_str(),
                 rows.size());
        outcome.kind = WaybillPrintOutcome::Kind::Failed;
        return outcome;
    }
    if (m_preview) {
        outcome.kind = WaybillPrintOutcome::Kind::Previewed;
        return outcome;
    }
    m_accepted = true;
    m_acceptedTime = outcome.printTime;
    m_acceptedIds = std::move(ids);
    // One flag per row, by position; it has to be sized before MarkRows indexes it.
    m_marked.assign(rows.size(), false);
    outcome.kind = WaybillPrintOutcome::Kind::Printed;
    MarkRows(rows, outcome);
    return outcome;
}

void CCaiNiaoWaybillPrintJob::MarkRows(const std::vector<CaiNiaoPrintRow>& rows,
                                       WaybillPrintOutcome& outcome)
{
    // If the second of three marks failed, the flags are true, false, true and a resumed run
    // writes only the second, with the time of the original print.
    for (size_t i = 0; i < rows.size(); ++i)
        if (!m_marked[i])
            m_marked[i] = MarkWaybillPrinted(m_db, rows[i].packageId, m_acceptedTime);
    outcome.marked = m_marked;
}
