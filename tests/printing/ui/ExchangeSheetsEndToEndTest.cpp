// Packages to printed exchange sheets: the builder decrypts every receiver
// against the loopback relay and numbers the pile, then the exchange print
// puts each sheet on paper (bitmap back-end), where its barcode reads back
// as its number and its receiver and sender are printed.
#include "packages/ui/BuildExchangeDlg.h"
#include "printing/ui/ExchangeBatchPrintDlg.h"
#include "tests/packages/ExchangeBuildFixture.h"
#include "tests/printing/RecordPrint.h"
#include "tests/printing/ui/BitmapPrintHost.h"
#include "tests/ui/UiTestPump.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The base fixture brings the database, the relay context and the template row. This class adds
// what printing needs: a printer name and an element file, whose 5 must agree with
// kExchangeTemplateId.
class ExchangeSheetsEndToEndTest : public daxtest::ExchangeBuildTest {
protected:
    void SetUp() override
    {
        ExchangeBuildTest::SetUp();
        InstallUiStopPump();
        // The counter is shared by all report dialogs, so it is reset to keep earlier tests from
        // affecting this one.
        CDReportDlgBase::SharedRecordCounter() = 0;
        // The update has no where clause, so the expected 1 also proves that exactly one template
        // row exists.
        ASSERT_EQ(m_db.ExecDML("update custom_exchange_print_templates set printer_name='Label';"),
                  1);
        m_folder = daxtest::MakeTempDir("exchange-end-to-end");
        fs::create_directory(m_folder / "SystemTemplates");
        std::ofstream(m_folder / "SystemTemplates" / "exchange_printtemplate_5.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?><elements>"
            << daxtest::Item(1, "waybill_code", 1, 9, "waybill_code", 500, 500, 9500, 2000)
            << daxtest::Item(2, "receiver_name", 0, 12, "收货人", 500, 2500, 9500, 3500)
            << daxtest::Item(3, "g_seller_name", 0, 10, "寄件人", 500, 4500, 9500, 5500)
            << "</elements>";
    }
    void TearDown() override
    {
        fs::remove_all(m_folder);
        ExchangeBuildTest::TearDown();
    }

    fs::path m_folder;
};

} // namespace

TEST_F(ExchangeSheetsEndToEndTest, BuiltSheetsPrintWithBarcodesReadingAsTheirNumbers)
{
    CPackageInfoList packages;
    for (int i = 0; i < 4; ++i)
        packages.AddTail(std::make_unique<CPackageInfo>(
            daxtest::MakePackage({L"T" + std::to_wstring(100 + i)}, 1)));
    // The third of four receivers fails, so the test can see whether the numbering leaves a gap.
    FailTid("T102");
    CBuildExchangeDlg builder(packages, nullptr, m_db, m_context);
    builder.SetTemplate(daxtest::kExchangeTemplateId, L"顺丰纸单");
    // Starting at 99 forces a carry on the second sheet, where SF0099 must become SF0100 with its
    // width kept.
    builder.SetStartNumber(L"SF0099");
    builder.SetCountdownPeriod(1000000);
    // The same button starts the build in the Loaded state and closes the report in the Done
    // state. Returning false after the first press keeps the driver running for the second.
    daxtest::CModalDriver drive([&] {
        if (builder.GetState() == CBuildExchangeDlg::Loaded) {
            builder.OnBnClickedOk();
            return false;
        }
        if (builder.GetState() != CBuildExchangeDlg::Done)
            return false;
        builder.OnBnClickedOk(); // the report after the failed receiver: close
        return true;
    });
    ASSERT_EQ(builder.ShowModal(), wxID_OK);
    ASSERT_EQ(builder.GetSheets().size(), 3u);

    daxtest::OneLookup lookup;
    daxtest::BitmapHost host;
    std::vector<std::wstring> names;
    // The print works on the builder's own sheet list, so the builder has to stay alive until
    // printing ends.
    CExchangeBatchPrintDlg print(m_db, &builder.GetSheets(), builder.GetTemplateId(), nullptr,
                                 &host, &lookup);
    print.SetProgramFolder(m_folder.wstring() + L"/");
    host.link = CWindowLink::Create(&print);
    // The next sheet overwrites the element texts, so they are collected after each page, receiver
    // first and then sender.
    host.afterPage = [&] {
        for (const auto& element : print.GetElements())
            if (element->id == 2 || element->id == 3)
                names.push_back(element->text);
    };
    EXPECT_EQ(print.ShowModal(), wxID_OK);
    ASSERT_EQ(host.scanned.size(), 3u);
    EXPECT_EQ(host.scanned[0], std::vector<std::string>{"SF0099"});
    EXPECT_EQ(host.scanned[1], std::vector<std::string>{"SF0100"});
    EXPECT_EQ(host.scanned[2], std::vector<std::string>{"SF0101"});
    // T100, T101 and T103 take SF0099, SF0100 and SF0101: the failed T102 uses up no number.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"收货人：收件人T100", L"寄件人：王五",
                                                L"收货人：收件人T101", L"寄件人：王五",
                                                L"收货人：收件人T103", L"寄件人：王五"}));
}
