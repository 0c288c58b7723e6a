#pragma once

// Encoding detection of imported text files and their decoding to wide text
// in pieces of at most 4096 input bytes, each cut at a character boundary, so
// that a file of any size is converted with a small buffer.

#include <cstddef>
#include <functional>
#include <string_view>

enum class TextFileEncoding {
    Utf16Le,      ///< FF FE mark, or a file known to be UTF-16 LE
    Utf16Be,      ///< FE FF mark
    Utf8WithMark, ///< EF BB BF mark
    Utf8,         ///< no mark, and the whole file reads as UTF-8
    Ansi,         ///< no mark, not UTF-8: the ANSI code page
};

/// Input bytes per converted piece.
inline constexpr size_t kTextPieceBytes = 4096;

/// The encoding of a file's bytes by its mark, else by a UTF-8 check of the
/// whole content.
TextFileEncoding DetectTextEncoding(const unsigned char* bytes, size_t size);

/// The length of the encoding's byte-order mark (0 for none).
size_t ByteOrderMarkLength(TextFileEncoding encoding);

/// Receives one decoded piece; returns false to stop decoding.
using WidePieceFn = std::function<bool(std::wstring_view piece)>;

/// Decodes bytes (without their mark) piece by piece. A trailing odd byte of
/// UTF-16 text is ignored.
void DecodeTextPieces(const unsigned char* bytes, size_t size, TextFileEncoding encoding,
                      const WidePieceFn& piece);
