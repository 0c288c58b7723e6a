/*
 * Wraps a condition expression in a complete select of at most 20 rows; the expression has to use
 * the aliases a and b, which both statements define for tradeorder and trade.
 */
#include "search/ConditionTestStatement.h"

std::wstring BuildConditionTestStatement(int context, const std::wstring& expression)
{
    // The brackets stop an "or" in the expression from bypassing the fixed where part. An empty
    // expression adds nothing, as "and ()" would not parse.
    const std::wstring condition = expression.empty() ? L"" : L" and (" + expression + L")";
    if (context == 1) {
        return L"select "
               L"a.id,a.oid,a.tid,a.title,a.sku_properties_name,a.seller_nick,a.waybill_code,"
               L"a.cp_code,a.status,a.refund_status,a.outer_iid,b.receiver_name,b.status,"
               L"b.buyer_message,b.seller_memo,b.created from tradeorder a left outer join trade b "
               L"on a.tid=b.tid where b.dbflag=0" +
               condition + L" limit 20;";
    }
    if (context == 3) {
        // The join sits in a subselect so that a trade with several matching sub-orders is listed
        // once. "1=1" gives the appended " and (...)" something to follow.
        return L"select c.id,c.seller_nick,c.receiver_name,c.receiver_state,c.receiver_city,c.tid,"
               L"c.status,c.payment,c.discount_fee,c.total_fee,c.num_count,c.nums,c.num_iids,"
               L"c.titles,c.buyer_message,c.seller_memo,c.seller_flag,c.buyer_nick from trade c "
               L"where c.id in(select b.id from trade b left outer join tradeorder a on "
               L"a.tid=b.tid where 1=1" +
               condition + L") limit 20;";
    }
    return std::wstring();
}
