#pragma once

// The partner print-data service on 127.0.0.1 (cpp-httplib, optionally TLS
// with the test CA). POST /pelk/postPelkPrintData takes one JSON object on a
// single line ending in a line feed, with sixteen string members in
// ascending key order and sign = lower-case MD5 of word + type + waybillcode
// + timestamp + word (OpenSSL). A request that breaks one of these rules is
// answered {"code":"4001","msg":<the rule>}; a good one with the reply mode's
// answer. Every request is recorded with what the check found.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace daxfake {

struct PelkRequest {
    std::string contentType;
    std::string body;
    std::map<std::string, std::string> members; ///< the body's members, UTF-8
    std::string fault;                          ///< empty when every check passed
};

class FakePelkServer {
public:
    enum class Reply {
        Accepted, ///< {"code":"1000","msg":"ok","data":{"pelkcode":"PK<waybillcode>"}}
        Refused,  ///< {"code":"2001","msg":"运单号重复"}
        AcceptedWithoutPelkcode, ///< {"code":"1000"}
        LeadingBlanks,           ///< " \r\n\t" before the accepted answer
        NotJson,                 ///< "<html>busy</html>"
        Silent,                  ///< no answer until the server stops
    };

    explicit FakePelkServer(std::string word, bool tls = false);
    ~FakePelkServer();
    FakePelkServer(const FakePelkServer&) = delete;
    FakePelkServer& operator=(const FakePelkServer&) = delete;

    void SetReply(Reply reply);
    /// "http(s)://127.0.0.1:PORT/pelk/postPelkPrintData".
    std::string Url() const;
    std::vector<PelkRequest> Requests() const;

    /// The sign the service expects.
    static std::string Sign(const std::string& word, const std::string& type,
                            const std::string& waybillcode, const std::string& timestamp);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace daxfake
