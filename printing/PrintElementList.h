#pragma once

// The element list of a print template: owned elements in drawing (and file)
// order, the designer's current element and modified flag, and the hit test
// the designer's mouse editing uses. Shared by the print engine and the
// template designer; one thread at a time.

#include "printing/PrintElement.h"

#include <list>
#include <memory>
#include <string>

/// Where a point lies on an element, as HitTest reports it.
enum PrintHitCode : int {
    kHitLeftEdge = 1,
    kHitTopEdge = 2,
    kHitRightEdge = 3,
    kHitBottomEdge = 4,
    kHitTopLeft = 11,
    kHitTopRight = 12,
    kHitBottomRight = 13,
    kHitBottomLeft = 14,
    kHitBody = 100,
    /// The 9 × 9 delete box at the top-right corner.
    kHitDeleteBox = 101,
};

/// The box of a new element, in pixels.
inline constexpr int kNewElementWidth = 100;
inline constexpr int kNewElementHeight = 20;
/// A new goods list's columns: 序号 (1), 销售属性 (4), 货号 (8) and 件数 (16).
inline constexpr int kNewGoodsListColumns = 29;

class CPrintElementList {
public:
    using Elements = std::list<std::unique_ptr<_tag_PrintElement>>;

    CPrintElementList() = default;
    CPrintElementList(const CPrintElementList&) = delete;
    CPrintElementList& operator=(const CPrintElementList&) = delete;
    virtual ~CPrintElementList() = default;

    /// Appends a new element 100 × 20 pixels, placed clear of the others'
    /// boxes (from (100, 20), 10 right and 20 down while its box would share
    /// area with another's), with id = ++last id and name and text set to
    /// name; a goods list gets kNewGoodsListColumns as its content. Sets the
    /// modified flag.
    int AddElement(int fieldId, const std::wstring& name, const std::wstring& fieldName,
                   int fontSize, int type);
    /// Removes the first element whose fieldid is fieldId and clears the
    /// current element; sets the modified flag even when none matched. An
    /// empty list is left alone.
    void RemoveElement(int fieldId);
    /// Removes exactly this element (the designer's delete box, which must
    /// not take another element of the same field) and clears the current
    /// element; sets the modified flag. False when it is not in the list.
    bool RemoveThisElement(const _tag_PrintElement* element);
    /// Removes every element and the current element; the last id stays.
    void Clear();
    /// Appends a loaded element as it is, raising the last id to its id;
    /// the modified flag is not touched.
    void AppendElement(std::unique_ptr<_tag_PrintElement> element);

    /// The first element, in list order, on whose edge, corner, delete box or
    /// body (x, y) lies; the hit code goes to code. Null, with code unchanged,
    /// when none.
    _tag_PrintElement* HitTest(int x, int y, int& code) const;

    /// The items of the template file, in list order, with coordinates
    /// converted from pixels at these resolutions to hundredths of a millimetre.
    std::wstring ToXml(int ppiX, int ppiY) const;

    /// Moves every element by (dx, dy) pixels.
    void OffsetElements(int dx, int dy);

    const Elements& GetElements() const { return m_elements; }
    unsigned GetCount() const { return static_cast<unsigned>(m_elements.size()); }
    bool IsModified() const { return m_modified != 0; }
    void SetModified(bool modified) { m_modified = modified ? 1 : 0; }
    _tag_PrintElement* GetCurrentElement() const { return m_current; }
    void SetCurrentElement(_tag_PrintElement* element) { m_current = element; }
    int GetLastId() const { return m_lastId; }

private:
    Elements m_elements;
    int m_modified = 0;
    _tag_PrintElement* m_current = nullptr;
    int m_lastId = 0;
};
