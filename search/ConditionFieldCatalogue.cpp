/*
 * Describes in one table how each condition field is shown and turned into SQL: caption, column,
 * row kind, relation words and SQL form. New rows take their settings from Find, while reopened
 * rows ask ShapeOfStoredField, which also has an answer for ids that the table does not hold.
 */
#include "search/ConditionFieldCatalogue.h"

#include "search/CustomConditionItem.h"

#include <array>

namespace {

using Form = ConditionSqlForm;
using Rel = ConditionRelationKind;

// The order is that of the editor and not of the ids (18 stands before 17), so lookups go by
// fieldid and not by position. The ids are written into stored conditions and must keep their
// meaning. A CodedList field also needs a table in ConditionCodeTables::OfField, as 4, 5 and 24
// have. The CAST on price and the amounts makes SQLite compare them as numbers; as text, "9.5"
// would come after "10".
constexpr std::array<ConditionField, 31> kFields{{
    {3, L"卖家昵称", L"a.seller_nick", kConditionCheckList, Rel::List, Form::ValueList},
    {4, L"订单状态", L"a.status", kConditionCheckList, Rel::List, Form::CodedList},
    {5, L"退款状态", L"a.refund_status", kConditionCheckList, Rel::List, Form::CodedList},
    {6, L"宝贝标题(模糊查询)", L"a.title", kConditionEditList, Rel::List, Form::TextMatch},
    {7, L"销售属性(模糊查询)", L"a.sku_properties_name", kConditionEditList, Rel::List,
     Form::TextMatch},
    {8, L"商家编码", L"a.outer_iid", kConditionEditList, Rel::List, Form::ValueList},
    {9, L"Sku编号", L"a.outer_sku_id", kConditionEditList, Rel::List, Form::ValueList},
    {10, L"订单商品数量", L"a.num", kConditionDigits, Rel::Comparison, Form::Number},
    {11, L"订单商品价格", L"CAST(a.price as NUMERIC)", kConditionText, Rel::Comparison,
     Form::Number},
    {12, L"子订单个数", L"b.ordernum", kConditionDigits, Rel::Comparison, Form::Number},
    {13, L"实付金额", L"CAST(b.payment as NUMERIC)", kConditionText, Rel::Comparison, Form::Number},
    {14, L"优惠金额", L"CAST(b.discount_fee as NUMERIC)", kConditionText, Rel::Comparison,
     Form::Number},
    {15, L"商品金额", L"CAST(b.total_fee as NUMERIC)", kConditionText, Rel::Comparison,
     Form::Number},
    {18, L"买家旺旺", L"a.buyer_nick", kConditionEditList, Rel::List, Form::ValueList},
    {17, L"收件人电话", L"b.receiver_mobile", kConditionEditList, Rel::List, Form::ValueList},
    {19, L"收件省份", L"b.receiver_state", kConditionEditList, Rel::List, Form::ValueList},
    {20, L"收件城市", L"b.receiver_city", kConditionEditList, Rel::List, Form::ValueList},
    {21, L"收件区", L"b.receiver_district", kConditionEditList, Rel::List, Form::ValueList},
    {22, L"买家留言(模糊查询)", L"b.buyer_message", kConditionEditList, Rel::List, Form::TextMatch},
    {23, L"卖家备注(模糊查询)", L"b.seller_memo", kConditionEditList, Rel::List, Form::TextMatch},
    {24, L"旗帜标记", L"b.seller_flag", kConditionCheckList, Rel::List, Form::CodedList},
    {25, L"订单创建时间(天数)", L"b.created", kConditionDigits, Rel::Comparison, Form::Days},
    {26, L"订单支付时间(天数)", L"b.pay_time", kConditionDigits, Rel::Comparison, Form::Days},
    {27, L"订单状态变更时间(天数)", L"b.modified", kConditionDigits, Rel::Comparison, Form::Days},
    {28, L"面单打印时间(天数)", L"a.printexpress_time", kConditionDigits, Rel::Comparison,
     Form::Days},
    {29, L"发货单打印时间(天数)", L"a.printinvoice_time", kConditionDigits, Rel::Comparison,
     Form::Days},
    {30, L"订单发货时间(天数)", L"a.consign_time", kConditionDigits, Rel::Comparison, Form::Days},
    {31, L"有买家留言", L"b.has_buyer_message", kConditionChoice, Rel::Equality, Form::YesNo},
    {32, L"有隐藏标记", L"b.dbflag", kConditionChoice, Rel::Equality, Form::YesNo},
    {kFieldBracketStart, L"子条件项开始左括号（", L"", kConditionBracketStart, Rel::None,
     Form::None},
    {kFieldBracketEnd, L"）子条件项结束右括号", L"", kConditionBracketEnd, Rel::None, Form::None},
}};

} // namespace

std::span<const ConditionField> ConditionFieldCatalogue::Fields()
{
    return kFields;
}

const ConditionField* ConditionFieldCatalogue::Find(int fieldid)
{
    for (const ConditionField& field : kFields) {
        // The pointer leads into the static table, so it stays valid and must not be freed.
        if (field.fieldid == fieldid)
            return &field;
    }
    return nullptr;
}

ConditionRowShape ConditionFieldCatalogue::ShapeOfStoredField(int fieldid)
{
    // Find does not know 16, so without this case it would get the edit-list shape at the end.
    if (fieldid == 16)
        return {kConditionDigits, Rel::Comparison};
    if (const ConditionField* field = Find(fieldid))
        return {field->type, field->relations};
    // An edit list is the shape that loses nothing of an unknown field:
    // ConditionRowTree::RowFromItem copies all stored values into such a row, where a digits row
    // would keep only the first.
    return {kConditionEditList, Rel::List};
}
