/*
 * Turns an open or minimised flag into the splitter's sash position; the constructor sets the open
 * width, so flag and column agree from the start.
 */
#include "ui/ShortcutColumn.h"

#include "common/MainFrameCommands.h"
#include "ui/DSplitterWnd.h"

CShortcutColumn::CShortcutColumn(CDSplitterWnd& splitter) : m_splitter(splitter)
{
    SetWidth(kShortcutColumnWidth);
}

long CShortcutColumn::OnNotify(int code)
{
    switch (code) {
    case kMinimiseButton:
        // The flag flips first, so the width chosen below is that of the new state.
        m_minimised = !m_minimised;
        SetWidth(m_minimised ? kShortcutColumnMinimised : kShortcutColumnWidth);
        return 1;
    case kSelectionChanging:
    case kRightClick:
        return 1;
    default:
        return 0;
    }
}

void CShortcutColumn::SetWidth(int width)
{
    m_splitter.SetSashPosition(width);
    m_splitter.UpdateSize();
}
