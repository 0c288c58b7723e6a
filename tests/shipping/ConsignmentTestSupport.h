#pragma once

// A fixture for the consignment tests: the loopback relay and a fresh trade
// database of the platform call tests, a fixed clock in UTC+8 with a platform
// clock offset of +120 s, trades stored with one statement each, a sink that
// records the log, and CSV files written into a temporary folder.

#include "common/JobSink.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "platform/SystemSettings.h"
#include "tests/db/TradeDBTestSupport.h"
#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/net/PlatformCallTestSupport.h"
#include "tests/support/TestData.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace daxtest {

inline constexpr const char* kOfflineSend = "alibaba.ascp.logistics.offline.send";
inline constexpr const char* kResend = "alibaba.ascp.logistics.consign.resend";
inline constexpr const char* kApiUseAdd = "dax.topapiuse.add";

/// Local and platform stamps of the fixture's clock.
inline const std::wstring kLocalStamp = L"2023-11-15 06:13:20";
inline const std::wstring kPlatformStamp = L"2023-11-15 06:15:20";

struct LoggedLine {
    LogSeverity severity;
    std::wstring text;
    bool operator==(const LoggedLine&) const = default;
};

inline void PrintTo(const LoggedLine& line, std::ostream* out)
{
    *out << (line.severity == LogSeverity::Error ? "error " : "info ")
         << ::testing::PrintToString(line.text);
}

class ConsignmentLogSink : public IJobSink {
public:
    void Log(LogSeverity severity, std::wstring text) override
    {
        std::lock_guard lock(m_mutex);
        lines.push_back({severity, text});
        if (onLine)
            onLine(lines.back());
    }
    void SetStatus(int, std::wstring) override {}

    std::vector<LoggedLine> lines;
    std::function<void(const LoggedLine&)> onLine;

private:
    std::mutex m_mutex;
};

inline LoggedLine Info(std::wstring text)
{
    return {LogSeverity::Info, std::move(text)};
}
inline LoggedLine Error(std::wstring text)
{
    return {LogSeverity::Error, std::move(text)};
}

class ConsignmentTest : public PlatformCallTest {
protected:
    void SetUp() override
    {
        PlatformCallTest::SetUp();
        m_clock.emplace(120);
        m_dir = MakeTempDir("consign");
        m_relay.Respond(kOfflineSend,
                        [](const daxfake::RelayCall&) { return Confirmed(kOfflineSend); });
        m_relay.Respond(kResend, [](const daxfake::RelayCall&) { return Confirmed(kResend); });
    }
    void TearDown() override
    {
        m_clock.reset();
        std::filesystem::remove_all(m_dir);
        PlatformCallTest::TearDown();
    }

    static daxfake::RelayAnswer Confirmed(const char* method)
    {
        return {daxfake::SendConfirmedAnswer(method)};
    }

    /// A trade and its sub-orders: each sub-order as (status, refund status).
    void AddTrade(const std::string& tid, const std::string& nick,
                  const std::vector<std::pair<std::string, std::string>>& orders,
                  const std::string& receiver = "张三", const std::string& buyer = "买家")
    {
        std::string sql = "insert into trade(tid,seller_nick,status,receiver_name,receiver_mobile,"
                          "receiver_address,buyer_nick,dbmodified) values('" +
                          tid + "','" + nick + "','WAIT_SELLER_SEND_GOODS'," + SqlQuote(receiver) +
                          ",'13800000000','某路1号'," + SqlQuote(buyer) +
                          ",'2020-01-01 00:00:00');";
        int n = 0;
        for (const auto& [status, refund] : orders)
            sql += "insert into tradeorder(tid,oid,status,refund_status) values('" + tid + "','" +
                   tid + "-" + std::to_string(++n) + "','" + status + "','" + refund + "');";
        ASSERT_GE(m_db.ExecDML(sql), 0) << sql;
    }

    /// A UTF-8 file in the temporary folder.
    std::wstring WriteFile(const std::string& name, const std::string& content)
    {
        const auto path = m_dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return Utf8ToWide(path.string());
    }

    std::filesystem::path m_dir;
    ConsignmentLogSink m_sink;

private:
    std::optional<TradeClockScope> m_clock;
};

} // namespace daxtest
