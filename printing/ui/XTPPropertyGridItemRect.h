#pragma once

// CXTPPropertyGridItemRect: a grid item holding a rectangle (left, top,
// right, bottom; value text "l, t, r, b") with one number child per side.
// A side must stay on its side of the opposite one: left and top below
// right and bottom, right and bottom above left and top. A refused child
// edit changes nothing; an accepted one rewrites the value text and reaches
// the grid's owner as a change of this item (the grid's changed event
// names the rectangle, not the child). UI thread only.

#include <array>
#include <cstdint>
#include <wx/propgrid/props.h>

class CXTPPropertyGridItemRect : public wxPGProperty {
public:
    /// One side's number: kept above (mode 1) or below (mode 2) its limit.
    class CCustomItemChildsPad : public wxIntProperty {
    public:
        static constexpr int kAboveLimit = 1;
        static constexpr int kBelowLimit = 2;

        CCustomItemChildsPad(const wxString& caption, int32_t* number, int mode);
        bool ValidateValue(wxVariant& value, wxPGValidationInfo& info) const override;
        /// Whether the number may take v under the current limit.
        bool Accepts(long long v) const;
        void SetLimit(int32_t limit) { m_limit = limit; }
        int32_t* Number() const { return m_number; }

    private:
        int32_t* m_number;
        int32_t m_limit = 0;
        int m_mode;
    };

    explicit CXTPPropertyGridItemRect(const wxString& caption, const wxString& name = wxPG_LABEL);

    /// Writes the four numbers and the value text, children and limits renewed.
    void SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    int32_t Left() const { return m_left; }
    int32_t Top() const { return m_top; }
    int32_t Right() const { return m_right; }
    int32_t Bottom() const { return m_bottom; }
    CCustomItemChildsPad* Side(int index) const { return m_sides[index]; }

    wxString ValueToString(wxVariant& value, int argFlags = 0) const override;
    bool StringToValue(wxVariant& variant, const wxString& text, int argFlags = 0) const override;
    void OnSetValue() override;
    void RefreshChildren() override;
    wxVariant ChildChanged(wxVariant& thisValue, int childIndex,
                           wxVariant& childValue) const override;

private:
    static wxString RectText(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void RenewLimits();

    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;
    std::array<CCustomItemChildsPad*, 4> m_sides{};
};
