/*
 * Turns the trade shops copied from the user list into one text, a block of lines per account
 * closed by its total.
 */
#include "common/AccountInfoText.h"

#include "common/StringBuilder.h"

namespace {

struct KindLine {
    const wchar_t* label;
    int kind; // 0-based kind of the usage report
};

// The order here is the display order, and the total sums just these entries, so a new row changes
// both.
constexpr KindLine kKindLines[] = {{L"获取面单：", 0}, {L"订单详情：", 1}, {L"订单列表：", 2},
                                   {L"修改备注：", 3}, {L"发货：", 4},     {L"其他：", 6}};

} // namespace

std::wstring BuildAccountInfoText(const std::vector<AppUserInfoPtr>& accounts)
{
    CStringBuilder text;
    text.AppendString(L"当前服务期API使用统计(按月清零)\r\n");
    for (const AppUserInfoPtr& account : accounts) {
        text.AppendString(L"账号：").AppendString(account->nick).AppendString(L"\r\n");
        // 64 bits, since six counts of 400 million already exceed an int32_t.
        int64_t total = 0;
        for (const KindLine& line : kKindLines) {
            const int32_t used = account->UsedCount(line.kind);
            total += used;
            text.AppendString(line.label).AppendString(std::to_wstring(used)).AppendString(L"\r\n");
        }
        text.AppendString(L"合计总：").AppendString(std::to_wstring(total)).AppendString(L"\r\n");
    }
    return text.ToString();
}

std::optional<std::wstring> AccountInformationText(const CAppUserList& users)
{
    std::vector<AppUserInfoPtr> accounts;
    // The returned number is the vector's size, which is right here because it starts empty.
    if (users.CopyTaobaoAppUsers(accounts) == 0)
        return std::nullopt;
    return BuildAccountInfoText(accounts);
}
