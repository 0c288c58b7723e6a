/*
 * Exercises the dialogs for supplement orders: the entry form with its address parsing and area
 * lists, the command that stores and prints a typed order, and the import of receivers from a text
 * file. The fixture answers waybill requests and address parsing through a fake relay, and
 * replaces clipboard, area list and message boxes with functions the tests control. Parsing,
 * waybill requests and import finish later than the call that starts them, so each is followed by
 * a step that polls for its end before results are read. Once the modal call returns, the tests
 * check the dialog's fields, the print filter and the stored rows.
 */
#include "shipping/ui/AddressReportCtrl.h"
#include "shipping/ui/SupplementOrderCommands.h"
#include "shipping/ui/WaybillImportAddressTxtDlg.h"
#include "shipping/ui/WaybillSupplementDialog.h"
#include "tests/packages/PackageBuildFixture.h"
#include "tests/shipping/SupplementTestSupport.h"
#include "tests/shipping/ui/ConsignmentGuiSupport.h"
#include "tests/support/TestData.h"
#include "ui/DReportRows.h"

#include <filesystem>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

using namespace daxtest;

namespace {

using Texts = std::vector<std::wstring>;

// Returns the drop-down entries in shown order, whatever stands in the edit field, so tests can
// check both content and sorting.
Texts Entries(const wxComboBox* box)
{
    Texts entries;
    for (unsigned i = 0; i < box->GetCount(); ++i)
        entries.push_back(box->GetString(i).ToStdWstring());
    return entries;
}

std::wstring Value(const wxTextCtrl* box)
{
    return box->GetValue().ToStdWstring();
}

// Reads the edit field, which can hold a name that is not in the list, as with 台湾省 below.
std::wstring Value(const wxComboBox* box)
{
    return box->GetValue().ToStdWstring();
}

// SetSelection sends no event in wxWidgets, so the handler a user's choice would trigger is called
// by hand, after the selection it reads is in place.
void Choose(wxComboBox* box, int index, void (CInputSupplementDialog::*handler)(),
            CInputSupplementDialog& dialog)
{
    box->SetSelection(index);
    (dialog.*handler)();
}

// Provinces under 1, cities under 33, districts under 3301.
std::vector<AreaEntry> Areas(int parent)
{
    // The entries are unsorted on purpose. The tests expect them by name: 江苏省 before 浙江省 although
    // given second, and 宁波市 (3302) before 杭州市 (3301), so neither the given order nor the id
    // decides. A parent without a case, such as 32, has no children.
    switch (parent) {
    case 1:
        return {{33, L"浙江省"}, {32, L"江苏省"}};
    case 33:
        return {{3302, L"宁波市"}, {3301, L"杭州市"}};
    case 3301:
        return {{330106, L"西湖区"}, {330102, L"上城区"}};
    default:
        return {};
    }
}

class SupplementDialogsGuiTest : public PackageBuildTest {
protected:
    void SetUp() override
    {
        PackageBuildTest::SetUp();
        // Needed by every test that parses an address, since the parser's requests go through this
        // relay.
        ServeAddressParser(m_relay);
        m_dir = MakeTempDir("supplement-gui");
        // Every waybill gets its own number.
        m_relay.Respond(kWaybillGet, [this](const daxfake::RelayCall&) {
            // The counter is raised before use, so the first waybill is SW1. Tests that name SW1
            // or SW2 rely on a fresh fixture per test.
            return daxfake::RelayAnswer{
                WaybillAnswer(WaybillItem("1", "SW" + std::to_string(++m_waybills)))};
        });
    }
    void TearDown() override
    {
        // The directory goes first, while the fixture is still whole; remove_all does not mind
        // files left in it.
        std::filesystem::remove_all(m_dir);
        PackageBuildTest::TearDown();
    }

    /// The entry dialog with the test's areas, parser and message boxes.
    void Prepare(CInputSupplementDialog& dialog, std::wstring clipboard)
    {
        // Call before the dialog is shown: it fills the province list and takes over the clipboard
        // text as it opens.
        dialog.SetAreaListFunction(Areas);
        // The text is captured by value because the function is called after Prepare has returned.
        dialog.SetClipboardFunction([clipboard] { return clipboard; });
        dialog.SetAddressParser(AddressParserOf(m_dax, m_list));
        // Recording the text and icon instead of showing a box keeps a second modal loop from
        // holding up the steps.
        dialog.SetMessageFunction([this](const std::wstring& text, long icon) {
            m_boxes.push_back({text, icon});
        });
    }
    std::function<bool()> Step(std::function<bool()> step) { return step; }

    std::filesystem::path m_dir;
    // Messages in the order they were raised; an empty list means the user was not interrupted.
    std::vector<Box> m_boxes;
    int m_waybills = 0;
};

} // namespace

TEST_F(SupplementDialogsGuiTest, PastedAddressFillsTheFieldsFromTheParser)
{
    CInputSupplementDialog dialog(nullptr);
    // Seven fields parted by bars: name, mobile, phone, province, city, district and street
    // address. An empty field keeps its bar, as in the texts further down.
    Prepare(dialog, L"张三|13800000001|0571-9|浙江省|杭州市|西湖区|文三路1号");
    // The pasted text is parsed in the background, so being shown is not enough; the fields are
    // read only once no answer is pending.
    DriveModal({[&] { return dialog.IsShown() && !dialog.ParsePending(); },
                [&] {
                    EXPECT_EQ(dialog.GetTitle(), wxString(L"补单录入"));
                    // The pasted text stays as it was; parsing only fills the other boxes.
                    EXPECT_EQ(Value(dialog.DetailText()),
                              L"张三|13800000001|0571-9|浙江省|杭州市|西湖区|文三路1号");
                    EXPECT_EQ(Value(dialog.NameBox()), L"张三");
                    EXPECT_EQ(Value(dialog.MobileBox()), L"13800000001");
                    EXPECT_EQ(Value(dialog.ProvinceBox()), L"浙江省");
                    EXPECT_EQ(Value(dialog.CityBox()), L"杭州市");
                    EXPECT_EQ(Value(dialog.DistrictBox()), L"西湖区");
                    EXPECT_EQ(Value(dialog.AddressBox()), L"文三路1号");
                    // The phone is left to the user.
                    EXPECT_EQ(Value(dialog.PhoneBox()), L"");
                    // The parser supplies no order number, so the dialog must have made one
                    // itself.
                    EXPECT_FALSE(Value(dialog.OrderNoBox()).empty());
                    // A parser that fails empties the parsed fields.
                    dialog.DetailText()->SetValue(L"down again");
                    // Setting the text starts a new parse, so the step ends here and the result is
                    // checked after another wait.
                    return true;
                },
                [&] { return !dialog.ParsePending(); },
                [&] {
                    EXPECT_EQ(Value(dialog.NameBox()), L"");
                    EXPECT_EQ(Value(dialog.ProvinceBox()), L"");
                    // Only the answer for the text still shown counts.
                    dialog.DetailText()->SetValue(L"李四|13900000002||江苏省|南京市|玄武区|一号");
                    // Replaces the text while the parse for 李四 is still open. If that answer were
                    // taken when it came in, the name below could be 李四 instead of 王五.
                    dialog.DetailText()->SetValue(L"王五|13700000003||浙江省|宁波市|海曙区|二号");
                    return true;
                },
                [&] { return !dialog.ParsePending(); },
                [&] {
                    EXPECT_EQ(Value(dialog.NameBox()), L"王五");
                    EXPECT_EQ(Value(dialog.AddressBox()), L"二号");
                    dialog.EndModal(wxID_CANCEL);
                    return true;
                }},
               [&] { EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL); });
}

TEST_F(SupplementDialogsGuiTest, CascadeRequiredFieldsAndOrderNumbers)
{
    CInputSupplementDialog dialog(nullptr);
    Prepare(dialog, L"");
    std::wstring firstNumber;
    DriveModal(
        {[&] { return dialog.IsShown(); },
         [&] {
             // An empty clipboard: an order number and nothing else.
             firstNumber = Value(dialog.OrderNoBox());
             EXPECT_FALSE(firstNumber.empty());
             EXPECT_EQ(Value(dialog.DetailText()), L"");
             EXPECT_EQ(Entries(dialog.ProvinceBox()), (Texts{L"江苏省", L"浙江省"}));
             EXPECT_EQ(dialog.ProvinceBox()->GetSelection(), wxNOT_FOUND);
             EXPECT_EQ(dialog.CityBox()->GetCount(), 0u);
             // A province lists its cities and selects none.
             Choose(dialog.ProvinceBox(), 1, &CInputSupplementDialog::OnProvinceChanged, dialog);
             // Index 1 is 浙江省 in the sorted list, with id 33, so the cities come from Areas(33).
             EXPECT_EQ(Entries(dialog.CityBox()), (Texts{L"宁波市", L"杭州市"}));
             EXPECT_EQ(dialog.CityBox()->GetSelection(), wxNOT_FOUND);
             // OK without city and address names both, in order.
             dialog.NameBox()->SetValue(L"张三");
             dialog.MobileBox()->SetValue(L"138");
             dialog.OnConfirm();
             // Name and mobile are filled by now. The district is empty too but goes unnamed, as
             // it is not a required field.
             EXPECT_EQ(m_boxes, (std::vector<Box>{
                                    {L"【收件人城市】【收件人详细地址】为必填项", wxICON_ERROR}}));
             EXPECT_TRUE(dialog.IsModal()) << "the dialog stays open";
             // A city selects its first district at once.
             Choose(dialog.CityBox(), 1, &CInputSupplementDialog::OnCityChanged, dialog);
             // Index 1 is 杭州市, id 3301, and its districts again come sorted by name.
             EXPECT_EQ(Entries(dialog.DistrictBox()), (Texts{L"上城区", L"西湖区"}));
             EXPECT_EQ(dialog.DistrictBox()->GetSelection(), 0);
             dialog.AddressBox()->SetValue(L"文三路1号");
             // An order number of blanks is replaced.
             dialog.OrderNoBox()->SetValue(L"   ");
             // Everything required is there now, so this call ends the modal loop with wxID_OK and
             // no further step is needed.
             dialog.OnConfirm();
             return true;
         }},
        [&] { EXPECT_EQ(dialog.ShowModal(), wxID_OK); });
    // Still the one box from the first attempt; the second confirm raised none.
    EXPECT_EQ(m_boxes.size(), 1u);
    // The public fields carry the result and are read after the dialog has closed. 上城区 was never
    // picked by hand: it is the first district, selected along with the city.
    EXPECT_EQ(dialog.receiver_state, L"浙江省");
    EXPECT_EQ(dialog.receiver_city, L"杭州市");
    EXPECT_EQ(dialog.receiver_district, L"上城区");
    EXPECT_FALSE(dialog.order_no.empty());
    EXPECT_NE(dialog.order_no, firstNumber);
    // Rules out that the three typed blanks ended up in the new number.
    EXPECT_EQ(dialog.order_no.find(L' '), std::wstring::npos);
}

TEST_F(SupplementDialogsGuiTest, PreselectedAreasAndTypedTexts)
{
    CInputSupplementDialog known(nullptr);
    Prepare(known, L"");
    // Fields set before ShowModal act as the preselection.
    known.receiver_state = L"浙江省";
    known.receiver_city = L"杭州市";
    DriveModal({[&] {
                   if (!known.IsShown())
                       return false;
                   EXPECT_EQ(Value(known.ProvinceBox()), L"浙江省");
                   EXPECT_EQ(Value(known.CityBox()), L"杭州市");
                   EXPECT_EQ(Entries(known.DistrictBox()), (Texts{L"上城区", L"西湖区"}));
                   // A preset city lists its districts but selects none, whereas a city picked by
                   // the user selects the first one.
                   EXPECT_EQ(known.DistrictBox()->GetSelection(), wxNOT_FOUND);
                   known.EndModal(wxID_CANCEL);
                   return true;
               }},
               [&] { known.ShowModal(); });

    CInputSupplementDialog typed(nullptr);
    Prepare(typed, L"");
    typed.receiver_state = L"台湾省";
    typed.receiver_city = L"台北市";
    DriveModal({[&] {
                   if (!typed.IsShown())
                       return false;
                   // A province not in the list is taken as typed; nothing is listed below.
                   EXPECT_EQ(Value(typed.ProvinceBox()), L"台湾省");
                   EXPECT_EQ(Value(typed.CityBox()), L"台北市");
                   // With no id for the typed province there is nothing to look up, yet the city
                   // text is kept.
                   EXPECT_EQ(typed.CityBox()->GetCount(), 0u);
                   // Blanks around the texts are put in on purpose: confirming trims them, so "
                   // A-1  " is stored as "A-1".
                   typed.NameBox()->SetValue(L"  张三 ");
                   typed.MobileBox()->SetValue(L" 138 ");
                   typed.AddressBox()->SetValue(L"中山路");
                   typed.OrderNoBox()->SetValue(L"  A-1  ");
                   typed.OnConfirm();
                   return true;
               }},
               [&] { EXPECT_EQ(typed.ShowModal(), wxID_OK); });
    EXPECT_EQ(typed.receiver_state, L"台湾省");
    EXPECT_EQ(typed.receiver_district, L"") << "a district left empty is accepted";
    EXPECT_EQ(typed.receiver_name, L"张三");
    EXPECT_EQ(typed.receiver_mobile, L"138");
    EXPECT_EQ(typed.order_no, L"A-1");
}

TEST_F(SupplementDialogsGuiTest, TypedOrderFromTheCommandIsStoredAndPrinted)
{
    // The command makes its own dialog, so no clipboard function can be set before it opens. Text
    // left on the system clipboard could fill the fields.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    std::vector<std::wstring> printed;
    // The chooser captures this by reference and returns its value at the time of the call.
    int chosen = 99; // first a template that was deleted
    SupplementOrderServices services;
    services.chooseTemplate = [&](wxWindow*) { return std::optional<int>(chosen); };
    services.printWaybills = [&](const std::wstring& filter) { printed.push_back(filter); };
    // The script holds a single refusal, so the first check of the address fails and the retry
    // gets through.
    m_relay.Script(kReachableJudge, {{ReachableAnswer(false, "不在服务范围")}});

    auto fill = [this](CWaybillSupplementDialog& dialog) {
        dialog.SetMessageFunction([this](const std::wstring& text, long icon) {
            m_boxes.push_back({text, icon});
        });
        // The quote checks that the name survives the SQL insert; it is compared unchanged at the
        // end.
        dialog.NameBox()->SetValue(L"O'Neil");
        dialog.ProvinceBox()->SetValue(L"浙江省");
        dialog.CityBox()->SetValue(L"杭州市");
        dialog.AddressBox()->SetValue(L"文三路1号");
        dialog.MobileBox()->SetValue(L"13800000001");
        dialog.SellerNickBox()->SetValue(kShop);
        dialog.SellerMemoBox()->SetValue(L"补发");
        dialog.OrderNoBox()->SetValue(L"T-1");
    };
    DriveModal(
        {[&] {
             // The dialog is created inside RunManualSupplementOrder, so it is looked up among the
             // shown windows and may not be there yet.
             auto* dialog = ShownDialog<CWaybillSupplementDialog>();
             if (!dialog)
                 return false;
             fill(*dialog);
             dialog->OnConfirm();
             return true;
         },
         [&] {
             // A deleted template: said, nothing asked, the dialog stays.
             EXPECT_EQ(m_boxes, (std::vector<Box>{{L"没有获取到快递模板", wxICON_INFORMATION}}));
             auto* dialog = ShownDialog<CWaybillSupplementDialog>();
             // The dialog holds its own template id, so it is changed together with what the
             // chooser will return.
             dialog->template_id = chosen = kTemplateId;
             dialog->OnConfirm();
             return true;
         },
         [&] { return m_boxes.size() == 2; },
         [&] {
             // Not served: the reason, and the user can correct and retry.
             EXPECT_EQ(m_boxes.back().text, L"不在服务范围");
             // The address check comes before the waybill request, so a refused address uses up no
             // waybill number.
             EXPECT_EQ(m_relay.CallCount(kWaybillGet), 0);
             ShownDialog<CWaybillSupplementDialog>()->OnConfirm();
             return true;
         }},
        [&] { EXPECT_TRUE(RunManualSupplementOrder(m_db, services, m_context)); });
    // Printing gets a filter for the one stored package and is called once, although OK was
    // pressed three times.
    EXPECT_EQ(printed, (std::vector<std::wstring>{L" (id=1)"}));
    // The last column was not typed in: 补单发货 is set for the user. The failed attempts left no rows
    // behind.
    EXPECT_EQ(Rows("select waybill_code,receiver_name,seller_nick,seller_memos,tid,package_memo "
                   "from packageinfo"),
              (std::vector<std::string>{"SW1|O'Neil|店铺|补发|T-1|补单发货"}));
    EXPECT_EQ(Count("batchpackage"), "1");
}

TEST_F(SupplementDialogsGuiTest, ImportRunsToOkAndPrintsTheStoredPackages)
{
    const std::wstring path =
        WriteBytes(m_dir / "receivers.txt",
                   WideToUtf8A(L"张三|13800000001||浙江省|杭州市|西湖区|文三路1号\r\n"
                               L"没有电话||||||\r\n"
                               L"李四|13800000002||浙江省|宁波市|海曙区|拒收路2号\r\n"
                               L"王五|13800000003||江苏省|南京市|玄武区|北京东路3号\r\n"));
    // The second receiver's waybill is refused.
    m_relay.Respond(kWaybillGet, [this](const daxfake::RelayCall& call) {
        // Takes the place of the answer from SetUp. The request text is searched for 拒收路, which
        // stands in the address of 李四 alone.
        const auto found = call.params.find("param_waybill_cloud_print_apply_new_request");
        if (found != call.params.end() && found->second.find("拒收路") != std::string::npos)
            return daxfake::RelayAnswer{
                // Returns before the counter is raised, so the receiver after the refused one gets
                // SW2, not SW3.
                daxfake::FakePlatformRelay::ErrorAnswer(15, "refused", "isv.r", "面单余额不足")};
        return daxfake::RelayAnswer{
            WaybillAnswer(WaybillItem("1", "SW" + std::to_string(++m_waybills)))};
    });
    std::vector<std::wstring> printed;
    int chooserCalls = 0;
    SupplementOrderServices services;
    services.chooseTemplate = [&](wxWindow*) {
        // Cancelled the first time: nothing starts.
        return ++chooserCalls == 1 ? std::nullopt : std::optional<int>(kTemplateId);
    };
    services.printWaybills = [&](const std::wstring& filter) { printed.push_back(filter); };
    using Dlg = CWaybillImportAddressTxtDlg;
    // Looked up anew in each step, because the command owns the dialog and creates it only once
    // the loop is running.
    auto dialog = [] { return ShownDialog<Dlg>(); };
    DriveModal(
        {[&] {
             Dlg* shown = dialog();
             // The start button is awaited as well, since a dialog can be found before its
             // controls exist.
             if (!shown || !shown->StartButton())
                 return false;
             shown->SetAddressParser(AddressParserOf(m_dax, m_list));
             // The fixed id shows up in the user_id column of the stored rows.
             shown->SetUserIdFunction([](const std::wstring&) { return L"99"; });
             shown->SetChooseFileFunction([path] { return path; });
             shown->SetMessageFunction([this](const std::wstring& text, long icon) {
                 m_boxes.push_back({text, icon});
             });
             EXPECT_EQ(shown->GetTitle(), wxString(L"导入补单信息"));
             // There is nothing to start before a file has been loaded.
             EXPECT_FALSE(shown->StartButton()->IsEnabled());
             Click(shown->ImportButton());
             return true;
         },
         [&] { return dialog()->GetRunState() == Dlg::kLoaded; },
         [&] {
             Dlg& shown = *dialog();
             EXPECT_TRUE(shown.StartButton()->IsEnabled());
             // Four lines but three records: the one without a phone is dropped while loading and
             // only noted in the log, so records and lines are numbered differently from there on.
             EXPECT_EQ(shown.Records().size(), 3u);
             EXPECT_NE(Value(shown.LogBox()).find(L"没有电话||||||   失败"), std::wstring::npos);
             // A corrected cell counts.
             shown.Records()[2]->receiver_address.SetValue(L"北京东路33号");
             // The chooser's first answer is empty, so this call must leave the dialog loaded and
             // ready for another try.
             shown.OnStartStop();
             EXPECT_EQ(chooserCalls, 1);
             EXPECT_EQ(shown.GetRunState(), Dlg::kLoaded) << "a cancelled chooser starts nothing";
             shown.OnStartStop();
             return true;
         },
         [&] { return dialog()->GetRunState() == Dlg::kReadyToClose; },
         [&] {
             Dlg& shown = *dialog();
             EXPECT_EQ(shown.StartButton()->GetLabel(), wxString(L"关闭"));
             const auto records = shown.Records();
             EXPECT_EQ(records[0]->waybill_code.GetValue(), L"SW1");
             EXPECT_EQ(records[0]->import_state, CImportAddressRecord::kDone);
             EXPECT_EQ(records[1]->waybill_code.GetValue(), L"失败");
             // A refused row shows 失败 but goes back to waiting and does not stop the run: the row
             // after it still gets its waybill.
             EXPECT_EQ(records[1]->import_state, CImportAddressRecord::kWaiting);
             EXPECT_NE(records[1]->m_previewText.find(L"面单余额不足"), std::wstring::npos);
             EXPECT_EQ(records[1]->m_previewShown, 1);
             // Row 3 holds the second waybill number, because the refused row 2 took none.
             EXPECT_EQ(records[2]->waybill_code.GetValue(), L"SW2");
             const std::wstring log = Value(shown.LogBox());
             EXPECT_NE(log.find(L" 1  补单成功  单号：SW1"), std::wstring::npos) << log;
             EXPECT_NE(log.find(L"2 记录获取面单失败，错误："), std::wstring::npos) << log;
             EXPECT_NE(log.find(L" 3  补单成功  单号：SW2"), std::wstring::npos) << log;
             // Errors go to the log and the preview, not to a box per row.
             EXPECT_TRUE(m_boxes.empty());
             Click(shown.StartButton());
             return true;
         }},
        [&] { EXPECT_TRUE(RunImportedSupplementOrders(m_db, services, m_context)); });
    // These are package ids, not row numbers: 王五 is row 3 of the grid but the second package
    // stored. The refused row has no id here.
    EXPECT_EQ(printed, (std::vector<std::wstring>{L"id in (1,2)"}));
    // One distinct code over two rows means that both packages went into the same batch.
    EXPECT_EQ(Rows("select count(distinct code),count(*) from batchpackage")[0], "1|2");
    // The second address is the one corrected in the grid after loading, 33号 and not the 3号 of the
    // file.
    EXPECT_EQ(Rows("select waybill_code,receiver_address,seller_nick,user_id,seller_memos "
                   "from packageinfo order by id"),
              (std::vector<std::string>{"SW1|文三路1号|店铺|99|", "SW2|北京东路33号|店铺|99|"}));
}

TEST_F(SupplementDialogsGuiTest, StopLetsTheCurrentRowFinish)
{
    // The lines end in \n alone here and in \r\n in the import test, so both line endings are
    // covered.
    const std::wstring path = WriteBytes(
        m_dir / "two.txt", WideToUtf8A(L"张三|13800000001||浙江省|杭州市|西湖区|文三路1号\n"
                                       L"李四|13800000002||浙江省|宁波市|海曙区|中山路2号\n"));
    // The first waybill takes a while: "停止" is pressed while it is asked for.
    m_relay.Script(kWaybillGet, {{WaybillAnswer(WaybillItem("1", "SLOW1")), 200, 300}});
    using Dlg = CWaybillImportAddressTxtDlg;
    // Created directly and not through the command, so its list of new package ids can be read
    // after it closes.
    Dlg dialog(nullptr, m_db, m_context);
    dialog.SetAddressParser(AddressParserOf(m_dax, m_list));
    dialog.SetChooseFileFunction([path] { return path; });
    dialog.SetChooseTemplateFunction([](wxWindow*) { return std::optional<int>(kTemplateId); });
    DriveModal({[&] {
                    if (!dialog.IsShown())
                        return false;
                    dialog.OnImportFile();
                    return true;
                },
                [&] { return dialog.GetRunState() == Dlg::kLoaded; },
                [&] {
                    // OnStartStop acts by run state: it starts a loaded import, stops a running
                    // one and closes the dialog after the end. The three calls in this test take
                    // these turns.
                    dialog.OnStartStop();
                    return true;
                },
                [&] { return m_relay.CallCount(kWaybillGet) == 1; },
                [&] {
                    dialog.OnStartStop();
                    // The label has not changed yet, because the run ends only after the row in
                    // progress.
                    EXPECT_EQ(dialog.StartButton()->GetLabel(), wxString(L"停止"));
                    return true;
                },
                [&] { return dialog.GetRunState() == Dlg::kReadyToClose; },
                [&] {
                    const auto records = dialog.Records();
                    EXPECT_EQ(records[0]->waybill_code.GetValue(), L"SLOW1")
                        << "the row in progress completes";
                    // The second row keeps its initial text, as no waybill was asked for it.
                    EXPECT_EQ(records[1]->waybill_code.GetValue(), L"待获取");
                    EXPECT_NE(Value(dialog.LogBox()).find(L"中断退出任务！！！"),
                              std::wstring::npos);
                    dialog.OnStartStop();
                    return true;
                }},
               [&] { EXPECT_EQ(dialog.ShowModal(), wxID_OK); });
    // The finished row is still handed on after a stop, so its package is not lost to the caller.
    EXPECT_EQ(dialog.new_package_ids, (std::vector<std::wstring>{L"1"}));
    EXPECT_EQ(m_relay.CallCount(kWaybillGet), 1);
}
