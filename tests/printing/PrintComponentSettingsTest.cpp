/*
 * Loads settings from an ini file over the built-in defaults and checks that a new printer client
 * then uses the loaded address. A value in the file replaces its default, except that a page
 * address is taken only when it is https.
 */
#include "printing/PrintComponentSettings.h"

#include "printing/TBCaiNiaoPrinterManage.h"
#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(PrintComponentSettingsTest, FileValuesReplaceDefaultsAndPagesMustBeHttps)
{
    const PrintComponentSettings defaults;
    EXPECT_EQ(defaults.address, "ws://127.0.0.1:13528");
    EXPECT_EQ(defaults.downloadPage.rfind("https://", 0), 0u);
    EXPECT_NE(defaults.downloadPage.find("/waybill/cloud_printing/home.html"), std::string::npos);
    EXPECT_EQ(defaults.templateEditor.rfind("https://", 0), 0u);

    const auto folder = daxtest::MakeTempDir("printcomponent");
    const auto file = folder / "daxClient.ini";
    // One value of each kind: a websocket address, a page that must be refused, and a page that
    // must be accepted.
    std::ofstream(file) << "[endpoints]\n"
                        << "printcomponent=ws://127.0.0.1:4000\n"
                        << "printcomponentdownload=http://plain.example/home.html\n"
                        << "printtemplateeditor=https://editor.example/\n";
    PrintComponentSettings settings;
    LoadPrintComponentSettings(settings, file);
    EXPECT_EQ(settings.address, "ws://127.0.0.1:4000");
    EXPECT_EQ(settings.downloadPage, defaults.downloadPage) << "plain http is refused";
    EXPECT_EQ(settings.templateEditor, "https://editor.example/");

    // A client takes the address of the process's settings.
    SetPrintComponentSettings(settings);
    EXPECT_EQ(CTBCaiNiaoPrinterManage().Address(), "ws://127.0.0.1:4000");
    // These settings are shared by the process, so the defaults go back in before other tests
    // create a client.
    SetPrintComponentSettings(defaults);
    std::filesystem::remove_all(folder);
}

} // namespace
