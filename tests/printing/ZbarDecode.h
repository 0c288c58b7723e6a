#pragma once

// Reads barcodes from an 8-bit grey image with zbar, an independent decoder,
// so tests check what a scanner at the packing table would read.

#include <cstdint>
#include <string>
#include <vector>
#include <zbar.h>

namespace daxtest {

/// The texts of the symbols of one type zbar finds in the image (0 black,
/// 255 white), in its order.
inline std::vector<std::string> DecodeSymbols(const std::vector<uint8_t>& grey, int width,
                                              int height, zbar::zbar_symbol_type_t type)
{
    using namespace zbar; // the C interface, as zbar.h declares it for C++
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, width, height);
    zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
    zbar_scan_image(scanner, image);
    std::vector<std::string> texts;
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol != nullptr;
         symbol = zbar_symbol_next(symbol)) {
        if (zbar_symbol_get_type(symbol) == type)
            texts.emplace_back(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return texts;
}

/// The Code 128 texts zbar finds in the image, in its order.
inline std::vector<std::string> DecodeCode128(const std::vector<uint8_t>& grey, int width,
                                              int height)
{
    return DecodeSymbols(grey, width, height, zbar::ZBAR_CODE128);
}

/// The QR-code texts zbar finds in the image, in its order.
inline std::vector<std::string> DecodeQrCodes(const std::vector<uint8_t>& grey, int width,
                                              int height)
{
    return DecodeSymbols(grey, width, height, zbar::ZBAR_QRCODE);
}

/// Paints a page's fills into a white grey image of the size.
template <typename Page>
std::vector<uint8_t> RasteriseFills(const Page& page, int width, int height)
{
    std::vector<uint8_t> grey(static_cast<size_t>(width) * height, 255);
    for (const auto& call : page.Calls()) {
        for (int y = call.rect.top; y < call.rect.bottom; ++y) {
            for (int x = call.rect.left; x < call.rect.right; ++x)
                grey[static_cast<size_t>(y) * width + x] = call.black ? 0 : 255;
        }
    }
    return grey;
}

} // namespace daxtest
