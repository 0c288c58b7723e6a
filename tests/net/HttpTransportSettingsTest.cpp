/*
 * Follows the transport settings from an ini file into a working client. Loading overlays file
 * values on a settings object that starts with defaults, and applying passes that object to an
 * HttpClient. The first test covers loading alone, over good, missing and unusable values; the
 * second takes both steps and judges them by requests to a TLS server.
 */
#include "net/HttpTransportSettings.h"

#include "tests/fakes/FakeHttpServer.h"
#include "tests/fakes/TestCertificates.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class HttpTransportSettingsTest : public testing::Test {
protected:
    std::filesystem::path m_folder = daxtest::MakeTempDir("httpsettings");
    // Built from m_folder, so it must stay declared after it: members are initialized in order of
    // declaration.
    std::filesystem::path m_file = m_folder / "daxClient.ini";

    void TearDown() override { std::filesystem::remove_all(m_folder); }
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before the loader opens the file. Opening it also discards earlier content.
    void WriteIni(const std::string& text) { std::ofstream(m_file) << text; }
};

} // namespace

// A missing or empty value keeps the default silently. A cap that is not a positive number also
// keeps it, but is logged: maxbodybytes=-5 leaves kDefaultMaxBodyBytes in place and the log
// mentions the key.
TEST_F(HttpTransportSettingsTest, FileValuesReplaceTheDefaults)
{
    constexpr size_t kDefault = xnet::HttpClient::kDefaultMaxBodyBytes;
    const struct {
        const char* note;
        const char* ini; // nullptr: no file
        const char* caFile;
        size_t maxBodyBytes;
        bool logged;
    } cases[] = {
        {"no file", nullptr, "", kDefault, false},
        {"no section", "[log]\nlevel=700\n", "", kDefault, false},
        {"both values", "[http]\ncafile=/etc/ca.pem\nmaxbodybytes=1000\n", "/etc/ca.pem", 1000,
         false},
        {"empty values", "[http]\ncafile=\nmaxbodybytes=\n", "", kDefault, false},
        {"text where the number belongs", "[http]\nmaxbodybytes=big\n", "", kDefault, true},
        {"negative cap", "[http]\nmaxbodybytes=-5\n", "", kDefault, true},
        {"zero cap", "[http]\nmaxbodybytes=0\n", "", kDefault, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Keeps one row's file from reaching the next; removing a file that does not exist is no
        // error.
        std::filesystem::remove(m_file);
        if (row.ini)
            WriteIni(row.ini);
        daxtest::LogCapture log;
        HttpTransportSettings settings;
        LoadHttpTransportSettings(settings, m_file);
        EXPECT_EQ(settings.caFile, row.caFile);
        EXPECT_EQ(settings.maxBodyBytes, row.maxBodyBytes);
        // Checked in both directions, so a needless log line for a good or absent value fails as
        // well.
        EXPECT_EQ(log.Contains("maxbodybytes"), row.logged);
    }
}

TEST_F(HttpTransportSettingsTest, ClientTrustsTheConfiguredCaAndCapsBodies)
{
    daxfake::FakeHttpServer tls{daxfake::FakeHttpServer::Tls::kTestCa};
    WriteIni("[http]\ncafile=" + daxfake::GetTestCertificates().caFile + "\nmaxbodybytes=1000\n");
    HttpTransportSettings settings;
    LoadHttpTransportSettings(settings, m_file);
    xnet::HttpClient client{0};
    client.SetTimeouts(2000ms, 3000ms);

    // Builds a new request and response for each call, so no success flag or error text carries
    // over. The response is read as soon as ProcessRequest returns.
    auto get = [&](const std::string& path) {
        auto request = std::make_shared<xnet::HttpRequest>();
        request->type = xnet::kHttpGet;
        request->url = tls.Url(path);
        auto response = std::make_shared<xnet::HttpResponse>();
        client.ProcessRequest(request, response);
        return response;
    };
    // Must come before the settings are applied: this failure shows that the later success is due
    // to the configured CA file.
    EXPECT_FALSE(get("/ok")->success) << "the system store does not know the test CA";

    ApplyHttpTransportSettings(settings, client);
    const auto ok = get("/ok");
    EXPECT_TRUE(ok->success) << ok->errorText;
    // The cap is inclusive: with 1000 configured, a body of 1000 bytes passes and one of 1001
    // fails, with the configured limit in the error text.
    EXPECT_TRUE(get("/bytes?n=1000")->success);
    const auto over = get("/bytes?n=1001");
    EXPECT_FALSE(over->success);
    EXPECT_EQ(over->errorText, "response larger than 1000 bytes");
}
