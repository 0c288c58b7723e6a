/*
 * Keeps the process-wide dialog maker in a function-local static, built on first use, and calls it
 * to make dialogs.
 */
#include "trades/ui/GroupOrderDialogs.h"

namespace {

GroupOrderDialogsMaker& Maker()
{
    static GroupOrderDialogsMaker maker;
    return maker;
}

} // namespace

void SetGroupOrderDialogsMaker(GroupOrderDialogsMaker maker)
{
    Maker() = std::move(maker);
}

std::unique_ptr<IGroupOrderDialogs> MakeGroupOrderDialogs(wxWindow& owner)
{
    return Maker() ? Maker()(owner) : nullptr;
}
