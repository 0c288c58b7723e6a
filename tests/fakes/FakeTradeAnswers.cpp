/*
 * Builds the JSON text of trade list answers by joining strings, and loads fixture files byte for
 * byte. Member writes a trade's fields one at a time, and TradeListAnswer puts the finished
 * objects into the envelope. WithNumericIds can then rewrite an answer's text so that its quoted
 * ids become numbers.
 */
#include "tests/fakes/FakeTradeAnswers.h"

#include "tests/fakes/JsonText.h"
#include "tests/support/TestData.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace daxfake {

namespace {

void Member(std::string& object, const char* key, const std::string& value)
{
    if (value.empty())
        return;
    // The object starts as "{", so a size above 1 means a member is already there and a comma is
    // due.
    if (object.size() > 1)
        object += ",";
    object += JsonText(key) + ":" + JsonText(value);
}

} // namespace

std::string TradeListAnswer(const std::string& method, const std::vector<SoldTrade>& trades,
                            const std::string& totalResults, const std::string& hasNext)
{
    // For example, taobao.trades.sold.get becomes trades_sold_get; a name without the prefix keeps
    // all its parts.
    std::string name = method.rfind("taobao.", 0) == 0 ? method.substr(7) : method;
    for (char& c : name)
        if (c == '.')
            c = '_';
    std::string list;
    for (const SoldTrade& trade : trades) {
        std::string object = "{";
        Member(object, "tid", trade.tid);
        Member(object, "status", trade.status);
        Member(object, "created", trade.created);
        Member(object, "modified", trade.modified);
        Member(object, "buyer_nick", trade.buyerNick);
        Member(object, "buyer_open_uid", trade.buyerOpenUid);
        Member(object, "payment", trade.payment);
        // The platform adds members nobody asked for; readers must pass them by.
        Member(object, "seller_nick", "丹青旗舰店");
        list += (list.empty() ? "" : ",") + object + "}";
    }
    // totalResults and hasNext go in unquoted, so the caller's text decides their JSON type.
    std::string body = "{\"" + name + "_response\":{";
    if (!totalResults.empty())
        body += "\"total_results\":" + totalResults + ",";
    if (!hasNext.empty())
        body += "\"has_next\":" + hasNext + ",";
    body += "\"trades\":{\"trade\":[" + list + "]},\"request_id\":\"z28s0ttfl7ah\"}}";
    return body;
}

std::string FixtureText(const std::string& name)
{
    std::ifstream in(daxtest::TestDataDir() / name, std::ios::binary);
    if (!in)
        throw std::runtime_error("missing fixture " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WithNumericIds(const std::string& answer)
{
    // Only quoted values made up of digits match: "tid":"12" becomes "tid":12, while "tid":"a1"
    // stays. Spacing around the colon is kept.
    static const std::regex id(R"re("(tid|oid|num_iid|sku_id)"(\s*):(\s*)"([0-9]+)")re");
    return std::regex_replace(answer, id, R"("$1"$2:$3$4)");
}

} // namespace daxfake
