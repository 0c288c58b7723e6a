// Markup texts come from stored rows and platform fields: any bytes must
// parse or be refused, and whatever parses must lay out and give its text.
#include "common/MarkupLayout.h"
#include "common/MarkupParser.h"
#include "common/MarkupPlainText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

class FuzzMeasurer : public IMarkupMeasurer {
public:
    double TextWidth(const MarkupFont& font, std::wstring_view text) override
    {
        return font.size * 0.6 * static_cast<double>(text.size());
    }
    MarkupFontMetrics FontMetrics(const MarkupFont& font) override
    {
        return {font.size + 4, font.size};
    }
    MarkupSize ImageSize(const std::wstring& source) override
    {
        return source.empty() ? MarkupSize{} : MarkupSize{40, 30};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 200000)
        return 0;
    MarkupDocumentPtr document =
        ParseMarkupUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    GetMarkupPlainText(document.get());
    if (!document)
        return 0;
    FuzzMeasurer measurer;
    MarkupMetricsCache metrics(measurer);
    MarkupLayout layout(metrics, MarkupStyle{});
    layout.Measure(*document, {300, kMarkupInfinity});
    MarkupScene scene = layout.Arrange(*document, {0, 0, 120, 80});
    scene.HitTest(5, 5);
    return 0;
}
