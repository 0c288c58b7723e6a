/*
 * Answers one POST route as a strict print-data service would: the request is checked for form,
 * members and signature, recorded with the first fault found, and then answered with that fault or
 * with the reply mode the test has set. Serve does this on the server's threads, while the test
 * changes the mode and reads the records under the same mutex. The shared word is fixed before
 * listening starts and is read without the lock. On destruction the stop flag is raised first, to
 * release requests held by the silent mode.
 */
#include "tests/fakes/FakePelkServer.h"

#include "tests/fakes/LoopbackListen.h"
#include "tests/fakes/TestCertificates.h"

#include <condition_variable>
#include <cstdio>
#include <httplib.h>
#include <json/reader.h>
#include <mutex>
#include <openssl/evp.h>
#include <thread>

namespace daxfake {

namespace {

constexpr const char* kPath = "/pelk/postPelkPrintData";

// The order counts: Check walks this list and expects each name further on in the body than the
// one before it. A new member has to go in at its sorted place.
const char* const kMembers[] = {
    "express",         "printcustom",   "printdata",         "printdata_sign", "receiver_city",
    "receiver_mobile", "receiver_name", "receiver_province", "shop_session",   "sign",
    "template_url",    "tid",           "timestamp",         "type",           "userid",
    "waybillcode"};

// What is wrong with the body; empty when it is as the service wants it.
std::string Check(const std::string& body, const std::string& word,
                  std::map<std::string, std::string>& members)
{
    if (body.empty() || body.back() != '\n')
        return "body does not end in a line feed";
    // The first line feed must be the last character, so indented JSON fails here.
    if (body.find('\n') != body.size() - 1 || body.find('\r') != std::string::npos)
        return "body is not one line";
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    if (!reader->parse(body.data(), body.data() + body.size(), &root, nullptr) || !root.isObject())
        return "body is not a JSON object";
    // Counted before the loop, because root[name] adds a null entry for a missing name. With the
    // count right and each listed name found as a string, there is no room for an unknown member.
    if (root.size() != std::size(kMembers))
        return "body has " + std::to_string(root.size()) + " members";
    size_t last = 0;
    for (const char* name : kMembers) {
        const Json::Value& value = root[name];
        if (!value.isString())
            return std::string("member ") + name + " is missing or not a string";
        members[name] = value.asString();
        // The parsed object no longer shows order or spacing, so the raw text is searched. A blank
        // before the colon makes the search fail. Quoted text inside a value cannot match, as its
        // closing quote has a backslash before it.
        const size_t at = body.find("\"" + std::string(name) + "\":");
        if (at == std::string::npos || at < last)
            return std::string("member ") + name + " is out of order or spaced";
        last = at;
    }
    if (members["type"] != "TB")
        return "type is not TB";
    // Last, because it needs the members collected above. Those read before an earlier fault stay
    // in the map for the test to see.
    if (members["sign"] !=
        FakePelkServer::Sign(word, members["type"], members["waybillcode"], members["timestamp"]))
        return "sign error";
    return {};
}

} // namespace

struct FakePelkServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool tls = false;
    std::string word;
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    Reply reply = Reply::Accepted;
    std::vector<PelkRequest> requests;

    void Serve(const httplib::Request& request, httplib::Response& response)
    {
        PelkRequest recorded;
        recorded.contentType = request.get_header_value("Content-Type");
        recorded.body = request.body;
        // A prefix test, so "application/json;charset=UTF-8" passes too. With another type the
        // body is not checked and members stays empty.
        if (recorded.contentType.rfind("application/json", 0) != 0)
            recorded.fault = "content type is not JSON";
        else
            recorded.fault = Check(request.body, word, recorded.members);
        // The check is done without the lock; from here on it covers the record and the reply
        // mode.
        std::unique_lock lock(mutex);
        // Stored before the answer is chosen, so a test can see a request that the silent mode is
        // still holding.
        requests.push_back(recorded);
        if (!recorded.fault.empty()) {
            // The fault goes in unescaped: its texts are fixed words, listed names and a count,
            // with no quotes among them.
            response.set_content(R"({"code":"4001","msg":")" + recorded.fault + "\"}",
                                 "application/json");
            return;
        }
        const std::string accepted = R"({"code":"1000","msg":"ok","data":{"pelkcode":"PK)" +
                                     recorded.members["waybillcode"] + "\"}}";
        switch (reply) {
        case Reply::Accepted:
            response.set_content(accepted, "application/json");
            break;
        case Reply::Refused:
            response.set_content(R"({"code":"2001","msg":"运单号重复"})", "application/json");
            break;
        case Reply::AcceptedWithoutPelkcode:
            response.set_content(R"({"code":"1000"})", "application/json");
            break;
        case Reply::LeadingBlanks:
            response.set_content(" \r\n\t" + accepted, "application/json");
            break;
        case Reply::NotJson:
            response.set_content("<html>busy</html>", "text/html");
            break;
        case Reply::Silent:
            // The wait releases the mutex, so Requests and SetReply still work meanwhile. A later
            // change of mode does not free this request; stopping the server does.
            stopping.wait(lock, [this] { return stopped; });
            break;
        }
    }
};

FakePelkServer::FakePelkServer(std::string word, bool tls) : m_impl(std::make_unique<Impl>())
{
    Impl& impl = *m_impl;
    impl.word = std::move(word);
    impl.tls = tls;
    if (tls) {
        const TestCertificates& certs = GetTestCertificates();
        impl.server = std::make_unique<httplib::SSLServer>(certs.serverCertFile.c_str(),
                                                           certs.serverKeyFile.c_str());
    } else {
        impl.server = std::make_unique<httplib::Server>();
    }
    // The reference stays valid because Impl lives on the heap and the server object can be
    // neither copied nor moved.
    impl.server->Post(kPath, [&impl](const httplib::Request& request, httplib::Response& response) {
        impl.Serve(request, response);
    });
    impl.port = ListenOnLoopback(*impl.server, impl.thread, "FakePelkServer cannot bind");
}

FakePelkServer::~FakePelkServer()
{
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->stopped = true;
    }
    m_impl->stopping.notify_all();
    StopListening(*m_impl->server, m_impl->thread, m_impl->port);
}

void FakePelkServer::SetReply(Reply reply)
{
    // Takes effect for requests that reach the reply switch afterwards.
    std::lock_guard lock(m_impl->mutex);
    m_impl->reply = reply;
}

std::string FakePelkServer::Url() const
{
    return std::string(m_impl->tls ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(m_impl->port) + kPath;
}

std::vector<PelkRequest> FakePelkServer::Requests() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->requests;
}

std::string FakePelkServer::Sign(const std::string& word, const std::string& type,
                                 const std::string& waybillcode, const std::string& timestamp)
{
    // The word stands at both ends: word "w", type "TB", waybillcode "7" and timestamp "9" give
    // "wTB79w".
    const std::string text = word + type + waybillcode + timestamp + word;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    // Two hex digits and the terminator. The zero padding in the format keeps byte 10 as "0a", so
    // the 16 bytes of an MD5 make 32 characters.
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

} // namespace daxfake
