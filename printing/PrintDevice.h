#pragma once

// What the print engine draws on: one open printer (or bitmap, or recorder)
// with its resolution, the fifteen print fonts made for it, its picture
// loader and its documents. Created by the print host when printing begins
// and destroyed when it ends; used from the print job's thread only.

#include "printing/PrintResolution.h"

#include <chrono>
#include <string>

class CPrintPage;

class CPrintDevice {
public:
    virtual ~CPrintDevice() = default;

    virtual PrintResolution Resolution() const = 0;
    /// Advance of the character in print font font (index into kPrintFontPoints).
    virtual int CharWidth(int font, wchar_t c) = 0;
    /// The line spacing of the font.
    virtual int LineHeight(int font) = 0;
    /// Decodes the picture file for this device, once per path; false when it
    /// is missing, empty, a folder or not a picture.
    virtual bool LoadPicture(const std::wstring& path) = 0;

    /// How long a document may gather pages before it is handed over: a
    /// device whose documents each cost a print job of the spooler takes a
    /// batch's records a span's worth at a time; 0 keeps one page each.
    virtual std::chrono::milliseconds DocumentSpan() const { return {}; }
    /// Opens one document; false while the printer does not take it yet.
    virtual bool StartDocument(const std::wstring& name) = 0;
    /// Adds one page to the open document.
    virtual void PrintPage(const CPrintPage& page) = 0;
    /// Closes the document and hands it to the printer; false when the
    /// printer refused it.
    virtual bool EndDocument() = 0;

    /// True when a document handed over is complete only once the job ends
    /// (every document adds to one file): its records count after EndJob.
    virtual bool DocumentsFinalAtJobEnd() const { return false; }
    /// Ends the job after its last document; false when what holds the
    /// documents could not be completed.
    virtual bool EndJob() { return true; }
};
