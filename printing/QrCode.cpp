/*
 * Encodes a byte string with libqrencode and paints the symbol as filled rectangles: one light
 * square for the whole area, quiet zone included, then dark bars over it. The checks that can fail
 * come before the first fill, so a false result leaves the page as it was.
 */
#include "printing/QrCode.h"

#include "printing/PrintPage.h"

#include <algorithm>
#include <memory>
#include <qrencode.h>

namespace {

constexpr int kQuietModules = 4;

struct QrFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

bool DrawQrCode(CPrintPage& page, const std::string& utf8, const PixelRect& box)
{
    if (utf8.empty())
        return false;
    // 8-bit mode keeps the bytes as they are (no kanji guessing on GBK-like bytes).
    std::unique_ptr<QRcode, QrFree> code(
        QRcode_encodeData(static_cast<int>(utf8.size()),
                          reinterpret_cast<const unsigned char*>(utf8.data()), 0, QR_ECLEVEL_M));
    if (!code)
        return false;
    const int modules = code->width;
    const int span = modules + 2 * kQuietModules;
    // Integer division rounds down to whole pixels: 21 modules give a span of 29, so a box of 100
    // by 80 gets 80 / 29 = 2 pixels per module and a square of 58.
    const int module = std::min(box.Width(), box.Height()) / span;
    if (module < 1)
        return false;
    const int size = span * module;
    const int left = box.left + (box.Width() - size) / 2;
    const int top = box.top + (box.Height() - size) / 2;
    page.FillRect({left, top, left + size, top + size}, false);
    const int x0 = left + kQuietModules * module;
    const int y0 = top + kQuietModules * module;
    for (int y = 0; y < modules; ++y) {
        const unsigned char* row = code->data + static_cast<size_t>(y) * modules;
        // One fill per run of dark modules in the row.
        for (int x = 0; x < modules;) {
            // Only the lowest bit tells dark from light; libqrencode uses the higher bits for
            // other marks.
            if ((row[x] & 1) == 0) {
                ++x;
                continue;
            }
            int end = x;
            while (end < modules && (row[end] & 1) != 0)
                ++end;
            page.FillRect(
                {x0 + x * module, y0 + y * module, x0 + end * module, y0 + (y + 1) * module}, true);
            x = end;
        }
    }
    return true;
}
