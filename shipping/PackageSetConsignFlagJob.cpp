/*
 * Sets is_consign=1 on the selected packages that do not have it yet, with one update per package
 * and no transaction around the loop, so a stop or a failed write leaves the earlier marks in
 * place. RunJob puts the shared task frame around MarkPackagesShipped.
 */
#include "shipping/PackageSetConsignFlagJob.h"

#include "db/UserDB.h"
#include "shipping/PackageConsignmentJob.h"
#include "shipping/PackageTaskRows.h"

CPackageSetConsignFlagJob::CPackageSetConsignFlagJob(IJobSink& sink, const CStopEvent& stop,
                                                     const PlatformCallContext& context)
    : m_sink(sink), m_stop(stop), m_context(context)
{
}

int CPackageSetConsignFlagJob::RunJob(const std::wstring& filter)
{
    return RunPackageTask(m_sink, m_stop,
                          {kPackageConsignBegin, kPackageConsignDone, kPackageConsignStopped, true},
                          [&] { return MarkPackagesShipped(filter); });
}

int CPackageSetConsignFlagJob::MarkPackagesShipped(const std::wstring& filter)
{
    CUserDB* db = OpenPackageTaskDB(m_sink, m_context);
    if (db == nullptr)
        return 0;
    int result = 1;
    int rowNumber = 1;
    for (const PackageTaskRow& row : SelectPackageTaskRows(*db, filter, RemovedPackages::Skipped)) {
        if (m_stop.IsSet())
            break;
        const std::wstring head = LongPackageHead(rowNumber, row.info);
        // A package that is already marked gets its line but does not lower the result, since the
        // state asked for already holds.
        if (row.isConsign == 1) {
            m_sink.Log(LogSeverity::Info, head + L"\t该包裹已发货，不再执行发货状态修改");
        } else if (db->ExecDMLWide(L"update packageinfo set is_consign=1 where id=" +
                                   std::to_wstring(row.info.id) + L";") >= 0) {
            m_sink.Log(LogSeverity::Info, head + L"\t执行发货标志修改");
        } else {
            m_sink.Log(LogSeverity::Error, head + L"\t发货标志修改失败");
            // The loop goes on after a failed write, so one bad row does not keep the later ones
            // from being marked.
            result = 0;
        }
        ++rowNumber;
    }
    return result;
}
