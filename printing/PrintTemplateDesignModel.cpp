/*
 * Turns mouse presses, moves and releases into changes of the element list, and returns in each
 * Step what the window must repaint, show or use as cursor. Press picks the element and remembers
 * the hit code, Move applies that code to the list's current element, and Release makes a last
 * move before ending the drag.
 */
#include "printing/PrintTemplateDesignModel.h"

#include "printing/MulDiv.h"

#include <algorithm>
#include <cwchar>

DesignCursor DesignCursorForHit(int hitCode)
{
    switch (hitCode) {
    case kHitLeftEdge:
    case kHitRightEdge:
        return DesignCursor::SizeWE;
    case kHitTopEdge:
    case kHitBottomEdge:
        return DesignCursor::SizeNS;
    case kHitTopLeft:
    case kHitBottomRight:
        return DesignCursor::SizeNWSE;
    case kHitTopRight:
    case kHitBottomLeft:
        return DesignCursor::SizeNESW;
    case kHitBody:
        return DesignCursor::Hand;
    default:
        return DesignCursor::Keep;
    }
}

// Dragging an edge past its opposite leaves left greater than right, so the sides are sorted
// first: left 200, right 150 grown by 5 spans 145 to 205.
DesignRect GrownElementRect(const _tag_PrintElement& element, int by)
{
    return {std::min(element.left, element.right) - by, std::min(element.top, element.bottom) - by,
            std::max(element.left, element.right) + by, std::max(element.top, element.bottom) + by};
}

int DesignPagePixels(int millimetres, int ppi)
{
    // Works in hundredths of a millimetre, 2540 to the inch: 254 mm at 96 ppi is 25400 × 96 / 2540
    // = 960 pixels.
    return MulDiv(millimetres * 100, ppi, 2540);
}

int GoodsListContentFlags(const std::wstring& content)
{
    if (content.empty())
        return kNewGoodsListColumns;
    // Text without a leading number gives 0, not the default columns.
    return static_cast<int>(std::wcstol(content.c_str(), nullptr, 10));
}

CPrintTemplateDesignModel::Step CPrintTemplateDesignModel::Press(int x, int y)
{
    Step step;
    m_dragging = true;
    m_lastX = x;
    m_lastY = y;
    if (_tag_PrintElement* current = m_list.GetCurrentElement(); current && current->selected) {
        current->selected = 0;
        step.repaint.push_back(GrownElementRect(*current));
    }
    // HitTest leaves the code alone on a miss, so an old code would otherwise survive.
    m_hitCode = 0;
    _tag_PrintElement* hit = m_list.HitTest(x, y, m_hitCode);
    m_list.SetCurrentElement(hit);
    if (!hit)
        return step;
    hit->selected = 1;
    // Taken before a possible removal, which destroys the element.
    step.repaint.push_back(GrownElementRect(*hit));
    if (m_hitCode == kHitDeleteBox) {
        m_list.RemoveThisElement(hit);
        hit = nullptr;
    }
    // A hit on the delete box reports a change with nothing to show; a miss returned earlier and
    // reports none.
    step.showChanged = true;
    step.shown = hit;
    return step;
}

CPrintTemplateDesignModel::Step CPrintTemplateDesignModel::Move(int x, int y)
{
    Step step;
    if (!m_dragging) {
        // A local code, so hovering doesn't disturb the one kept by Press.
        int code = 0;
        m_list.HitTest(x, y, code);
        step.cursor = DesignCursorForHit(code);
        return step;
    }
    _tag_PrintElement* e = m_list.GetCurrentElement();
    if (!e || m_hitCode <= 0)
        return step;
    // The old place is repainted as well as the new one added below, or the old outline would
    // remain.
    step.repaint.push_back(GrownElementRect(*e));
    switch (m_hitCode) {
    case kHitLeftEdge:
        e->left = x;
        break;
    case kHitRightEdge:
        e->right = x;
        break;
    case kHitTopEdge:
        e->top = y;
        break;
    case kHitBottomEdge:
        e->bottom = y;
        break;
    case kHitTopLeft:
        e->left = x;
        e->top = y;
        break;
    case kHitTopRight:
        e->right = x;
        e->top = y;
        break;
    case kHitBottomRight:
        e->right = x;
        e->bottom = y;
        break;
    case kHitBottomLeft:
        e->left = x;
        e->bottom = y;
        break;
    case kHitBody: {
        // Edges jump to the pointer, but the body moves by the distance since the last point: from
        // (120, 30) to (125, 28) shifts it by 5 and -2. Without updating that point, the next move
        // would add this distance again.
        const int dx = x - m_lastX, dy = y - m_lastY;
        e->left += dx;
        e->right += dx;
        e->top += dy;
        e->bottom += dy;
        m_lastX = x;
        m_lastY = y;
        break;
    }
    default:
        return step;
    }
    step.repaint.push_back(GrownElementRect(*e));
    step.positionChanged = true;
    m_list.SetModified(true);
    return step;
}

CPrintTemplateDesignModel::Step CPrintTemplateDesignModel::Release(int x, int y)
{
    // The pointer may have moved since the last motion the window saw: the
    // release point is where the drag ends.
    Step step = m_dragging ? Move(x, y) : Step();
    // Must follow the Move, which only updates the cursor once dragging is off.
    EndDrag();
    return step;
}

// Leaves the selection and current element in place, so the element can still be edited after the
// drag.
void CPrintTemplateDesignModel::EndDrag()
{
    m_dragging = false;
}
