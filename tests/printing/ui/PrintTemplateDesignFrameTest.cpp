/*
 * Opens the template designer on a temporary program folder and works it with real pointer input,
 * property grid edits and window closing, then checks the element list, the panes, the saved file
 * and pixels of the drawn page. Open builds a frame with fixed resolution and scripted message
 * boxes, and m_frame holds the current one for the helpers. Positions are page pixels, turned into
 * screen points just before the pointer moves. A test that lets the window close itself must
 * replace or clear m_frame before TearDown, which destroys what it points to.
 */
#include "printing/ui/PrintTemplateDesignFrame.h"

#include "common/TextConversion.h"
#include "printing/TemplateElementFile.h"
#include "printing/ui/PaneControls.h"
#include "printing/ui/PaneProperties.h"
#include "printing/ui/PrintTemplateDesignView.h"
#include "printing/ui/XTPPropertyGridItemRect.h"
#include "tests/support/FileText.h"
#include "tests/support/TestData.h"
#include "tests/ui/UiTestPump.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

namespace {

namespace fs = std::filesystem;

// The four edges as stored, without normalising: l may exceed r after a drag across the opposite
// edge, and comparisons must see that.
struct Rect {
    int l, t, r, b;
    bool operator==(const Rect&) const = default;
};

// Lets a failed comparison print the edges instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << '(' << r.l << ',' << r.t << ',' << r.r << ',' << r.b << ')';
}

Rect RectOf(const _tag_PrintElement& e)
{
    return {e.left, e.top, e.right, e.bottom};
}

// The exchange designer over a template of its own program folder, at 96 ppi,
// its message boxes answered by the test.
class PrintTemplateDesignFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to exist first, because Open hands it to the frame as program folder.
        m_folder = daxtest::MakeTempDir("designer");
        m_frame = Open();
    }
    void TearDown() override
    {
        m_answer = wxNO;
        if (m_frame)
            m_frame->Destroy();
        // A top-level window's Destroy only queues the deletion, so events are pumped to let the
        // frame go before its folder is removed.
        daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(20));
        fs::remove_all(m_folder);
    }
    CPrintTemplateDesignFrame* Open(const std::wstring& background = {})
    {
        auto* frame = new CExchangePrintTemplateDesignFrame(nullptr, L"传统面单打印模板配置");
        // Joining an empty name adds the trailing separator to the folder.
        frame->SetProgramFolder((m_folder / "").wstring());
        // The answer is read from m_answer when the question comes, so a test can change it while
        // the frame is open. The lambda holds this, hence frames must be gone before the fixture
        // is.
        frame->SetMessageFunction(
            [this](wxWindow*, const wxString& message, const wxString& caption, long) {
                m_messages.push_back(caption + L":" + message);
                return m_answer;
            });
        // Set before the template is loaded, so that the page size and the pixel figures in the
        // tests do not depend on the machine's screen.
        frame->View()->SetScreenResolution({96, 96});
        frame->SetSize(0, 0, 1200, 900);
        frame->Show();
        frame->Raise();
        frame->LoadTemplate(L"exchange_printtemplate_7", 300, 600, background);
        Pump();
        return frame;
    }
    static void Pump()
    {
        // The predicate is constantly false, so each call takes the full 50 ms. Simulated input
        // arrives through the window system and needs that time to be handled.
        daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    }
    CPrintTemplateDesignView* View() { return m_frame->View(); }
    CPrintElementList& List() { return View()->List(); }
    _tag_PrintElement& Element(size_t index)
    {
        // No bounds check: the index must be below GetCount. The list holds pointers, so an
        // element's address can be kept to recognise it after others are removed.
        auto it = List().GetElements().begin();
        std::advance(it, index);
        return **it;
    }
    wxPoint ScreenPoint(int x, int y)
    {
        // Page coordinates first lose the scroll offset and then gain the window's place on the
        // screen, so the point must lie in the visible part of the canvas.
        return View()->ClientToScreen(View()->CalcScrolledPosition(wxPoint(x, y)));
    }
    // Real pointer input: press at one page point, move to another, release.
    void Drag(wxPoint from, wxPoint to)
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(ScreenPoint(from.x, from.y));
        Pump();
        mouse.MouseDown();
        Pump();
        // A stop halfway gives the view a motion with the button held before the final one, as a
        // hand would: from (130,30) to (160,70) it passes (145,50).
        mouse.MouseMove(ScreenPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        Pump();
        mouse.MouseMove(ScreenPoint(to.x, to.y));
        Pump();
        mouse.MouseUp();
        Pump();
    }
    // A drag of no length: press and release fall on one point, with motions in between that
    // change nothing.
    void Click(wxPoint at) { Drag(at, at); }
    // The row is counted from 0, so Add(16) presses the button of the row labelled 17.
    void Add(int gridRow) { m_frame->FieldPane()->PressAdd(gridRow); }
    wxColour PixelAt(int x, int y)
    {
        // Two pixels more than the page keep the bitmap valid for an empty page. The point asked
        // for must lie inside it.
        wxBitmap bitmap(View()->Model().PageWidth() + 2, View()->Model().PageHeight() + 2);
        {
            // The inner scope ends the DC's hold on the bitmap, which has to be released before it
            // is converted.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            View()->DrawCanvas(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    fs::path TemplateFile() const
    {
        return m_folder / "SystemTemplates" / "exchange_printtemplate_7.xml";
    }

    fs::path m_folder;
    CPrintTemplateDesignFrame* m_frame = nullptr;
    std::vector<wxString> m_messages;
    int m_answer = wxNO;
};

} // namespace

TEST_F(PrintTemplateDesignFrameTest, OpensOnTheYellowPageWithItsPanesAndFields)
{
    EXPECT_EQ(m_frame->GetTitle(), L"传统面单打印模板配置");
    // 300 / 25.4 * 96 = 1133.9, rounded to 1134; the height of 600 mm gives 2267.6, rounded to
    // 2268.
    EXPECT_EQ(View()->Model().PageWidth(), 1134) << "300 mm at 96 ppi";
    EXPECT_EQ(View()->Model().PageHeight(), 2268);
    EXPECT_EQ(List().GetCount(), 0u);
    EXPECT_FALSE(List().IsModified());
    EXPECT_EQ(PixelAt(5, 5), wxColour(255, 255, 128));

    wxToolBar* bar = m_frame->TemplateToolBar();
    EXPECT_EQ(bar->GetName(), L"模板管理");
    ASSERT_NE(bar->FindById(CPrintTemplateDesignFrame::kSaveCommand), nullptr);
    EXPECT_EQ(bar->FindById(CPrintTemplateDesignFrame::kSaveCommand)->GetLabel(),
              L"保存模板打印内容配置");
    EXPECT_EQ(m_frame->FieldPane()->GetId(), CPrintTemplateDesignFrame::kFieldPaneId);
    EXPECT_EQ(m_frame->PropertyPane()->GetId(), CPrintTemplateDesignFrame::kPropertyPaneId);
    const wxAuiPaneInfo& fields = m_frame->PaneManager().GetPane(m_frame->FieldPane());
    const wxAuiPaneInfo& properties = m_frame->PaneManager().GetPane(m_frame->PropertyPane());
    EXPECT_EQ(fields.dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_EQ(properties.dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_LT(fields.dock_pos, properties.dock_pos) << "properties below the fields";
    EXPECT_GT(m_frame->PropertyPane()->GetScreenPosition().y,
              m_frame->FieldPane()->GetScreenPosition().y);

    wxGrid* grid = m_frame->FieldPane()->Grid();
    EXPECT_EQ(grid->GetNumberRows(), 21);
    EXPECT_EQ(grid->GetColSize(0), 50);
    EXPECT_EQ(grid->GetColSize(1), 300);
    EXPECT_EQ(grid->GetColLabelValue(1), L"点击前面\"+\"按钮添加显示内容到画布");
    EXPECT_EQ(grid->GetCellValue(0, 0), L"1");
    EXPECT_EQ(grid->GetCellValue(0, 1), L"收货姓名");
    EXPECT_EQ(grid->GetCellValue(8, 1),
              L"收货虚拟号：针对虚拟号订单，平台将会用虚拟号替换真实手机号");
}

TEST_F(PrintTemplateDesignFrameTest, PlusButtonAddsTheFieldEveryTime)
{
    wxGrid* grid = m_frame->FieldPane()->Grid();
    // The row may lie below the visible part of the grid, where a pointer could not reach it.
    grid->MakeCellVisible(16, 0);
    Pump();
    auto* button = dynamic_cast<CGridCellButton*>(grid->GetCellRenderer(16, 0));
    ASSERT_NE(button, nullptr);
    const wxRect cell = grid->CellToRect(16, 0);
    const wxRect plus = button->GetButtonRect(cell);
    // GetCellRenderer returned a counted reference. It is given back only after the button's
    // rectangle has been taken from it.
    button->DecRef();
    // Cell rectangles count from the top of the whole grid, so the scroll made by MakeCellVisible
    // is subtracted before converting to screen coordinates.
    const wxPoint onPlus = grid->GetGridWindow()->ClientToScreen(
        grid->CalcScrolledPosition(plus.GetPosition() + wxPoint(plus.width / 2, plus.height / 2)));
    wxUIActionSimulator mouse;
    for (int i = 0; i < 2; ++i) {
        mouse.MouseMove(onPlus);
        Pump();
        mouse.MouseClick();
        Pump();
    }
    ASSERT_EQ(List().GetCount(), 2u) << "row 17 (面单号) twice";
    // New elements are 100 by 20 and each is placed 10 right and 20 down from the one before, so
    // (100,20) is followed by (110,40).
    EXPECT_EQ(RectOf(Element(0)), (Rect{100, 20, 200, 40}));
    EXPECT_EQ(RectOf(Element(1)), (Rect{110, 40, 210, 60}));
    EXPECT_EQ(Element(1).fieldname, L"waybill_code");
    EXPECT_EQ(Element(1).type, kPrintElementBarcode);
    EXPECT_EQ(Element(1).fontsize, 9);
    EXPECT_EQ(Element(1).text, L"面单号");
    EXPECT_TRUE(List().IsModified());

    // A point inside the label column of the same row, to show that only the button cell adds.
    mouse.MouseMove(grid->GetGridWindow()->ClientToScreen(
        grid->CalcScrolledPosition(grid->CellToRect(16, 1).GetPosition() + wxPoint(40, 5))));
    Pump();
    mouse.MouseClick();
    Pump();
    EXPECT_EQ(List().GetCount(), 2u) << "the label cell adds nothing";
}

TEST_F(PrintTemplateDesignFrameTest, MouseMovesAndResizesByEachEdgeAndCorner)
{
    // Each case starts from an element at 100,20,200,40. An edge takes one coordinate of the
    // pointer and ignores the other, a corner takes both. The body moves by the distance dragged:
    // from (130,30) to (160,70) is +30,+40, giving 130,60,230,80. In the first case left becomes
    // 250 while right stays 200, with no swap.
    const struct {
        const char* note;
        wxPoint press;
        wxPoint to;
        Rect expected;
    } cases[] = {
        {"left past right", {100, 30}, {250, 31}, {250, 20, 200, 40}},
        {"right", {200, 30}, {240, 28}, {100, 20, 240, 40}},
        {"top", {150, 20}, {149, 5}, {100, 5, 200, 40}},
        {"bottom", {150, 40}, {152, 70}, {100, 20, 200, 70}},
        {"top-left", {100, 20}, {90, 10}, {90, 10, 200, 40}},
        {"top-right", {200, 20}, {230, 12}, {100, 12, 230, 40}},
        {"bottom-right", {200, 40}, {220, 55}, {100, 20, 220, 55}},
        {"bottom-left", {100, 40}, {80, 60}, {80, 20, 200, 60}},
        {"body", {130, 30}, {160, 70}, {130, 60, 230, 80}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // With the list empty the next element lands at the starting place again, so a case does
        // not depend on the one before.
        List().Clear();
        Add(0);
        // Adding marks the list modified; the flag is cleared so that the check below can only be
        // met by the drag.
        List().SetModified(false);
        Drag(row.press, row.to);
        EXPECT_EQ(RectOf(Element(0)), row.expected);
        EXPECT_TRUE(List().IsModified());
        EXPECT_TRUE(Element(0).selected);
        EXPECT_EQ(m_frame->PropertyPane()->ShownElement(), &Element(0));
        // The edges are read from the pane's own item, not from the element, to catch a pane that
        // kept the old figures.
        auto* position = dynamic_cast<CXTPPropertyGridItemRect*>(
            m_frame->PropertyPane()->Item(PaneItem::Position));
        ASSERT_NE(position, nullptr);
        EXPECT_EQ((Rect{position->Left(), position->Top(), position->Right(), position->Bottom()}),
                  row.expected)
            << "the pane follows the drag";
    }
}

TEST_F(PrintTemplateDesignFrameTest, DeleteBoxRemovesTheElementClicked)
{
    // The elements start at (100,20), (110,40) and (120,60). The first two share a field, so
    // removing by field instead of by element would take the wrong one.
    Add(0);
    Add(0);
    Add(1);
    List().SetModified(false);
    // Addresses are noted before the click, because indexes shift once the second element is gone.
    _tag_PrintElement* first = &Element(0);
    _tag_PrintElement* third = &Element(2);
    Click({210 - 8, 40 + 6}); // the second's delete box, not selected before
    ASSERT_EQ(List().GetCount(), 2u);
    EXPECT_EQ(&Element(0), first) << "the first element of the same field stays";
    EXPECT_EQ(&Element(1), third);
    EXPECT_TRUE(List().IsModified());
    EXPECT_EQ(m_frame->PropertyPane()->ShownElement(), nullptr);
    EXPECT_EQ(m_frame->PropertyPane()->Grid()->GetRoot()->GetChildCount(), 0u);

    // Inside the first element, which selects it and shows it in the pane for the steps below.
    Click({150, 30});
    EXPECT_TRUE(first->selected);
    Click({600, 600}); // empty canvas
    EXPECT_FALSE(first->selected);
    EXPECT_EQ(m_frame->PropertyPane()->ShownElement(), first) << "the pane keeps it";
    // ChangePropertyValue acts as a user's edit does, with validation and the change event; merely
    // setting the value would not reach the element.
    ASSERT_TRUE(m_frame->PropertyPane()->Grid()->ChangePropertyValue(
        m_frame->PropertyPane()->Item(PaneItem::Title), wxString(L"收件人")));
    EXPECT_EQ(first->name, L"收件人") << "edits still reach it";
}

TEST_F(PrintTemplateDesignFrameTest, PropertyPaneShowsItemsByKindAndEditsMarkModified)
{
    Add(16); // 面单号: barcode
    Add(15); // 固定字符串
    // Selects the barcode at 100,20,200,40; the fixed string was placed at 110,40,210,60.
    Click({150, 30});
    CPaneProperties* pane = m_frame->PropertyPane();
    ASSERT_EQ(pane->ShownElement(), &Element(0));
    EXPECT_EQ(pane->Item(PaneItem::Name)->GetValueAsString(), L"面单号");
    EXPECT_EQ(pane->Grid()->GetPropertyHelpString(pane->Item(PaneItem::Name)), L"快递运单号");
    EXPECT_EQ(pane->Item(PaneItem::Title)->GetLabel(), L"标题");
    EXPECT_NE(pane->Item(PaneItem::PrintType), nullptr);
    EXPECT_NE(pane->Item(PaneItem::FontSize), nullptr);
    EXPECT_EQ(pane->Item(PaneItem::GoodsColumns), nullptr);
    EXPECT_EQ(pane->Item(PaneItem::Position)->GetValueAsString(), L"100, 20, 200, 40");

    // Cleared after the two adds. The flag is checked once, after the font, type and position
    // edits.
    List().SetModified(false);
    wxPropertyGrid* grid = pane->Grid();
    ASSERT_TRUE(grid->ChangePropertyValue(pane->Item(PaneItem::FontSize), 16L));
    EXPECT_EQ(Element(0).fontsize, 16);
    ASSERT_TRUE(grid->ChangePropertyValue(pane->Item(PaneItem::PrintType), 0L));
    EXPECT_EQ(Element(0).type, kPrintElementField);
    // The text lists left, top, right, bottom. The move also takes the first element away from the
    // second, which is clicked next.
    ASSERT_TRUE(
        grid->ChangePropertyValue(pane->Item(PaneItem::Position), wxString(L"10, 311, 300, 361")));
    EXPECT_EQ(RectOf(Element(0)), (Rect{10, 311, 300, 361}));
    EXPECT_TRUE(List().IsModified()) << "property edits are changes too";

    Click({110 + 50, 40 + 10}); // the fixed string
    EXPECT_EQ(pane->Item(PaneItem::Title)->GetLabel(), L"字符串内容");
    EXPECT_EQ(pane->Item(PaneItem::PrintType), nullptr);
    // Holds a quote, markup characters and a character outside the 16-bit range, which a
    // conversion on the way could damage.
    ASSERT_TRUE(
        grid->ChangePropertyValue(pane->Item(PaneItem::Title), wxString(L"O'Brien &<> 𠀀")));
    EXPECT_EQ(Element(1).name, L"O'Brien &<> 𠀀");

    // The pane is told to show the element again, since writing the field directly sends it no
    // event.
    Element(1).fieldid = 99; // a field the table does not know
    pane->ShowElement(&Element(1));
    EXPECT_EQ(grid->GetRoot()->GetChildCount(), 0u) << "nothing to show";
}

TEST_F(PrintTemplateDesignFrameTest, SaveAndReloadKeepTheLayoutAndLabelByField)
{
    Add(0);
    Add(16);
    // Left goes from 100 to 260 while right stays 200. The saved file has to bring back
    // 260,20,200,40, not an ordered rectangle.
    Drag({100, 30}, {260, 30}); // left beyond right: kept as it is
    Element(1).name = L"单号 O'Brien";
    ASSERT_TRUE(m_frame->SaveTemplate());
    EXPECT_FALSE(List().IsModified());
    ASSERT_TRUE(fs::exists(TemplateFile()));

    // A fresh frame has only the file to read from, so what it shows was really stored.
    m_frame->Destroy();
    m_frame = Open();
    ASSERT_EQ(List().GetCount(), 2u);
    EXPECT_EQ(RectOf(Element(0)), (Rect{260, 20, 200, 40}));
    EXPECT_EQ(RectOf(Element(1)), (Rect{110, 40, 210, 60}));
    EXPECT_EQ(Element(1).name, L"单号 O'Brien");
    EXPECT_EQ(Element(1).text, L"面单号") << "drawn with its field's label";
    EXPECT_FALSE(List().IsModified());

    // A field the table does not know is labelled so.
    const std::string file = daxtest::ReadFileText(TemplateFile());
    // Puts 77 between the first fieldid tags; 9 is the length of the opening tag, which is kept.
    // The text was read before the stream truncates the file, and the temporary stream closes at
    // the end of the statement, before the reopening.
    std::ofstream(TemplateFile(), std::ios::trunc) << file.substr(0, file.find("<fieldid>") + 9)
                                                   << "77" << file.substr(file.find("</fieldid>"));
    m_frame->Destroy();
    m_frame = Open();
    ASSERT_EQ(List().GetCount(), 2u);
    EXPECT_EQ(Element(0).text, L"未知标签");
}

TEST_F(PrintTemplateDesignFrameTest, ClosingAsksOnlyAfterChanges)
{
    // The weak reference turns null when the frame is deleted, so it can be tested after m_frame
    // has become a dangling pointer.
    wxWeakRef<wxFrame> frame(m_frame);
    m_frame->Close();
    Pump();
    EXPECT_TRUE(m_messages.empty());
    EXPECT_FALSE(frame) << "closed without a question";

    // Replaces the pointer to the deleted window before any helper uses it.
    m_frame = Open();
    frame = m_frame;
    Add(0);
    m_answer = wxNO;
    m_frame->Close();
    Pump();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], L"保存模板修改提示:你是否保存对模板的修改?");
    EXPECT_FALSE(frame);
    EXPECT_FALSE(fs::exists(TemplateFile())) << "No saves nothing";

    m_frame = Open();
    frame = m_frame;
    Add(0);
    m_answer = wxYES;
    m_frame->Close();
    Pump();
    EXPECT_FALSE(frame);
    EXPECT_TRUE(fs::exists(TemplateFile()));
    // The window has deleted itself, so TearDown must find nothing to destroy.
    m_frame = nullptr;
}

TEST_F(PrintTemplateDesignFrameTest, FailedSaveIsReportedAndKeepsTheChanges)
{
    // A first good save gives the file whose contents have to survive the failed one.
    Add(0);
    ASSERT_TRUE(m_frame->SaveTemplate());
    const std::string saved = daxtest::ReadFileText(TemplateFile());
    // A folder where the temporary file goes: the write fails, even for root.
    fs::path blocker = TemplateFile();
    // Appends to the file name without a separator, giving exchange_printtemplate_7.xml.tmp beside
    // the template.
    blocker += ".tmp";
    fs::create_directory(blocker);
    // A change the file does not have, so the modified flag and the unchanged text can be told
    // apart from a save that worked.
    Add(1);
    EXPECT_FALSE(m_frame->SaveTemplate());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].Find(wxString(TemplateFile().wstring())), wxNOT_FOUND) << m_messages[0];
    EXPECT_TRUE(List().IsModified());
    EXPECT_EQ(daxtest::ReadFileText(TemplateFile()), saved) << "the old layout stays";

    wxWeakRef<wxFrame> frame(m_frame);
    // Yes makes closing try the save again, and the blocking folder is still there. Only No then
    // lets the window go, with the change dropped.
    m_answer = wxYES;
    m_frame->Close();
    Pump();
    EXPECT_TRUE(frame) << "a failed save on closing keeps the window";
    m_answer = wxNO;
    m_frame->Close();
    Pump();
    EXPECT_FALSE(frame);
    m_frame = nullptr;
}

TEST_F(PrintTemplateDesignFrameTest, BackgroundPictureOrThePlainPage)
{
    const fs::path jpeg = m_folder / "background.jpg";
    wxImage picture(40, 80);
    picture.SetRGB(wxRect(0, 0, 40, 80), 0, 128, 0);
    // The JPEG handler must be registered before SaveFile can write the picture.
    wxInitAllImageHandlers();
    ASSERT_TRUE(picture.SaveFile(wxString(jpeg.wstring()), wxBITMAP_TYPE_JPEG));
    std::ofstream(m_folder / "broken.jpg") << "not a picture";
    // The last three paths give no usable picture in different ways: a directory, no file, and a
    // file with other contents. Each has to leave the plain yellow page.
    const struct {
        const char* note;
        fs::path path;
        bool picture;
    } cases[] = {
        {"a JPEG", jpeg, true},
        {"a folder", m_folder, false},
        {"missing", m_folder / "none.jpg", false},
        {"not a picture", m_folder / "broken.jpg", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_frame->Destroy();
        m_frame = Open(row.path.wstring());
        EXPECT_EQ(View()->HasBackground(), row.picture);
        EXPECT_EQ(View()->Model().PageWidth(), 1134) << "the template's page either way";
        // No element is on the page, so this is pure background. The green picture has red 0 and
        // the yellow page 255; the limit of 60 leaves room for JPEG loss.
        const wxColour pixel = PixelAt(20, 20);
        if (row.picture)
            EXPECT_LT(pixel.Red(), 60) << "the picture is stretched over the page";
        else
            EXPECT_EQ(pixel, wxColour(255, 255, 128));
    }
}

TEST_F(PrintTemplateDesignFrameTest, SelectedElementIsDrawnBlueWithMarkersAndDeleteBox)
{
    Add(0);
    // Markers sit just outside the element at 100,20,200,40: one pixel beyond the top-left corner
    // is (99,19), beyond the bottom-right (201,41).
    EXPECT_EQ(PixelAt(99, 19), wxColour(255, 0, 255)) << "top-left marker";
    EXPECT_EQ(PixelAt(201, 41), wxColour(255, 0, 255)) << "bottom-right marker";
    EXPECT_EQ(PixelAt(149, 19), wxColour(255, 0, 255)) << "top middle marker";
    EXPECT_EQ(PixelAt(150, 40), wxColour(0, 0, 0)) << "black outline";
    // Adding alone does not select, so the black outline above is the unselected state and this
    // click makes the difference.
    Click({150, 30});
    EXPECT_EQ(PixelAt(150, 40), wxColour(0, 0, 255)) << "blue when selected";
    // 12 left of the right edge and 7 below the top. Black sets the box apart from the blue
    // outline.
    EXPECT_EQ(PixelAt(188, 27), wxColour(0, 0, 0)) << "the delete box's frame";
}

TEST_F(PrintTemplateDesignFrameTest, StoredEmptyPageStillTakesElements)
{
    // Loads a second template into the open frame; 0 mm gives a page of 0 pixels, and adding and
    // clicking have to work without it.
    m_frame->LoadTemplate(L"exchange_printtemplate_8", 0, 0, L"");
    EXPECT_EQ(View()->Model().PageWidth(), 0);
    EXPECT_EQ(View()->Model().PageHeight(), 0);
    Add(0);
    Click({150, 30});
    EXPECT_TRUE(Element(0).selected);
    // A bitmap of its own size, because PixelAt would make one of 2 by 2 pixels here, too small to
    // take in the element.
    wxBitmap bitmap(300, 100);
    wxMemoryDC dc(bitmap);
    View()->DrawCanvas(dc); // no page, no assertion
    m_answer = wxNO;
}
