/*
 * Gives the platform's current time by shifting the local clock by an offset.
 */
#include "net/PlatformTime.h"

#include "common/TimeTexts.h"
#include "platform/SystemSettings.h"

std::wstring PlatformTimeText()
{
    return FormatNowPlusSeconds(g_Settings.m_platformClockOffset);
}
