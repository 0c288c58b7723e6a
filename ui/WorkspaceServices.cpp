/*
 * Keeps one program-wide set of service callbacks, replaced as a whole by each set call.
 */
#include "ui/WorkspaceServices.h"

namespace {
WorkspaceServices& Services()
{
    static WorkspaceServices services;
    return services;
}
} // namespace

void SetWorkspaceServices(WorkspaceServices services)
{
    Services() = std::move(services);
}

const WorkspaceServices& GetWorkspaceServices()
{
    return Services();
}

int SearchPageSize()
{
    // The callback is asked on every call; an empty one gives 50000.
    return Services().pageSize ? Services().pageSize() : 50000;
}

int SearchShowsHidden()
{
    return Services().showHidden ? Services().showHidden() : 0;
}
