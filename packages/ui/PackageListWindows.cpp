/*
 * Registers the list frame classes for the package and batch workspaces, gives the package records
 * their database lookup, and passes one setting to both the records and the package frame, so the
 * two agree.
 */
#include "packages/ui/PackageListWindows.h"

#include "packages/PackageReportRecord.h"
#include "packages/ui/BatchPackageReportFrame.h"
#include "packages/ui/PackageReportFrame.h"
#include "trades/ui/ListWindowServices.h"

void InstallPackageListWindows(bool showsPackageEx)
{
    SetWorkspaceListClass(WorkspaceList::Package, wxCLASSINFO(CPackageReportFrame));
    SetWorkspaceListClass(WorkspaceList::Batch, wxCLASSINFO(CBatchPackageReportFrame));
    CPackageReportRecord::SetPreviewDatabase([] { return GetListWindowServices().tradeDB(); });
    CPackageReportRecord::SetShowsPackageEx(showsPackageEx);
    CPackageReportFrame::SetPelkPlug(showsPackageEx);
}
