#pragma once

// The template designer's canvas without its window: the element list of
// the template, the page size in screen pixels and the mouse editing
// (select, move and resize by the hit code, the delete box). Each mouse step
// answers which rectangles to repaint (the element's rectangle grown by 5
// pixels, before and after), which element the property pane shows and
// which cursor to set, so the window only draws. Coordinates are page
// pixels at the screen's resolution. Edges are not kept apart: a drag may
// leave left > right, which is stored so. UI thread only.

#include "printing/PrintElementList.h"
#include "printing/PrintResolution.h"

#include <string>
#include <vector>

/// A rectangle to repaint, normalised (left <= right, top <= bottom).
struct DesignRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const DesignRect&) const = default;
};

/// The cursor of a hit code: edges and corners size, the body moves.
enum class DesignCursor { Keep, SizeWE, SizeNS, SizeNWSE, SizeNESW, Hand };
DesignCursor DesignCursorForHit(int hitCode);

/// The element's rectangle grown by `by` pixels on each side, normalised.
DesignRect GrownElementRect(const _tag_PrintElement& element, int by = 5);

/// Millimetres to screen pixels as the designer sizes its page.
int DesignPagePixels(int millimetres, int ppi);

/// The goods-list element's column flags (its content as a decimal number;
/// 29 when empty).
int GoodsListContentFlags(const std::wstring& content);

class CPrintTemplateDesignModel {
public:
    struct Step {
        std::vector<DesignRect> repaint;
        /// The pane is to show `shown` (null: nothing) when set.
        bool showChanged = false;
        _tag_PrintElement* shown = nullptr;
        /// The pane's position item follows the current element when set.
        bool positionChanged = false;
        DesignCursor cursor = DesignCursor::Keep;
    };

    CPrintElementList& List() { return m_list; }
    const CPrintElementList& List() const { return m_list; }

    void SetPageSize(int width, int height)
    {
        m_pageWidth = width;
        m_pageHeight = height;
    }
    int PageWidth() const { return m_pageWidth; }
    int PageHeight() const { return m_pageHeight; }

    /// Left button down: deselects the current element, selects the one hit
    /// (or removes it when its delete box was hit) and shows it.
    Step Press(int x, int y);
    /// Mouse move: while dragging changes the current element by the press's
    /// hit code; otherwise only sets the cursor.
    Step Move(int x, int y);
    /// Left button up: the drag ends at the release point (the last change
    /// of the element).
    Step Release(int x, int y);
    /// Ends a drag where the element stands (the button went up unseen, or
    /// the mouse was taken away).
    void EndDrag();

    bool IsDragging() const { return m_dragging; }
    int HitCodeOfPress() const { return m_hitCode; }

private:
    CPrintElementList m_list;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    bool m_dragging = false;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_hitCode = 0;
};
