#pragma once

// QR codes on a print page: the text as UTF-8 bytes, error correction level
// M, drawn as square black modules of whole device pixels, as large as fits
// the element's box with the quiet zone of four modules inside it, on white.

#include "common/PixelRect.h"

#include <string>

class CPrintPage;

/// Adds the QR code of the bytes to the page, centred in the box; false,
/// with nothing added, when the text is empty, too long for a QR code or the
/// box too small for one pixel per module.
bool DrawQrCode(CPrintPage& page, const std::string& utf8, const PixelRect& box);
