/*
 * Fills in the event records and turns them into signed parameter texts. Each request builder
 * passes BuildShopTopRequest a method name and a lambda that adds that method's own parameters. A
 * single event is sent as separate parameters, while a batch is first written as JSON by
 * BuildQimenEventsJson and sent as one parameter.
 */
#include "net/QimenRequests.h"

#include "common/JsonWriteHelpers.h"
#include "net/TopRequestText.h"

#include <json/value.h>

QimenEventRecord MakeQimenEventRecord(const std::wstring& nick, const std::wstring& tid,
                                      const std::wstring& status)
{
    // Initialised by position in the order of the struct's fields, which differs from the
    // parameter order. All six are wide strings, so reordering the fields would still compile and
    // put texts under wrong names.
    return {tid, status, L"", L"MAIN", L"", nick};
}

std::wstring BuildQimenTradeUserAddRequest(const std::wstring& sellerNick,
                                           const CCredentialList& list)
{
    // The empty memo adds nothing to the request, because an empty value sets no parameter.
    return BuildShopTopRequest(
        sellerNick, L"taobao.qimen.trade.user.add",
        [](CTOPRequestParams& params) { params.SetParam(L"memo", L""); }, list);
}

std::wstring BuildQimenEventProduceRequest(const std::wstring& sellerNick,
                                           const QimenEventRecord& record,
                                           const CCredentialList& list)
{
    return BuildShopTopRequest(
        sellerNick, L"taobao.qimen.event.produce",
        [&](CTOPRequestParams& params) {
            // Empty texts are skipped, so a record from MakeQimenEventRecord sends no ext and no
            // create, and its platform is "MAIN".
            params.SetParam(L"status", record.status);
            params.SetParam(L"tid", record.tid);
            params.SetParam(L"ext", record.ext);
            params.SetParam(L"platform", record.platform);
            params.SetParam(L"create", record.create);
            params.SetParam(L"nick", record.nick);
        },
        list);
}

std::wstring BuildQimenEventsJson(const std::vector<QimenEventRecord>& records)
{
    // Starts as a JSON null and turns into an array at the first append.
    Json::Value messages;
    for (const auto& record : records) {
        Json::Value event;
        // The order of these calls does not show in the text, since jsoncpp writes an object's
        // members sorted by name.
        JsonSetStringUtf8(event, "tid", record.tid);
        JsonSetStringUtf8(event, "status", record.status);
        JsonSetStringUtf8(event, "ext", record.ext);
        JsonSetStringUtf8(event, "platform", record.platform);
        JsonSetStringUtf8(event, "create", record.create);
        JsonSetStringUtf8(event, "nick", record.nick);
        Json::Value message;
        // The platform's list takes each event wrapped in an object of its own, so the fields
        // cannot be appended directly. Moving avoids copying the tree.
        message["event"] = std::move(event);
        messages.append(std::move(message));
    }
    return JsonValueToStringUtf8(messages);
}

std::wstring BuildQimenEventsProduceRequest(const std::wstring& sellerNick,
                                            const std::vector<QimenEventRecord>& records,
                                            const CCredentialList& list)
{
    return BuildShopTopRequest(
        sellerNick, L"taobao.qimen.events.produce",
        [&](CTOPRequestParams& params) {
            params.SetParam(L"messages", BuildQimenEventsJson(records));
        },
        list);
}
