/*
 * Keeps a rectangle's four numbers, its value text and its children's limits in step. A typed text
 * passes through StringToValue and a child's edit through ValidateValue and ChildChanged; both
 * produce a new text, which OnSetValue parses back into the numbers. Each child points at its
 * number in the parent but holds a copy of the opposite side's value as its limit, so RenewLimits
 * must follow every change of the numbers.
 */
#include "printing/ui/XTPPropertyGridItemRect.h"

#include <cstdio>
#include <wx/propgrid/propgrid.h>

using Pad = CXTPPropertyGridItemRect::CCustomItemChildsPad;

// The number stays the parent's and must live as long as this child.
Pad::CCustomItemChildsPad(const wxString& caption, int32_t* number, int mode)
    : wxIntProperty(caption, wxPG_LABEL, *number), m_number(number), m_mode(mode)
{
}

bool Pad::Accepts(long long v) const
{
    // Checked first because ChildChanged later narrows the value to 32 bits.
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    // Strict on both sides: with a limit of 10 a left side may be 9 but not 10. In a new item,
    // where all limits are 0, left takes only negative numbers and right only positive ones.
    return m_mode == kAboveLimit ? v > m_limit : v < m_limit;
}

bool Pad::ValidateValue(wxVariant& value, wxPGValidationInfo& info) const
{
    // wxIntProperty holds a long, or a longlong for a number that does not fit one.
    const long long v =
        value.GetType() == "longlong" ? value.GetLongLong().GetValue() : value.GetLong();
    if (Accepts(v))
        return true;
    info.SetFailureMessage(
        wxString::Format(m_mode == kAboveLimit ? L"数值必须大于%d" : L"数值必须小于%d", m_limit));
    return false;
}

CXTPPropertyGridItemRect::CXTPPropertyGridItemRect(const wxString& caption, const wxString& name)
    : wxPGProperty(caption, name)
{
    // The order left, top, right, bottom is fixed: RenewLimits and ChildChanged address the sides
    // by these indexes.
    m_sides = {new Pad(L"左", &m_left, Pad::kBelowLimit), new Pad(L"上", &m_top, Pad::kBelowLimit),
               new Pad(L"右", &m_right, Pad::kAboveLimit),
               new Pad(L"下", &m_bottom, Pad::kAboveLimit)};
    // The parent property owns its private children and deletes them, so m_sides holds plain
    // pointers.
    for (Pad* side : m_sides)
        AddPrivateChild(side);
    SetValue(RectText(0, 0, 0, 0));
}

wxString CXTPPropertyGridItemRect::RectText(int32_t left, int32_t top, int32_t right,
                                            int32_t bottom)
{
    return wxString::Format("%i, %i, %i, %i", left, top, right, bottom);
}

void CXTPPropertyGridItemRect::SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    SetValue(RectText(left, top, right, bottom));
}

wxString CXTPPropertyGridItemRect::ValueToString(wxVariant& value, int) const
{
    return value.GetString();
}

bool CXTPPropertyGridItemRect::StringToValue(wxVariant& variant, const wxString& text, int) const
{
    int l, t, r, b;
    char rest;
    // Blanks around the commas are accepted. The final %c catches leftovers: "1,2,3,4" converts
    // four items, while "1,2,3,4x" converts five and is refused.
    if (std::sscanf(text.utf8_str(), "%i , %i , %i , %i %c", &l, &t, &r, &b, &rest) != 4)
        return false;
    const wxString normal = RectText(l, t, r, b);
    // False also means no change; comparing the normal form keeps "1,2,3,4" from counting as an
    // edit of "1, 2, 3, 4".
    if (variant.GetString() == normal)
        return false;
    variant = normal;
    return true;
}

void CXTPPropertyGridItemRect::OnSetValue()
{
    int l, t, r, b;
    // A text that does not parse leaves the numbers as they are.
    if (std::sscanf(m_value.GetString().utf8_str(), "%i , %i , %i , %i", &l, &t, &r, &b) == 4) {
        m_left = l;
        m_top = t;
        m_right = r;
        m_bottom = b;
    }
    RenewLimits();
}

void CXTPPropertyGridItemRect::RenewLimits()
{
    // For 10, 20, 110, 70 left must stay below 110, top below 70, right above 10 and bottom above
    // 20.
    m_sides[0]->SetLimit(m_right);
    m_sides[1]->SetLimit(m_bottom);
    m_sides[2]->SetLimit(m_left);
    m_sides[3]->SetLimit(m_top);
}

void CXTPPropertyGridItemRect::RefreshChildren()
{
    RenewLimits();
    for (Pad* side : m_sides)
        side->SetValue(static_cast<long>(*side->Number()));
}

wxVariant CXTPPropertyGridItemRect::ChildChanged(wxVariant&, int childIndex,
                                                 wxVariant& childValue) const
{
    // The method is const and works on a copy; the members change only when the returned text
    // reaches OnSetValue. Setting child 2 to 150 in 10, 20, 110, 70 returns "10, 20, 150, 70".
    int32_t numbers[4] = {m_left, m_top, m_right, m_bottom};
    numbers[childIndex] = static_cast<int32_t>(childValue.GetLong());
    return RectText(numbers[0], numbers[1], numbers[2], numbers[3]);
}
