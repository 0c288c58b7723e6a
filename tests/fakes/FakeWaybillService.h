#pragma once

// The Cainiao waybill service as the relay serves it, with a ledger of what it
// issued: "cainiao.waybill.ii.get" answers each package of an application with
// a number of its own, the same number again for a package id it has seen
// (the service is idempotent on the package code), and
// "cainiao.waybill.ii.cancel" cancels a number it issued. Numbers are
// "<prefix><n>" from 1. Thread-safe: the relay answers on its own threads and
// the test reads the ledger on its own.

#include "tests/fakes/FakePlatformRelay.h"
#include "tests/fakes/JsonText.h"

#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <string>

namespace daxfake {

class FakeWaybillService {
public:
    explicit FakeWaybillService(std::string prefix = "YT") : m_state(std::make_shared<State>())
    {
        m_state->prefix = std::move(prefix);
    }

    void Serve(FakePlatformRelay& relay)
    {
        auto state = m_state;
        relay.Respond("cainiao.waybill.ii.get",
                      [state](const RelayCall& call) { return state->Issue(call); });
        relay.Respond("cainiao.waybill.ii.cancel",
                      [state](const RelayCall& call) { return state->Cancel(call); });
    }

    /// Cancellations are refused while set (the number stays issued).
    void RefuseCancels(bool refuse)
    {
        std::lock_guard lock(m_state->mutex);
        m_state->refuseCancels = refuse;
    }
    /// Applications answer their number under this object id instead of the
    /// request's, while set (empty: the request's).
    void AnswerObjectId(const std::string& objectId)
    {
        std::lock_guard lock(m_state->mutex);
        m_state->answerObjectId = objectId;
    }
    /// Applications answer this member ("waybill_code" or "print_data") of
    /// their item empty, while set; the number is issued all the same.
    void AnswerEmpty(const std::string& member)
    {
        std::lock_guard lock(m_state->mutex);
        m_state->emptyMember = member;
    }

    /// number -> package code, of every number issued.
    std::map<std::string, std::string> Issued() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->issued;
    }
    std::set<std::string> Cancelled() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->cancelled;
    }

private:
    struct State {
        RelayAnswer Issue(const RelayCall& call)
        {
            const auto param = call.params.find("param_waybill_cloud_print_apply_new_request");
            if (param == call.params.end())
                return {FakePlatformRelay::ErrorAnswer(40, "missing request")};
            static const std::regex order("\"object_id\":\"([^\"]*)\".*?\"package_info\":"
                                          "\\{\"id\":\"([^\"]*)\"");
            std::string items;
            std::lock_guard lock(mutex);
            const std::string& text = param->second;
            for (std::sregex_iterator it(text.begin(), text.end(), order), end; it != end; ++it) {
                const std::string packageCode = (*it)[2];
                std::string& number = byPackage[packageCode];
                if (number.empty()) {
                    number = prefix + std::to_string(++count);
                    issued[number] = packageCode;
                }
                const std::string objectId = answerObjectId.empty() ? (*it)[1] : answerObjectId;
                const std::string code = emptyMember == "waybill_code" ? "" : number;
                const std::string printData = emptyMember == "print_data" ? "" : R"({"k":1})";
                items += std::string(items.empty() ? "" : ",") +
                         "{\"object_id\":" + JsonText(objectId) +
                         ",\"waybill_code\":" + JsonText(code) +
                         ",\"print_data\":" + JsonText(printData) + R"(,"parent_waybill_code":""})";
            }
            if (items.empty())
                return {FakePlatformRelay::ErrorAnswer(40, "no package")};
            return {
                R"({"cainiao_waybill_ii_get_response":{"modules":{"waybill_cloud_print_response":[)" +
                items + "]}}}"};
        }

        RelayAnswer Cancel(const RelayCall& call)
        {
            const auto number = call.params.find("waybill_code");
            std::lock_guard lock(mutex);
            if (refuseCancels)
                return {FakePlatformRelay::ErrorAnswer(50, "取消服务不可用")};
            if (number == call.params.end() || issued.count(number->second) == 0)
                return {FakePlatformRelay::ErrorAnswer(40, "unknown waybill")};
            cancelled.insert(number->second);
            return {R"({"cainiao_waybill_ii_cancel_response":{"cancel_result":"true"}})"};
        }

        std::mutex mutex;
        std::string prefix;
        std::string answerObjectId;
        std::string emptyMember;
        bool refuseCancels = false;
        int count = 0;
        std::map<std::string, std::string> byPackage;
        std::map<std::string, std::string> issued;
        std::set<std::string> cancelled;
    };
    std::shared_ptr<State> m_state;
};

} // namespace daxfake
