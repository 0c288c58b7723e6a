/*
 * Looks up frame styles by id in one constant table, which also supplies the fallback style and
 * the bounds of the valid ids.
 */
#include "common/FrameStyles.h"

#include <iterator>
namespace {

// Keep the ids ascending and without gaps: IsFrameStyleId compares only with the first and last
// entries.
constexpr FrameStyle kStyles[] = {
    {32786, "OFFICE2007BLUE.INI", L"天蓝", false, 16, 0xBFDBFF, 0x15428B, 0xA7C8F2},
    {32787, "OFFICE2007SILVER.INI", L"银灰", false, 16, 0xE0E3E8, 0x3B3B3B, 0xC9CED6},
    {32788, "OFFICE2007BLACK.INI", L"黑金", false, 16, 0x535353, 0xF2F2F2, 0x3F3F3F},
    {32789, "OFFICE2007AQUA.INI", L"水绿", false, 16, 0xC9E7E3, 0x1F4E4A, 0xA9D6CF},
    {32790, "OFFICE2010BLUE.INI", L"2010 天蓝", true, 15, 0xCFDDEE, 0x1E395B, 0xB8CDE6},
    {32791, "OFFICE2010SILVER.INI", L"2010 银灰", true, 15, 0xE9EDF1, 0x3C3C3C, 0xD3D9E0},
    {32792, "OFFICE2010BLACK.INI", L"2010 黑金", true, 15, 0x6A6A6A, 0xFFFFFF, 0x505050},
};
// Counts from 0 to the entry with id 32790, so it must change if rows move.
constexpr int kOffice2010BlueIndex = 4;

} // namespace

const FrameStyle& FrameStyleOf(int id)
{
    for (const FrameStyle& style : kStyles)
        if (style.id == id)
            return style;
    return kStyles[kOffice2010BlueIndex];
}

bool IsFrameStyleId(int id)
{
    return id >= kStyles[0].id && id <= kStyles[std::size(kStyles) - 1].id;
}
