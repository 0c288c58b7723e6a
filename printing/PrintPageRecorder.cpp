/*
 * Stores documents and pages in memory and answers from public members that the caller sets
 * beforehand. Pages go to the last document, so PrintPage and EndDocument need an accepted
 * StartDocument first.
 */
#include "printing/PrintPageRecorder.h"

#include "printing/MulDiv.h"
#include "printing/PrintFonts.h"

int CPrintPageRecorder::CharWidth(int font, wchar_t c)
{
    const int em = LineHeight(font);
    // 10 points at 96 ppi give an em of 13, so ASCII advances 6 pixels.
    return static_cast<unsigned>(c) < 0x80 ? em / 2 : em;
}

int CPrintPageRecorder::LineHeight(int font)
{
    return MulDiv(kPrintFontPoints[font], resolution.y, 72);
}

bool CPrintPageRecorder::LoadPicture(const std::wstring& path)
{
    pictureLoads.push_back(path);
    return pictures.count(path) != 0;
}

bool CPrintPageRecorder::StartDocument(const std::wstring& name)
{
    if (acceptDocument && !acceptDocument()) {
        ++refusedStarts;
        return false;
    }
    documents.push_back({name, {}, false});
    return true;
}

void CPrintPageRecorder::PrintPage(const CPrintPage& page)
{
    documents.back().pages.push_back(page);
}

bool CPrintPageRecorder::EndDocument()
{
    documents.back().ended = endDocumentResult;
    return endDocumentResult;
}

bool CPrintPageRecorder::EndJob()
{
    ++jobEnds;
    return endJobResult;
}
