#pragma once

// Code 128 (ISO/IEC 15417) as the print engine encodes it: always START B,
// code sets changed only where the text holds a code-change byte, check
// symbol, STOP. A barcode either encodes exactly its text or not at all.
//
// Bytes and their symbol values per code set:
//   byte      set A   set B
//   0–31      64–95   -
//   32–95     0–63    0–63
//   96–126    -       64–94
//   195–202   95–102  95–102   (196 FNC3, 197 FNC2, 198 SHIFT, 199 CODE C,
//                               200 CODE B / FNC4, 201 FNC4 / CODE A, 202 FNC1)
// In set C, digit pairs are one symbol each; 200, 201 and 202 keep their
// meaning (CODE B, CODE A, FNC1). A byte without a value, a lone or non-digit
// set-C character, SHIFT in set C or at the end, a shifted byte that is not
// a data character, bytes 203–206 (start and stop symbols inside the data)
// and anything beyond kCode128MaxModules fail the encoding.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class CPrintPage;

inline constexpr int kCode128MaxModules = 4096;
inline constexpr int kCode128StartB = 104;
inline constexpr int kCode128Stop = 106;

/// The modules of one barcode, left to right: 1 bar, 0 space.
struct Code128Modules {
    std::array<uint8_t, kCode128MaxModules> modules;
    int count = 0;
};

/// The standard's bar and space widths of a symbol value 0–106, bar first
/// ("212222"; STOP has seven widths).
std::string_view Code128Pattern(int value);

/// Appends the modules of one symbol; false, with nothing written, when they
/// would not fit in the buffer or the value is outside 0–106.
bool Code128AppendSymbol(Code128Modules& buffer, int value);

/// Encodes the bytes into the buffer (cleared first). False when the text
/// cannot be encoded exactly; the buffer is then empty. When symbols is
/// given it receives the symbol values written, check and STOP included.
bool Code128Encode(std::string_view bytes, Code128Modules& buffer,
                   std::vector<int>* symbols = nullptr);

/// Adds the barcode to the page: a white field under the whole code, then
/// each run of bar modules as one black rectangle from y to bottom, starting
/// at x, moduleWidth pixels per module.
void DrawCode128(CPrintPage& page, const Code128Modules& buffer, int x, int y, int bottom,
                 int moduleWidth);
