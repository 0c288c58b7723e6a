#pragma once

// CReportRecordItemTradeInfo: the receiver cell of the grouped sub-order
// list, which decides the row's group. Its group key is the receiver
// identity + ":" + a suffix of the group mode: the shop (grouped per receiver
// and shop), the oid (split out on its own) or a merge text (merged); rows
// with equal keys share a heading. Its caption is the heading's markup, which
// always begins with "<Border>" (the package collection recognises receiver
// headings by it); the receiver texts enter it escaped. UI thread only, like
// every grid item.

#include "common/ReportRecordItem.h"

#include <cstdint>
#include <string>

/// The heading markup's opening; no other group caption of the list begins so.
inline constexpr const wchar_t* kReceiverHeadingPrefix = L"<Border>";

class CReportRecordItemTradeInfo : public CXTPReportRecordItem {
public:
    enum GroupMode : std::int32_t { NotFilled = 0, PerReceiver = 1, Split = 2, Merged = 3 };

    /// Stores the texts and groups the row per receiver and shop (mode 1).
    void SetTradeInfo(std::wstring oid, std::wstring sellerNick, std::wstring buyerNick,
                      std::wstring receiverName, std::wstring receiverMobile,
                      std::wstring receiverState, std::wstring receiverCity,
                      std::wstring receiverDistrict, std::wstring receiverTown,
                      std::wstring receiverAddress, std::wstring identity);
    /// Sets the mode, the group key and the heading markup; text is the
    /// merge text of mode 3. Another mode keeps the key as it was.
    void SetGroupMode(int mode, const std::wstring& text);

    int GetGroupMode() const { return m_groupMode; }
    bool IsFilled() const { return m_filled != 0; }
    const std::wstring& GetGroupKey() const { return m_groupKey; }
    const std::wstring& GetIdentity() const { return m_identity; }
    const std::wstring& GetOid() const { return m_oid; }

    /// The heading markup once filled, else the plain item's group caption.
    std::wstring GetGroupCaption() const override;
    /// The group keys' ordinal comparison once filled.
    int CompareGroupCaption(const CXTPReportRecordItem& other) const override;
    /// 0 while this key is empty, else the keys' ordinal comparison.
    int Compare(const CXTPReportRecordItem& other) const override;
    /// The group key once filled.
    const std::wstring* GetGroupIdentity() const override;
    /// What the heading shows, as plain text.
    const std::wstring& GetFilterText() const override { return m_shownText; }

private:
    std::int32_t m_groupMode = NotFilled;
    std::int32_t m_filled = 0;
    std::wstring m_oid;
    std::wstring m_sellerNick;
    std::wstring m_buyerNick;
    std::wstring m_groupKey;
    std::wstring m_receiverName;
    std::wstring m_receiverMobile;
    std::wstring m_receiverState;
    std::wstring m_receiverCity;
    std::wstring m_receiverDistrict;
    std::wstring m_receiverTown;
    std::wstring m_receiverAddress;
    std::wstring m_identity;
    std::wstring m_shownText;
};
