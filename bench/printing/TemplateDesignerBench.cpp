// The template designer's canvas under Xvfb with 500 elements: painting the
// whole page through the canvas against drawing the same outlines and texts
// straight on a wxMemoryDC (ratio direct / canvas, target >= 0.5), and one
// mouse move of a drag, from the event to the repainted window (target
// < 16 ms; only the grown rectangles repaint).
// Run: xvfb-run -a build/bench/printing/dax_template_designer_bench
#include "bench/RatioReporter.h"
#include "printing/PrintFonts.h"
#include "printing/ui/PrintTemplateDesignFrame.h"
#include "printing/ui/PrintTemplateDesignView.h"

#include <chrono>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

namespace {

constexpr int kElements = 500;

// Hands out a reference to the pointer, so View() can fill it in and main can tell whether a
// window was ever made; it stays null until then.
CPrintTemplateDesignFrame*& Frame()
{
    static CPrintTemplateDesignFrame* frame = nullptr;
    return frame;
}

// Builds the window on the first call, which must come after wxWidgets has started. Later calls
// return the same view, so the benchmarks share its elements and whatever a drag did to them.
CPrintTemplateDesignView& View()
{
    if (!Frame()) {
        Frame() = new CExchangePrintTemplateDesignFrame(nullptr, L"bench");
        Frame()->SetSize(0, 0, 1200, 900);
        Frame()->Show();
        CPrintTemplateDesignView* view = Frame()->View();
        view->SetScreenResolution({96, 96});
        view->SetPageSizeMm(300, 600);
        for (int i = 0; i < kElements; ++i) {
            // The first argument cycles through 1 to 21 (i = 20 gives 21, i = 21 gives 1 again)
            // and the font size through the kPrintFontPoints table, so neighbouring elements
            // differ.
            view->List().AddElement(1 + i % 21, L"收货详细地址 receiver full " + std::to_wstring(i),
                                    L"receiver_full", kPrintFontPoints[i % kPrintFontCount], 0);
        }
        // Handles what building the window queued and repaints now, so this work does not fall
        // into a benchmark's first iteration.
        wxTheApp->ProcessPendingEvents();
        view->Update();
    }
    return *Frame()->View();
}

// Sized from the page on the first call, then reused by both paint benchmarks. A bitmap can be
// selected into only one wxMemoryDC at a time, which holds because each benchmark's device context
// is local and releases it on return.
wxBitmap& PageBitmap()
{
    static wxBitmap bitmap(View().Model().PageWidth() + 2, View().Model().PageHeight() + 2);
    return bitmap;
}

void BM_CanvasPaint(benchmark::State& state)
{
    CPrintTemplateDesignView& view = View();
    wxMemoryDC dc(PageBitmap());
    for (auto _ : state)
        view.DrawCanvas(dc);
}

void BM_DirectDraw(benchmark::State& state)
{
    CPrintTemplateDesignView& view = View();
    wxMemoryDC dc(PageBitmap());
    std::array<wxFont, kPrintFontCount> fonts;
    // Made before the timed loop, in the order of kPrintFontPoints, so that PrintFontIndex can
    // pick the slot for an element's font size.
    for (int i = 0; i < kPrintFontCount; ++i)
        fonts[i] = wxFont(wxFontInfo(kPrintFontPoints[i]).FaceName("Arial"));
    for (auto _ : state) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(255, 255, 128)));
        dc.DrawRectangle(0, 0, view.Model().PageWidth(), view.Model().PageHeight());
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // The page was filled without an outline; the elements need the reverse, since a filled
        // rectangle would paint over the page colour and any text beneath it.
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        for (const auto& e : view.List().GetElements()) {
            dc.SetFont(fonts[PrintFontIndex(e->fontsize)]);
            dc.DrawRectangle(e->left, e->top, e->right - e->left, e->bottom - e->top);
            dc.DrawText(wxString(e->text), e->left + 1, e->top + 1);
        }
    }
}

void BM_DragMove(benchmark::State& state)
{
    CPrintTemplateDesignView& view = View();
    const _tag_PrintElement& first = *view.List().GetElements().front();
    // Takes a point on the page and converts it to window coordinates, as a real mouse event
    // carries them, so the scroll position does not matter. The handlers have run by the time it
    // returns.
    const auto send = [&](wxEventType type, int x, int y, bool down) {
        wxMouseEvent event(type);
        const wxPoint at = view.CalcScrolledPosition(wxPoint(x, y));
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = down;
        event.SetEventObject(&view);
        view.ProcessWindowEvent(event);
    };
    send(wxEVT_LEFT_DOWN, first.left + 30, first.top + 10, true);
    double longest = 0;
    int step = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Steps 0 to 19 give +1, steps 20 to 39 give -1, and step 40 starts again, so 200
        // iterations make five cycles. The offset is added to the element's current left edge,
        // read anew at each step.
        const int dx = (step++ % 40) < 20 ? 1 : -1;
        send(wxEVT_MOTION, first.left + 30 + dx, first.top + 10, true);
        // Repaints the invalidated area at once; otherwise the painting would wait for the event
        // loop and stay out of the measured time.
        view.Update();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        longest = std::max(longest, seconds);
        state.SetIterationTime(seconds);
    }
    // Ends the drag begun before the loop, outside the measured time.
    send(wxEVT_LEFT_UP, first.left + 30, first.top + 10, false);
    state.counters["longest_ms"] = longest * 1000;
}

// MinTime becomes part of the benchmark's reported name, as "/min_time:1.000"; the names main
// passes to PrintRatio must change with it.
BENCHMARK(BM_CanvasPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DirectDraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DragMove)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    // Must precede wxEntryStart, which would otherwise look for an application factory; wxWidgets
    // then owns the object and deletes it in wxEntryCleanup.
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 1;
    daxbench::RatioReporter reporter;
    daxbench::RunSpecifiedBenchmarks(argc, argv, reporter);
    daxbench::PrintRatio(reporter, "direct / canvas", "BM_DirectDraw/min_time:1.000",
                         "BM_CanvasPaint/min_time:1.000", "target >= 0.5");
    // Null when the command line's filter chose no benchmark that calls View().
    if (Frame()) {
        Frame()->View()->List().SetModified(false);
        Frame()->Destroy();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
