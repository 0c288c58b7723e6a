/*
 * Gives report cells their shown text, sort order and group headings. Grouping goes through
 * GetGroupCaption, whose text CompareGroupCaption compares ordinally for prices, flags and read
 * states, while Compare orders single rows by the stored value. Changing a caption's wording can
 * therefore reorder the groups.
 */
#include "common/ReportRecordItemValues.h"

#include <array>
#include <ctime>

namespace {

// Items with group captions of their own order their groups by that text.
int CompareOwnGroupCaptions(const CXTPReportRecordItem& a, const CXTPReportRecordItem& b)
{
    return CompareOrdinal(a.GetGroupCaption(), b.GetGroupCaption());
}

// Takes a long long so that the difference of two int values, widened before subtracting, cannot
// overflow.
int Sign(long long difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

} // namespace

CReportRecordItemPrice::CReportRecordItemPrice(double value) : CXTPReportRecordItemNumber(value)
{
    SetFormatString(L"\uFFE5%.2f");
}

std::wstring CReportRecordItemPrice::GetGroupCaption() const
{
    // Tested from the top band down, so exactly 20.0 falls through to the middle band. In ordinal
    // order the character after the shared prefix decides: 5, then <, then >.
    if (GetValue() > 20.0)
        return L"金额 > 20";
    if (GetValue() > 5.0)
        return L"金额 5 - 20 之间";
    return L"金额 < 5";
}

int CReportRecordItemPrice::CompareGroupCaption(const CXTPReportRecordItem& other) const
{
    return CompareOwnGroupCaptions(*this, other);
}

CReportRecordItemCheck::CReportRecordItemCheck()
{
    HasCheckbox(true);
}

// The string ids name no string of the program's; these are the texts shown.
std::wstring CReportRecordItemCheck::GetGroupCaption() const
{
    return IsChecked() ? L"已勾选" : L"未勾选";
}

int CReportRecordItemCheck::Compare(const CXTPReportRecordItem& other) const
{
    // Ticked against unticked gives 1 - 0 = 1, so ticked sorts later.
    return Sign(int(IsChecked()) - int(other.IsChecked()));
}

CReportRecordItemBoolean::CReportRecordItemBoolean(bool value) : m_value(value)
{
    SetCaption(value ? L"是" : L"否");
}

std::wstring SellerFlagGroupCaption(int flag)
{
    static const std::array<const wchar_t*, 11> kCaptions = {
        L"旗帜: 灰旗", L"旗帜: 红旗", L"旗帜: 黄旗", L"旗帜: 绿旗", L"旗帜: 蓝旗", L"旗帜: 紫旗",
        L"旗帜: 橙色", L"旗帜: 浅蓝", L"旗帜: 浅粉", L"旗帜: 深绿", L"旗帜: 桃红"};
    // The flag is the array index, so it must be checked first: 10 gives the last caption, 11 and
    // -1 the fallback.
    if (flag < 0 || flag >= int(kCaptions.size()))
        return L"旗帜: 不识别";
    return kCaptions[flag];
}

CReportRecordItemFlag::CReportRecordItemFlag()
{
    SetIconIndex(kFirstFlagIcon);
}

std::wstring CReportRecordItemFlag::GetGroupCaption() const
{
    return SellerFlagGroupCaption(m_flag);
}

int CReportRecordItemFlag::CompareGroupCaption(const CXTPReportRecordItem& other) const
{
    return CompareOwnGroupCaptions(*this, other);
}

int CReportRecordItemFlag::Compare(const CXTPReportRecordItem& other) const
{
    // An item of another type has no flag to compare, so the base comparison decides.
    auto* flag = dynamic_cast<const CReportRecordItemFlag*>(&other);
    return flag ? Sign((long long)m_flag - flag->m_flag) : CXTPReportRecordItem::Compare(other);
}

CReportRecordItemIcon::CReportRecordItemIcon()
{
    SetIconIndex(3);
}

std::wstring CReportRecordItemIcon::GetGroupCaption() const
{
    return m_read ? L"Message status: Read" : L"Message status: Unread";
}

int CReportRecordItemIcon::CompareGroupCaption(const CXTPReportRecordItem& other) const
{
    return CompareOwnGroupCaptions(*this, other);
}

int CReportRecordItemIcon::Compare(const CXTPReportRecordItem& other) const
{
    auto* icon = dynamic_cast<const CReportRecordItemIcon*>(&other);
    return icon ? Sign(int(m_read) - int(icon->m_read)) : CXTPReportRecordItem::Compare(other);
}

CReportRecordItemDate::CReportRecordItemDate()
    : CXTPReportRecordItemDateTime(static_cast<std::int64_t>(std::time(nullptr)))
{
}

void CReportRecordItemBlurText::OnClick(const ReportItemClickArgs& args)
{
    // Only a click inside the item's own rectangle unmasks. The mask is cleared first, so later
    // clicks leave the value alone; the base handler runs either way.
    if (m_masked && args.item && args.itemRect.Contains(args.point)) {
        m_masked = 0;
        SetValue(m_hiddenText);
    }
    CXTPReportRecordItemText::OnClick(args);
}
