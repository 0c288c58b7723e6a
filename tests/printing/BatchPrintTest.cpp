/*
 * Runs the batch print engine against fakes: a template goes into a temporary folder, records are
 * queued on the engine, and the drawing calls are read back from a recorder. The engine asks
 * FakeLookup for printers and FakeHost for answers and for a device, which wraps a newly made
 * recorder. Host settings therefore have to be in place before BeginPrinting, and recorder
 * settings after it. The order of a job is BeginPrinting, reset of the cancel event, PrintJob,
 * EndPrinting. Tests steer a running job through the onEvent hook, which is told of fetch, fill
 * and printed.
 */
#include "printing/BatchPrint.h"

#include "common/MainFrameCommands.h"
#include "printing/MulDiv.h"
#include "printing/PrintPageRecorder.h"
#include "printing/PrintToFile.h"
#include "printing/TemplatePrintJob.h"
#include "tests/printing/RecordPrint.h"
#include "tests/printing/ZbarDecode.h"
#include "tests/support/TestData.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using daxtest::CRecordPrint;
using daxtest::Item;
using daxtest::Record;

// A printer device that hands every call to the test's recorder, which
// outlives the device the engine closes.
class RecorderDevice final : public CPrintDevice {
public:
    explicit RecorderDevice(CPrintPageRecorder& recorder) : m_recorder(recorder) {}
    PrintResolution Resolution() const override { return m_recorder.Resolution(); }
    int CharWidth(int font, wchar_t c) override { return m_recorder.CharWidth(font, c); }
    int LineHeight(int font) override { return m_recorder.LineHeight(font); }
    bool LoadPicture(const std::wstring& path) override { return m_recorder.LoadPicture(path); }
    std::chrono::milliseconds DocumentSpan() const override { return m_recorder.DocumentSpan(); }
    bool StartDocument(const std::wstring& name) override { return m_recorder.StartDocument(name); }
    void PrintPage(const CPrintPage& page) override { m_recorder.PrintPage(page); }
    bool EndDocument() override { return m_recorder.EndDocument(); }
    bool DocumentsFinalAtJobEnd() const override { return m_recorder.DocumentsFinalAtJobEnd(); }
    bool EndJob() override { return m_recorder.EndJob(); }

private:
    // Owned by FakeHost, which replaces it on the next CreateDevice; a device of an earlier job
    // must not be used after that.
    CPrintPageRecorder& m_recorder;
};

class FakeLookup final : public CPrinterLookup {
public:
    std::optional<PrinterInfo> FindPrinter(const std::wstring& name) const override
    {
        ++finds;
        const auto found = printers.find(name);
        return found == printers.end() ? std::nullopt : std::optional(found->second);
    }
    // Goes through FindPrinter, so a default name without an entry gives nullopt just as an empty
    // name does.
    std::optional<PrinterInfo> DefaultPrinter() const override
    {
        return defaultName.empty() ? std::nullopt : FindPrinter(defaultName);
    }
    std::vector<PrinterInfo> ListPrinters() const override
    {
        std::vector<PrinterInfo> list;
        for (const auto& [name, info] : printers)
            list.push_back(info);
        return list;
    }
    // One ppi serves both axes. Zero stands for a printer that reports no resolution and makes the
    // engine use its fallback.
    void Add(const std::wstring& name, bool accepting, int ppi)
    {
        printers[name] = PrinterInfo{name, accepting, ppi, ppi};
    }
    std::map<std::wstring, PrinterInfo> printers;
    std::wstring defaultName;
    mutable int finds = 0;
};

// Plays the user and the device factory. Answers are queued up front and used in order, while
// questions, dialogs and setups are logged, so a test can check both what was asked and which
// printer was opened.
class FakeHost final : public CPrintHost {
public:
    bool AskYesNo(const std::wstring& question) override
    {
        questions.push_back(question);
        EXPECT_FALSE(answers.empty()) << "unexpected question";
        // An unplanned question has already failed the test, but the job goes on; answering No
        // here avoids calling front() on an empty deque, which is undefined behaviour.
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::wstring> ShowPrintDialog() override
    {
        ++dialogs;
        return dialogChoice;
    }
    std::unique_ptr<CPrintDevice> CreateDevice(const PrinterSetup& s) override
    {
        setups.push_back(s);
        // The previous recorder is destroyed here. Documents() therefore shows the latest job
        // alone, and flags such as endDocumentResult do not carry over from one BeginPrinting to
        // the next.
        recorder = std::make_unique<CPrintPageRecorder>(PrintResolution{s.ppiX, s.ppiY});
        recorder->pictures = pictures;
        recorder->documentSpan = documentSpan;
        return std::make_unique<RecorderDevice>(*recorder);
    }
    std::deque<bool> answers;
    std::vector<std::wstring> questions;
    // nullopt means that the user cancelled the dialog.
    std::optional<std::wstring> dialogChoice;
    int dialogs = 0;
    std::vector<PrinterSetup> setups;
    std::set<std::wstring> pictures;
    // With the default of zero, each record gets its own document. With a long span, the records
    // after the first share one open document.
    std::chrono::milliseconds documentSpan{};
    std::unique_ptr<CPrintPageRecorder> recorder;
};

constexpr int kPpi = 600;

class BatchPrintTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = daxtest::MakeTempDir("batch-print");
        fs::create_directory(m_folder / "SystemTemplates");
        // After the name come the kind, the size and the text, then left, top, right and bottom in
        // hundredths of a millimetre. The records from AddRecords carry values for items 1, 2 and
        // 6; the others use the text given here.
        WriteTemplate(Item(1, "receiver_name", 0, 12, "收货姓名", 1000, 1000, 5000, 1500) +
                      Item(2, "waybill_code", 1, 9, "面单号", 1000, 2000, 6000, 3000) +
                      Item(3, "const_rect", 4, 15, "框", 500, 500, 9000, 9000) +
                      Item(4, "qrbarcode", 5, 12, "qr", 100, 100, 900, 900) +
                      Item(5, "picture", 6, 12, "/pics/logo.jpg", 6000, 100, 8000, 900) +
                      Item(6, "goodslist", 2, 72, "宝贝列表", 1000, 4000, 9000, 8000));
        m_lookup.Add(L"Label", true, kPpi);
        m_lookup.Add(L"Busy", false, kPpi);
        m_lookup.Add(L"Office", true, 0);
        m_lookup.defaultName = L"Office";
        m_print.SetProgramFolder(m_folder.wstring() + L"/");
        m_print.SetTemplateName(L"invoice_printtemplate_3");
        m_print.SetPrinterName(L"Label");
        m_print.SetDocumentRetryDelay(5ms);
        m_host.pictures = {L"/pics/logo.jpg"};
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void WriteTemplate(const std::string& items)
    {
        // Opening truncates, so a test can call this again to replace the template. The temporary
        // stream is destroyed at the end of the statement, which flushes and closes it before the
        // engine reads the template.
        std::ofstream(m_folder / "SystemTemplates" / "invoice_printtemplate_3.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?><elements>" << items << "</elements>";
    }
    // Appends to the queue and numbers from 0 on each call, so the first record has the code
    // SF1000. The keys in m_print.printed are separate: they start at 1 and run on across jobs.
    void AddRecords(int count)
    {
        for (int i = 0; i < count; ++i)
            m_print.records.push_back({{L"receiver_name", L"张三 " + std::to_wstring(i)},
                                       {L"waybill_code", L"SF100" + std::to_wstring(i)},
                                       {L"goodslist", L"T恤 x1"}});
    }
    // Returns false both when no printer could be opened and when PrintJob stopped early. Tests
    // that need the recorder or the cancel event between the steps make these calls themselves.
    bool RunJob()
    {
        if (!m_print.BeginPrinting())
            return false;
        // A cancel left set by an earlier job would stop this one before its first fetch.
        m_print.CancelEvent().Reset();
        const bool done = m_print.PrintJob();
        m_print.EndPrinting();
        return done;
    }
    // Needs a successful BeginPrinting first, since no recorder exists before that. The reference
    // dies with the recorder when the next device is created.
    const std::vector<CPrintPageRecorder::Document>& Documents()
    {
        return m_host.recorder->documents;
    }
    // Looks at the first page alone and keeps the drawing order. For a document without pages,
    // at(0) throws and so fails the test.
    static std::vector<PrintDrawCall> Calls(const CPrintPageRecorder::Document& document,
                                            PrintCallKind kind)
    {
        std::vector<PrintDrawCall> calls;
        for (const auto& call : document.pages.at(0).Calls()) {
            if (call.kind == kind)
                calls.push_back(call);
        }
        return calls;
    }

    fs::path m_folder;
    FakeHost m_host;
    FakeLookup m_lookup;
    // Declared last because it is built on m_host and m_lookup: they are constructed before it and
    // destroyed after it.
    CRecordPrint m_print{m_host, m_lookup};
};

// An inch has 2540 hundredths of a millimetre, so at 600 ppi a value of 1000 becomes 236 pixels.
int Px(int hundredths)
{
    return MulDiv(hundredths, kPpi, 2540);
}

} // namespace

TEST_F(BatchPrintTest, PrintsOneDocumentOfOnePagePerRecordInCallbackOrder)
{
    AddRecords(2);
    EXPECT_TRUE(RunJob());
    // The third fetch finds the queue empty, and that is what ends the job well.
    EXPECT_EQ(m_print.events, (std::vector<std::string>{"fetch", "fill", "printed", "fetch", "fill",
                                                        "printed", "fetch"}));
    ASSERT_EQ(Documents().size(), 2u);
    for (const auto& document : Documents()) {
        EXPECT_EQ(document.name, kMainFrameTitle);
        EXPECT_EQ(document.pages.size(), 1u);
        EXPECT_TRUE(document.ended);
    }
    EXPECT_EQ(m_print.GetErrorFlag(), 0);
    EXPECT_TRUE(m_print.GetJobWarnings().empty());
}

TEST_F(BatchPrintTest, AfterTheFirstRecordDocumentsGatherPagesAndReportThemOnceTaken)
{
    // An hour is far longer than the test runs, so it is the end of the records, not the span,
    // that closes the second document.
    m_host.documentSpan = 1h;
    AddRecords(4);
    EXPECT_TRUE(RunJob());
    EXPECT_EQ(m_print.events, (std::vector<std::string>{"fetch", "fill", "printed", "fetch", "fill",
                                                        "fetch", "fill", "fetch", "fill", "fetch",
                                                        "printed", "printed", "printed"}))
        << "a record is reported only once its document was taken";
    EXPECT_EQ(m_print.printed, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(Documents().size(), 2u);
    EXPECT_EQ(Documents()[0].pages.size(), 1u) << "the first note comes out at once";
    ASSERT_EQ(Documents()[1].pages.size(), 3u);
    EXPECT_TRUE(Documents()[1].ended);
    // The pages in record order.
    for (size_t page = 0; page < 3; ++page) {
        const auto& calls = Documents()[1].pages[page].Calls();
        const bool hasName =
            std::any_of(calls.begin(), calls.end(), [&](const PrintDrawCall& call) {
                // The first document took record 0, so page 0 of the second one shows number 1.
                return call.text == L"张三 " + std::to_wstring(page + 1);
            });
        EXPECT_TRUE(hasName) << "page " << page;
    }
}

// Both cases cancel during the third fill. Record 1 is already out in its own document and record
// 2 is on the open one; record 3 still gets its page there, and then the document is ended. If it
// is taken, the reports rise from 1 to 3; if it is refused, they stay at 1.
TEST_F(BatchPrintTest, ACancelHandsOverTheRecordsDrawnSoFarAndARefusalReportsNoneOfThem)
{
    const struct {
        bool refuse;
        size_t printed;
        const char* note;
    } cases[] = {
        {false, 3, "paused at the third record: the open document is taken first"},
        {true, 1, "the second document refused: none of its records printed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        m_host.documentSpan = 1h;
        AddRecords(5);
        m_print.printed.clear();
        int fills = 0;
        m_print.onEvent = [&](const std::string& event) {
            // Waiting for the first report lets document 1 pass, so that the end of document 2 is
            // the one that fails.
            if (event == "printed" && c.refuse)
                m_host.recorder->endDocumentResult = false;
            if (event == "fill" && ++fills == 3)
                m_print.CancelEvent().Set();
        };
        ASSERT_TRUE(m_print.BeginPrinting());
        m_print.CancelEvent().Reset();
        EXPECT_FALSE(m_print.PrintJob());
        ASSERT_EQ(m_print.printed.size(), c.printed);
        // Keys run on from the previous case, so the test checks that they are consecutive rather
        // than their absolute values.
        for (size_t i = 1; i < c.printed; ++i)
            EXPECT_EQ(m_print.printed[i], m_print.printed[0] + static_cast<int>(i));
        ASSERT_EQ(Documents().size(), 2u);
        EXPECT_EQ(Documents()[1].pages.size(), 2u) << "nothing drawn after the cancel";
        EXPECT_EQ(m_print.GetErrorText().empty(), !c.refuse);
        EXPECT_EQ(m_print.records.size(), 2u) << "records 4 and 5 not fetched";
        m_print.EndPrinting();
        m_print.records.clear();
        // The hook refers to fills and c, which go out of scope at the end of this pass.
        m_print.onEvent = nullptr;
    }
}

// With finalAtJobEnd set, an ended document does not yet count as printed: reports are held back
// until EndJob answers. If EndJob fails, they are all dropped, including those of documents that
// ended well.
TEST_F(BatchPrintTest, AFileTargetReportsItsRecordsOnlyOnceTheJobEndedWell)
{
    const struct {
        bool completes;
        int cancelAtFill; // 0: no cancel
        std::vector<int> printed;
        bool done;
        const char* note;
    } cases[] = {
        {true, 0, {1, 2, 3, 4}, true, "the file complete: every record, in fetch order"},
        {false, 0, {}, false, "the file not completed: no record printed"},
        {true, 3, {1, 2}, false, "cancelled at the third: the two handed over count"},
        {false, 3, {}, false, "cancelled, then the file not completed"},
    };
    int fetched = 0; // the engine's record keys go on from job to job
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        AddRecords(4);
        m_print.printed.clear();
        int fills = 0;
        m_print.onEvent = [&](const std::string& event) {
            if (event == "printed") {
                EXPECT_EQ(m_host.recorder->jobEnds, 1) << "reported before the job's end";
            }
            if (event == "fill" && ++fills == c.cancelAtFill)
                m_print.CancelEvent().Set();
        };
        ASSERT_TRUE(m_print.BeginPrinting());
        // Set on the recorder that BeginPrinting has just made; on the one before it these values
        // would be lost.
        m_host.recorder->finalAtJobEnd = true;
        m_host.recorder->endJobResult = c.completes;
        m_print.CancelEvent().Reset();
        EXPECT_EQ(m_print.PrintJob(), c.done);
        EXPECT_EQ(m_host.recorder->jobEnds, 1);
        // Shifts the expected keys by the fetches of earlier cases. The first two cases fetch 4
        // records each, so the third expects {1, 2} plus 8, which is {9, 10}.
        std::vector<int> printed = c.printed;
        for (int& key : printed)
            key += fetched;
        EXPECT_EQ(m_print.printed, printed);
        // The span is zero here, so records do not share documents. A cancel in the third fill
        // leaves a third document that was opened but does not count, hence 3 documents for two
        // reported records.
        EXPECT_EQ(Documents().size(), c.cancelAtFill == 0 ? 4u : 3u);
        EXPECT_EQ(m_print.GetErrorText(), c.completes ? L"" : L"打印机拒绝了打印文档：Label");
        EXPECT_EQ(m_print.GetErrorFlag(), 0);
        m_print.EndPrinting();
        // What is still queued was not fetched: a cancel at the third fill leaves 1 of 4, so 3 is
        // added.
        fetched += 4 - static_cast<int>(m_print.records.size());
        m_print.records.clear();
        m_print.onEvent = nullptr;
    }
}

// A pause gives result 1 and no error text as long as the open document is taken. A refusal turns
// the same pause into result 0 with an error text.
TEST_F(BatchPrintTest, APauseEndsTheWindowsJobCleanlyUnlessItsLastDocumentWasRefused)
{
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "taken");
        m_host.documentSpan = 1h;
        AddRecords(4);
        m_print.onEvent = [&](const std::string& event) {
            // The third record: the second document holds a page already.
            if (event == "fill" && m_print.records.size() == 1) {
                // Set no earlier than this, because the first record's document has to be taken in
                // both passes.
                m_host.recorder->endDocumentResult = !refuse;
                m_print.CancelEvent().Set();
            }
        };
        const TemplatePrintOutcome outcome = RunTemplatePrintJob(m_print);
        EXPECT_EQ(outcome.result, refuse ? 0 : 1);
        EXPECT_EQ(outcome.errorText.empty(), !refuse);
        m_print.records.clear();
        m_print.onEvent = nullptr;
    }
}

TEST_F(BatchPrintTest, DrawsEachKindByItsRuleInListOrder)
{
    AddRecords(1);
    ASSERT_TRUE(RunJob());
    const auto& document = Documents().at(0);
    const auto texts = Calls(document, PrintCallKind::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, L"张三 0");
    EXPECT_EQ(texts[0].font, 4) << "12 points";
    EXPECT_EQ(texts[0].rect.left, Px(1000));
    EXPECT_EQ(texts[0].rect.top, Px(1000));
    EXPECT_EQ(texts[1].text, L"框") << "the frame's own text";
    EXPECT_EQ(texts[1].font, 0) << "size 15 prints with the 8-point font";
    EXPECT_EQ(texts[2].text, L"T恤 x1");
    EXPECT_EQ(texts[2].font, 14) << "72 points";

    const auto frames = Calls(document, PrintCallKind::Frame);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].rect, (PixelRect{Px(500), Px(500), Px(9000), Px(9000)}));

    const auto pictures = Calls(document, PrintCallKind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].text, L"/pics/logo.jpg");
    EXPECT_EQ(pictures[0].rect, (PixelRect{Px(6000), Px(100), Px(8000), Px(900)}));

    // The barcode: white under the code, then black runs of 2-pixel modules.
    const auto fills = Calls(document, PrintCallKind::Fill);
    ASSERT_GT(fills.size(), 2u);
    EXPECT_FALSE(fills[0].black);
    EXPECT_EQ(fills[0].rect.left, Px(1000));
    EXPECT_EQ(fills[0].rect.top, Px(2000));
    EXPECT_EQ(fills[0].rect.bottom, Px(3000));
    // fills[0] is the white ground, so fills[1] is the first bar: 2 modules of 2 pixels each make
    // 4.
    EXPECT_EQ(fills[1].rect.Width(), 4) << "START B opens with a 2-module bar";

    // Drawing order is list order: text, barcode, frame, QR code, picture, goods.
    std::vector<PrintCallKind> order;
    for (const auto& call : document.pages[0].Calls()) {
        // Neighbouring calls of one kind are folded into one entry, so the many fills of a code
        // count once.
        if (order.empty() || order.back() != call.kind)
            order.push_back(call.kind);
    }
    EXPECT_EQ(order, (std::vector<PrintCallKind>{PrintCallKind::Text, PrintCallKind::Fill,
                                                 PrintCallKind::Frame, PrintCallKind::Text,
                                                 PrintCallKind::Fill, PrintCallKind::Picture,
                                                 PrintCallKind::Text}));

    // The QR code of the element's text, read back from its box alone.
    CPrintPage qr;
    bool inQr = false;
    for (const auto& call : document.pages[0].Calls()) {
        // The barcode starts at Px(1000) and the QR code lies left of it, so a fill left of that
        // edge opens the QR run. The run stays open until a call of another kind, here the
        // picture, closes it.
        inQr = call.kind == PrintCallKind::Fill && (inQr || call.rect.left < Px(1000));
        if (inQr)
            qr.FillRect(call.rect, call.black);
    }
    ASSERT_FALSE(qr.Calls().empty());
    EXPECT_LE(qr.Calls()[0].rect.right, Px(900)) << "inside the element's box";
    EXPECT_EQ(
        daxtest::DecodeQrCodes(daxtest::RasteriseFills(qr, Px(1000), Px(1000)), Px(1000), Px(1000)),
        std::vector<std::string>{"qr"});
}

// The expected widths equal the size minus 7, with a floor of 1: 9 gives 2 and 72 gives 65, while
// 7 and 3 would give 0 and -4 and are raised to 1. The first bar is two modules wide, so size 72
// draws 130 pixels.
TEST_F(BatchPrintTest, ModuleWidthComesFromTheSizeAndNeverDropsBelowOnePixel)
{
    for (const auto& [size, width] :
         std::vector<std::pair<int, int>>{{9, 2}, {8, 1}, {7, 1}, {3, 1}, {72, 65}}) {
        SCOPED_TRACE(size);
        WriteTemplate(Item(1, "waybill_code", 1, size, "", 0, 0, 9000, 1000));
        AddRecords(1);
        ASSERT_TRUE(RunJob());
        const auto fills = Calls(Documents().at(0), PrintCallKind::Fill);
        ASSERT_GT(fills.size(), 1u);
        EXPECT_EQ(fills[1].rect.Width(), 2 * width);
    }
}

// Three units meet here: paper in millimetres, offsets in tenths and elements in hundredths. An
// offset of 50 is 5 mm or 118 pixels, and 100 is 10 mm or 236 pixels. The background's right edge
// is 100 mm plus 5 mm, hence 10500 hundredths.
TEST_F(BatchPrintTest, OffsetsMoveElementsAndBackground)
{
    m_print.SetPaper(100, 150, L"/pics/back.jpg");
    // Neither a null nor an empty path clears the background set above.
    m_print.SetPaper(100, 150, nullptr);
    m_print.SetPaper(100, 150, L"");
    m_host.pictures.insert(L"/pics/back.jpg");
    m_print.SetPrintOffset(50, 100);
    AddRecords(1);
    ASSERT_TRUE(RunJob());
    const auto pictures = Calls(Documents().at(0), PrintCallKind::Picture);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].text, L"/pics/back.jpg") << "the background comes first and stays";
    EXPECT_EQ(pictures[0].rect,
              (PixelRect{118, 236, MulDiv(10500, kPpi, 2540), MulDiv(16000, kPpi, 2540)}));
    EXPECT_EQ(pictures[1].rect,
              (PixelRect{Px(6000) + 118, Px(100) + 236, Px(8000) + 118, Px(900) + 236}));

    m_print.SetPrintOffset(-50, 0);
    AddRecords(1);
    ASSERT_TRUE(RunJob());
    EXPECT_EQ(Calls(Documents().at(0), PrintCallKind::Picture)[1].rect.left, Px(6000) - 118);
}

TEST_F(BatchPrintTest, RecordsWithoutValuesGetNoPageAndAnEmptyFetchEndsWell)
{
    EXPECT_TRUE(RunJob());
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(m_print.events, std::vector<std::string>{"fetch"});

    AddRecords(2);
    m_print.events.clear();
    // A fill result of 0 skips the record before a document is opened, and the loop goes on to the
    // next fetch.
    m_print.fillResult = 0;
    EXPECT_TRUE(RunJob());
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(m_print.events,
              (std::vector<std::string>{"fetch", "fill", "fetch", "fill", "fetch"}));
}

TEST_F(BatchPrintTest, CancelStopsAtEachOfItsPoints)
{
    struct Case {
        std::string cancelAt;
        std::vector<std::string> events;
        size_t documents;
        const char* note;
    } cases[] = {
        {"before", {}, 0, "before the loop"},
        {"fill", {"fetch", "fill"}, 1, "after opening a document: no page, not ended"},
        {"printed", {"fetch", "fill", "printed"}, 1, "after a record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        AddRecords(3);
        m_print.events.clear();
        m_print.onEvent = [&](const std::string& event) {
            if (event == c.cancelAt)
                m_print.CancelEvent().Set();
        };
        ASSERT_TRUE(m_print.BeginPrinting());
        if (c.cancelAt == "before")
            m_print.CancelEvent().Set();
        else
            m_print.CancelEvent().Reset();
        EXPECT_FALSE(m_print.PrintJob());
        EXPECT_EQ(m_print.events, c.events);
        ASSERT_EQ(Documents().size(), c.documents);
        if (c.documents > 0) {
            // A cancel in the fill is noticed between opening the document and drawing, so the
            // document exists without a page. After a report, the page is already there.
            EXPECT_EQ(Documents()[0].pages.empty(), c.cancelAt == "fill");
        }
        m_print.EndPrinting();
        m_print.records.clear();
        m_print.onEvent = nullptr;
    }
}

TEST_F(BatchPrintTest, ABusyPrinterIsAskedAgainUntilItTakesTheDocumentOrTheJobIsCancelled)
{
    AddRecords(1);
    ASSERT_TRUE(m_print.BeginPrinting());
    int refusals = 2;
    // The counter goes 2, 1, 0, so two starts are refused and the third is accepted.
    m_host.recorder->acceptDocument = [&] { return refusals-- <= 0; };
    EXPECT_TRUE(m_print.PrintJob());
    EXPECT_EQ(m_host.recorder->refusedStarts, 2);
    EXPECT_EQ(Documents().size(), 1u);

    AddRecords(1);
    // The job was not ended, so the same recorder serves the second run. A wait that ignored the
    // cancel would last 2000 ms and break the 1500 ms limit below.
    m_print.SetDocumentRetryDelay(2000ms);
    m_host.recorder->acceptDocument = [] { return false; };
    std::thread canceller([&] {
        std::this_thread::sleep_for(50ms);
        m_print.CancelEvent().Set();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_print.PrintJob());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms) << "the wait ends on cancel";
    // The checks before this are EXPECT, not ASSERT: an early return would destroy a thread that
    // is still joinable, which terminates the program.
    canceller.join();
    EXPECT_EQ(m_print.events.back(), "fill");
    m_print.EndPrinting();
}

TEST_F(BatchPrintTest, AMissingTemplateIsAnErrorBeforeAnyRecord)
{
    m_print.SetTemplateName(L"invoice_printtemplate_404");
    AddRecords(1);
    EXPECT_FALSE(RunJob());
    // A missing template raises the flag to 1, while a refused document leaves it at 0 and sets
    // the error text alone.
    EXPECT_EQ(m_print.GetErrorFlag(), 1);
    EXPECT_EQ(m_print.GetErrorText(), L"invoice_printtemplate_404获取打印元素为0，错误1");
    EXPECT_TRUE(m_print.events.empty());
}

TEST_F(BatchPrintTest, ARefusedDocumentStopsTheJobWithoutReportingTheRecordPrinted)
{
    AddRecords(2);
    ASSERT_TRUE(m_print.BeginPrinting());
    m_host.recorder->endDocumentResult = false;
    EXPECT_FALSE(m_print.PrintJob());
    // The job stops at the refusal, so the second record is not even fetched.
    EXPECT_EQ(m_print.events, (std::vector<std::string>{"fetch", "fill"}));
    EXPECT_FALSE(m_print.GetErrorText().empty());
    EXPECT_EQ(m_print.GetErrorFlag(), 0);
    m_print.EndPrinting();
}

TEST_F(BatchPrintTest, UnprintableBarcodesAndPicturesWarnOncePerElementAndJob)
{
    m_host.pictures.clear();
    m_print.SetPaper(100, 150, L"/pics/missing-background.jpg");
    AddRecords(1);
    // Both codes hold characters outside ASCII and yield no barcode. The first record's code is
    // printable, which is why the loop below starts at 1.
    m_print.records.push_back({{L"waybill_code", std::wstring(L"\u00c9") + L"abc"}});
    m_print.records.push_back({{L"waybill_code", L"单号123"}});
    ASSERT_TRUE(RunJob());
    ASSERT_EQ(Documents().size(), 3u) << "the pages still print";
    EXPECT_EQ(m_print.GetJobWarnings().size(), 3u) << "background, picture and barcode once";
    for (size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The template's QR code fills its box left of the barcode's.
        const auto fills = Calls(Documents()[i], PrintCallKind::Fill);
        EXPECT_TRUE(std::none_of(fills.begin(), fills.end(), [](const PrintDrawCall& fill) {
            return fill.rect.left >= Px(1000);
        })) << "no barcode";
        EXPECT_TRUE(Calls(Documents()[i], PrintCallKind::Picture).empty());
    }
    // Two pictures on three pages: loading is tried again on each page, although the warning is
    // given once.
    EXPECT_EQ(m_host.recorder->pictureLoads.size(), 6u);
}

TEST_F(BatchPrintTest, AsksForThePrinterOnlyWhenItMustAndKeepsTheChoice)
{
    AddRecords(1);
    ASSERT_TRUE(RunJob());
    ASSERT_EQ(m_host.setups.size(), 1u);
    EXPECT_EQ(m_host.setups[0].printerName, L"Label");
    EXPECT_EQ(m_host.setups[0].ppiX, kPpi);
    EXPECT_TRUE(m_host.questions.empty());

    // With the printer gone from the lookup, the second job can succeed only through the printer
    // held from the first.
    m_lookup.printers.erase(L"Label");
    ASSERT_TRUE(m_print.BeginPrinting()) << "a second job asks nothing";
    EXPECT_EQ(m_host.setups.back().printerName, L"Label");
    EXPECT_TRUE(m_host.questions.empty());
    EXPECT_EQ(m_host.dialogs, 0);
    m_print.EndPrinting();
}

// An empty name goes straight to the dialog; a name that cannot be used leads to a question first.
// Yes opens the dialog, and No leads to the question about the default printer. In the last case,
// Yes, the failing choice Gone, No and Yes end at Office after three answers.
TEST_F(BatchPrintTest, AMissingPrinterLeadsThroughTheQuestions)
{
    struct Case {
        std::wstring name;
        std::deque<bool> answers;
        std::optional<std::wstring> dialogChoice;
        bool begins;
        std::wstring printer; // the printer opened
        int dialogs;
        bool held;
        const char* note;
    } cases[] = {
        {L"", {}, std::nullopt, true, L"Office", 1, true, "no name: dialog, cancel: default"},
        {L"Gone", {false, true}, std::nullopt, true, L"Office", 0, true, "No, Yes: default"},
        {L"Gone", {false, false}, std::nullopt, false, L"", 0, false, "No, No: nothing opened"},
        {L"Busy", {false, false}, std::nullopt, false, L"", 0, false, "not accepting is missing"},
        {L"Gone", {true}, L"Label", true, L"Label", 1, true, "Yes: dialog picks a printer"},
        {L"Gone",
         {true},
         L"Print to File",
         true,
         L"Print to File",
         1,
         true,
         "Yes: the dialog's file target"},
        {L"Print to File",
         {},
         std::nullopt,
         true,
         L"Print to File",
         0,
         true,
         "the file target always exists"},
        {L"Gone",
         {true, false, true},
         L"Gone",
         true,
         L"Office",
         1,
         true,
         "the dialog's printer fails too: asked again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // A new host and engine per case, because a held printer would suppress the questions.
        FakeHost host;
        CRecordPrint print(host, m_lookup);
        print.SetPrinterName(c.name);
        host.answers = c.answers;
        host.dialogChoice = c.dialogChoice;
        EXPECT_EQ(print.BeginPrinting(), c.begins);
        EXPECT_TRUE(host.answers.empty()) << "every expected question was asked";
        EXPECT_EQ(host.dialogs, c.dialogs);
        EXPECT_EQ(print.GetHeldPrinter().has_value(), c.held);
        if (c.begins) {
            ASSERT_EQ(host.setups.size(), 1u);
            EXPECT_EQ(host.setups[0].printerName, c.printer);
        } else {
            EXPECT_TRUE(host.setups.empty());
        }
        // nullopt equals no name, and the last case opens Office although the dialog chose Gone. A
        // choice is thus recorded only when the dialog's own printer was opened.
        if (c.dialogChoice == c.printer) {
            EXPECT_EQ(print.chosen, std::vector<std::wstring>{c.printer});
        } else {
            EXPECT_TRUE(print.chosen.empty()) << "the default printer is not a choice";
        }
        if (c.begins) {
            // Resume and Reprint: the held printer, nothing asked again.
            print.EndPrinting();
            ASSERT_TRUE(print.BeginPrinting());
            EXPECT_EQ(host.questions.size(), c.answers.size());
            EXPECT_EQ(host.dialogs, c.dialogs);
            EXPECT_EQ(host.setups.back().printerName, c.printer);
        }
        if (!c.answers.empty()) {
            EXPECT_EQ(host.questions[0], CPrintBase::kPrinterFailedQuestion);
            if (!c.answers[0]) {
                EXPECT_EQ(host.questions[1], CPrintBase::kDefaultPrinterQuestion);
            }
        }
    }
}

TEST_F(BatchPrintTest, PaperAndResolutionReachThePrinter)
{
    m_lookup.defaultName.clear();
    m_print.SetPrinterName(L"Office");
    m_print.SetFallbackResolution(300);
    m_print.SetPaper(100, 150, nullptr);
    ASSERT_TRUE(m_print.BeginPrinting());
    EXPECT_TRUE(m_host.setups[0].userPaper);
    // SetPaper takes millimetres and the setup holds tenths, so 100 becomes 1000.
    EXPECT_EQ(m_host.setups[0].paperWidth, 1000);
    EXPECT_EQ(m_host.setups[0].paperHeight, 1500);
    EXPECT_EQ(m_host.setups[0].ppiX, 300) << "the printer reports no resolution";

    // One zero dimension is enough to drop the custom paper size.
    m_print.SetPaper(0, 150, nullptr);
    ASSERT_TRUE(m_print.BeginPrinting());
    EXPECT_FALSE(m_host.setups[1].userPaper) << "no paper size keeps the printer's paper";

    FakeHost host;
    // This engine has no printer name, the dialog is cancelled and no default exists, which leaves
    // the file target. SetFallbackResolution was not called on it, so it opens with 203 ppi.
    CRecordPrint print(host, m_lookup);
    host.dialogChoice = std::nullopt;
    ASSERT_TRUE(print.BeginPrinting()) << "no CUPS default: the system's file target";
    EXPECT_EQ(host.setups.at(0).printerName, kPrintToFilePrinter);
    EXPECT_EQ(host.setups.at(0).ppiX, 203);
}
