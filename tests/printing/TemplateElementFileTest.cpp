/*
 * Checks how a list of print elements is saved as XML and loaded again. Saving turns pixels at the
 * given resolution into hundredths of a millimetre, and loading turns them into pixels at the
 * resolution of the target device. Loading appends to the list it is given and returns the highest
 * id read from the file, or 0 when the file is unusable or holds no id above 0. Each test works in
 * its own temporary folder, which is created before it and removed after it.
 */
#include "printing/TemplateElementFile.h"

#include "printing/PrintElementList.h"
#include "tests/support/FileText.h"
#include "tests/support/MangledInput.h"
#include "tests/support/TestData.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class TemplateElementFileTest : public testing::Test {
protected:
    void SetUp() override { m_folder = daxtest::MakeTempDir("template-elements"); }
    void TearDown() override { fs::remove_all(m_folder); }

    std::wstring Write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = m_folder / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is returned. Binary mode keeps line ends as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.wstring();
    }

    fs::path m_folder;
};

// Wraps the markup without escaping it, so callers can nest elements or pass broken values on
// purpose.
std::string Item(const std::string& inner)
{
    return "<item>" + inner + "</item>";
}

// The declaration and the root must match the writer's output exactly, since whole saved documents
// are compared with it.
std::string Document(const std::string& items)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><elements>" + items + "</elements>";
}

} // namespace

TEST_F(TemplateElementFileTest, WritesTheOneLineFormatInHundredthsOfAMillimetre)
{
    CPrintElementList list;
    // A new element gets id 1 and the box 100, 20, 200, 40 in pixels. At 96 ppi the left edge is
    // 100 * 2540 / 96 = 2645.8, written as 2646, and the top is 20 * 2540 / 96 = 529.2, written as
    // 529.
    list.AddElement(17, L"面单号", L"waybill_code", 9, kPrintElementBarcode);
    const std::string expected = Document(
        Item("<name>面单号</name><fieldname>waybill_code</fieldname><fieldid>17</fieldid>"
             "<left>2646</left><right>5292</right><top>529</top><bottom>1058</bottom><id>1</id>"
             "<fontsize>9</fontsize><type>1</type><content></content>"));
    EXPECT_EQ(TemplateElementsDocument(list, 96, 96), expected);

    const std::wstring path = (m_folder / "t.xml").wstring();
    ASSERT_TRUE(SaveTemplateElements(path, list, 96, 96));
    EXPECT_EQ(daxtest::ReadFileText(path), expected);

    CPrintElementList printer;
    // The same file at 600 ppi: 2646 * 600 / 2540 is 625.04, so left is 625, and 529 gives 124.96,
    // so top is 125.
    EXPECT_EQ(LoadTemplateElements(path, 600, 600, printer, {}), 1);
    const auto& element = *printer.GetElements().front();
    EXPECT_EQ(element.left, 625);
    EXPECT_EQ(element.top, 125);
    EXPECT_EQ(element.right, 1250);
    EXPECT_EQ(element.bottom, 250);
    // The text is not stored in the file; loading fills it from the name.
    EXPECT_EQ(element.text, L"面单号");
    EXPECT_EQ(element.type, kPrintElementBarcode);
}

TEST_F(TemplateElementFileTest, TextsWithMarkupCharactersSurviveASaveAndALoad)
{
    CPrintElementList list;
    list.AddElement(51, L"A & B <小> \"x\" 'y'", L"const_str", 12, kPrintElementConstString);
    list.GetElements().front()->content = L"3<5&&>";
    const std::wstring path = (m_folder / "t.xml").wstring();
    ASSERT_TRUE(SaveTemplateElements(path, list, 96, 96));
    // Only the ampersand and the angle brackets are escaped here. Quotes stay as they are, which
    // is valid in element text.
    EXPECT_NE(daxtest::ReadFileText(path).find("A &amp; B &lt;小&gt; \"x\" 'y'"),
              std::string::npos);

    CPrintElementList loaded;
    ASSERT_EQ(LoadTemplateElements(path, 96, 96, loaded, {}), 1);
    const auto& element = *loaded.GetElements().front();
    EXPECT_EQ(element.name, L"A & B <小> \"x\" 'y'");
    EXPECT_EQ(element.content, L"3<5&&>");
    EXPECT_EQ(element.left, 100) << "96 ppi there and back";
    // 40 pixels are saved as 1058, which reads back as 39.99. Conversion must round to the nearest
    // pixel, as cutting off would shrink the box with a save and a load.
    EXPECT_EQ(element.bottom, 40);
}

TEST_F(TemplateElementFileTest, ReadsNamesCaseAndMissingValuesByTheirRules)
{
    // The root and "item" match in any case, but value names do not: "Name" is ignored while "id"
    // is read. The id 99 under "other" does not count towards the highest id, so the result is 4.
    const std::wstring path = Write(
        "t.xml", "<?xml version=\"1.0\"?><ELEMENTS>"
                 "<Item><Name>lost</Name><id>4</id><fontsize>0</fontsize><left>254</left></Item>"
                 "<other><id>99</id></other>"
                 "<item><name>x</name><id>2</id><fontsize>-3</fontsize><type>abc</type></item>"
                 "<item><name>y</name><fieldid> 12</fieldid></item>"
                 "<item><group><id>3</id><fontsize>14</fontsize></group><top></top></item>"
                 "</ELEMENTS>");
    CPrintElementList list;
    EXPECT_EQ(LoadTemplateElements(path, 254, 254, list, {}), 4);
    ASSERT_EQ(list.GetCount(), 4u) << "the foreign child is skipped";
    auto it = list.GetElements().begin();
    EXPECT_EQ((*it)->name, L"") << "value names are compared exactly";
    EXPECT_EQ((*it)->fontsize, 10) << "size 0 reads as 10";
    // 254 hundredths at 254 ppi are 25.4 pixels, rounded to 25.
    EXPECT_EQ((*it)->left, 25);
    ++it;
    EXPECT_EQ((*it)->fontsize, 10) << "size -3 reads as 10";
    EXPECT_EQ((*it)->type, 0) << "not a number";
    EXPECT_EQ((*it)->text, L"x");
    ++it;
    EXPECT_EQ((*it)->id, 0);
    // The space before the number is skipped.
    EXPECT_EQ((*it)->fieldid, 12);
    EXPECT_EQ((*it)->fontsize, 10) << "missing size";
    ++it;
    EXPECT_EQ((*it)->id, 3) << "any descendant of the name";
    EXPECT_EQ((*it)->fontsize, 14);
    EXPECT_EQ(list.GetLastId(), 4) << "loading raises the last id";
    // AddElement returns the new id, one above the highest loaded, so it cannot clash with an
    // element from the file.
    EXPECT_EQ(list.AddElement(1, L"n", L"const_str", 12, 3), 5);
}

TEST_F(TemplateElementFileTest, BadFilesAddNothingOrCountNothing)
{
    fs::create_directory(m_folder / "folder.xml");
    struct Case {
        std::wstring path;
        int expected;
        unsigned count;
        const char* note;
    } cases[] = {
        {(m_folder / "missing.xml").wstring(), 0, 0, "missing file"},
        {(m_folder / "folder.xml").wstring(), 0, 0, "a folder"},
        {Write("empty.xml", ""), 0, 0, "empty file"},
        {Write("broken.xml", "<elements><item><id>1</id></elements>"), 0, 0, "malformed"},
        {Write("root.xml", "<templates><item><id>1</id></item></templates>"), 0, 0, "foreign root"},
        {Write("ids.xml", Document(Item("<id>0</id>") + Item("<id>-5</id>") + Item(""))), 0, 3,
         "ids of 0 and below only"},
        {Write("entity.xml", "<!DOCTYPE e [<!ENTITY x \"y\">]><elements><item><id>1</id></item>"
                             "</elements>"),
         0, 0, "declared entities"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        CPrintElementList list;
        EXPECT_EQ(LoadTemplateElements(c.path, 203, 203, list, {}), c.expected);
        EXPECT_EQ(list.GetCount(), c.count);
    }
}

TEST_F(TemplateElementFileTest, LoadingAppendsAndZeroResolutionMeansTheScreen)
{
    // 2540 hundredths of a millimetre are one inch, so the loaded left edge equals the horizontal
    // resolution that was used.
    const std::wstring path = Write("t.xml", Document(Item("<id>1</id><left>2540</left>")));
    CPrintElementList list;
    list.AddElement(1, L"kept", L"const_str", 12, 3);
    EXPECT_EQ(LoadTemplateElements(path, 0, 600, list, {120, 144}), 1);
    // The element already there also has id 1. Loading neither replaces it nor renumbers the new
    // one.
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetElements().back()->left, 120) << "both taken from the screen";
}

TEST_F(TemplateElementFileTest, ByNameLooksInSystemTemplatesOfTheProgramFolder)
{
    fs::create_directory(m_folder / "SystemTemplates");
    std::ofstream(m_folder / "SystemTemplates" / "exchange_printtemplate_7.xml")
        << Document(Item("<id>9</id>"));
    // The folder has to end with a separator, because the path is built by plain joining.
    const std::wstring folder = m_folder.wstring() + L"/";
    EXPECT_EQ(TemplateElementsPath(folder, L"exchange_printtemplate_7"),
              folder + L"SystemTemplates/exchange_printtemplate_7.xml");
    CPrintElementList list;
    EXPECT_EQ(LoadTemplateElementsByName(L"exchange_printtemplate_7", 96, 96, list, {}, folder), 9);
    EXPECT_EQ(LoadTemplateElementsByName(L"exchange_printtemplate_8", 96, 96, list, {}, folder), 0);
}

TEST_F(TemplateElementFileTest, MangledFilesDoNotCrash)
{
    CPrintElementList list;
    list.AddElement(1, L"收货 & <姓名>", L"receiver_name", 12, 0);
    list.AddElement(44, L"宝贝列表", L"goodslist", 10, 2);
    const std::string sample = TemplateElementsDocument(list, 96, 96);
    const std::wstring path = (m_folder / "m.xml").wstring();
    daxtest::ForEachMangledCopy(sample, "<>/&;\"\xe6\x00", 500, 40u, [&](const std::string& text) {
        // Truncates the file of the round before and closes it at the end of the statement, so the
        // load below sees exactly this text.
        std::ofstream(fs::path(path), std::ios::binary | std::ios::trunc) << text;
        CPrintElementList loaded;
        const int highest = LoadTemplateElements(path, 600, 600, loaded, {});
        // Damaged digits may give a negative id, but the result starts from 0 and cannot fall
        // below it.
        EXPECT_GE(highest, 0);
    });
}
