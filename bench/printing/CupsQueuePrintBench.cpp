// A batch of delivery notes (100 × 150 mm, two barcodes, a QR code, the
// receiver and the goods) printed by the engine to a CUPS queue, against the
// same engine drawing the same pages straight into one PDF file (cairo's PDF
// surface). The queue's time is the batch's: every note handed to the
// spooler (CUPS-PDF turns them into files afterwards, at its own pace). The
// rounds alternate which side goes first; the counters are the spread of
// the rounds' time ratios (queue / file, goal at most 1.5).
//
//   dir=$(mktemp -d); scripts/cups-test-server start $dir
//   CUPS_SERVER=$dir/cups.sock xvfb-run -a build/bench/printing/dax_cups_print_bench
//   scripts/cups-test-server stop $dir
// DAX_BENCH_NOTES sets the batch's size (1,000), DAX_BENCH_QUEUE the queue
// (DaxPDF), DAX_BENCH_ROUNDS the rounds (3).
#include "bench/AlternatedRounds.h"
#include "bench/BenchFolder.h"
#include "bench/WxBench.h"
#include "common/TextConversion.h"
#include "printing/BatchPrint.h"
#include "printing/CupsPrinterLookup.h"
#include "printing/ui/CupsQueuePrintDevice.h"
#include "printing/ui/PdfFilePrintDevice.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

int Setting(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

int Notes()
{
    return Setting("DAX_BENCH_NOTES", 1000);
}

std::wstring Queue()
{
    const char* queue = std::getenv("DAX_BENCH_QUEUE");
    return Utf8ToWide(queue != nullptr ? queue : "DaxPDF");
}

fs::path Folder()
{
    static const fs::path folder = daxbench::ProcessTempFolder("dax-cups-print-bench");
    return folder;
}

void WriteTemplate()
{
    fs::create_directories(Folder() / "SystemTemplates");
    auto item = [](int id, const char* field, int type, int l, int t, int r, int b) {
        return "<item><name>" + std::string(field) + "</name><fieldname>" + field +
               "</fieldname><left>" + std::to_string(l) + "</left><right>" + std::to_string(r) +
               "</right><top>" + std::to_string(t) + "</top><bottom>" + std::to_string(b) +
               "</bottom><id>" + std::to_string(id) + "</id><fontsize>10</fontsize><type>" +
               std::to_string(type) + "</type></item>";
    };
    std::ofstream(Folder() / "SystemTemplates" / "invoice_printtemplate_1.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?><elements>"
        << item(1, "waybill_code", 1, 300, 300, 9700, 1800)
        << item(2, "package_code", 1, 300, 2200, 9700, 3700)
        << item(3, "receiver_name", 0, 300, 4000, 9700, 5000)
        << item(4, "receiver_address", 0, 300, 5000, 9700, 6000)
        << item(5, "goodslist", 2, 300, 6200, 9700, 10000)
        << item(6, "qrcode", 5, 300, 10200, 4300, 14200) << "</elements>";
}

// Opens the printer the job names, on this (the UI) thread.
class DirectHost final : public CPrintHost {
public:
    explicit DirectHost(const CPrinterLookup& lookup) : m_lookup(lookup) {}
    bool AskYesNo(const std::wstring&) override { return false; }
    std::optional<std::wstring> ShowPrintDialog() override { return std::nullopt; }
    std::unique_ptr<CPrintDevice> CreateDevice(const PrinterSetup& setup) override
    {
        if (!pdfPath.empty())
            return std::make_unique<CPdfFilePrintDevice>(setup, pdfPath);
        return std::make_unique<CCupsQueuePrintDevice>(setup, m_lookup);
    }
    std::string pdfPath;

private:
    const CPrinterLookup& m_lookup;
};

class NotesPrint final : public CBatchPrint {
public:
    NotesPrint(CPrintHost& host, const CPrinterLookup& lookup, int notes)
        : CBatchPrint(host, lookup), m_notes(notes)
    {
        SetProgramFolder(Folder().wstring() + L"/");
        SetTemplateName(L"invoice_printtemplate_1");
        SetPaper(100, 150, nullptr);
    }

protected:
    int FetchNextRecord() override { return m_next < m_notes ? ++m_next : 0; }
    void OnRecordPrinted(int) override {}
    int FillElementValues(CPrintElementList& elements) override
    {
        const std::wstring n = std::to_wstring(m_next);
        for (const auto& element : elements.GetElements()) {
            const std::wstring& field = element->fieldname;
            if (field == L"waybill_code")
                element->text = L"SF14" + std::to_wstring(1000000000LL + m_next * 7919LL);
            else if (field == L"package_code")
                element->text = L"P2026" + std::to_wstring(100000 + m_next);
            else if (field == L"receiver_name")
                element->text = L"收货姓名：张三" + n;
            else if (field == L"receiver_address")
                element->text = L"浙江省 杭州市 西湖区 文三路 " + n + L" 号";
            else if (field == L"goodslist")
                element->text = L"①纯棉短袖T恤 白色 XL， 2， \r\n②运动短裤 黑色 L， 1， \r\n";
            else if (field == L"qrcode")
                element->text = L"https://shop.example/trade?id=" + n;
        }
        return 1;
    }

private:
    int m_notes;
    int m_next = 0;
};

bool RunBatch(const std::wstring& printer, const std::string& pdfPath)
{
    CCupsPrinterLookup lookup;
    DirectHost host(lookup);
    host.pdfPath = pdfPath;
    NotesPrint print(host, lookup, Notes());
    print.SetPrinterName(printer);
    if (!print.BeginPrinting())
        return false;
    print.CancelEvent().Reset();
    const bool done = print.PrintJob();
    print.EndPrinting();
    return done;
}

void BM_BatchToCupsQueueAgainstPdfFile(benchmark::State& state)
{
    const std::string path = (Folder() / "notes.pdf").string();
    for (auto _ : state) {
        daxbench::AlternatedRounds rounds;
        if (!rounds.Run(
                Setting("DAX_BENCH_ROUNDS", 3), [] { return RunBatch(Queue(), {}); },
                [&] { return RunBatch(L"Print to File", path); })) {
            state.SkipWithError("a batch failed (is CUPS_SERVER set?)");
            break;
        }
        rounds.Report(state, "queue_over_file", daxbench::AlternatedRounds::Ratio::kTime);
    }
    state.counters["notes"] = Notes();
}
BENCHMARK(BM_BatchToCupsQueueAgainstPdfFile)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::WxBenchSession wx(argc, argv);
    if (!wx.Started())
        return 1;
    WriteTemplate();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Folder());
    return 0;
}
