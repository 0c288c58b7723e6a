/*
 * Checks the account list used for logging out, first by its pixels and then by its behaviour. A
 * single item is drawn into a bitmap and the pixels differing from the background are counted, so
 * no window is needed. The gallery itself lives in a real frame beside two labels: selecting,
 * clearing or clicking a row must rewrite the label that shares the gallery's id and leave the
 * other alone.
 */
#include "tests/ui/UiTestPump.h"
#include "ui/AppUserGalleryItem.h"
#include "ui/AppUserLogoutGaller.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/stattext.h>

namespace {

using namespace std::chrono_literals;

constexpr int kRowWidth = 200;
constexpr int kRowHeight = CControlGallery::kItemHeight;

// Pixels between two columns that differ from the row's background: dark
// under a selected row (its text is light), white under any other.
int InkBetween(const CAppUserGalleryItem& item, bool selected, int fromX, int toX)
{
    // The bitmap is selected into the memory DC only within the inner block; the DC has to release
    // it before ConvertToImage reads the pixels.
    wxBitmap bitmap(kRowWidth, kRowHeight, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(selected ? *wxBLACK_BRUSH : *wxWHITE_BRUSH);
        dc.Clear();
        item.Draw(dc, wxRect(0, 0, kRowWidth, kRowHeight), selected);
    }
    const wxImage image = bitmap.ConvertToImage();
    // The sum of the three channels is enough to recognise the background: 0 is reached only by
    // pure black and 765 only by pure white.
    const int background = selected ? 0 : 3 * 255;
    int ink = 0;
    // Each comparison adds 0 or 1, so the result is a pixel count. toX itself is not included.
    for (int y = 0; y < kRowHeight; ++y)
        for (int x = fromX; x < toX; ++x)
            ink += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) != background;
    return ink;
}

TEST(AppUserGalleryItemTest, OnlyTheSelectedItemOffersTheLogoutAtItsRightEdge)
{
    const CAppUserGalleryItem item(L"a");
    EXPECT_EQ(item.GetCaption(), L"a");
    // With a width of 30 the logout area starts at column 170 and covers 170 to 199.
    const int logoutFrom = kRowWidth - CAppUserGalleryItem::kLogoutWidth;
    EXPECT_GT(InkBetween(item, true, logoutFrom, kRowWidth), 0);
    EXPECT_EQ(InkBetween(item, false, logoutFrom, kRowWidth), 0);
    // The caption is drawn in both states, left of the logout word.
    EXPECT_GT(InkBetween(item, true, 0, logoutFrom), 0);
    EXPECT_GT(InkBetween(item, false, 0, logoutFrom), 0);
    // The word stays inside its 30 pixels whatever the font.
    EXPECT_EQ(InkBetween(CAppUserGalleryItem(L""), true, 0, logoutFrom), 0);
}

class LogoutGallery : public testing::Test {
protected:
    // The gallery and its caption label share this id; m_other takes the next one to show that the
    // label is picked by id.
    static constexpr int kGalleryId = 4200;
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "goods", wxDefaultPosition, wxSize(400, 300));
        m_bar = new wxPanel(m_frame);
        m_other = new wxStaticText(m_bar, kGalleryId + 1, L"other");
        m_caption = new wxStaticText(m_bar, kGalleryId, L"");
        // Created by class name and then with Create, the two-step way of wxWidgets' run-time
        // classes. An unregistered name gives null, which the ASSERT catches before the pointer is
        // used.
        m_gallery =
            wxDynamicCast(wxCreateDynamicObject("CAppUserLogoutGaller"), CAppUserLogoutGaller);
        ASSERT_NE(m_gallery, nullptr);
        ASSERT_TRUE(m_gallery->Create(m_bar, kGalleryId, wxPoint(0, 40), wxSize(300, 200)));
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy only queues a top-level window for deletion. The condition never holds, so the
        // pump runs for its full time and lets the deletion happen.
        daxtest::PumpUntil([] { return false; }, 1ms);
    }
    wxFrame* m_frame = nullptr;
    wxPanel* m_bar = nullptr;
    wxStaticText* m_other = nullptr;
    wxStaticText* m_caption = nullptr;
    CAppUserLogoutGaller* m_gallery = nullptr;
};

TEST_F(LogoutGallery, TheCaptionNamesTheSelectedAccountOrAsksForOne)
{
    m_gallery->AddAccount(L"shop a");
    // An unescaped ampersand would be taken as a mnemonic and vanish from GetLabelText, so this
    // name proves that the caption keeps it.
    m_gallery->AddAccount(L"R&D \"店\"");
    ASSERT_EQ(m_gallery->GetItemCount(), 2u);

    m_gallery->SelectItem(1);
    EXPECT_EQ(m_caption->GetLabelText(), L"注销【R&D \"店\"】");
    m_gallery->SelectItem(wxNOT_FOUND);
    EXPECT_EQ(m_caption->GetLabelText(), L"请选择要注销授权的账号");
    EXPECT_EQ(m_other->GetLabelText(), L"other");

    // Something is selected first, so that removing the items has a selection to clear.
    m_gallery->SelectItem(0);
    m_gallery->RemoveAllItems();
    EXPECT_EQ(m_gallery->GetSelectedItem(), nullptr);
    EXPECT_EQ(m_caption->GetLabelText(), L"请选择要注销授权的账号");
}

TEST_F(LogoutGallery, AClickOnARowSelectsItsAccount)
{
    m_gallery->AddAccount(L"a");
    m_gallery->AddAccount(L"b");
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    // Rows are stacked from the top, so a point five pixels below the first row's height falls on
    // the second account.
    down.SetPosition(wxPoint(10, CControlGallery::kItemHeight + 5));
    down.SetEventObject(m_gallery);
    m_gallery->ProcessWindowEvent(down);
    ASSERT_NE(m_gallery->GetSelectedItem(), nullptr);
    EXPECT_EQ(m_gallery->GetSelectedItem()->GetCaption(), L"b");
    EXPECT_EQ(m_caption->GetLabelText(), L"注销【b】");
}

} // namespace
