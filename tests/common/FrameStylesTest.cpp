/*
 * Looks up frame styles by id and checks each against a table of expected style file, Office 2010
 * flag and font height. The ids 32786 to 32792 count as frame styles, while 0 and 32793 stand for
 * ids outside that range that still get a usable style.
 */
#include "common/FrameStyles.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

TEST(FrameStylesTest, EachIdHasItsStyleFileAndFontHeight)
{
    struct Case {
        int id;
        const char* file;
        bool office2010;
        int fontHeight;
    };
    const Case cases[] = {
        {32786, "OFFICE2007BLUE.INI", false, 16},
        {32787, "OFFICE2007SILVER.INI", false, 16},
        {32788, "OFFICE2007BLACK.INI", false, 16},
        {32789, "OFFICE2007AQUA.INI", false, 16},
        {32790, "OFFICE2010BLUE.INI", true, 15},
        {32791, "OFFICE2010SILVER.INI", true, 15},
        {32792, "OFFICE2010BLACK.INI", true, 15},
        {0, "OFFICE2010BLUE.INI", true, 15}, // anything else: the Office 2010 blue style
        {32793, "OFFICE2010BLUE.INI", true, 15},
    };
    std::set<uint32_t> palettes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const FrameStyle& style = FrameStyleOf(c.id);
        EXPECT_EQ(std::string(style.styleFile), c.file);
        EXPECT_EQ(style.office2010, c.office2010);
        EXPECT_EQ(style.fontHeight, c.fontHeight);
        EXPECT_EQ(IsFrameStyleId(c.id), c.id >= 32786 && c.id <= 32792);
        // The fallback ids reuse the colour of 32790, so they stay out of the set. It drops
        // duplicates, so a size of 7 means no two styles share a bar colour.
        if (IsFrameStyleId(c.id))
            palettes.insert(style.barColour);
    }
    EXPECT_EQ(palettes.size(), 7u) << "each style paints with colours of its own";
}
