/*
 * Runs a WebSocket server on a thread of its own and answers from values a test has set. For each
 * frame, OnMessage records the payload, takes the next scripted step, parses the text, builds the
 * answer and then sends, delays or withholds it as the step says. Test threads and the server
 * thread share the state in Impl under one mutex. Texts and closes started by a test are posted to
 * the server thread, so they may take effect only after the call has returned.
 */
#include "tests/fakes/FakePrintComponent.h"

#include <deque>
#include <json/json.h>
#include <mutex>
#include <thread>
#include <websocketpp/config/asio_no_tls.hpp>
#include <websocketpp/server.hpp>

namespace daxfake {

using Server = websocketpp::server<websocketpp::config::asio>;
using Hdl = websocketpp::connection_hdl;

namespace {

// Writes a value as JSON on one line. A plain string passed here becomes a Json::Value first, so
// it comes back quoted and escaped.
std::string Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

} // namespace

struct FakePrintComponent::Impl {
    Server server;
    int port = 0;
    std::thread thread;

    mutable std::mutex mutex;
    std::vector<Hdl> open;
    int opened = 0;
    std::vector<std::string> frames;
    size_t bytes = 0;
    std::vector<std::string> origins;
    std::string printersJson = "[]";
    std::string printStatus = "success";
    std::string previewUrl;
    std::deque<std::pair<Behaviour, std::chrono::milliseconds>> script;
    int requests = 0;

    void Send(Hdl hdl, const std::string& text)
    {
        websocketpp::lib::error_code ignored;
        server.send(hdl, text, websocketpp::frame::opcode::text, ignored);
    }

    // The answer text for a request, or empty when the request is not one of
    // the component's commands.
    std::string Answer(const Json::Value& request, bool numericId)
    {
        const std::string cmd = request.get("cmd", "").asString();
        const std::string id = request.get("requestID", "").asString();
        // With numericId the id goes in without quotes: "17" gives "requestID":17 instead of
        // "requestID":"17". The result is valid JSON only if the id is a number.
        std::string head =
            "{\"cmd\":" + Compact(cmd) + ",\"requestID\":" + (numericId ? id : Compact(id));
        std::lock_guard<std::mutex> lock(mutex);
        if (cmd == "getPrinters")
            return head + (printersJson.empty() ? "" : ",\"printers\":" + printersJson) + "}";
        if (cmd == "print") {
            // A request without a task gives an empty taskID, because jsoncpp reads a missing
            // member of a const value as null and get then falls back to its default.
            head += ",\"status\":" + Compact(printStatus) +
                    ",\"taskID\":" + Compact(request["task"].get("taskID", "").asString());
            if (!previewUrl.empty())
                head += ",\"previewURL\":" + Compact(previewUrl);
            return head + "}";
        }
        return {};
    }

    void OnMessage(Hdl hdl, Server::message_ptr message)
    {
        const std::string& payload = message->get_payload();
        std::pair<Behaviour, std::chrono::milliseconds> step{Behaviour::kAnswer, {}};
        {
            // This block must end before the answer is built, since Answer locks the same
            // non-recursive mutex. Each frame uses up one step and counts as one request, even if
            // it then fails to parse or names an unknown command.
            std::lock_guard<std::mutex> lock(mutex);
            frames.push_back(payload);
            bytes += payload.size();
            if (!script.empty()) {
                step = script.front();
                script.pop_front();
            }
            ++requests;
        }
        Json::Value request;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (!reader->parse(payload.data(), payload.data() + payload.size(), &request, &errors) ||
            !request.isObject())
            return;
        // Built before the step is carried out, so a late answer shows the printers and print
        // status as they were when the request came in.
        const std::string answer = Answer(request, step.first == Behaviour::kNumericId);
        if (answer.empty())
            return;
        const std::string id = request.get("requestID", "").asString();
        switch (step.first) {
        case Behaviour::kSilence:
            return;
        case Behaviour::kCloseSession: {
            websocketpp::lib::error_code ignored;
            server.close(hdl, websocketpp::close::status::going_away, "bye", ignored);
            return;
        }
        case Behaviour::kLate: {
            // The handler holds the timer's shared pointer, which keeps the timer alive after this
            // function returns; destroying it would cancel the wait. The server thread stays free
            // for other frames meanwhile.
            auto timer = std::make_shared<asio::steady_timer>(server.get_io_service(), step.second);
            timer->async_wait(
                [this, hdl, answer, timer](const std::error_code&) { Send(hdl, answer); });
            return;
        }
        case Behaviour::kForeignFirst: {
            Json::Value foreign = request;
            // An added digit makes the id differ from the real one: "17" becomes "170". The true
            // answer follows after the switch.
            foreign["requestID"] = id + "0";
            Send(hdl, Answer(foreign, false));
            break;
        }
        case Behaviour::kNonJsonFirst:
            Send(hdl, "requestID " + id + " is not json {");
            break;
        default:
            break;
        }
        Send(hdl, answer);
    }

    template <class Action> void OnOpenSessions(Action action)
    {
        // The list is copied when the job runs on the server thread, so it holds the sessions open
        // then, not at the time of the call. The lock is released before the actions start.
        asio::post(server.get_io_service(), [this, action] {
            std::vector<Hdl> sessions;
            {
                std::lock_guard<std::mutex> lock(mutex);
                sessions = open;
            }
            for (const Hdl& hdl : sessions)
                action(hdl);
        });
    }

    void Forget(Hdl hdl)
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Handles are weak pointers without an equality operator; two name the same session when
        // neither is ordered before the other by owner. A connection that failed before opening
        // matches nothing here.
        for (auto it = open.begin(); it != open.end(); ++it)
            if (!it->owner_before(hdl) && !hdl.owner_before(*it)) {
                open.erase(it);
                return;
            }
    }
};

FakePrintComponent::FakePrintComponent(int port) : m_impl(new Impl)
{
    Impl& d = *m_impl;
    d.server.clear_access_channels(websocketpp::log::alevel::all);
    d.server.clear_error_channels(websocketpp::log::elevel::all);
    d.server.init_asio();
    d.server.set_reuse_addr(true);
    d.server.set_max_message_size(64u << 20);
    d.server.set_open_handler([&d](Hdl hdl) {
        const std::string origin = d.server.get_con_from_hdl(hdl)->get_request_header("Origin");
        std::lock_guard<std::mutex> lock(d.mutex);
        d.open.push_back(hdl);
        ++d.opened;
        d.origins.push_back(origin);
    });
    d.server.set_close_handler([&d](Hdl hdl) { d.Forget(hdl); });
    d.server.set_fail_handler([&d](Hdl hdl) { d.Forget(hdl); });
    d.server.set_message_handler(
        [&d](Hdl hdl, Server::message_ptr message) { d.OnMessage(hdl, message); });
    d.server.listen(asio::ip::tcp::endpoint(asio::ip::address::from_string("127.0.0.1"),
                                            static_cast<unsigned short>(port)));
    websocketpp::lib::error_code ec;
    // With port 0 the system picks the port when listening starts, so the real number can be read
    // only now. It is stored before the thread starts, and Port reads it without a lock.
    d.port = d.server.get_local_endpoint(ec).port();
    d.server.start_accept();
    d.thread = std::thread([&d] { d.server.run(); });
}

// Stopping makes run return, and the join must come before Impl is destroyed: the handlers use
// Impl, and destroying a joinable std::thread ends the program.
FakePrintComponent::~FakePrintComponent()
{
    m_impl->server.stop();
    m_impl->thread.join();
}

int FakePrintComponent::Port() const
{
    return m_impl->port;
}

std::string FakePrintComponent::Url() const
{
    return "ws://127.0.0.1:" + std::to_string(m_impl->port);
}

void FakePrintComponent::SetPrinters(const std::vector<FakePrinter>& printers)
{
    Json::Value list(Json::arrayValue);
    for (const FakePrinter& printer : printers) {
        Json::Value entry(Json::objectValue);
        entry["name"] = printer.name;
        entry["status"] = printer.status;
        entry["type"] = printer.type;
        list.append(entry);
    }
    SetPrintersJson(Compact(list));
}

void FakePrintComponent::SetPrintersJson(const std::string& json)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->printersJson = json;
}

void FakePrintComponent::SetPrintAnswer(const std::string& status, const std::string& previewUrl)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->printStatus = status;
    m_impl->previewUrl = previewUrl;
}

void FakePrintComponent::Script(Behaviour behaviour, std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // The delay matters only for kLate; the other behaviours ignore it.
    m_impl->script.emplace_back(behaviour, delay);
}

void FakePrintComponent::SendText(const std::string& text)
{
    m_impl->OnOpenSessions([this, text](Hdl hdl) { m_impl->Send(hdl, text); });
}

void FakePrintComponent::CloseSessions()
{
    m_impl->OnOpenSessions([this](Hdl hdl) {
        websocketpp::lib::error_code ignored;
        m_impl->server.close(hdl, websocketpp::close::status::going_away, "bye", ignored);
    });
}

int FakePrintComponent::Opened() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->opened;
}

int FakePrintComponent::OpenSessions() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return static_cast<int>(m_impl->open.size());
}

std::vector<std::string> FakePrintComponent::Frames() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->frames;
}

size_t FakePrintComponent::BytesReceived() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->bytes;
}

std::vector<std::string> FakePrintComponent::Origins() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->origins;
}

int FakePrintComponent::Requests() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->requests;
}

// Port 0 lets the system choose. The acceptor closes on return, which frees the port but does not
// reserve it, so the caller should use it soon.
int UnusedLoopbackPort()
{
    asio::io_service service;
    asio::ip::tcp::acceptor acceptor(
        service, asio::ip::tcp::endpoint(asio::ip::address::from_string("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

} // namespace daxfake
