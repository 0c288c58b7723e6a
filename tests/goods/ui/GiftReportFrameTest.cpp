/*
 * Runs the gift list frame by itself in a plain window, with its outside contacts replaced by
 * functions of the fixture. Database, platform context, server address, message box, browser and
 * export all reach the frame through GiftListServices, so tests can steer the answers and read
 * back what was asked for. The usual path is to load rows, find a record by waybill, act on its
 * button or on the task panel, and then compare the row with the databases and the noted calls.
 * The services refer to the fixture, so the window must be gone before they are replaced.
 */
#include "goods/ui/GiftReportFrame.h"

#include "db/GiftDB.h"
#include "goods/GiftReportQuery.h"
#include "goods/GiftReportRecord.h"
#include "goods/ui/GiftReportServices.h"
#include "goods/ui/GiftReportView.h"
#include "platform/ProgramFolder.h"
#include "tests/net/PlatformCallTestSupport.h"
#include "tests/support/FileText.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DReportRows.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelLinkItem.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

namespace daxtest {
namespace {

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using Texts = std::vector<std::wstring>;
using namespace std::chrono_literals;

// The same name scripts the relay's answers and picks out the calls that were sent, so both sides
// must use this constant.
constexpr const char* kOffline = "alibaba.ascp.logistics.offline.send";

// The gift list in a window of its own over a gift database of the test's:
// 1 succeeded, 2 failed (order 2002 of the shop, stored with its two
// sub-orders), 3 a supplementary parcel, 4 waiting. The platform is the
// loopback relay; messages, the browser and the export are noted.
class GiftReportFrameTest : public PlatformCallTest {
protected:
    void SetUp() override
    {
        // The base comes first because the root folder, the shop database, the relay and the
        // platform context used below are inherited from it.
        PlatformCallTest::SetUp();
        // The layout folder belongs to the class and not to one grid, so the old value is kept and
        // put back in TearDown. Meanwhile the grid works with the test's own folder.
        m_layoutFolder = CDReportCtrlBase::GetLayoutProgramFolder();
        CDReportCtrlBase::SetLayoutProgramFolder(m_root);
        ASSERT_EQ(m_gift.Open(L"tbgift", 102), 1);
        // Prices are whole numbers in hundredths: 1250 is shown as ￥12.50 and 99 as ￥0.99.
        const struct {
            const wchar_t* status;
            const wchar_t* waybill;
            const wchar_t* province;
            int price;
        } parcels[] = {
            {L"SUCCESSED", L"W1", L"浙江省", 1250},
            {L"FAILED", L"W2", L"北京", 800},
            {L"NONE", L"W3", L"浙江省", 0},
            {L"WAIT_SELLER_SEND_GOODS", L"W4", L"上海", 99},
        };
        for (const auto& parcel : parcels) {
            GiftPackageRow row;
            row.seller_nick = kShop;
            // W2 gets the order number that the shop database knows, the others a made-up one such
            // as TW1. Building a std::wstring makes this a comparison of text; two bare pointers
            // would be compared by address.
            row.tids = parcel.waybill == std::wstring(L"W2") ? L"2002"
                                                             : L"T" + std::wstring(parcel.waybill);
            row.waybill_code = parcel.waybill;
            row.cp_code = L"YTO";
            row.receiver_provice = parcel.province;
            row.price = parcel.price;
            row.consign_status = parcel.status;
            const int id = m_gift.InsertGiftPackage(L"", row);
            ASSERT_GT(id, 0);
            // Later parcels were submitted later and belong to newer orders.
            ASSERT_EQ(m_gift.ExecDML("update package set dbcreated='2026-01-0" +
                                     std::to_string(id) + " 10:00:00',created='2025-12-0" +
                                     std::to_string(id) +
                                     " 10:00:00' where id=" + std::to_string(id)),
                      1);
        }
        // Several statements run in one call, so the check only asks that the result is not
        // negative.
        ASSERT_GE(
            m_db.ExecDML("insert into trade(tid,status) values('2002','WAIT_SELLER_SEND_GOODS');"
                         "insert into tradeorder(tid,oid,status) values"
                         "('2002','21','WAIT_SELLER_SEND_GOODS'),"
                         "('2002','22','WAIT_SELLER_SEND_GOODS');"),
            0);

        GiftListServices services;
        // The services read the fixture's members at each call. A test can therefore change the
        // server address or the export path after the window is open, and the next click uses the
        // new value.
        services.giftDB = [this] { return static_cast<CUserDB*>(&m_gift); };
        services.platform = [this]() -> const PlatformCallContext& { return m_context; };
        services.serverInfo = [this] { return m_server; };
        // The address is noted before it is judged, so m_opened also holds one that is answered
        // with false. Only addresses beginning with http get true.
        services.openUrl = [this](const std::string& address) {
            m_opened.push_back(address);
            return address.rfind("http", 0) == 0;
        };
        // Answers at once with wxOK, so no message box stops the test while it waits for a user.
        services.messageBox = [this](wxWindow&, const wxString& message, long) {
            m_messages.push_back(message.ToStdWstring());
            return wxOK;
        };
        services.chooseExportPath = [this](wxWindow&) { return m_exportPath; };
        services.exportRows = [this](wxWindow&, const wxString& path, Texts keys) {
            m_exports.push_back({path.ToStdWstring(), std::move(keys)});
        };
        SetGiftListServices(std::move(services));

        m_top = new wxFrame(nullptr, wxID_ANY, "gift", wxDefaultPosition, wxSize(1400, 800));
        // The frame is made in two steps, the constructor and then CreateFrame with the parent. As
        // a child window it is deleted together with m_top, so TearDown destroys only the latter.
        m_frame = new CGiftReportFrame;
        ASSERT_TRUE(m_frame->CreateFrame(m_top, wxID_ANY));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_frame, 1, wxEXPAND);
        m_top->SetSizer(sizer);
        m_top->Show();
        m_top->Layout();
        // The frame loads the default search by itself after creation, and each test starts from
        // these four rows.
        ASSERT_TRUE(WaitLoaded(4));
    }
    void TearDown() override
    {
        m_top->Destroy();
        // Destroy only marks a top-level window for deletion. The condition is never true, so the
        // loop pumps for the full 30 ms, and the idle call then lets the deletion happen before
        // the services are replaced.
        PumpUntil([] { return false; }, 30ms);
        wxTheApp->ProcessIdle();
        SetGiftListServices(DefaultGiftListServices());
        CDReportCtrlBase::SetLayoutProgramFolder(m_layoutFolder);
        PlatformCallTest::TearDown();
    }
    CDReportCtrlBase& Grid() { return *m_frame->GetReportCtrl(); }
    /// Loads the search into an emptied list and waits for its rows.
    bool Load(const GiftSearchParam& search, size_t rows)
    {
        // Emptying the list first keeps WaitLoaded honest: with four old rows still shown, a wait
        // for four rows could succeed before the new load began.
        Grid().ResetContent();
        m_frame->LoadRows(search);
        return WaitLoaded(rows);
    }
    bool WaitLoaded(size_t rows)
    {
        // Both conditions are needed: the expected number of rows must be there and the progress
        // bar hidden, which marks the end of the load.
        return PumpUntil([&] {
            return Grid().GetCore().GetRows().size() == rows &&
                   !m_frame->GetView()->GetProgressBar()->IsShown();
        });
    }
    Texts Waybills()
    {
        Texts waybills;
        // Walks the rows and not the records, so the result follows the order on display.
        for (const CReportRow& row : Grid().GetCore().GetRows())
            waybills.push_back(
                static_cast<CGiftReportRecord*>(row.record)->CellText(GiftReportCell::WaybillCode));
        return waybills;
    }
    CGiftReportRecord& RecordOf(const std::wstring& waybill)
    {
        for (const auto& record : Grid().GetCore().GetRecords()) {
            auto& gift = static_cast<CGiftReportRecord&>(*record);
            if (gift.CellText(GiftReportCell::WaybillCode) == waybill)
                return gift;
        }
        // A reference has to be returned, so an unknown waybill throws; GoogleTest reports the
        // exception as a failure of the test.
        throw std::runtime_error("no such row");
    }
    // Shows the state column and paints, which places the buttons.
    wxButton* ShownButton(const std::wstring& waybill)
    {
        // GiftReportCell numbers count from the first data column, so the grid's leading columns
        // must be added to get a grid index. The state column is hidden by default, and its
        // buttons are placed only when it is painted.
        Grid().SetColumnVisible(Grid().GetFirstDataItemIndex() + GiftReportCell::Status, true);
        Grid().GetRowsWindow()->Refresh();
        Grid().GetRowsWindow()->Update();
        CGiftReportRecord& record = RecordOf(waybill);
        PumpUntil([&] {
            wxButton* button = CGiftReportView::ConsignButtonOf(record);
            return button && button->IsShown();
        });
        // Asked for again after the wait, so the result is null if the record never got a button.
        // Callers check for that first.
        return CGiftReportView::ConsignButtonOf(record);
    }
    // A press of the button: runs the re-consignment (modal) to its end,
    // noting whether the button was disabled while the call ran.
    bool Press(wxButton& button)
    {
        bool disabledMeanwhile = false;
        // Looks at the button while the modal run is going on and remembers whether it was ever
        // disabled. It returns false each time because it only observes.
        CModalDriver watch([&] {
            disabledMeanwhile = disabledMeanwhile || !button.IsEnabled();
            return false;
        });
        wxCommandEvent click(wxEVT_BUTTON, button.GetId());
        click.SetEventObject(&button);
        button.GetEventHandler()->ProcessEvent(click);
        return disabledMeanwhile;
    }
    std::vector<std::string> GiftRow(const char* waybill)
    {
        // The two columns come back as one string joined by a bar, for example "SUCCESSED|发货成功".
        return JoinedRows(m_gift, std::string("select consign_status,memo from package where "
                                              "waybill_code='") +
                                      waybill + "'");
    }

    CGiftDB m_gift;
    wxFrame* m_top = nullptr;
    CGiftReportFrame* m_frame = nullptr;
    std::filesystem::path m_layoutFolder;
    GiftServerInfo m_server;
    std::vector<std::string> m_opened;
    Texts m_messages;
    // An empty path stands for a cancelled file dialog, which is the state each test starts in.
    wxString m_exportPath;
    std::vector<std::pair<std::wstring, Texts>> m_exports;
};

TEST_F(GiftReportFrameTest, OpensWithTheDefaultSearchInItsColumns)
{
    EXPECT_EQ(Waybills(), (Texts{L"W4", L"W3", L"W2", L"W1"})) << "newest submitted first";
    EXPECT_NE(m_frame->GetView()->GetLastSql().find(L" limit 50000;"), std::wstring::npos);
    CDReportCtrlBase& grid = Grid();
    EXPECT_EQ(grid.GetLayoutId(), 8);
    EXPECT_FALSE(grid.IsOwnHeaderInstalled()) << "the plain header";
    const int first = grid.GetFirstDataItemIndex();
    Texts shown;
    // The columns before the first data column belong to the grid itself and are skipped. The
    // state column is not among the expected captions, which is why ShownButton has to switch it
    // on.
    for (int column : grid.GetVisibleColumns())
        if (column >= first)
            shown.push_back(grid.GetCore().GetColumn(column)->GetCaption());
    EXPECT_EQ(shown, (Texts{L"运单号", L"收件姓名", L"收件手机", L"收件省", L"收件市", L"物流",
                            L"商品", L"单价", L"发货时间"}));
    EXPECT_EQ(grid.GetCore().GetColumn(first + GiftReportCell::Price)->m_tag, 915);

    wxToolBar* tools = m_frame->GetListToolBar();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->FindById(ReportFrameCommand::Preview), nullptr) << "no 显示图";
    EXPECT_NE(tools->FindById(ReportFrameCommand::Refresh), nullptr);

    Texts groups;
    for (const auto& group : m_frame->GetTaskPanel()->Groups())
        groups.push_back(group->Caption().ToStdWstring() + L"/" + std::to_wstring(group->GetID()));
    EXPECT_EQ(groups, (Texts{L"数据导出/3", L"其他操作/6"}));
}

TEST_F(GiftReportFrameTest, RowsShowStateColoursAndOnlyFailedOnesAButton)
{
    const struct {
        const wchar_t* waybill;
        const wchar_t* state;
        std::uint32_t color;
        const wchar_t* price;
    } rows[] = {
        {L"W1", L"成功", 0xFF0000, L"￥12.50"},
        {L"W2", L"失败", 0x0000FF, L"￥8.00"},
        {L"W3", L"补单,无发货", kReportColorDefault, L"￥0.00"},
        {L"W4", L"", 0, L"￥0.99"},
    };
    // One call is enough for all four rows, because showing the column and painting places the
    // buttons of every visible row.
    ShownButton(L"W2");
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.waybill);
        CGiftReportRecord& record = RecordOf(row.waybill);
        EXPECT_EQ(record.CellText(GiftReportCell::Status), row.state);
        EXPECT_EQ(record.CellText(GiftReportCell::Price), row.price);
        EXPECT_EQ(record.GetCell(GiftReportCell::Memo)->GetTextColor(), row.color);
        wxButton* button = CGiftReportView::ConsignButtonOf(record);
        // The record says whether it wants a button, and the window must agree: a record without
        // one has no button window at all, not just a hidden one.
        if (record.HasConsignButton()) {
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->IsShown());
            EXPECT_EQ(button->GetLabel(), wxString(L"发货"));
            EXPECT_EQ(button->GetSize(), m_frame->FromDIP(wxSize(30, 18)));
        } else {
            EXPECT_EQ(button, nullptr);
        }
    }
}

TEST_F(GiftReportFrameTest, FailedParcelSentAgainAfterCD01)
{
    wxButton* button = ShownButton(L"W2");
    ASSERT_NE(button, nullptr);
    // Ten refusals with CD01 are followed by one success, so the parcel goes through only if the
    // call is repeated each time. That makes eleven calls in all.
    std::vector<RelayAnswer> answers(10, {FakePlatformRelay::ErrorAnswer(15, "发货失败", "CD01")});
    answers.push_back(
        {R"({"alibaba_ascp_logistics_offline_send_response":{"result":{"success":"true"}}})"});
    m_relay.Script(kOffline, answers);

    EXPECT_TRUE(Press(*button)) << "the button is disabled while the platform call runs";
    const auto sent = Sent(kOffline);
    ASSERT_EQ(sent.size(), 11u);
    // The feature text of the last call names both sub-orders, 21 and 22, which come from the
    // tradeorder rows stored in SetUp.
    EXPECT_EQ(sent.back().at("feature"),
              "identCode=21:1|22:1;retailStoreId=1;retailStoreType=STORE");

    // The outcome must reach three places: the row on display, the package row in the gift
    // database and both sub-orders in the shop database.
    CGiftReportRecord& record = RecordOf(L"W2");
    EXPECT_EQ(record.CellText(GiftReportCell::Status), L"发货成功");
    EXPECT_EQ(record.CellText(GiftReportCell::Memo), L"发货成功");
    EXPECT_FALSE(record.CellText(GiftReportCell::ConsignTime).empty());
    EXPECT_EQ(record.GetCell(GiftReportCell::Memo)->GetTextColor(), kGiftSucceededColor);
    PumpUntil([&] { return !button->IsShown(); }, 2s);
    EXPECT_FALSE(button->IsShown()) << "a sent parcel has no button";
    EXPECT_EQ(GiftRow("W2"), (std::vector<std::string>{"SUCCESSED|发货成功"}));
    EXPECT_EQ(Rows("select status from tradeorder where tid='2002'"),
              (std::vector<std::string>{"WAIT_BUYER_CONFIRM_GOODS", "WAIT_BUYER_CONFIRM_GOODS"}));

    // Right after sending, the row says 发货成功; loaded from the database, the same parcel says 成功.
    // The reload proves that the state was really stored.
    ASSERT_TRUE(Load(DefaultGiftSearchParam(100), 4));
    EXPECT_EQ(RecordOf(L"W2").CellText(GiftReportCell::Status), L"成功")
        << "a reload shows the stored state";
}

TEST_F(GiftReportFrameTest, RefusedParcelKeepsItsButton)
{
    wxButton* button = ShownButton(L"W2");
    ASSERT_NE(button, nullptr);
    // Twenty refusals are scripted so that the answers do not run out during the repeats; how many
    // are used is not checked.
    m_relay.Script(kOffline,
                   std::vector<RelayAnswer>(20, {FakePlatformRelay::ErrorAnswer(
                                                    15, "Remote service error",
                                                    "isv.logistics-error", "运单号不符合规则")}));
    Press(*button);
    CGiftReportRecord& record = RecordOf(L"W2");
    EXPECT_EQ(record.CellText(GiftReportCell::Status), L"发货失败");
    const std::wstring memo = record.CellText(GiftReportCell::Memo);
    // Searching backwards from position 0 finds the text only at the very start, so this tests for
    // the prefix. The platform's own reason must follow somewhere after it.
    EXPECT_EQ(memo.rfind(L"发货失败；", 0), 0u);
    EXPECT_NE(memo.find(L"运单号不符合规则"), std::wstring::npos);
    EXPECT_TRUE(button->IsShown());
    EXPECT_TRUE(button->IsEnabled()) << "enabled again for another try";
    // The database must hold the same memo that the row shows, converted to UTF-8.
    EXPECT_EQ(GiftRow("W2"), (std::vector<std::string>{"FAILED|" + WideToUtf8A(memo)}));
}

TEST_F(GiftReportFrameTest, LookupsAndSearchesReplaceTheList)
{
    GiftSearchParam search = DefaultGiftSearchParam(100);
    search.lookupKind = GiftLookupKind::Waybills;
    // The list is passed as a ready SQL list, with the quotes already in place.
    search.lookupList = L"'W1','W2','W3'";
    ASSERT_TRUE(Load(search, 3));
    // 北京 comes before 浙江省, so W2 leads. Within 浙江省 the later parcel W3 stands before W1.
    EXPECT_EQ(Waybills(), (Texts{L"W2", L"W3", L"W1"})) << "by province";

    search = DefaultGiftSearchParam(100);
    search.consignStatus = GiftConsignFilter::Failed;
    ASSERT_TRUE(Load(search, 1));
    EXPECT_EQ(Waybills(), (Texts{L"W2"}));
}

TEST_F(GiftReportFrameTest, TaskPanelExportsTickedRowsAndOpensTheSite)
{
    CDTaskPanel& panel = *m_frame->GetTaskPanel();
    auto item = [&](int id) -> CDTaskPanelGroupItem* {
        for (const auto& group : panel.Groups())
            for (const auto& entry : group->Items())
                if (entry->GetID() == id)
                    return entry.get();
        return nullptr;
    };
    ASSERT_NE(item(CGiftReportFrame::kExportCsvItem), nullptr);
    ASSERT_NE(item(CGiftReportFrame::kOpenSiteItem), nullptr);
    auto click = [&](int id) {
        // The pump lets whatever the click has queued run before the test looks at the results.
        panel.NotifyItemClicked(item(id));
        PumpUntil([] { return false; }, 30ms);
    };

    click(CGiftReportFrame::kExportCsvItem);
    EXPECT_TRUE(m_exports.empty()) << "the file dialog was cancelled";
    m_exportPath = wxString(L"/tmp/礼品.csv");
    // Ticks are set on the records directly; W1 and W3 are not neighbours, so a run of rows would
    // not pass for the ticked ones.
    RecordOf(L"W1").m_tick.SetChecked(true);
    RecordOf(L"W3").m_tick.SetChecked(true);
    click(CGiftReportFrame::kExportCsvItem);
    ASSERT_EQ(m_exports.size(), 1u);
    EXPECT_EQ(m_exports[0].first, L"/tmp/礼品.csv");
    // The export receives record ids as text. They are sorted on both counts of interest here only
    // by content, since their order is not under test.
    Texts keys = m_exports[0].second;
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (Texts{std::to_wstring(RecordOf(L"W1").GetId()),
                           std::to_wstring(RecordOf(L"W3").GetId())}));

    // The server data still has no web address, which the frame takes as no bound account; it
    // shows a message and opens nothing.
    click(CGiftReportFrame::kOpenSiteItem);
    EXPECT_EQ(m_messages, (Texts{L"你还没有绑定账号，请先绑定账号"}));
    EXPECT_TRUE(m_opened.empty());
    // The ampersand and the quotes must reach the browser call unchanged. No message is added for
    // this address, so the refused one below is the second.
    m_server.weburl = L"https://gift.example/home?a=1&b='2'";
    click(CGiftReportFrame::kOpenSiteItem);
    EXPECT_EQ(m_opened, (std::vector<std::string>{"https://gift.example/home?a=1&b='2'"}));
    m_server.weburl = L"file:///etc/passwd";
    click(CGiftReportFrame::kOpenSiteItem);
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_NE(m_messages[1].find(L"file:///etc/passwd"), std::wstring::npos)
        << "refused, and said so";
}

TEST_F(GiftReportFrameTest, ExportItemWritesTheTickedParcels)
{
    // The program's export, over the test's gift database.
    GiftListServices services = GetGiftListServices();
    // Only the export is switched to the program's own; the database, the path and the messages
    // still come from the fixture.
    services.exportRows = DefaultGiftListServices().exportRows;
    SetGiftListServices(services);
    const std::filesystem::path csv = m_root / "礼品.csv";
    m_exportPath = wxString::FromUTF8(csv.string());
    // The export keeps its column template beside the program; leave none behind.
    const std::filesystem::path templateFile = ProgramFolder() / "giftexportcsv.xml";
    // Checked before the export runs, so that a template that was already there is kept and only
    // one made by this test is removed.
    const bool hadTemplate = std::filesystem::exists(templateFile);
    RecordOf(L"W1").m_tick.SetChecked(true);
    RecordOf(L"W3").m_tick.SetChecked(true);
    m_frame->ExportTickedRows();
    if (!hadTemplate)
        std::filesystem::remove(templateFile);
    // The file is UTF-16 (little-endian); the waybills are ASCII.
    const std::string text = ReadFileText(csv);
    // Turns ASCII into UTF-16 little-endian by adding a zero byte after each character, so "W1"
    // becomes W, 0, 1, 0. The braces matter: appended as a C string, the text would end at the
    // zero byte.
    const auto utf16 = [](const std::string& ascii) {
        std::string wide;
        for (char c : ascii)
            wide += {c, '\0'};
        return wide;
    };
    // The quote in front ties the match to the start of a quoted field.
    EXPECT_NE(text.find(utf16("\"W1")), std::string::npos);
    EXPECT_NE(text.find(utf16("\"W3")), std::string::npos);
    EXPECT_EQ(text.find(utf16("\"W2")), std::string::npos) << "only the ticked parcels";
}

} // namespace
} // namespace daxtest
