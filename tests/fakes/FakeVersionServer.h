#pragma once

// The vendor's version-file server on 127.0.0.1 (cpp-httplib): GET of the
// version file's path answers the body set last (200), or the status set
// with SetStatus; every other path is 404. Counts the GETs of the file.

#include <memory>
#include <string>

namespace daxfake {

class FakeVersionServer {
public:
    static constexpr const char* kPath = "/topclient/soft_version_20240426.xml";

    FakeVersionServer();
    ~FakeVersionServer();
    FakeVersionServer(const FakeVersionServer&) = delete;
    FakeVersionServer& operator=(const FakeVersionServer&) = delete;

    void SetBody(std::string body);
    /// Answers GETs with this status and no body (0 restores the body).
    void SetStatus(int status);
    /// The address of the version file.
    std::string Url() const;
    int Hits() const;

    /// A version file with these texts (and an updatermd5 element when given).
    static std::string VersionFile(const std::string& state, const std::string& version,
                                   const std::string& content = "说明",
                                   const std::string& url = "https://example.test/page",
                                   const std::string& updaterMd5 = {});

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace daxfake
