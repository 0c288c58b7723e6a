/*
 * Builds the group key and the heading of a receiver cell, and lets the grid compare rows by that
 * key instead of by caption. SetTradeInfo stores the texts and ends in SetGroupMode, which derives
 * key, markup and plain text together; a later SetGroupMode regroups the row from the same stored
 * texts. While the key is empty, the group caption and its comparison fall back to the base item.
 */
#include "trades/ReportRecordItemTradeInfo.h"

#include "common/MarkupEscape.h"

void CReportRecordItemTradeInfo::SetTradeInfo(std::wstring oid, std::wstring sellerNick,
                                              std::wstring buyerNick, std::wstring receiverName,
                                              std::wstring receiverMobile,
                                              std::wstring receiverState, std::wstring receiverCity,
                                              std::wstring receiverDistrict,
                                              std::wstring receiverTown,
                                              std::wstring receiverAddress, std::wstring identity)
{
    m_oid = std::move(oid);
    m_sellerNick = std::move(sellerNick);
    m_buyerNick = std::move(buyerNick);
    m_receiverName = std::move(receiverName);
    m_receiverMobile = std::move(receiverMobile);
    m_receiverState = std::move(receiverState);
    m_receiverCity = std::move(receiverCity);
    m_receiverDistrict = std::move(receiverDistrict);
    m_receiverTown = std::move(receiverTown);
    m_receiverAddress = std::move(receiverAddress);
    m_identity = std::move(identity);
    m_filled = 1;
    // Has to come last, since the key and the heading are built from the members set above.
    SetGroupMode(PerReceiver, std::wstring());
}

void CReportRecordItemTradeInfo::SetGroupMode(int mode, const std::wstring& text)
{
    m_groupMode = mode;
    // For identity "A", shop "S" and oid "7", the keys are "A:S" per receiver and "A:7" when
    // split; merging with the text "m" gives "A:m".
    if (mode == PerReceiver)
        m_groupKey = m_identity + L":" + m_sellerNick;
    else if (mode == Split)
        m_groupKey = m_identity + L":" + m_oid;
    else if (mode == Merged)
        m_groupKey = m_identity + L":" + text;

    const std::wstring address =
        m_receiverState + m_receiverCity + m_receiverDistrict + m_receiverTown + m_receiverAddress;
    std::wstring markup;
    markup.reserve(400 + address.size());
    markup += kReceiverHeadingPrefix;
    markup += L"<StackPanel Orientation='Horizontal'>";
    markup += L"<TextBlock TextAlignment='Right' FontWeight='Bold' Foreground='Navy' Width='60' "
              L"Text='收件人:'/>";
    markup += L"<TextBlock Margin='2,0,16,0'>";
    markup += EscapeMarkupText(m_receiverName);
    markup += L"</TextBlock><TextBlock Width='100'>";
    markup += EscapeMarkupText(m_receiverMobile);
    markup += L"</TextBlock><TextBlock Margin='0,0,16,0'>";
    markup += EscapeMarkupText(address);
    m_shownText = L"收件人:" + m_receiverName + L"  " + m_receiverMobile + L"  " + address;
    // The suffix shows what sets a split or merged group apart. Grouping per receiver adds none,
    // so the shop in its key does not appear in the heading.
    const std::wstring* suffix = mode == Split ? &m_oid : (mode == Merged ? &text : nullptr);
    if (suffix) {
        // Closes the address block and opens one for the suffix. The closing tags after the branch
        // then end whichever block is open.
        markup += L"</TextBlock><TextBlock Margin='16,0,0,0'>";
        markup += EscapeMarkupText(*suffix);
        m_shownText += L"  " + *suffix;
    }
    markup += L"</TextBlock></StackPanel></Border>";
    SetCaption(std::move(markup));
}

std::wstring CReportRecordItemTradeInfo::GetGroupCaption() const
{
    return m_groupKey.empty() ? CXTPReportRecordItem::GetGroupCaption() : GetCaption();
}

// Another filled receiver item gives its key as its group identity.
int CReportRecordItemTradeInfo::CompareGroupCaption(const CXTPReportRecordItem& other) const
{
    const std::wstring* otherKey = other.GetGroupIdentity();
    if (m_groupKey.empty() || !otherKey)
        return CXTPReportRecordItem::CompareGroupCaption(other);
    return CompareOrdinal(m_groupKey, *otherKey);
}

int CReportRecordItemTradeInfo::Compare(const CXTPReportRecordItem& other) const
{
    // A cell without a key reports itself equal to any other, so sorting by it expresses no order.
    if (m_groupKey.empty())
        return 0;
    const std::wstring* otherKey = other.GetGroupIdentity();
    return CompareOrdinal(m_groupKey, otherKey ? *otherKey : other.GetCaption());
}

const std::wstring* CReportRecordItemTradeInfo::GetGroupIdentity() const
{
    // Points at the member itself: the pointer is valid only while this item lives, and its text
    // changes with the next SetGroupMode.
    return m_groupKey.empty() ? nullptr : &m_groupKey;
}
