/*
 * Checks how an imported list of waybill and order numbers becomes rows, and what sending one row
 * reports back. File cells are mapped to fields by chosen column numbers after the file's shape is
 * checked. SendListRow then returns an outcome holding the texts to show, whether a send was
 * attempted and the row's new state.
 */
#include "shipping/WaybillListSend.h"

#include "tests/shipping/ConsignmentTestSupport.h"

using namespace daxtest;

namespace {

constexpr const char* kWaiting = "WAIT_SELLER_SEND_GOODS";

// Adds nothing to its base but the suite name. The row tests need no database, so they use plain
// TEST under another name, as GoogleTest doesn't allow TEST and TEST_F in one suite.
class WaybillListSendTest : public ConsignmentTest {};

// The preview starts with an old reason, so it would show up if an outcome merely passed on what
// the row already held.
WaybillListRow Row(std::wstring waybill, std::wstring tid, int32_t state = kRowNotSent)
{
    WaybillListRow row;
    row.waybillCode = std::move(waybill);
    row.tid = std::move(tid);
    row.preview = L"旧原因";
    row.sendState = state;
    return row;
}

} // namespace

TEST(WaybillListRowTest, FileRowsFillTheChosenColumns)
{
    // Columns 0, 2 and 5 of a three-cell row: the first two give W and T, while 5 lies past the
    // end. A column of -1, as below, gives an empty field too.
    const WaybillListRow row = WaybillListRowOf({L"W", L"", L"T"}, {0, 2, 5});
    EXPECT_EQ(row.waybillCode, L"W");
    EXPECT_EQ(row.tid, L"T");
    EXPECT_EQ(row.oid, L""); // shorter row: empty
    EXPECT_EQ(row.sendState, kRowNotSent);
    EXPECT_EQ(WaybillListRowOf({L"W"}, {0, 1, -1}).tid, L"");
}

TEST(WaybillListRowTest, RowsThatCannotFillTheList)
{
    // Only the first row's width is judged, and it counts cells, not filled ones.
    const struct {
        const char* note;
        CsvRowList rows;
        const wchar_t* error;
    } cases[] = {
        {"no rows", {}, kWaybillListNoRowsText},
        {"one cell in the first row", {{L"单号"}, {L"A", L"B"}}, kWaybillListNarrowText},
        {"two cells, one empty, still two", {{L"单号", L""}}, nullptr},
        {"short later rows are fine", {{L"a", L"b"}, {L"A"}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(WaybillListRowsError(c.rows), c.error);
    }
    EXPECT_EQ(FirstListFileRow(true), 1u);
    EXPECT_EQ(FirstListFileRow(false), 0u);
}

TEST_F(WaybillListSendTest, EachRowOutcome)
{
    AddTrade("1", "店铺", {{kWaiting, "NO_REFUND"}});
    // The open refund keeps trade 2 from being sent, so its row is reported as not found although
    // the trade exists.
    AddTrade("2", "店铺", {{kWaiting, "WAIT_SELLER_AGREE"}});
    const struct {
        const char* note;
        ConsignMode mode;
        WaybillListRow row;
        bool attempted;
        std::wstring result;
        std::wstring preview;
        bool keepPreview;
        int32_t state;
    } cases[] = {
        {"already sent", ConsignMode::Send, Row(L"W", L"1", kRowSent), false, L"", L"", false,
         kRowNotSent},
        {"no order number, no waybill", ConsignMode::Send, Row(L"", L""), true, kEmptyTidText, L"",
         true, kRowNotSent},
        {"no waybill", ConsignMode::Send, Row(L"", L"1"), true, kEmptyWaybillText, L"", true,
         kRowNotSent},
        {"not found locally", ConsignMode::Send, Row(L"W", L"2"), true, L"发货失败",
         kSendNotFoundText, false, kRowNotSent},
        {"re-send not found", ConsignMode::Resend, Row(L"W", L"1"), true, L"修改物流失败",
         kResendNotFoundText, false, kRowNotSent},
        {"sent", ConsignMode::Send, Row(L"W", L"1"), true, L"发货成功", L"", false, kRowSent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const WaybillListOutcome outcome =
            SendListRow(c.mode, c.row, kAllShopsChoice, L"YTO", nullptr, m_context);
        EXPECT_EQ(outcome.attempted, c.attempted);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.preview, c.preview);
        EXPECT_EQ(outcome.keepPreview, c.keepPreview);
        EXPECT_EQ(outcome.sendState, c.state);
    }
    // Only the last case passes all the local checks, so just one send reaches the platform.
    EXPECT_EQ(m_relay.CallCount(kOfflineSend), 1);
}

TEST_F(WaybillListSendTest, RefusalKeepsTheReasonAndLocalFailureStillCountsAsSent)
{
    AddTrade("1", "店铺", {{kWaiting, "NO_REFUND"}});
    m_relay.Script(kResend, {{daxfake::FakePlatformRelay::ErrorAnswer(15, "Remote service error",
                                                                      "isv.x", "不能修改")}});
    // With the shop named, the re-send reaches the platform; the same row under the all-shops
    // choice is reported as not found in the test above.
    WaybillListOutcome outcome =
        SendListRow(ConsignMode::Resend, Row(L"W", L"1"), kShop, L"YTO", nullptr, m_context);
    EXPECT_EQ(outcome.result, L"修改物流失败");
    EXPECT_NE(outcome.preview.find(L"不能修改"), std::wstring::npos);
    EXPECT_EQ(outcome.sendState, kRowNotSent);

    // The platform accepts, but the sub-order update is refused. The row must still become sent,
    // or the user would send it again; the local problem is told in the preview only.
    ASSERT_GE(m_db.ExecDML("create trigger refuse before update on tradeorder "
                           "begin select raise(abort,'locked'); end;"),
              0);
    outcome = SendListRow(ConsignMode::Send, Row(L"W", L"1"), kShop, L"YTO", nullptr, m_context);
    EXPECT_EQ(outcome.result, L"发货成功");
    EXPECT_EQ(outcome.preview, kLocalUpdateFailedText);
    EXPECT_EQ(outcome.sendState, kRowSent);
}
