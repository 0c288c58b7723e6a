#pragma once

// CCaiNiaoWaybillPrintJob: one e-waybill batch print job, without its window.
// It builds the task of all rows, hands it to the print component and, once
// the component accepted it, marks every package printed (one transaction
// each). The job remembers an accepted task: a resumed job then sends
// nothing again (the waybills are already printing) and only retries the
// packages whose marks failed; a job from the start (Reprint) prints again.
// Preview marks nothing: previewed waybills are not printed.
//
// Threads: Run on one thread at a time (the batch print's worker).

#include "printing/CaiNiaoPrintTask.h"

#include <functional>
#include <string>
#include <vector>

/// What a job did, for the rows of the grid (in the order of the rows given).
struct WaybillPrintOutcome {
    enum class Kind {
        Empty,     ///< no rows: nothing to do
        Printed,   ///< the component accepted the task (now or in an earlier job)
        Previewed, ///< the component accepted a preview; nothing marked
        Failed,    ///< the component refused, did not answer or is gone
    };
    Kind kind = Kind::Empty;
    std::wstring printTime;   ///< the platform time of the task
    std::vector<bool> marked; ///< Printed: per row, the package is marked
    bool sent = false;        ///< a task went to the component in this job

    /// Everything done: the dialog may close with OK.
    bool Succeeded() const;
};

class CCaiNiaoWaybillPrintJob {
public:
    /// Sends a task (taken over): 1 when the component answered "success", else 0.
    using PrintFunction = std::function<int(Json::Value&& task, int preview)>;
    /// The task's id and print time; the defaults are the local stamp and the
    /// platform time.
    using TextClock = std::function<std::wstring()>;

    CCaiNiaoWaybillPrintJob(CUserDB& db, PrintFunction print);

    void SetPreview(bool preview) { m_preview = preview; }
    void SetPrintOrder(std::vector<int> order) { m_printOrder = std::move(order); }
    void SetClocks(TextClock taskId, TextClock printTime);

    /// One job over the rows; resume continues an accepted task.
    WaybillPrintOutcome Run(const std::vector<CaiNiaoPrintRow>& rows, bool resume);

private:
    void MarkRows(const std::vector<CaiNiaoPrintRow>& rows, WaybillPrintOutcome& outcome);

    CUserDB& m_db;
    PrintFunction m_print;
    bool m_preview = false;
    std::vector<int> m_printOrder;
    TextClock m_taskId;
    TextClock m_printTime;
    // The accepted task: its print time and which of its rows are marked.
    bool m_accepted = false;
    std::wstring m_acceptedTime;
    std::vector<int> m_acceptedIds;
    std::vector<bool> m_marked;
};
