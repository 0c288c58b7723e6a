#pragma once

// The value cell items the list records put into their columns: money
// amounts, tick boxes, yes/no values, the seller's coloured flag, and the
// enum, read-state icon, date and masked-text items.

#include "common/ReportRecordItem.h"

#include <cstdint>
#include <string>

/// A money amount: "￥%.2f" unless a caption is set; grouped in three bands.
class CReportRecordItemPrice : public CXTPReportRecordItemNumber {
public:
    explicit CReportRecordItemPrice(double value = 0.0);
    std::wstring GetGroupCaption() const override;
    int CompareGroupCaption(const CXTPReportRecordItem& other) const override;
};

/// The record's tick box: no text; unticked rows sort first in ascending order.
class CReportRecordItemCheck : public CXTPReportRecordItemText {
public:
    static constexpr int kGroupTicked = 2004;
    static constexpr int kGroupUnticked = 2005;

    CReportRecordItemCheck();
    int GetGroupCaptionID() const override { return IsChecked() ? kGroupTicked : kGroupUnticked; }
    std::wstring GetGroupCaption() const override;
    int Compare(const CXTPReportRecordItem& other) const override;
};

/// A yes/no value shown as "是" or "否", fixed at construction.
class CReportRecordItemBoolean : public CXTPReportRecordItem {
public:
    explicit CReportRecordItemBoolean(bool value = false);
    bool GetValue() const { return m_value; }

private:
    bool m_value;
};

/// The seller's flag (0..10): an icon only, grouped by the flag's colour.
class CReportRecordItemFlag : public CXTPReportRecordItem {
public:
    static constexpr int kFirstFlagIcon = 5;

    CReportRecordItemFlag();
    int GetValue() const { return m_flag; }
    void SetValue(int flag)
    {
        m_flag = flag;
        MarkChanged();
    }
    std::wstring GetGroupCaption() const override;
    int CompareGroupCaption(const CXTPReportRecordItem& other) const override;
    int Compare(const CXTPReportRecordItem& other) const override;

private:
    std::int32_t m_flag = 0;
};

/// An enumerated value kept beside the caption.
class CReportRecordItemEnum : public CXTPReportRecordItem {
public:
    int GetValue() const { return m_value; }
    void SetValue(int value)
    {
        m_value = value;
        MarkChanged();
    }

private:
    std::int32_t m_value = 0;
};

/// A message's read state, shown as an icon.
class CReportRecordItemIcon : public CXTPReportRecordItem {
public:
    CReportRecordItemIcon();
    bool GetValue() const { return m_read; }
    void SetValue(bool read)
    {
        m_read = read;
        MarkChanged();
    }
    std::wstring GetGroupCaption() const override;
    int CompareGroupCaption(const CXTPReportRecordItem& other) const override;
    int Compare(const CXTPReportRecordItem& other) const override;

private:
    bool m_read = false;
};

/// A date-time item starting at the current time, without a group-caption id.
class CReportRecordItemDate : public CXTPReportRecordItemDateTime {
public:
    CReportRecordItemDate();
    int GetGroupCaptionID() const override { return -1; }
};

/// A text shown masked until the user clicks into its cell.
class CReportRecordItemBlurText : public CXTPReportRecordItemText {
public:
    void SetHiddenText(std::wstring text)
    {
        m_hiddenText = std::move(text);
        MarkChanged();
    }
    const std::wstring& GetHiddenText() const { return m_hiddenText; }
    bool IsMasked() const { return m_masked != 0; }
    void SetMasked(bool masked)
    {
        m_masked = masked ? 1 : 0;
        MarkChanged();
    }
    void OnClick(const ReportItemClickArgs& args) override;

private:
    std::wstring m_hiddenText;
    std::int32_t m_masked = 0;
};

/// Group caption of a seller-flag value; "旗帜: 不识别" outside 0..10.
std::wstring SellerFlagGroupCaption(int flag);
