#pragma once

// The template print engine: prints one page per record, the template's
// elements filled with the record's values by the owning dialog. The pages
// go to the printer in documents: the job's first record alone, then as
// many records as the device's document span gathers; a record is reported
// printed once its document was taken, possibly after later records were
// fetched, or, on a device whose documents are final only at the job's end
// (a PDF file), once the job's end succeeded. A dialog derives from it,
// implements the three record callbacks and runs a job on its worker thread:
//   if (BeginPrinting()) { CancelEvent().Reset(); PrintJob(); EndPrinting(); }
// The job failed when GetErrorFlag() is set. Any thread may set the cancel
// event; everything else belongs to the worker.

#include "common/ManualResetEvent.h"
#include "common/PixelRect.h"
#include "printing/PrintBase.h"
#include "printing/PrintElementList.h"

#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

class CPrintDevice;
class CPrintPage;
class CPrintTextLayout;

class CBatchPrint : public CPrintBase, public CPrintElementList {
public:
    CBatchPrint(CPrintHost& host, const CPrinterLookup& lookup);
    ~CBatchPrint() override;

    /// Paper in millimetres; the background picture changes only when a
    /// non-empty path is given.
    void SetPaper(int widthMm, int heightMm, const wchar_t* backgroundPath);

    /// Prints every remaining record. True when the records ran out; false
    /// when cancelled (the records already drawn are handed over first),
    /// when the template has no elements (error flag and text set) or when
    /// the printer refused a document (error text set; none of its records
    /// is reported printed) or the job's end failed (error text set; none of
    /// the records the device held until then is reported printed).
    bool PrintJob();

    ManualResetEvent& CancelEvent() { return m_cancel; }
    /// The element file's name without folder and extension, e.g. "exchange_printtemplate_7".
    void SetTemplateName(const std::wstring& name) { m_templateName = name; }
    const std::wstring& GetTemplateName() const { return m_templateName; }
    int GetErrorFlag() const { return m_errorFlag; }
    /// Why the last job failed; empty when it did not.
    const std::wstring& GetErrorText() const { return m_errorText; }
    /// The folder holding "SystemTemplates"; the executable's unless set.
    void SetProgramFolder(const std::wstring& folder) { m_programFolder = folder; }
    void SetDocumentName(const std::wstring& name) { m_documentName = name; }
    /// How long to wait before asking a busy printer again (2000 ms).
    void SetDocumentRetryDelay(std::chrono::milliseconds delay) { m_retryDelay = delay; }
    /// The elements of the last job that printed without their barcode or picture.
    const std::vector<std::wstring>& GetJobWarnings() const { return m_jobWarnings; }

protected:
    /// Loads the next record: a key (> 0) of the dialog's choice that
    /// OnRecordPrinted gives back; 0 when there is none.
    virtual int FetchNextRecord() = 0;
    /// The document holding the page of the record fetched with this key has
    /// been handed to the printer (and is complete); records are reported in
    /// fetch order.
    virtual void OnRecordPrinted(int record) = 0;
    /// Sets every element's text for the current record; ≤ 0 skips the record.
    virtual int FillElementValues(CPrintElementList& elements) = 0;

private:
    void BuildPage(CPrintPage& page, CPrintTextLayout& layout);
    void AddBarcode(CPrintPage& page, const _tag_PrintElement& element);
    void Warn(const _tag_PrintElement& element, const wchar_t* what);
    /// Fetches, draws and hands over records until they run out (true), the
    /// job is cancelled or a document is refused.
    bool PrintRecords(CPrintDevice& device);
    /// Ends the open document and reports its records printed, or keeps them
    /// for the job's end on a device that wants it; false (error text set)
    /// when the printer refused it. Nothing to do without records.
    bool HandOver(std::vector<int>& records);
    void SetRefused();

    ManualResetEvent m_cancel;
    std::wstring m_templateName;
    std::wstring m_errorText;
    int m_errorFlag = 0;
    std::wstring m_programFolder;
    std::wstring m_documentName;
    std::chrono::milliseconds m_retryDelay{2000};
    std::vector<std::wstring> m_jobWarnings;
    /// Records of documents taken but complete only at the job's end.
    std::vector<int> m_heldForJobEnd;
    std::unordered_set<const _tag_PrintElement*> m_warned;
};

/// Adds the picture file stretched to the rectangle (device pixels) when the
/// device can load it; false, with nothing added, when it cannot.
bool DrawPicture(CPrintPage& page, CPrintDevice& device, const std::wstring& path,
                 const PixelRect& rect);

/// The barcode bytes of an element text in the ANSI code page; false when a
/// character has no single byte there (a double-byte character's lead byte
/// would read as a code change, a missing one as "?").
bool BarcodeBytes(const std::wstring& text, std::string& bytes);
