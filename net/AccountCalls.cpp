/*
 * Sends the account requests to the platform and copies their JSON answers into plain records.
 * CreateAuthToken and GetTopSecret both go through ExecuteTopRequest and read the answer only
 * after kApiOk, so a failed request leaves the caller's login or record as it was.
 * ReadAuthTokenAnswer is the second half of CreateAuthToken and can be called alone with an answer
 * already at hand. Failure texts go to the one shared g_AccountErrorText, so a caller should read
 * it before making another call.
 */
#include "net/AccountCalls.h"

#include "common/Base64.h"
#include "common/JsonReadHelpers.h"
#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "net/AnswerValues.h"
#include "net/ApiAnswerParser.h"
#include "net/ServiceRequests.h"

CCallErrorText g_AccountErrorText;

void ParseSellerUser(const cJSON* user, SellerUserRecord& record)
{
    // The holder only refers to the caller's tree.
    const JsonItemRef holder(const_cast<cJSON*>(user), false);
    const auto text = [&](const char* key) { return AnswerText(holder, key); };
    const auto number = [&](const char* key) { return AnswerInt(holder, key); };
    const auto flag = [&](const char* key) { return AnswerFlag(holder, key) ? 1 : 0; };

    record.user_id = text("user_id");
    record.nick = text("nick");
    record.birthday = text("birthday");
    record.type = text("type");
    record.sex = text("sex");
    record.has_more_pic = flag("has_more_pic");
    record.item_img_num = number("item_img_num");
    record.item_img_size = number("item_img_size");
    record.prop_img_num = number("prop_img_num");
    record.prop_img_size = number("prop_img_size");
    record.auto_repost = text("auto_repost");
    record.promoted_type = text("promoted_type");
    record.status = text("status");
    record.alipay_bind = text("alipay_bind");
    record.consumer_protection = flag("consumer_protection");
    record.alipay_account = text("alipay_account");
    record.alipay_no = text("alipay_no");
    record.has_shop = flag("has_shop");
    record.avatar = text("avatar");
    record.liangpin = flag("liangpin");
    record.sign_food_seller_promise = flag("sign_food_seller_promise");
    record.is_lightning_consignment = flag("is_lightning_consignment");
    record.has_sub_stock = flag("has_sub_stock");
    record.is_golden_seller = flag("is_golden_seller");
    record.magazine_subscribe = flag("magazine_subscribe");
    record.vertical_market = text("vertical_market");
    record.online_gaming = flag("online_gaming");
    record.vip_info = text("vip_info");

    // The credit members are written only when "seller_credit" is an object; otherwise they keep
    // the values the record came with, unlike the members above, which are overwritten.
    // cJSON_IsObject is false for a null item, so a missing member needs no test of its own.
    const JsonItemRef credit(JsonFindItem(holder, "seller_credit", false, kJsonUnlimitedDepth),
                             false);
    if (cJSON_IsObject(credit.Get())) {
        record.level = AnswerInt(credit, "level");
        record.score = AnswerInt(credit, "score");
        record.total_num = AnswerInt(credit, "total_num");
        record.good_num = AnswerInt(credit, "good_num");
    }
}

ApiResult CreateAuthToken(int appType, const std::wstring& code, AppUserSession& login,
                          CTaobaoClient& client, const CCredentialList& list,
                          ManualResetEvent* cancel)
{
    JsonItemRef answer;
    // The nick is empty because the shop is not known until the token has been read.
    const ApiResult result =
        ExecuteTopRequest(g_AccountErrorText, L"", BuildAuthTokenCreateRequest(appType, code, list),
                          cancel, answer, client);
    if (result != kApiOk)
        return result;
    return ReadAuthTokenAnswer(answer, appType, login);
}

ApiResult ReadAuthTokenAnswer(const JsonItemRef& answer, int appType, AppUserSession& login)
{
    const std::string tokenText = JsonGetStringA(answer, "token_result");
    JsonItemRef token;
    std::wstring parseError;
    if (tokenText.empty() || ParseAnswerJson(tokenText, token, parseError) != kApiOk) {
        // The login windows show this text: an earlier call's would mislead.
        g_AccountErrorText.Set(kNoSellerInAnswerText);
        return kApiCancelled;
    }

    // Works on a copy, so a refused token changes nothing in the login, and members that are not
    // set below keep their old values.
    AppUserSession read = login;
    read.appType = appType;
    // The escapes are turned into bytes before the UTF-8 is read, because one character can span
    // several of them: "%E5%BA%97" gives the bytes E5 BA 97, which together are 店.
    read.nick = Utf8ToWide(PercentDecodeBytes(JsonGetStringA(token, "taobao_user_nick")));
    read.userId = AnswerText(token, "taobao_user_id");
    if (read.userId.empty())
        read.userId = AnswerText(token, "sub_taobao_user_id");
    read.session = AnswerText(token, "access_token");
    read.refreshToken = AnswerText(token, "refresh_token");
    // Despite the member's name, this is the token's expiry time, not the time of a login.
    read.loginLastTime = FormatUnixTimestampText(AnswerText(token, "expire_time").c_str());
    // Stored, such a login would replace a working shop's session with
    // nothing, or keep an account nothing can sign for.
    if (read.session.empty() || read.nick.empty() || read.userId.empty()) {
        // The text is the same as for an unreadable token; only the result code tells the two
        // cases apart.
        g_AccountErrorText.Set(kNoSellerInAnswerText);
        return kApiBadAnswer;
    }
    login = std::move(read);
    return kApiOk;
}

ApiResult GetTopSecret(const std::wstring& nick, int secretVersion, ManualResetEvent* cancel,
                       SecretRecord& record, CTaobaoClient& client, const CCredentialList& list)
{
    JsonItemRef answer;
    const ApiResult result = ExecuteTopRequest(g_AccountErrorText, nick,
                                               BuildTopSecretGetRequest(nick, secretVersion, list),
                                               cancel, answer, client);
    if (result != kApiOk)
        return result;
    // The nick is the one asked for, not one from the answer. The secret arrives as Base64 text
    // and is kept as raw bytes.
    record.nick = nick;
    record.interval = AnswerInt(answer, "interval");
    record.secretVersion = AnswerInt(answer, "secret_version");
    record.maxInterval = AnswerInt(answer, "max_interval");
    record.appConfig = AnswerText(answer, "app_config");
    record.secret = Base64DecodeToBytes(JsonGetStringA(answer, "secret"));
    return kApiOk;
}
