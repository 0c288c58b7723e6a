#pragma once

// The part of a print device whose pages the print painter draws: text is
// measured and pictures are loaded by the painter at the job's resolution.
// UI thread only.

#include "printing/PrintDevice.h"
#include "printing/ui/PrintDcPainter.h"

class CPaintedPrintDevice : public CPrintDevice {
public:
    explicit CPaintedPrintDevice(PrintResolution ppi) : m_ppi(ppi), m_painter(ppi) {}

    PrintResolution Resolution() const override { return m_ppi; }
    int CharWidth(int font, wchar_t c) override { return m_painter.CharWidth(font, c); }
    int LineHeight(int font) override { return m_painter.LineHeight(font); }
    bool LoadPicture(const std::wstring& path) override { return m_painter.LoadPicture(path); }

protected:
    const PrintResolution m_ppi;
    CPrintDcPainter m_painter;
};
