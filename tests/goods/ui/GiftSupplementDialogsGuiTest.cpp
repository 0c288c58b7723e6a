/*
 * Drives the two supplement dialogs, one order typed by hand and a text file of receivers, through
 * their real handlers while a scripted site answers the waybill calls. Prepare must come before a
 * dialog is shown, since it puts in the services, the parser and the callbacks that replace the
 * clipboard, file chooser and message boxes. Steps then fill fields or load the file, confirm or
 * start, and inspect the dialog while it is still open. Results are checked in three places: the
 * calls the site received, the package table of the gift database, and the waybills kept in the
 * trade database when a parcel could not be stored.
 */
#include "db/DatabaseGlobals.h"
#include "goods/ui/GiftSupplementDialogs.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "shipping/ui/AddressReportCtrl.h"
#include "tests/goods/GiftSupplementTestSupport.h"
#include "tests/shipping/ui/ConsignmentGuiSupport.h"

#include <filesystem>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

using daxfake::FakeGiftSite;
using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxfake::RelayCall;
using namespace daxtest;

namespace {

std::wstring Value(const wxTextCtrl* box)
{
    return box->GetValue().ToStdWstring();
}

bool Has(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

class GiftSupplementDialogsGuiTest : public GiftSupplementTest {
protected:
    void SetUp() override
    {
        GiftSupplementTest::SetUp();
        m_dir = MakeTempDir("gift-supplement-gui");
    }
    void TearDown() override
    {
        // The directory goes first, while the base fixture is still set up; the reverse of SetUp.
        std::filesystem::remove_all(m_dir);
        GiftSupplementTest::TearDown();
    }

    /// A paid waybill whose parcel could not be stored: kept in the
    /// program's trade database, where the package workspace lists it.
    static std::wstring KeptText(const std::wstring& waybill)
    {
        // Builds the whole message, so callers compare it exactly; KeptText(L"GWT-2") starts with
        // 保存包裹失败；面单号GWT-2未能保存.
        return L"保存包裹失败；面单号" + waybill +
               L"未能保存，礼品站不能取消面单；已记入未取消面单，该订单再次提交时使用此面单，"
               L"不再需要请到礼品网取消";
    }
    static std::vector<std::string> KeptWaybills()
    {
        // Reads the global trade database and not m_gift, so it still works in tests that drop or
        // block the package table there.
        return JoinedRows(g_TradeDB, "select waybill_code from waybill_uncancelled order by id");
    }

    /// The typed dialog as the gift panel opens it, on the test's services.
    void Prepare(CGiftSupplementDialog& dialog)
    {
        dialog.SetServices(m_client, m_gift);
        // Only this one nick has a user id. A typed order for it is therefore sent with shop_id
        // 55, while any other nick gets an empty id.
        dialog.SetUserIdFunction(
            [](const std::wstring& nick) { return nick == L"店铺" ? L"55" : L""; });
        dialog.SetAreaListFunction([](int) { return std::vector<AreaEntry>{}; });
        dialog.SetClipboardFunction([] { return std::wstring(); });
        dialog.SetAddressParser(Parser());
        // Texts are collected instead of shown: a real message box would open a modal loop of its
        // own and hold up the steps.
        dialog.SetMessageFunction([this](const std::wstring& text, long icon) {
            m_boxes.push_back({text, icon});
        });
    }
    void FillReceiver(CGiftSupplementDialog& dialog)
    {
        dialog.NameBox()->SetValue(L"张三");
        dialog.ProvinceBox()->SetValue(L"浙江省");
        dialog.CityBox()->SetValue(L"杭州市");
        dialog.DistrictBox()->SetValue(L"西湖区");
        dialog.AddressBox()->SetValue(L"文三路1号");
        dialog.MobileBox()->SetValue(L"13800000001");
        dialog.SellerNickBox()->SetValue(L"店铺");
        dialog.BuyerNickBox()->SetValue(L"买家");
        // Typed to show that it is not used: the stored parcel's memo is expected to be 补单操作.
        dialog.SellerMemoBox()->SetValue(L"不用的备注");
    }
    /// The step that fills the receiver, types the order number and confirms.
    std::function<bool()> ConfirmStep(CGiftSupplementDialog& dialog, const wchar_t* orderNo)
    {
        // Holds the dialog by reference and the order number as a bare pointer, so both must live
        // until the step has run; callers pass string literals.
        return [this, &dialog, orderNo] {
            FillReceiver(dialog);
            dialog.OrderNoBox()->SetValue(orderNo);
            dialog.OnConfirm();
            return true;
        };
    }
    /// The import dialog as the gift panel opens it, reading the file.
    void Prepare(CImportAddressTxtDlg& dialog, const std::wstring& path)
    {
        dialog.SetServices(m_client, m_gift);
        dialog.SetAddressParser(Parser());
        // Stands in for the file chooser and returns the path at once, so OnImportFile needs no
        // user.
        dialog.SetChooseFileFunction([path] { return path; });
        dialog.SetMessageFunction([this](const std::wstring& text, long icon) {
            m_boxes.push_back({text, icon});
        });
    }
    std::wstring WriteReceivers(const std::wstring& lines)
    {
        return WriteBytes(m_dir / "receivers.txt", WideToUtf8A(lines));
    }
    /// Runs the import dialog: loads the file, runs beforeStart and starts;
    /// then the during steps; once the run has ended, atEnd, and "关闭".
    void RunImport(CImportAddressTxtDlg& dialog, std::function<void()> beforeStart,
                   std::vector<std::function<bool()>> during, std::function<void()> atEnd)
    {
        using Dlg = CImportAddressTxtDlg;
        // These steps capture the parameters by reference, which holds because DriveModal finishes
        // before RunImport returns.
        std::vector<std::function<bool()>> steps{
            [&] {
                if (!dialog.IsShown())
                    return false;
                dialog.OnImportFile();
                return true;
            },
            [&] { return dialog.GetRunState() == Dlg::kLoaded; },
            [&] {
                // Called only after the file is loaded and before the start, the one moment when
                // rows exist and can still be changed ahead of the run. An empty function is
                // skipped.
                if (beforeStart)
                    beforeStart();
                dialog.OnStartStop();
                return true;
            }};
        // The caller's steps go between the start and the wait for the end, so they act while the
        // import is running.
        steps.insert(steps.end(), during.begin(), during.end());
        steps.push_back([&] { return dialog.GetRunState() == Dlg::kReadyToClose; });
        steps.push_back([&] {
            atEnd();
            // After a run the start button serves as the close button; clicking it must end the
            // dialog with wxID_OK, as checked below.
            Click(dialog.StartButton());
            return true;
        });
        DriveModal(steps, [&] { EXPECT_EQ(dialog.ShowModal(), wxID_OK); });
    }

    std::filesystem::path m_dir;
    // Messages from either dialog in the order they came; tests compare the count to learn that a
    // confirm has finished.
    std::vector<Box> m_boxes;
};

} // namespace

TEST_F(GiftSupplementDialogsGuiTest, TypedOrderIsAskedUnderProgressAndStored)
{
    // The answer takes a while: the progress window shows meanwhile.
    m_site.Relay().Respond(FakeGiftSite::kWaybill, [](const RelayCall& call) {
        // The waybill code is derived from the order number, so each answer can be traced to its
        // order: order T-2 would get GWT-2.
        return RelayAnswer{
            FakeGiftSite::Answer(FakeGiftSite::kWaybill, R"({"cp_code":"YTO","waybill_code":"GW)" +
                                                             call.params.at("tids") + "\"}"),
            200, 400};
    });
    CGiftSupplementDialog dialog(nullptr, SampleGiftExpress(), SampleGiftSender());
    EXPECT_EQ(dialog.express, SampleGiftExpress());
    EXPECT_EQ(dialog.sender, SampleGiftSender());
    Prepare(dialog);
    // The call's wait runs the event loop: a timer of its own sees the progress window.
    bool progressShown = false;
    // A separate driver is needed because the step below is still inside OnConfirm while the
    // progress window is up and cannot look for it. The assignment also serves as the result, so
    // the watcher keeps looking until the window is found.
    CModalDriver watcher([&] { return progressShown = ShownDialog<CPlatformCallProgressDlg>(); });
    DriveModal({[&] { return dialog.IsShown(); },
                [&] {
                    FillReceiver(dialog);
                    // No order number: the dialog makes one.
                    dialog.OrderNoBox()->SetValue(L"");
                    dialog.OnConfirm();
                    return true;
                }},
               [&] { EXPECT_EQ(dialog.ShowModal(), wxID_OK); });
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(m_boxes.empty());
    // Stops here if no number was made, as every later check builds on it.
    ASSERT_FALSE(dialog.order_no.empty());
    const std::string orderNo = WideToUtf8A(dialog.order_no);
    const auto calls = WaybillCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].at("tids"), orderNo);
    EXPECT_EQ(calls[0].at("shop_id"), "55");
    // The apostrophe has to reach the site unchanged.
    EXPECT_EQ(calls[0].at("sender_name"), "O'Brien");
    // Joined columns of a single row: the generated number, GW plus that number, both nicks as
    // typed, then the state and memo set for a supplement order.
    EXPECT_EQ(Rows("select tids,waybill_code,seller_nick,buyer_nick,consign_status,memo from "
                   "package"),
              (std::vector<std::string>{orderNo + "|GW" + orderNo + "|店铺|买家|NONE|补单操作"}));
}

TEST_F(GiftSupplementDialogsGuiTest, TypedOrderRefusedOrNotStoredSaysSoAndStaysOpen)
{
    // Only one answer is scripted, so the first confirm is refused and the second falls back to
    // the site's usual answer, GW plus the order number.
    m_site.Relay().Script(FakeGiftSite::kWaybill,
                          {{FakePlatformRelay::ErrorAnswer(40, "missing", "isv.r", "余额不足")}});
    CGiftSupplementDialog dialog(nullptr, SampleGiftExpress(), SampleGiftSender());
    Prepare(dialog);
    DriveModal({[&] { return dialog.IsShown(); }, ConfirmStep(dialog, L"T-2"),
                [&] { return m_boxes.size() == 1; },
                [&] {
                    // The code, message, sub-code and sub-message of the refusal are joined in
                    // that order.
                    EXPECT_EQ(m_boxes[0].text, L"获取面单失败，错误：(40)missing(isv.r)余额不足");
                    EXPECT_TRUE(dialog.IsModal());
                    EXPECT_EQ(Value(dialog.NameBox()), L"张三") << "the entries stay";
                    // The next waybill is issued but the parcel cannot be stored.
                    m_gift.ExecDML("drop table package;");
                    dialog.OnConfirm();
                    return true;
                },
                [&] { return m_boxes.size() == 2; },
                [&] {
                    EXPECT_EQ(m_boxes[1].text, KeptText(L"GWT-2"));
                    EXPECT_TRUE(dialog.IsModal());
                    dialog.EndModal(wxID_CANCEL);
                    return true;
                }},
               [&] { EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL); });
    EXPECT_EQ(WaybillCalls().size(), 2u);
    // The issued waybill is not lost with the failed store: it waits in the trade database under
    // its own code.
    EXPECT_EQ(KeptWaybills(), std::vector<std::string>{"GWT-2"});
}

// The seller confirms again once the disk is mended: the order, whose
// number the dialog made, gets the waybill it already paid for.
TEST_F(GiftSupplementDialogsGuiTest, TypedOrderConfirmedAgainAfterAFailedStoreUsesItsWaybill)
{
    // The trigger makes each insert fail but leaves the table in place, so dropping it later is
    // enough to let the same order be stored. A negative result would mean the trigger was not
    // created and the test proves nothing.
    ASSERT_GE(m_gift.ExecDML("create trigger full before insert on package begin "
                             "select raise(abort,'disk full'); end;"),
              0);
    CGiftSupplementDialog dialog(nullptr, SampleGiftExpress(), SampleGiftSender());
    Prepare(dialog);
    std::wstring first;
    DriveModal({[&] { return dialog.IsShown(); }, ConfirmStep(dialog, L""),
                [&] { return m_boxes.size() == 1; },
                [&] {
                    // Remembered to show that the second confirm reuses this number; a new one
                    // would count as a different order and would not find the kept waybill.
                    first = dialog.order_no;
                    EXPECT_EQ(m_boxes[0].text, KeptText(L"GW" + first));
                    EXPECT_EQ(Value(dialog.OrderNoBox()), first) << "the order keeps its number";
                    EXPECT_GE(m_gift.ExecDML("drop trigger full;"), 0);
                    dialog.OnConfirm();
                    return true;
                }},
               [&] { EXPECT_EQ(dialog.ShowModal(), wxID_OK); });
    EXPECT_EQ(dialog.order_no, first);
    EXPECT_EQ(WaybillCalls().size(), 1u) << "no second waybill is bought";
    EXPECT_EQ(Rows("select tids,waybill_code from package"),
              (std::vector<std::string>{WideToUtf8A(first) + "|GW" + WideToUtf8A(first)}));
    // Once the parcel is stored, its waybill must leave the kept list.
    EXPECT_TRUE(KeptWaybills().empty());
}

TEST_F(GiftSupplementDialogsGuiTest, CancelledTypedOrderNamesTheOrderToCheck)
{
    m_site.Relay().Script(
        FakeGiftSite::kWaybill,
        {{FakeGiftSite::Answer(FakeGiftSite::kWaybill, R"({"cp_code":"YTO","waybill_code":"L"})"),
          200, 800}});
    CGiftSupplementDialog dialog(nullptr, SampleGiftExpress(), SampleGiftSender());
    Prepare(dialog);
    // "取消" while the site is still answering.
    CModalDriver canceller([&] {
        auto* progress = ShownDialog<CPlatformCallProgressDlg>();
        if (!progress || m_site.Relay().CallCount(FakeGiftSite::kWaybill) != 1)
            return false;
        Click(progress->CancelButton());
        return true;
    });
    DriveModal({[&] { return dialog.IsShown(); },
                [&] {
                    FillReceiver(dialog);
                    dialog.OrderNoBox()->SetValue(L"T-3");
                    dialog.OnConfirm();
                    return true;
                },
                [&] {
                    // Comparing the whole list also proves that there was exactly one box and that
                    // it carried the error icon.
                    EXPECT_EQ(m_boxes,
                              (std::vector<Box>{{L"获取面单失败，错误：已停止，礼品站可能已为订单T-"
                                                 L"3出了面单，请到礼品网核对",
                                                 wxICON_ERROR}}));
                    EXPECT_TRUE(dialog.IsModal());
                    dialog.EndModal(wxID_CANCEL);
                    return true;
                }},
               [&] { EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL); });
    // Confirms that the cancel was really clicked, so the message above did not come from some
    // other failure.
    EXPECT_TRUE(canceller.Done());
    EXPECT_EQ(Rows("select count(*) from package"), (std::vector<std::string>{"0"}));
}

TEST_F(GiftSupplementDialogsGuiTest, ImportGetsAWaybillPerLineAndMarksTheRefusedOne)
{
    const std::wstring path =
        WriteReceivers(L"张三|13800000001||浙江省|杭州市|西湖区|文三路1号\r\n"
                       L"没有电话||||||\r\n"
                       L"down: the parser fails\r\n"
                       L"李四|13800000002||浙江省|宁波市|海曙区|拒收路2号\r\n"
                       L"王五|13800000003||江苏省|南京市|玄武区|北京东路3号\r\n");
    // The second receiver is refused.
    m_site.Relay().Respond(FakeGiftSite::kWaybill, [](const RelayCall& call) {
        // Refuses by address and not by call order, so the outcome stays tied to the second row.
        if (call.params.at("receiver_detail").find("拒收路") != std::string::npos)
            return RelayAnswer{FakePlatformRelay::ErrorAnswer(15, "refused", "isv.r", "不送达")};
        return RelayAnswer{
            FakeGiftSite::Answer(FakeGiftSite::kWaybill, R"({"cp_code":"YTO","waybill_code":"GW)" +
                                                             call.params.at("tids") + "\"}")};
    });
    CImportAddressTxtDlg dialog(nullptr, SampleGiftExpress(), SampleGiftSender());
    EXPECT_EQ(dialog.express, SampleGiftExpress());
    EXPECT_EQ(dialog.sender, SampleGiftSender());
    Prepare(dialog, path);
    std::vector<std::wstring> orderNos;
    RunImport(
        dialog,
        [&] {
            EXPECT_EQ(dialog.Records().size(), 3u)
                << "lines without telephone or refused by the parser are left out";
            // Order numbers are already assigned at loading, so they can be noted here and matched
            // with the waybills after the run.
            for (const CImportAddressRecord* record : dialog.Records())
                orderNos.push_back(record->order_no);
            // A corrected cell counts.
            dialog.Records()[2]->receiver_address.SetValue(L"北京东路33号");
        },
        {},
        [&] {
            const auto records = dialog.Records();
            EXPECT_EQ(records[0]->waybill_code.GetValue(), L"GW" + orderNos[0]);
            EXPECT_EQ(records[0]->import_state, CImportAddressRecord::kDone);
            EXPECT_EQ(records[0]->m_errorMark, 0);
            // The refused row shows failure in its cell but is in the waiting state, not done; the
            // error mark and the preview text carry the reason.
            EXPECT_EQ(records[1]->waybill_code.GetValue(), L"失败");
            EXPECT_EQ(records[1]->import_state, CImportAddressRecord::kWaiting);
            EXPECT_EQ(records[1]->m_errorMark, 1);
            EXPECT_EQ(records[1]->m_previewShown, 1);
            EXPECT_EQ(records[1]->m_previewText, L"获取面单失败，错误：(15)refused(isv.r)不送达");
            EXPECT_EQ(records[2]->import_state, CImportAddressRecord::kDone);
            const std::wstring log = Value(dialog.LogBox());
            const size_t first =
                log.find(L"补单成功 1: 单号：GW" + orderNos[0] + L"张三浙江省杭州市13800000001\n");
            const size_t second = log.find(L"补单失败 2，获取面单失败错误：(15)refused(isv.r)"
                                           L"不送达李四浙江省宁波市13800000002\n");
            const size_t third = log.find(L"补单成功 3: 单号：GW" + orderNos[2]);
            // A missing text gives npos, the largest size_t. With the strict order, a miss in
            // first or second already fails, so only third needs its own check.
            EXPECT_TRUE(first < second && second < third && third != std::wstring::npos)
                << WideToUtf8A(log);
            EXPECT_TRUE(m_boxes.empty()) << "no box per row";
            EXPECT_EQ(dialog.StartButton()->GetLabel(), wxString(L"关闭"));
        });
    // Imported rows have no shop: the site gets shop id 0 and a fixed nick, while the stored
    // parcels below keep both nicks empty.
    for (const auto& sent : WaybillCalls()) {
        EXPECT_EQ(sent.at("shop_id"), "0");
        EXPECT_EQ(sent.at("seller_nick"), "手工补单");
    }
    EXPECT_EQ(WaybillCalls().size(), 3u);
    // Two parcels from three calls, as the refused row leaves none. The three bars in a row
    // enclose the empty seller and buyer nicks.
    EXPECT_EQ(
        Rows("select tids,receiver_detail,seller_nick,buyer_nick,consign_status,memo from "
             "package order by id"),
        (std::vector<std::string>{WideToUtf8A(orderNos[0]) + "|文三路1号|||NONE|补单操作",
                                  WideToUtf8A(orderNos[2]) + "|北京东路33号|||NONE|补单操作"}));
}

TEST_F(GiftSupplementDialogsGuiTest, StopEndsTheImportAndNamesTheOrderInFlight)
{
    const std::wstring path = WriteReceivers(L"张三|13800000001||浙江省|杭州市|西湖区|文三路1号\n"
                                             L"李四|13800000002||浙江省|宁波市|海曙区|中山路2号\n");
    // The first answer is held back, which leaves time to stop while that request is open.
    m_site.Relay().Script(
        FakeGiftSite::kWaybill,
        {{FakeGiftSite::Answer(FakeGiftSite::kWaybill, R"({"cp_code":"YTO","waybill_code":"L"})"),
          200, 800}});
    CImportAddressTxtDlg dialog(nullptr, SampleGiftExpress(), SampleGiftSender());
    Prepare(dialog, path);
    // The first step waits for the request to arrive; stopping sooner could end the run with no
    // order in flight to name.
    RunImport(dialog, {},
              {[&] { return m_site.Relay().CallCount(FakeGiftSite::kWaybill) == 1; },
               [&] {
                   // The same handler that started the run stops it when called during one.
                   dialog.OnStartStop();
                   return true;
               }},
              [&] {
                  const auto records = dialog.Records();
                  EXPECT_EQ(records[0]->waybill_code.GetValue(), L"失败");
                  EXPECT_TRUE(Has(records[0]->m_previewText, records[0]->order_no))
                      << "the order the site may have charged";
                  EXPECT_TRUE(Has(Value(dialog.LogBox()), records[0]->order_no));
                  // The second row keeps its initial text, since the stop came before its turn.
                  EXPECT_EQ(records[1]->waybill_code.GetValue(), L"待获取");
              });
    // Checked after the dialog has closed, so a late request for the second row would be counted
    // too.
    EXPECT_EQ(m_site.Relay().CallCount(FakeGiftSite::kWaybill), 1);
    EXPECT_EQ(Rows("select count(*) from package"), (std::vector<std::string>{"0"}));
}

TEST_F(GiftSupplementDialogsGuiTest, ImportedParcelThatCannotBeStoredShowsItsWaybill)
{
    const std::wstring path = WriteReceivers(L"张三|13800000001||浙江省|杭州市|西湖区|文三路1号\n");
    // With the table gone before the run starts, the waybill is issued but its parcel has nowhere
    // to go.
    m_gift.ExecDML("drop table package;");
    CImportAddressTxtDlg dialog(nullptr, SampleGiftExpress(), SampleGiftSender());
    Prepare(dialog, path);
    RunImport(dialog, {}, {}, [&] {
        // A reference into the dialog's own rows, valid here because this runs before the dialog
        // is closed.
        const CImportAddressRecord& record = *dialog.Records()[0];
        const std::wstring text = KeptText(L"GW" + record.order_no);
        EXPECT_EQ(record.waybill_code.GetValue(), L"失败");
        EXPECT_EQ(record.m_previewText, text);
        // The log puts the row number, counted from 1, before the same full text that the preview
        // shows.
        EXPECT_TRUE(Has(Value(dialog.LogBox()), L"补单失败 1，" + text))
            << WideToUtf8A(Value(dialog.LogBox()));
        // The paid waybill must be kept for an imported row just as for a typed order.
        EXPECT_EQ(KeptWaybills(), std::vector<std::string>{"GW" + WideToUtf8A(record.order_no)});
    });
}
