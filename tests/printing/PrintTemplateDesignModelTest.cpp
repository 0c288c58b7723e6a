/*
 * Exercises the template designer without a window. The field tables are checked first, then the
 * design model, which takes Press, Move, Release and EndDrag in the order a mouse would cause them
 * and answers each with a step: rectangles to repaint, a cursor, and whether the pane must change.
 * The model's element list holds the geometry, so most drag checks read the element itself. The
 * last fixture saves such lists as XML files under a temporary program folder and loads them back,
 * including saves that must fail.
 */
#include "printing/PrintTemplateDesignModel.h"

#include "common/FilePath.h"
#include "common/TextConversion.h"
#include "printing/PrintTemplateFields.h"
#include "printing/TemplateElementFile.h"
#include "printing/TemplateElementSave.h"
#include "tests/support/FileText.h"
#include "tests/support/TestData.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Sets just the two members by which a field is looked up; the rest keep their defaults.
_tag_PrintElement Element(int fieldId, const std::wstring& fieldName)
{
    _tag_PrintElement e;
    e.fieldid = fieldId;
    e.fieldname = fieldName;
    return e;
}

struct Rect {
    int l, t, r, b;
    bool operator==(const Rect&) const = default;
};

Rect RectOf(const _tag_PrintElement& e)
{
    return {e.left, e.top, e.right, e.bottom};
}

// Lets a failed comparison print the four numbers. It stands in the namespace of Rect, where the
// test library finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << '(' << r.l << ',' << r.t << ',' << r.r << ',' << r.b << ')';
}

} // namespace

TEST(PrintTemplateFieldsTest, TablesHaveTheirRowsAndHeading)
{
    const PrintTemplateFieldTable exchange = ExchangePrintTemplateFields();
    const PrintTemplateFieldTable invoice = InvoicePrintTemplateFields();
    ASSERT_EQ(exchange.size(), 22u);
    ASSERT_EQ(invoice.size(), 44u);
    EXPECT_STREQ(exchange[0].label, L"打印标签");
    EXPECT_STREQ(invoice[0].label, L"打印标签");
    EXPECT_STREQ(exchange[17].fieldName, L"waybill_code");
    EXPECT_EQ(exchange[17].kind, kPrintElementBarcode);
    EXPECT_STREQ(invoice[43].fieldName, L"picture");
    EXPECT_EQ(invoice[43].kind, kPrintElementPicture);
    // The loop starts at 1 because row 0 is the heading. From there the id equals the index.
    for (size_t i = 1; i < exchange.size(); ++i)
        EXPECT_EQ(exchange[i].fieldId, static_cast<int>(i)) << "exchange ids run 1..21";
}

TEST(PrintTemplateFieldsTest, RowsAreFoundByIdAndFieldName)
{
    const PrintTemplateFieldTable invoice = InvoicePrintTemplateFields();
    // Two rows share id 28, and the field name decides between them. A name that fits neither
    // falls back to the first row of that id, so a template with a renamed field still gets a
    // label. An id without a row gives the unknown label whatever the name says, and so does the
    // heading's id 0.
    const struct {
        int fieldId;
        const wchar_t* fieldName;
        const wchar_t* label;
    } cases[] = {
        {28, L"g_localtime_day", L"当前日"},
        {28, L"g_localtime_time", L"当前时间"},
        {28, L"renamed_field", L"当前日"},
        {44, L"goodslist", L"宝贝列表"},
        {0, L"", L"未知标签"},
        {9, L"receiver_address", L"未知标签"},
        {-5, L"x", L"未知标签"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.fieldId);
        EXPECT_EQ(TemplateFieldLabel(invoice, Element(row.fieldId, row.fieldName)), row.label);
    }
    EXPECT_EQ(FindTemplateField(ExchangePrintTemplateFields(), Element(0, L"")), nullptr)
        << "the heading row is not a field";
    EXPECT_EQ(TemplateFieldListText(invoice[1]), L"包裹号：包裹编码");
    EXPECT_EQ(TemplateFieldListText(invoice[4]), L"收货姓名");
}

TEST(PrintTemplateDesignModelTest, CursorsAndGoodsFlagsAndPagePixels)
{
    // Opposite edges, and diagonally opposite corners, share one cursor. The delete box changes
    // nothing, just as a miss does.
    const std::pair<int, DesignCursor> cursors[] = {
        {0, DesignCursor::Keep},
        {kHitLeftEdge, DesignCursor::SizeWE},
        {kHitRightEdge, DesignCursor::SizeWE},
        {kHitTopEdge, DesignCursor::SizeNS},
        {kHitBottomEdge, DesignCursor::SizeNS},
        {kHitTopLeft, DesignCursor::SizeNWSE},
        {kHitBottomRight, DesignCursor::SizeNWSE},
        {kHitTopRight, DesignCursor::SizeNESW},
        {kHitBottomLeft, DesignCursor::SizeNESW},
        {kHitBody, DesignCursor::Hand},
        {kHitDeleteBox, DesignCursor::Keep},
    };
    for (const auto& [code, cursor] : cursors)
        EXPECT_EQ(DesignCursorForHit(code), cursor) << code;
    // Empty content stands for a default set of columns, 29 = 16 + 8 + 4 + 1; any stored number is
    // taken as it is.
    EXPECT_EQ(GoodsListContentFlags(L""), 29);
    EXPECT_EQ(GoodsListContentFlags(L"6"), 6);
    // Lengths are in millimetres: 300 / 25.4 * 96 = 1133.86, rounded to 1134. Cutting off the
    // fraction would give 1133, and 2267 instead of 2268 for 600.
    EXPECT_EQ(DesignPagePixels(300, 96), 1134);
    EXPECT_EQ(DesignPagePixels(600, 96), 2268);
    EXPECT_EQ(DesignPagePixels(0, 96), 0);
}

TEST(PrintTemplateDesignModelTest, DragByEachEdgeCornerAndBody)
{
    // The element from (100, 20) to (200, 40); each drag presses on the hit
    // place and moves to (150, 30) or by (+7, +9) for the body.
    const struct {
        const char* note;
        int pressX, pressY, code;
        int toX, toY;
        // An edge drag changes one side, a corner drag two and a body drag all four. The left and
        // top cases pull their edge past the opposite one: the element then keeps left 250 with
        // right 200, as nothing swaps or clamps the sides.
        Rect expected;
    } cases[] = {
        {"left", 100, 30, kHitLeftEdge, 250, 31, {250, 20, 200, 40}},
        {"right", 200, 30, kHitRightEdge, 150, 31, {100, 20, 150, 40}},
        {"top", 150, 20, kHitTopEdge, 151, 60, {100, 60, 200, 40}},
        {"bottom", 150, 40, kHitBottomEdge, 151, 35, {100, 20, 200, 35}},
        {"top-left", 100, 20, kHitTopLeft, 90, 10, {90, 10, 200, 40}},
        {"top-right", 200, 20, kHitTopRight, 210, 10, {100, 10, 210, 40}},
        {"bottom-right", 200, 40, kHitBottomRight, 210, 50, {100, 20, 210, 50}},
        {"bottom-left", 100, 40, kHitBottomLeft, 90, 50, {90, 20, 200, 50}},
        {"body", 130, 30, kHitBody, 137, 39, {107, 29, 207, 49}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        CPrintTemplateDesignModel model;
        model.List().AddElement(1, L"收货姓名", L"receiver_name", 12, 0);
        // Cleared after the insert, so that a modified flag seen later comes from the drag and not
        // from adding the element.
        model.List().SetModified(false);
        // The list owns the element; this pointer holds for as long as the element stays in the
        // list.
        _tag_PrintElement* e = model.List().GetElements().front().get();
        // The press selects the element, names it as the one to show in the pane and remembers the
        // hit code that the following moves act on.
        const auto press = model.Press(row.pressX, row.pressY);
        EXPECT_EQ(model.HitCodeOfPress(), row.code);
        EXPECT_EQ(press.shown, e);
        EXPECT_TRUE(e->selected);
        const auto step = model.Move(row.toX, row.toY);
        EXPECT_EQ(RectOf(*e), row.expected);
        // Both the old and the new place need painting, or the old outline would stay on screen.
        // The first rectangle is (100, 20, 200, 40) moved out by 5 on each side.
        ASSERT_EQ(step.repaint.size(), 2u);
        EXPECT_EQ(step.repaint[0], (DesignRect{95, 15, 205, 45})) << "old rectangle grown by 5";
        EXPECT_EQ(step.repaint[1], GrownElementRect(*e));
        // Matters for the left and top cases, where the element itself is inverted; an inverted
        // repaint rectangle would count as empty.
        EXPECT_LE(step.repaint[1].left, step.repaint[1].right) << "repaint is normalised";
        EXPECT_TRUE(step.positionChanged);
        EXPECT_TRUE(model.List().IsModified());
        model.Release(row.toX, row.toY);
        const Rect after = RectOf(*e);
        // Far from the element on purpose: a drag still running would show up as a large jump.
        model.Move(300, 300);
        EXPECT_EQ(RectOf(*e), after) << "moves after the release change nothing";
    }
}

TEST(PrintTemplateDesignModelTest, TheReleasePointEndsTheDrag)
{
    // The element from (100, 20) to (200, 40); the last motion the window
    // saw is one step short of where the button went up.
    const struct {
        // In each row the release lies one pixel beyond the last move. If Release merely ended the
        // drag, the first case would stop at (259, 79) instead of (260, 80), and the body case at
        // (109, 29) instead of (110, 30).
        const char* note;
        int pressX, pressY;
        int lastX, lastY, upX, upY;
        Rect expected;
    } cases[] = {
        {"bottom-right corner", 200, 40, 259, 79, 260, 80, {100, 20, 260, 80}},
        {"top-left corner", 100, 20, 51, 11, 50, 10, {50, 10, 200, 40}},
        {"right edge", 200, 30, 239, 30, 240, 31, {100, 20, 240, 40}},
        {"body", 130, 30, 139, 39, 140, 40, {110, 30, 210, 50}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        CPrintTemplateDesignModel model;
        model.List().AddElement(1, L"收货姓名", L"receiver_name", 12, 0);
        _tag_PrintElement* e = model.List().GetElements().front().get();
        model.Press(row.pressX, row.pressY);
        model.Move(row.lastX, row.lastY);
        const auto step = model.Release(row.upX, row.upY);
        EXPECT_EQ(RectOf(*e), row.expected);
        EXPECT_FALSE(model.IsDragging());
        EXPECT_TRUE(step.positionChanged) << "the pane follows the release";
        ASSERT_FALSE(step.repaint.empty());
        // The last rectangle must cover the place where the element comes to rest.
        EXPECT_EQ(step.repaint.back(), GrownElementRect(*e));
    }

    CPrintTemplateDesignModel model;
    model.List().AddElement(1, L"收货姓名", L"receiver_name", 12, 0);
    _tag_PrintElement* e = model.List().GetElements().front().get();
    model.Press(200, 40);
    model.Move(230, 50);
    // EndDrag gets no point, so the last move at (230, 50) stands. The Release that may still
    // follow finds no drag to finish.
    model.EndDrag(); // the mouse was taken away
    EXPECT_EQ(RectOf(*e), (Rect{100, 20, 230, 50})) << "an ended drag stays where it stood";
    EXPECT_TRUE(model.Release(300, 300).repaint.empty()) << "a later release moves nothing";
    EXPECT_EQ(RectOf(*e), (Rect{100, 20, 230, 50}));
}

TEST(PrintTemplateDesignModelTest, BodyDragFollowsEachMoveFromTheLastPoint)
{
    CPrintTemplateDesignModel model;
    model.List().AddElement(1, L"a", L"receiver_name", 12, 0);
    _tag_PrintElement* e = model.List().GetElements().front().get();
    // The first move adds (1, 1) and the second, measured from (151, 31), adds (9, 4), which gives
    // (110, 25). Measuring the second move from the press point while adding it to the moved
    // element would give (111, 26).
    model.Press(150, 30);
    model.Move(151, 31);
    model.Move(160, 35);
    EXPECT_EQ(RectOf(*e), (Rect{110, 25, 210, 45}));
}

TEST(PrintTemplateDesignModelTest, DeleteBoxRemovesTheElementHitEvenWhenItsFieldRepeats)
{
    CPrintTemplateDesignModel model;
    model.List().AddElement(1, L"a", L"receiver_name", 12, 0); // (100,20)-(200,40)
    model.List().AddElement(1, L"a", L"receiver_name", 12, 0); // (110,40)-(210,60)
    model.List().SetModified(false);
    // Both elements carry the same field id and name, so a removal that searched by field would
    // take this first one. Comparing the pointers shows which one survived.
    const _tag_PrintElement* first = model.List().GetElements().front().get();
    // The point is (202, 46), which lies outside the first element and inside the second.
    const auto step = model.Press(210 - 8, 40 + 6); // the second one's delete box
    EXPECT_EQ(model.HitCodeOfPress(), kHitDeleteBox);
    // showChanged with a null element tells the pane to empty itself, as the element it showed no
    // longer exists.
    EXPECT_TRUE(step.showChanged);
    EXPECT_EQ(step.shown, nullptr);
    ASSERT_EQ(model.List().GetCount(), 1u);
    EXPECT_EQ(model.List().GetElements().front().get(), first);
    EXPECT_EQ(model.List().GetCurrentElement(), nullptr);
    EXPECT_TRUE(model.List().IsModified());
    // The press that deleted must not start a drag of the element left over.
    model.Move(250, 250);
    EXPECT_EQ(RectOf(*first), (Rect{100, 20, 200, 40}));
}

TEST(PrintTemplateDesignModelTest, EmptyCanvasClickDeselectsButKeepsThePane)
{
    CPrintTemplateDesignModel model;
    model.List().AddElement(1, L"a", L"receiver_name", 12, 0);
    _tag_PrintElement* e = model.List().GetElements().front().get();
    model.Press(150, 30);
    model.Release(150, 30);
    // Nothing is hit, so the former selection is painted once more without its marks. showChanged
    // stays false, and that is how a click beside the elements differs from a deletion.
    const auto step = model.Press(500, 500);
    EXPECT_FALSE(e->selected);
    EXPECT_FALSE(step.showChanged) << "the pane keeps the element";
    ASSERT_EQ(step.repaint.size(), 1u);
    EXPECT_EQ(step.repaint[0], GrownElementRect(*e));
    EXPECT_EQ(model.List().GetCurrentElement(), nullptr);
    EXPECT_TRUE(model.Move(600, 600).repaint.empty());
    // A press on the empty canvas also counts as a drag until it is released. The point lies on
    // the element and would give the hand, as it does after the release.
    EXPECT_EQ(model.Move(150, 30).cursor, DesignCursor::Keep) << "still dragging: no cursor";
    model.Release(600, 600);
    EXPECT_EQ(model.Move(150, 30).cursor, DesignCursor::Hand);
    EXPECT_EQ(model.Move(100, 30).cursor, DesignCursor::SizeWE);
}

// Gives each test a program folder of its own whose name holds a space, an apostrophe and Chinese
// characters, so every save and load also proves the path conversion.
class TemplateElementSaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_root = daxtest::MakeTempDir("template-save");
        m_folder = m_root / "程序 卖家's";
        fs::create_directory(m_folder);
        // Joining an empty name leaves a separator at the end, the form in which the program
        // folder is passed to save and load.
        m_program = WidePath(m_folder / "");
    }
    void TearDown() override
    {
        // Gives the owner full rights back first, since remove_all can't empty a folder it may not
        // write to. The error code takes the failure when a test made no such folder; without it
        // the call would throw.
        fs::permissions(m_folder / "SystemTemplates", fs::perms::owner_all, fs::perm_options::add,
                        m_ignored);
        fs::remove_all(m_root);
    }
    fs::path m_root;
    fs::path m_folder;
    std::wstring m_program;
    std::error_code m_ignored;
};

TEST_F(TemplateElementSaveTest, CreatesTheFolderAndReloadsTheSameLayout)
{
    CPrintElementList list;
    // The name mixes characters that XML must escape with one outside the basic plane, which takes
    // four bytes in UTF-8.
    list.AddElement(16, L"O'Brien &<> 𠀀", L"const_str", 12, kPrintElementConstString);
    _tag_PrintElement& e = *list.GetElements().front();
    e.left = 300;
    e.right = 120; // left > right is stored as it stands
    const TemplateSaveResult saved =
        SaveTemplateElementsReplacing(m_program, L"exchange_printtemplate_3", list, 96, 96);
    ASSERT_TRUE(saved.ok) << WideToUtf8A(saved.reason);
    EXPECT_EQ(Utf8Path(saved.path), m_folder / "SystemTemplates" / "exchange_printtemplate_3.xml");
    // The layout is first written under this temporary name; after a successful save nothing of it
    // may remain.
    EXPECT_FALSE(fs::exists(m_folder / "SystemTemplates" / "exchange_printtemplate_3.xml.tmp"));

    CPrintElementList loaded;
    // Loaded at the same 96 dots per inch as it was saved, so the coordinates must come back as
    // the same numbers, 300 and 120.
    ASSERT_EQ(LoadTemplateElementsByName(L"exchange_printtemplate_3", 96, 96, loaded, {96, 96},
                                         m_program),
              1);
    const _tag_PrintElement& back = *loaded.GetElements().front();
    EXPECT_EQ(back.name, L"O'Brien &<> 𠀀");
    EXPECT_EQ(back.left, 300);
    EXPECT_EQ(back.right, 120);
}

// Started with umask 000, the program still makes its template folder and
// file for itself alone.
TEST_F(TemplateElementSaveTest, TheFolderAndFileAreTheProgramsOwnWhateverTheUmask)
{
    CPrintElementList list;
    list.AddElement(1, L"a", L"receiver_name", 12, 0);
    const mode_t previous = ::umask(0);
    // The umask belongs to the whole process. The result is kept and the old mask put back before
    // any ASSERT, because a failing ASSERT leaves the test at once and would leave later tests
    // running with mask 0.
    const bool saved = SaveTemplateElementsReplacing(m_program, L"t", list, 96, 96).ok;
    ::umask(previous);
    ASSERT_TRUE(saved);
    const auto mode = [](const fs::path& path) { return fs::status(path).permissions(); };
    // With a mask of 0 the system takes away no rights, so these modes can come only from the save
    // itself.
    EXPECT_EQ(mode(m_folder / "SystemTemplates"), fs::perms(0700));
    EXPECT_EQ(mode(m_folder / "SystemTemplates" / "t.xml"), fs::perms(0600));
}

TEST_F(TemplateElementSaveTest, AGoodsListsColumnsReachTheFileAndComeBack)
{
    CPrintElementList list;
    list.AddElement(40, L"商品列表", L"goodslist", 9, kPrintElementGoodsList);
    ASSERT_TRUE(
        SaveTemplateElementsReplacing(m_program, L"invoice_printtemplate_2", list, 96, 96).ok);
    const std::string text =
        daxtest::ReadFileText(m_folder / "SystemTemplates" / "invoice_printtemplate_2.xml");
    // The columns must stand in the file as a number, 29, the same set that empty content stands
    // for.
    EXPECT_NE(text.find("<type>2</type><content>29</content>"), std::string::npos) << text;

    CPrintElementList loaded;
    ASSERT_EQ(
        LoadTemplateElementsByName(L"invoice_printtemplate_2", 96, 96, loaded, {96, 96}, m_program),
        1);
    // Compared as flags and not as text, so empty content in the list and a written 29 in the file
    // count as equal.
    EXPECT_EQ(GoodsListContentFlags(loaded.GetElements().front()->content),
              GoodsListContentFlags(list.GetElements().front()->content));
}

TEST_F(TemplateElementSaveTest, FailedSaveKeepsTheOldFileAndSaysWhy)
{
    CPrintElementList list;
    list.AddElement(1, L"a", L"receiver_name", 12, 0);
    ASSERT_TRUE(SaveTemplateElementsReplacing(m_program, L"t", list, 96, 96).ok);
    const fs::path file = m_folder / "SystemTemplates" / "t.xml";
    const std::string before = daxtest::ReadFileText(file);
    // A folder where the temporary file goes: the write fails, even for root.
    fs::create_directory(m_folder / "SystemTemplates" / "t.xml.tmp");

    // The second element makes the new layout differ from the old one; with an unchanged list,
    // equal file contents would prove nothing.
    list.AddElement(2, L"b", L"receiver_state", 12, 0);
    const TemplateSaveResult failed = SaveTemplateElementsReplacing(m_program, L"t", list, 96, 96);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.reason.empty());
    // The failed result still names the file that was meant, not the temporary one, so a message
    // can show it.
    EXPECT_EQ(Utf8Path(failed.path), file);
    EXPECT_EQ(daxtest::ReadFileText(file), before) << "the old layout stays whole";

    // The program folder is a regular file here, so creating a folder beneath it fails whatever
    // rights the user has.
    const std::wstring blocked = WidePath(m_folder / "plain-file" / "");
    std::ofstream(m_folder / "plain-file") << "x";
    EXPECT_FALSE(SaveTemplateElementsReplacing(blocked, L"t", list, 96, 96).ok)
        << "SystemTemplates under a file cannot be made";
}
