// Pictures named in Chinese, in a process whose wx file-name conversion is
// GBK: CTest starts this binary with G_FILENAME_ENCODING=GBK, which wxGTK
// follows when it starts, as it follows a GBK or GB18030 locale. The files on
// disk are named in UTF-8, as the program names every file.
#include "common/FilePath.h"
#include "common/TextConversion.h"
#include "printing/ui/PrintDcPainter.h"
#include "printing/ui/PrintTemplateDesignView.h"
#include "tests/support/TestData.h"
#include "ui/MarkupImages.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

namespace {

namespace fs = std::filesystem;

class GbkFileNamePicturesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Without the GBK conversion these tests would prove nothing.
        ASSERT_STREQ(wxString(L"中").fn_str().data(), "\xD6\xD0");
        EnsurePictureHandlers();
        m_folder = daxtest::MakeTempDir("gbk-pictures");
        m_frame = new wxFrame(nullptr, wxID_ANY, "pictures");
        wxImage picture(20, 10);
        const fs::path plain = m_folder / "plain.jpg";
        ASSERT_TRUE(picture.SaveFile(wxString(plain.native()), wxBITMAP_TYPE_JPEG));
        fs::copy_file(plain, Utf8Path(Path(L"运单 底图's.jpg")));
        std::ofstream(Utf8Path(Path(L"空的 图片's.jpg")));
        std::ofstream(Utf8Path(Path(L"不是 图片's.jpg"))) << "\xff\xd8\xff\xe0 not really a jpeg";
        fs::create_directory(Utf8Path(Path(L"文件夹 图片's.jpg")));
    }
    void TearDown() override
    {
        m_frame->Destroy();
        fs::remove_all(m_folder);
    }
    std::wstring Path(const wchar_t* name) const { return WidePath(m_folder) + L"/" + name; }

    fs::path m_folder;
    wxFrame* m_frame = nullptr;
};

TEST_F(GbkFileNamePicturesTest, EveryPictureLoaderFindsTheFileByItsUtf8Name)
{
    const struct {
        const char* note;
        std::function<bool(const std::wstring&)> load;
    } loaders[] = {
        {"printed picture",
         [](const std::wstring& path) {
             return CPrintDcPainter({203, 203}).LoadPicture(path);
         }},
        {"designer background",
         [this](const std::wstring& path) {
             auto* view = new CPrintTemplateDesignView(m_frame, wxID_ANY);
             const bool loaded = view->LoadBackground(path, 100, 50);
             view->Destroy();
             return loaded;
         }},
        {"markup image by path",
         [](const std::wstring& path) { return CMarkupImages().GetSize(path) == wxSize(20, 10); }},
        {"markup image by file:// source",
         [](const std::wstring& path) {
             return CMarkupImages().GetSize(L"file://" + path) == wxSize(20, 10);
         }},
    };
    const struct {
        const wchar_t* name;
        bool loads;
    } files[] = {
        {L"运单 底图's.jpg", true},    // Chinese, a space and an apostrophe
        {L"plain.jpg", true},          // ASCII, the same bytes either way
        {L"空的 图片's.jpg", false},   // empty
        {L"不是 图片's.jpg", false},   // no picture inside
        {L"文件夹 图片's.jpg", false}, // a folder
        {L"没有 这个's.jpg", false},   // missing
    };
    for (const auto& loader : loaders) {
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(loader.note) + ": " + WideToUtf8A(file.name));
            EXPECT_EQ(loader.load(Path(file.name)), file.loads);
        }
    }
}

} // namespace
