// 1,000 waybill pages (100 × 150 mm at 203 ppi; 20 elements with two
// barcodes, a goods list and a JPEG background) through the engine on the
// bitmap back-end, against drawing the same wrapped lines, bars and scaled
// background straight on the same kind of wxMemoryDC.
#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"
#include "bench/WxBench.h"
#include "bench/printing/BenchPrinterLookup.h"
#include "printing/BatchPrint.h"
#include "printing/MulDiv.h"
#include "printing/PrintFonts.h"
#include "printing/ui/BitmapPrintDevice.h"
#include "printing/ui/PrintDcPainter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 1000;
constexpr int kPpi = daxbench::BenchPrinterLookup::kPpi;
// Works in tenths of a millimetre, with 254 of them to the inch. At 203 ppi the width is 1000 *
// 203 / 254 = 799 pixels and the height 1500 * 203 / 254 = 1198, both rounded down.
constexpr int kWidth = 1000 * kPpi / 254;
constexpr int kHeight = 1500 * kPpi / 254;

fs::path Folder()
{
    static const fs::path folder = daxbench::ProcessTempFolder("dax-print-bench");
    return folder;
}

// Builds one template element, using the field both as its name and as its field name. The text
// goes in without XML escaping, so the field must be free of markup characters. The rectangle is
// passed as left, top, right, bottom.
std::string Item(int id, const std::string& field, int type, int size, int l, int t, int r, int b)
{
    return "<item><name>" + field + "</name><fieldname>" + field + "</fieldname><left>" +
           std::to_string(l) + "</left><right>" + std::to_string(r) + "</right><top>" +
           std::to_string(t) + "</top><bottom>" + std::to_string(b) + "</bottom><id>" +
           std::to_string(id) + "</id><fontsize>" + std::to_string(size) + "</fontsize><type>" +
           std::to_string(type) + "</type></item>";
}

// Writes the template and the background that both benchmarks draw from. The four elements below
// plus the sixteen of the loop make the twenty, with ids 1 to 20.
void WriteTemplate()
{
    fs::create_directories(Folder() / "SystemTemplates");
    std::ofstream file(Folder() / "SystemTemplates" / "exchange_printtemplate_1.xml");
    file << "<?xml version=\"1.0\" encoding=\"utf-8\"?><elements>";
    file << Item(1, "waybill_code", 1, 9, 500, 300, 9500, 1500);
    file << Item(2, "package_code", 1, 9, 500, 12800, 9500, 14000);
    file << Item(3, "goodslist", 2, 10, 500, 8000, 9500, 12500);
    file << Item(4, "const_rect", 4, 12, 200, 200, 9800, 14800);
    const char* fields[] = {"receiver_name",     "receiver_mobile",
                            "receiver_state",    "receiver_city",
                            "receiver_district", "receiver_address",
                            "receiver_full",     "g_seller_name",
                            "g_seller_mobile",   "g_seller_address",
                            "g_localtime",       "buyer_message",
                            "seller_memo",       "tids",
                            "payment",           "taskid"};
    // Lays the fields out in two columns and eight rows. For i = 5 the row is 2, so top is 1700 +
    // 2 * 780 = 3260 and left is 5100. The last row ends at 7160 + 760 = 7920, just above the
    // goods list at 8000.
    for (int i = 0; i < 16; ++i) {
        const int top = 1700 + (i / 2) * 780;
        const int left = i % 2 == 0 ? 500 : 5100;
        file << Item(5 + i, fields[i], 0, i % 3 == 0 ? 12 : 10, left, top, left + 4400, top + 760);
    }
    file << "</elements>";
    // Saving as JPEG needs the image handlers, which main registers before calling this.
    wxImage background(400, 600);
    background.SetRGB(wxRect(0, 0, 400, 600), 240, 240, 240);
    background.SetRGB(wxRect(20, 20, 360, 40), 200, 200, 200);
    background.SaveFile((Folder() / "back.jpg").string(), wxBITMAP_TYPE_JPEG);
}

// Depends on i alone, so each run of the job prints the same texts. The keys are the field names
// of the template; the frame element const_rect has no entry. For i = 1 the waybill code is SF14
// followed by 1000007919.
std::map<std::wstring, std::wstring> RecordAt(int i)
{
    const std::wstring n = std::to_wstring(i);
    return {{L"waybill_code", L"SF14" + std::to_wstring(1000000000LL + i * 7919LL)},
            {L"package_code", L"P2026" + std::to_wstring(100000 + i)},
            {L"goodslist", L"纯棉短袖T恤 白色 XL x2\n运动短裤 黑色 L x1\n袜子 五双装 均码 x" + n},
            {L"receiver_name", L"张三" + n},
            {L"receiver_mobile", L"1380013" + std::to_wstring(1000 + i % 9000)},
            {L"receiver_state", L"浙江省"},
            {L"receiver_city", L"杭州市"},
            {L"receiver_district", L"西湖区"},
            {L"receiver_address", L"文三路 " + n + L" 号东部软件园 3 幢 502 室"},
            {L"receiver_full", L"浙江省 杭州市 西湖区 文三路 " + n + L" 号东部软件园 3 幢 502 室"},
            {L"g_seller_name", L"小店"},
            {L"g_seller_mobile", L"13900000000"},
            {L"g_seller_address", L"广东省 深圳市 南山区 科技园 1 号"},
            {L"g_localtime", L"2026-12-26 23:00:00"},
            {L"buyer_message", L"请尽快发货，谢谢"},
            {L"seller_memo", L"已核对"},
            {L"tids", std::to_wstring(3000000000000LL + i)},
            {L"payment", L"128.00"},
            {L"taskid", n}};
}

// Draws on a bitmap device; keeps the pages when asked to.
class BenchDevice final : public CPrintDevice {
public:
    // The vector belongs to the caller and may be null, in which case the pages are drawn and not
    // kept.
    explicit BenchDevice(std::vector<CPrintPage>* keep)
        : m_bitmap({kPpi, kPpi}, kWidth, kHeight), m_keep(keep)
    {
    }
    PrintResolution Resolution() const override { return m_bitmap.Resolution(); }
    int CharWidth(int f, wchar_t c) override { return m_bitmap.CharWidth(f, c); }
    int LineHeight(int f) override { return m_bitmap.LineHeight(f); }
    bool LoadPicture(const std::wstring& p) override { return m_bitmap.LoadPicture(p); }
    bool StartDocument(const std::wstring& n) override { return m_bitmap.StartDocument(n); }
    void PrintPage(const CPrintPage& page) override
    {
        // Stores a copy of the page before it is drawn, so the kept calls can be replayed later.
        if (m_keep != nullptr)
            m_keep->push_back(page);
        m_bitmap.PrintPage(page);
    }
    bool EndDocument() override { return m_bitmap.EndDocument(); }

private:
    CBitmapPrintDevice m_bitmap;
    std::vector<CPrintPage>* m_keep;
};

// Stands in for the user interface: questions get a no, the print dialog returns no choice, and
// each device is a BenchDevice. Nothing here waits for a person.
class BenchHost final : public CPrintHost {
public:
    bool AskYesNo(const std::wstring&) override { return false; }
    std::optional<std::wstring> ShowPrintDialog() override { return std::nullopt; }
    std::unique_ptr<CPrintDevice> CreateDevice(const PrinterSetup&) override
    {
        return std::make_unique<BenchDevice>(keep);
    }
    // Handed to the device when it is created, so it must be set before the job begins.
    std::vector<CPrintPage>* keep = nullptr;
};

using BenchLookup = daxbench::BenchPrinterLookup;

// Feeds the engine with generated records. The counter next is both the position in the run and
// the number of the current record, which is why filling the elements must follow the fetch of the
// same record.
class BenchPrint final : public CBatchPrint {
public:
    BenchPrint(CPrintHost& host, const CPrinterLookup& lookup) : CBatchPrint(host, lookup)
    {
        SetProgramFolder(Folder().wstring() + L"/");
        // This is the name, without its extension, of the XML file that WriteTemplate creates.
        SetTemplateName(L"exchange_printtemplate_1");
        SetPrinterName(L"Label");
        SetPaper(100, 150, (Folder() / "back.jpg").wstring().c_str());
    }
    int next = 0;

protected:
    // Returns 1 to 1000 and then 0, which tells the engine that there are no more records.
    int FetchNextRecord() override { return next < kPages ? ++next : 0; }
    void OnRecordPrinted(int) override {}
    int FillElementValues(CPrintElementList& elements) override
    {
        const auto record = RecordAt(next);
        for (const auto& element : elements.GetElements()) {
            const auto value = record.find(element->fieldname);
            // An element without an entry in the record, such as const_rect, keeps the text it
            // had.
            if (value != record.end())
                element->text = value->second;
        }
        return 1;
    }
};

// Prints the whole run once on the calling thread. A non-null keep collects the pages, and a null
// one leaves just the drawing.
void RunJob(std::vector<CPrintPage>* keep)
{
    BenchHost host;
    host.keep = keep;
    BenchLookup lookup;
    BenchPrint print(host, lookup);
    if (print.BeginPrinting()) {
        print.CancelEvent().Reset();
        print.PrintJob();
        print.EndPrinting();
    }
}

void BM_PrintJobOnBitmap(benchmark::State& state)
{
    for (auto _ : state)
        RunJob(nullptr);
    // Counts pages as items, so the report also shows pages per second: 3 iterations are 3,000
    // items.
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_PrintJobOnBitmap)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same pages drawn with plain wx calls: fonts made up front, the
// background decoded and scaled once, lines and bars as the engine laid them out.
void BM_DrawPagesDirectly(benchmark::State& state)
{
    std::vector<CPrintPage> pages;
    // The engine runs once before the clock starts to produce the draw calls. Fetching records,
    // wrapping text and encoding barcodes are therefore not in the time of this reference.
    RunJob(&pages);
    wxFont fonts[kPrintFontCount];
    for (int i = 0; i < kPrintFontCount; ++i)
        fonts[i] =
            wxFont(wxFontInfo(wxSize(0, MulDiv(kPrintFontPoints[i], kPpi, 72))).FaceName("Arial"));
    const wxImage decoded((Folder() / "back.jpg").string(), wxBITMAP_TYPE_JPEG);
    const wxBitmap background(decoded.Scale(kWidth, kHeight, wxIMAGE_QUALITY_BILINEAR));
    wxBitmap bitmap(kWidth, kHeight, 24);
    // Declared after the bitmap it draws on, so it is destroyed first and lets go of the bitmap in
    // time.
    wxMemoryDC dc(bitmap);
    // The context can be null when the DC isn't built on one, so it is tested before antialiasing
    // is switched off.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    for (auto _ : state) {
        for (const CPrintPage& page : pages) {
            // The same bitmap serves each page, so it is cleared to white first. Solid mode with a
            // white text background then makes text cover what lies beneath it.
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            dc.SetTextBackground(*wxWHITE);
            for (const PrintDrawCall& call : page.Calls()) {
                const wxRect r(call.rect.left, call.rect.top, call.rect.Width(),
                               call.rect.Height());
                switch (call.kind) {
                case PrintCallKind::Fill:
                    // Pen and brush are set again for each call because the other cases change
                    // them. Without an outline, the fill covers the rectangle and nothing more.
                    dc.SetPen(*wxTRANSPARENT_PEN);
                    dc.SetBrush(call.black ? *wxBLACK_BRUSH : *wxWHITE_BRUSH);
                    dc.DrawRectangle(r);
                    break;
                case PrintCallKind::Frame:
                    dc.SetPen(*wxBLACK_PEN);
                    // The transparent brush leaves what is inside the frame visible.
                    dc.SetBrush(*wxTRANSPARENT_BRUSH);
                    dc.DrawRectangle(r);
                    break;
                case PrintCallKind::Text:
                    // The call stores an index into the fonts, so the array above must follow the
                    // engine's own font table.
                    dc.SetFont(fonts[call.font]);
                    dc.DrawText(wxString(call.text.c_str(), call.text.size()), r.x, r.y);
                    break;
                case PrintCallKind::Picture:
                    // Uses just the position from the call, because the background was already
                    // scaled to the full page.
                    dc.DrawBitmap(background, r.x, r.y);
                    break;
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_DrawPagesDirectly)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The toolkit must be running before the handlers are registered and the template is written,
    // and the template must exist before either benchmark starts its job.
    daxbench::WxBenchSession wx(argc, argv);
    if (!wx.Started())
        return 1;
    EnsurePictureHandlers();
    WriteTemplate();
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Takes the direct drawing first and the engine second. Neither benchmark uses real time, so
    // their names have no real_time suffix.
    daxbench::PrintRatio(reporter, "PrintJob / direct drawing throughput",
                         "BM_DrawPagesDirectly/iterations:3", "BM_PrintJobOnBitmap/iterations:3",
                         "at least 0.50");
    // Removed last, since each job and the direct drawing read the template or the background from
    // here.
    fs::remove_all(Folder());
    return 0;
}
