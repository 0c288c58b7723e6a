/*
 * Replays each page onto one reused bitmap, so a page's picture lasts only until the next
 * PrintPage; a caller that needs them all copies them in the callback.
 */
#include "printing/ui/BitmapPrintDevice.h"

CBitmapPrintDevice::CBitmapPrintDevice(PrintResolution ppi, int width, int height)
    : m_ppi(ppi), m_painter(ppi), m_bitmap(width, height, 24)
{
}

bool CBitmapPrintDevice::StartDocument(const std::wstring&)
{
    return true;
}

void CBitmapPrintDevice::PrintPage(const CPrintPage& page)
{
    m_dc.SelectObject(m_bitmap);
    m_dc.SetBackground(*wxWHITE_BRUSH);
    m_dc.Clear();
    m_painter.Replay(m_dc, page, false);
    // The bitmap is taken out of the memory DC before the callback, as wxWidgets requires before
    // it is used elsewhere.
    m_dc.SelectObject(wxNullBitmap);
    ++m_pages;
    if (m_onPage)
        m_onPage(m_bitmap);
}

bool CBitmapPrintDevice::EndDocument()
{
    return true;
}
