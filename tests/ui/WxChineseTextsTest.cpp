// wx's own texts (property-grid errors, stock buttons) must reach the seller
// in Chinese: the catalogue has to be installed and found.

#include "ui/WxChineseTexts.h"

#include <gtest/gtest.h>
#include <wx/translation.h>

namespace {

TEST(WxChineseTextsTest, WxOwnTextsComeInChinese)
{
    ASSERT_TRUE(UseChineseWxTexts());
    EXPECT_EQ(wxGetTranslation("Property Error"), wxString(L"属性错误"));
    EXPECT_EQ(wxGetTranslation("You have entered invalid value. Press ESC to cancel editing."),
              wxString(L"你输入了无效值。按 ESC 取消编辑。"));
    wxTranslations::Set(nullptr); // the other tests read wx's texts as they are
}

} // namespace
