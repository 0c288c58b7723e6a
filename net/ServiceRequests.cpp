/*
 * Builds the form texts of several platform methods; sending them is left to the caller. The
 * builders share one path: initialise a parameter set for the method name, stop with an empty text
 * if that fails, add the method's own fields, then sign and join. They differ in identity: Init
 * looks up a trade shop's entry by nick, while InitByAppKey takes no nick and so also serves calls
 * made before the shop is known. Fields have to be set before SignedText, or they miss the
 * signature.
 */
#include "net/ServiceRequests.h"

#include "common/JsonWriteHelpers.h"
#include "net/RequestParamsEx.h"

namespace {

// The adjacent literals join into one comma-separated list, so each piece except the last must
// keep its trailing comma. Without it two names would fuse, as in "prop_img_numprop_img_size".
constexpr const wchar_t* kSellerFields =
    L"user_id,nick,birthday,type,has_more_pic,item_img_num,item_img_size,prop_img_num,"
    L"prop_img_size,auto_repost,promoted_type,status,alipay_bind,consumer_protection,"
    L"alipay_account,alipay_no,sex,avatar,liangpin,sign_food_seller_promise,has_shop,"
    L"is_lightning_consignment,has_sub_stock,is_golden_seller,magazine_subscribe,"
    L"vertical_market,online_gaming,vip_info,seller_credit";

} // namespace

std::wstring BuildRefundsApplyGetRequest(const std::wstring& nick, const RefundQuery& query,
                                         const CCredentialList& list)
{
    CTOPRequestParams params;
    if (!params.Init(kCredentialTradeShop, nick, L"taobao.refunds.apply.get", list))
        return {};
    params.SetParam(L"fields", query.fields);
    params.SetParam(L"status", query.status);
    params.SetParam(L"seller_nick", query.seller_nick);
    params.SetParam(L"type", query.type);
    // A default RefundQuery has 0 in both paging fields, so neither of them is sent.
    params.SetPositiveParam(L"page_size", query.page_size);
    params.SetPositiveParam(L"page_no", query.page_no);
    return params.SignedText();
}

std::wstring BuildRefundsAgreeRequest(const std::wstring& nick, const std::wstring& refundInfos,
                                      const CCredentialList& list)
{
    CTOPRequestParams params;
    if (!params.Init(kCredentialTradeShop, nick, L"taobao.rp.refunds.agree", list))
        return {};
    params.SetParam(L"refund_infos", refundInfos);
    return params.SignedText();
}

std::wstring BuildTimeGetRequest(const CCredentialList& list)
{
    CTOPRequestParams params;
    if (!params.InitByAppKey(L"taobao.time.get", list))
        return {};
    return params.SignedText();
}

std::wstring BuildAreasGetRequest(const CCredentialList& list)
{
    CTOPRequestParams params;
    if (!params.InitByAppKey(L"taobao.areas.get", list))
        return {};
    params.SetParam(L"fields", L"id,type,name,parent_id,zip");
    return params.SignedText();
}

std::wstring BuildTopSecretGetRequest(const std::wstring& nick, int secretVersion,
                                      const CCredentialList& list)
{
    CTOPRequestParams params;
    if (!params.Init(kCredentialTradeShop, nick, L"taobao.top.secret.get", list))
        return {};
    // Goes through SetParam as text, so version 0 is sent as "0"; SetPositiveParam would drop it.
    params.SetParam(L"secret_version", std::to_wstring(secretVersion));
    // Credential() is the entry that Init has just loaded, so these two lines must follow a
    // successful Init. They then describe the same shop whose entry signs the request.
    params.SetParam(L"random_num", params.Credential().randomNumber);
    params.SetParam(L"customer_user_id", params.Credential().userId);
    return params.SignedText();
}

std::wstring BuildUserSellerGetRequest(const std::wstring& session, const CCredentialList& list)
{
    CTOPRequestParams params;
    if (!params.InitByAppKey(L"taobao.user.seller.get", list))
        return {};
    params.SetParam(L"fields", kSellerFields);
    // The caller supplies the session, because InitByAppKey was given no shop to take one from.
    params.SetParam(L"session", session);
    return params.SignedText();
}

std::wstring BuildAuthTokenCreateRequest(int appType, const std::wstring& code,
                                         const CCredentialList& list)
{
    // The type only decides whether a request is built at all. It is not passed on, so both
    // accepted types give the same parameters for the same code.
    if (appType != kCredentialTradeShop && appType != kCredentialGoodsAccount)
        return {};
    CTOPRequestParams params;
    if (!params.InitByAppKey(L"taobao.top.auth.token.create", list))
        return {};
    params.SetParam(L"code", code);
    return params.SignedText();
}

std::wstring BuildOpenUidGetByNickRequest(const std::wstring& buyerNicks,
                                          const CCredentialList& list)
{
    CTOPRequestParams params;
    if (!params.InitByAppKey(L"taobao.user.openuid.getbynick", list))
        return {};
    params.SetParam(L"buyer_nicks", buyerNicks);
    return params.SignedText();
}

std::wstring BuildOpenUidGetByOrderRequest(const std::wstring& buyerNick, const std::wstring& tid,
                                           const CCredentialList& list)
{
    CTOPRequestParams params;
    if (!params.InitByAppKey(L"taobao.user.openuid.getbyorder", list))
        return {};
    // Both values are written as JSON strings, the trade id included. The object has to be
    // complete before append, which stores a copy in the one-element array.
    Json::Value info(Json::objectValue);
    JsonSetString(info, "tid", tid.c_str());
    JsonSetString(info, "buyer_nick", buyerNick.c_str());
    Json::Value infos(Json::arrayValue);
    infos.append(info);
    params.SetParam(L"tid_infos", JsonValueToString(infos));
    return params.SignedText();
}
