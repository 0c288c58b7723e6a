/*
 * Takes markup through parsing, arranging and rendering, and checks both the arranged scene and
 * the painted pixels. Render joins the three steps and returns the scene with the picture, so that
 * a test can find a box in the scene and then count the pixels of a colour inside it. The colour
 * tests are thresholds and not exact values, which leaves room for smoothed edges and compressed
 * pictures. The last test stacks several samples in one picture and saves it to a temporary
 * directory.
 */
#include "tests/common/MarkupSamples.h"
#include "tests/support/TestData.h"
#include "tests/ui/MarkupUiTestUtil.h"
#include "ui/MarkupContext.h"

#include <gtest/gtest.h>
#include <iostream>
#include <wx/settings.h>

namespace {

using namespace markup_samples;
using namespace markup_ui_test;

struct Rendered {
    wxImage image;
    MarkupScene scene;
};

Rendered Render(CMarkupContext& context, const std::wstring& markup, const wxSize& size)
{
    MarkupDocumentPtr doc = context.Parse(markup);
    // A fatal assertion cannot be used in a function that returns a value. A failed parse is
    // therefore recorded here, and the caller gets an empty image and scene.
    EXPECT_NE(doc, nullptr);
    Rendered out;
    if (!doc)
        return out;
    out.scene = context.Arrange(*doc, wxRect(size));
    out.image = DrawToImage(size, [&](wxDC& dc) { context.Render(dc, out.scene); });
    return out;
}

// Matches the whole text of one drawing operation, so a text split over several operations is not
// found. The result points into the scene and is valid only while the scene's operations stay
// unchanged.
const MarkupDrawOp* FindText(const MarkupScene& scene, const std::wstring& text)
{
    for (const MarkupDrawOp& op : scene.ops)
        if (op.kind == MarkupDrawOp::Kind::Text && op.text == text)
            return &op;
    return nullptr;
}

TEST(MarkupRenderTest, ChineseTextIsDrawnInsideItsBox)
{
    CMarkupContext context(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    Rendered r = Render(context, kLogLine, {300, 40});
    const MarkupDrawOp* text = FindText(r.scene, L"开始下载订单");
    ASSERT_NE(text, nullptr);
    wxRect box = ToWxRect(text->rect);
    EXPECT_GT(box.width, 6 * 8); // six ideographs, each a real width
    EXPECT_GT(CountPixels(r.image, box, IsDark), 30);
    // Nothing is drawn to the right of the text.
    EXPECT_EQ(
        CountPixels(r.image, wxRect(box.GetRight() + 2, 0, 300 - box.GetRight() - 2, 40), IsDark),
        0);
}

TEST(MarkupRenderTest, ErrorLineHasARedBandAndBoldLargerText)
{
    CMarkupContext context(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    Rendered normal = Render(context, kLogLine, {300, 60});
    Rendered error = Render(context, kErrorLine, {300, 60});
    auto red = [](unsigned char r, unsigned char g, unsigned char b) {
        return r > 200 && g < 60 && b < 60;
    };
    // The band spans the width of the line.
    EXPECT_GT(CountPixels(error.image, wxRect(290, 0, 10, 5), red), 40);
    EXPECT_EQ(CountPixels(normal.image, wxRect(0, 0, 300, 60), red), 0);
    // The loop has no early exit, so this ends up at the last text operation of the error line,
    // whatever its wording.
    const MarkupDrawOp* text = nullptr;
    for (const MarkupDrawOp& op : error.scene.ops)
        if (op.kind == MarkupDrawOp::Kind::Text)
            text = &op;
    ASSERT_NE(text, nullptr);
    EXPECT_GT(text->rect.height, FindText(normal.scene, L"开始下载订单")->rect.height);
}

TEST(MarkupRenderTest, HyperlinksAreBlueAndHitTested)
{
    CMarkupContext context(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    Rendered r = Render(context, kCustomQueryPanel, {260, 200});
    ASSERT_EQ(r.scene.links.size(), 2u);
    auto blue = [](unsigned char red, unsigned char g, unsigned char b) {
        return b > 180 && red < 80 && g < 80;
    };
    for (const MarkupLinkRegion& link : r.scene.links) {
        // Adds the link's tag to any failure message from this round of the loop.
        SCOPED_TRACE(link.hyperlink->props.tag);
        wxRect box = ToWxRect(link.rect);
        EXPECT_GT(CountPixels(r.image, box, blue), 10);
        // Compares pointers: the hit test has to return the very element the region belongs to,
        // not one with equal properties.
        EXPECT_EQ(r.scene.HitTest(box.x + 1, box.y + box.height / 2), link.hyperlink);
    }
    EXPECT_EQ(r.scene.links[0].hyperlink->props.tag, L"add");
    EXPECT_EQ(r.scene.links[1].hyperlink->props.tag, L"17");
    EXPECT_EQ(r.scene.HitTest(2, 2), nullptr);
}

TEST(MarkupRenderTest, PicturesFromFilesAndTheImageList)
{
    // The handlers must be registered before the picture is saved below and loaded again by the
    // renderer.
    EnsureImageHandlers();
    auto dir = daxtest::MakeTempDir("markup-picture");
    wxImage picture(40, 20);
    picture.SetRGB(wxRect(0, 0, 40, 20), 0, 160, 0);
    std::string path = (dir / "1").string();
    // Falls back to PNG data under the same name where JPEG cannot be written, so the file's
    // ending does not prove its format.
    ASSERT_TRUE(picture.SaveFile(path + "_sum.jpg", wxBITMAP_TYPE_JPEG) ||
                picture.SaveFile(path + "_sum.jpg", wxBITMAP_TYPE_PNG));

    CMarkupContext context(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    wxBitmap icon(12, 12, 24);
    {
        // The inner block ends the device context and so releases the bitmap, which should not be
        // used elsewhere while it is still selected.
        wxMemoryDC dc(icon);
        dc.SetBackground(*wxBLUE_BRUSH);
        dc.Clear();
    }
    // The number 12 is the key that Source='12' refers to in the markup below.
    context.Images().SetImage(12, icon);
    // The third picture names a file that does not exist; it must not keep the other two from
    // being drawn.
    std::wstring markup =
        L"<StackPanel><Image Source='file://" + wxString(path).ToStdWstring() +
        L"_sum.jpg' Height='80' Width='80' Stretch='Uniform'/><Image Source='12'/>"
        L"<Image Source='file:///no/such/picture.jpg' Width='80' Height='80'/></StackPanel>";
    Rendered r = Render(context, markup, {100, 200});
    auto green = [](unsigned char red, unsigned char g, unsigned char b) {
        return g > 120 && red < 60 && b < 60;
    };
    auto blue = [](unsigned char red, unsigned char g, unsigned char b) {
        return b > 200 && red < 60 && g < 60;
    };
    // 2:1 picture in an 80 x 80 box: 80 x 40, centred.
    EXPECT_GT(CountPixels(r.image, wxRect(10, 20 + 2, 80, 36), green), 80 * 36 * 9 / 10);
    // The picture starts at (80 - 40) / 2 = 20, so the rows above 18 must be free of green.
    EXPECT_EQ(CountPixels(r.image, wxRect(0, 0, 100, 18), green), 0);
    // The icon is centred at (100 - 12) / 2 = 44, below the 80 high box. The rectangle starts two
    // rows lower, so at most 12 x 10 = 120 of its pixels are expected to be blue, and more than
    // 100 are asked for.
    EXPECT_GT(CountPixels(r.image, wxRect(44, 82, 12, 12), blue), 100);
    std::filesystem::remove_all(dir);
}

// Renders the producers' samples into one picture for a look by eye; the
// file name is printed.
TEST(MarkupRenderTest, SamplesScreenshot)
{
    CMarkupContext context(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const wchar_t* samples[] = {kLogLine,         kErrorLine,    kCustomQueryPanel, kOrderItem,
                                kReceiverHeading, kResultReport, kBuyerCard};
    const int width = 560;
    std::vector<std::pair<MarkupDocumentPtr, int>> docs;
    int height = 0;
    for (const wchar_t* sample : samples) {
        MarkupDocumentPtr doc = context.Parse(sample);
        ASSERT_NE(doc, nullptr);
        // Measured at the fixed width with unlimited height, and rounded up so that a fraction of
        // a pixel is not cut off.
        int h = static_cast<int>(
            std::ceil(context.Measure(*doc, {double(width), kMarkupInfinity}).height));
        docs.emplace_back(doc, h);
        // The bitmap's size must be known before drawing, so this pass adds up the heights and the
        // drawing pass repeats the same steps. Heights of 20 and 30 give offsets 0 and 28 and a
        // total of 66.
        height += h + 8;
    }
    wxImage image = DrawToImage({width, height}, [&](wxDC& dc) {
        int y = 0;
        for (auto& [doc, h] : docs) {
            context.Render(dc, context.Arrange(*doc, wxRect(0, y, width, h)));
            y += h + 8;
        }
    });
    EnsureImageHandlers();
    auto dir = daxtest::MakeTempDir("markup-screenshot");
    std::string file = (dir / "markup-samples.png").string();
    ASSERT_TRUE(image.SaveFile(file, wxBITMAP_TYPE_PNG));
    std::cout << "markup samples: " << file << "\n";
    EXPECT_GT(CountPixels(image, wxRect(image.GetSize()), IsDark), 500);
}

} // namespace
