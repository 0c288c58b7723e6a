/*
 * Turns the field chooser's answer and the typed text into a column assignment and a window title,
 * or into nothing when no field was chosen.
 */
#include "trades/TradeCustomFields.h"

#include "common/SqlLiteral.h"

bool IsTradeCustomFieldChoice(int choice)
{
    return choice >= TradeCustomFieldChoice::Custom1 && choice <= TradeCustomFieldChoice::Custom3;
}

std::optional<TradeCustomFieldUpdate> BuildTradeCustomFieldUpdate(int choice,
                                                                  const std::wstring& text)
{
    if (!IsTradeCustomFieldChoice(choice))
        return std::nullopt;
    // The answers are consecutive, so 258 gives 258 - 257 + 1 = 2 and thus custom2.
    const int field = choice - TradeCustomFieldChoice::Custom1 + 1;
    const std::wstring number = std::to_wstring(field);
    TradeCustomFieldUpdate update;
    update.assignment = L"custom" + number + L"=";
    AppendSqlQuoted(update.assignment, text);
    update.title = L"批量修改订单自定义" + number + L"内容";
    return update;
}
