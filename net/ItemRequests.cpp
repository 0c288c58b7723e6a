/*
 * Builds the request texts of two goods list methods from one query record. Each builder hands
 * BuildTopRequest a credential kind, the nick, a method name and a lambda that fills the
 * parameters: first the members both methods share, then those of its own method. The credential
 * kind is read from g_ItemClientSettings at each call and without a lock, so it has to be settled
 * before requests are built.
 */
#include "net/ItemRequests.h"

#include "net/TopRequestText.h"

ItemClientSettings g_ItemClientSettings;

namespace {

// The members both methods send; the method's own ones are set around them.
void SetSharedItemParams(CRequestParams& params, const ItemsQuery& query)
{
    params.SetParam(L"fields", query.fields);
    params.SetParam(L"q", query.q);
    params.SetParam(L"cid", query.cid);
    params.SetParam(L"seller_cids", query.seller_cids);
    params.SetBoolParam(L"has_discount", query.has_discount);
    params.SetParam(L"order_by", query.order_by);
    params.SetBoolParam(L"is_taobao", query.is_taobao);
    params.SetBoolParam(L"is_ex", query.is_ex);
    params.SetParam(L"start_modified", query.start_modified);
    params.SetParam(L"end_modified", query.end_modified);
    params.SetParam(L"auction_type", query.auction_type);
    params.SetPositiveParam(L"page_size", query.page_size);
    params.SetPositiveParam(L"page_no", query.page_no);
}

} // namespace

std::wstring BuildItemsOnsaleGetRequest(const std::wstring& nick, const ItemsQuery& query,
                                        const CCredentialList& list)
{
    return BuildTopRequest(
        g_ItemClientSettings.m_credentialKind, nick, L"taobao.items.onsale.get",
        [&](CTOPRequestParams& params) {
            // The lambda holds the query by reference, so it is good only for the duration of this
            // call.
            SetSharedItemParams(params, query);
            params.SetBoolParam(L"has_showcase", query.has_showcase);
            params.SetBoolParam(L"is_cspu", query.is_cspu);
            params.SetBoolParam(L"is_combine", query.is_combine);
        },
        list);
}

std::wstring BuildItemsInventoryGetRequest(const std::wstring& nick, const ItemsQuery& query,
                                           const CCredentialList& list)
{
    return BuildTopRequest(
        g_ItemClientSettings.m_credentialKind, nick, L"taobao.items.inventory.get",
        [&](CTOPRequestParams& params) {
            SetSharedItemParams(params, query);
            // The on-sale flags has_showcase, is_cspu and is_combine are left out here even when
            // the query sets them.
            params.SetParam(L"banner", query.banner);
        },
        list);
}
