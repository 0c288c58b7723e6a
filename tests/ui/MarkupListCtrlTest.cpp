/*
 * Checks a list whose rows are markup documents: their plain text, their heights under changing
 * widths and fonts, the selection fill, copying and the editor for the selected row. Each test
 * gets a fresh frame with a list in it, adds rows as markup strings and reads the results through
 * the list's own functions. Drawing is tested off screen, by painting one row into a bitmap and
 * counting the pixels of a colour. Events are pumped after showing and resizing, so that pending
 * layout work is done before heights are compared.
 */
#include "ui/MarkupListCtrl.h"

#include "tests/common/MarkupSamples.h"
#include "tests/ui/MarkupUiTestUtil.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/settings.h>

namespace {

using namespace markup_samples;
using namespace markup_ui_test;

// Exposes the drawing of one item for pixel checks.
class DrawableMarkupList : public CMarkupListCtrl {
public:
    using CMarkupListCtrl::CMarkupListCtrl;
    // The background is painted before the item, or it would cover the text. The height comes from
    // the list's present layout and not from the width given here, and maxHeight keeps the bitmap
    // small for rows thousands of pixels high.
    wxImage DrawItem(size_t n, int width, int maxHeight = 400)
    {
        wxRect rect(0, 0, width, std::min(maxHeight, GetItemHeight(n)));
        return DrawToImage(rect.GetSize(), [&](wxDC& dc) {
            OnDrawBackground(dc, rect, n);
            OnDrawItem(dc, rect, n);
        });
    }
};

std::wstring LogLine(const std::wstring& text)
{
    // The text goes in unescaped, so a caller must write an ampersand as an entity. Wrapping is
    // on, which makes the row height depend on the list's width.
    return L"<Border><StackPanel><TextBlock TextWrapping='Wrap'>" + text +
           L"</TextBlock></StackPanel></Border>";
}

class MarkupListCtrlTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "markup list", wxDefaultPosition, wxSize(500, 400));
        list = new DrawableMarkupList(frame, 1022, wxPoint(0, 0), wxSize(480, 360));
        frame->Show();
        PumpEvents();
    }
    void TearDown() override
    {
        // Destroying the frame deletes the list with it. A top-level window is deleted only when
        // events are next handled, hence the pumping afterwards.
        frame->Destroy();
        PumpEvents(2);
    }
    void Resize(int width)
    {
        list->SetSize(width, 360);
        PumpEvents();
    }

    wxFrame* frame = nullptr;
    DrawableMarkupList* list = nullptr;
};

TEST_F(MarkupListCtrlTest, ItemsKeepTheirMarkupPlainTextAndOrder)
{
    list->AddMarkupString(LogLine(L"第二行"));
    // Inserting at 0 moves the row added before to index 1, which is the order the checks below
    // expect.
    list->InsertMarkupString(0, LogLine(L"最新一行"));
    list->AddMarkupString(
        L"<StackPanel><TextBlock>a</TextBlock><TextBlock>b</TextBlock></StackPanel>");
    list->AddMarkupString(L"<Border><TextBlock>unclosed");
    ASSERT_EQ(list->GetCount(), 4u);
    EXPECT_EQ(list->GetItemCount(), 4u);
    EXPECT_EQ(list->GetItemPlainText(0), L"最新一行  ");
    EXPECT_EQ(list->GetItemPlainText(1), L"第二行  ");
    // Two spaces follow each text block, the last one included, so the blocks a and b do not run
    // together.
    EXPECT_EQ(list->GetItemPlainText(2), L"a  b  ");
    // Markup that does not parse: a row of the default height, no text.
    EXPECT_EQ(list->GetItemPlainText(3), L"");
    EXPECT_EQ(list->GetItemHeight(3), list->GetDefaultItemHeight());
    EXPECT_EQ(list->GetItemMarkup(3), L"<Border><TextBlock>unclosed");
    list->DeleteAllItems();
    EXPECT_EQ(list->GetItemCount(), 0u);
}

TEST_F(MarkupListCtrlTest, NarrowerListMakesWrappedLinesTaller)
{
    std::wstring text;
    for (int i = 0; i < 12; ++i)
        text += L"包裹发货失败，请检查运单号 ";
    list->AddMarkupString(LogLine(text));
    list->AddMarkupString(LogLine(L"短"));
    // These heights are read before the resize, so a height cached for the old width would fail
    // the comparisons below. The short row fits on one line at either width and must not change.
    int wide = list->GetItemHeight(0);
    int shortLine = list->GetItemHeight(1);
    Resize(200);
    EXPECT_GT(list->GetItemHeight(0), wide);
    EXPECT_EQ(list->GetItemHeight(1), shortLine);
    Resize(480);
    EXPECT_EQ(list->GetItemHeight(0), wide);
}

TEST_F(MarkupListCtrlTest, LargerFontMeasuresEveryItemAgain)
{
    list->AddMarkupString(LogLine(L"字体"));
    int before = list->GetItemHeight(0);
    wxFont font = list->GetFont();
    font.SetPointSize(font.GetPointSize() * 2);
    list->SetFont(font);
    // Doubling the font need not double the whole row, since margins may stay fixed; one and a
    // half times is enough to rule out the old measurement.
    EXPECT_GT(list->GetItemHeight(0), before * 3 / 2);
}

TEST_F(MarkupListCtrlTest, HugeLineIsMeasuredAndDrawn)
{
    std::wstring text;
    for (int i = 0; i < 10000; ++i)
        text += L"运单 1234 "; // 100,000 characters
    list->AddMarkupString(LogLine(text));
    // There is no space to break at, so only breaks inside the word can bring the row above 1000
    // in height.
    list->AddMarkupString(LogLine(std::wstring(100000, L'x'))); // one long word
    EXPECT_GT(list->GetItemHeight(0), 1000);
    EXPECT_GT(list->GetItemHeight(1), 1000);
    for (size_t n : {0u, 1u}) {
        // DrawItem's default limit applies, so just the top 400 pixels of each row are painted and
        // counted.
        wxImage image = list->DrawItem(n, 480);
        EXPECT_GT(CountPixels(image, wxRect(image.GetSize()), IsDark), 100);
    }
}

TEST_F(MarkupListCtrlTest, SelectedItemIsFilledWithTheSelectionColour)
{
    list->AddMarkupString(LogLine(L"一"));
    list->AddMarkupString(kErrorLine);
    list->SetSelection(0);
    auto selection = [](unsigned char r, unsigned char g, unsigned char b) {
        return r == 166 && g == 175 && b == 201;
    };
    wxImage selected = list->DrawItem(0, 200);
    wxImage other = list->DrawItem(1, 200);
    // The strip from x = 150 to 199 lies well to the right of the single character, so it shows
    // the fill reaching past the text.
    EXPECT_GT(CountPixels(selected, wxRect(150, 0, 50, selected.GetHeight()), selection), 50);
    EXPECT_EQ(CountPixels(other, wxRect(other.GetSize()), selection), 0);
    EXPECT_GT(CountPixels(selected, wxRect(selected.GetSize()), IsDark), 10); // the text
}

TEST_F(MarkupListCtrlTest, MenuEditAndCopyOnlyOnTheSelectedItem)
{
    list->AddMarkupString(LogLine(L"第一行 a&amp;b"));
    list->AddMarkupString(LogLine(L"第二行"));
    wxRect first = list->GetItemRect(0);
    wxRect second = list->GetItemRect(1);
    // Points are derived from the item rectangles, 5 in from the left and halfway down, so they
    // hold for any font height.
    wxPoint onFirst = first.GetPosition() + wxPoint(5, first.height / 2);
    wxPoint onSecond = second.GetPosition() + wxPoint(5, second.height / 2);

    // With nothing selected, the position test and the copy return false and the editor is null.
    EXPECT_FALSE(list->IsOnSelectedItem(onFirst));
    EXPECT_FALSE(list->CopySelection());
    EXPECT_EQ(list->EditSelection(), nullptr);

    list->SetSelection(0);
    EXPECT_TRUE(list->IsOnSelectedItem(onFirst));
    EXPECT_FALSE(list->IsOnSelectedItem(onSecond));

    ASSERT_TRUE(list->CopySelection());
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    // The copied text has the entity decoded to a plain ampersand and keeps the two spaces that
    // end a block.
    EXPECT_EQ(data.GetText().ToStdWstring(), L"第一行 a&b  ");

    wxTextCtrl* edit = list->EditSelection();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetValue().ToStdWstring(), L"第一行 a&b  ");
    EXPECT_EQ(edit->GetRect(), first);
}

TEST_F(MarkupListCtrlTest, DoubleClickOutsideTheSelectedItemOpensNoEditor)
{
    list->AddMarkupString(LogLine(L"第一行"));
    list->AddMarkupString(LogLine(L"第二行"));
    list->SetSelection(0);
    // An open editor is a text control among the list's children, so counting those tells whether
    // one was made.
    auto editors = [&] {
        int count = 0;
        for (wxWindow* child : list->GetChildren())
            count += dynamic_cast<wxTextCtrl*>(child) != nullptr;
        return count;
    };
    wxRect second = list->GetItemRect(1);
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    // The event is built by hand, so its position must be set here; the handler gets no other hint
    // of which row was hit.
    click.SetPosition(second.GetPosition() + wxPoint(5, 2));
    list->ProcessWindowEvent(click);
    EXPECT_EQ(editors(), 0);
    list->SetSelection(0); // the list itself selected the clicked item
    wxRect first = list->GetItemRect(0);
    click.SetPosition(first.GetPosition() + wxPoint(5, 2));
    list->ProcessWindowEvent(click);
    EXPECT_EQ(editors(), 1);
}

} // namespace
