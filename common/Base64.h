#pragma once

// Base64 with the standard alphabet (RFC 4648 section 4), written on one line
// without breaks. Decoding is lenient and never fails: 0x07-0x0D and space are
// skipped, any other character outside the alphabet counts as "+" (62), "="
// counts as 0 and each "=" at the end of a group drops one byte; a last group
// of two or three characters gives one or two bytes, a single one none.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// One encoding or decoding at a time with its own buffers; each call of
/// Encode or Decode replaces what the object held.
class CBase64 {
public:
    /// Encodes the bytes of a zero-terminated text (null: nothing).
    void Encode(const char* text);
    void Encode(const void* bytes, size_t length);
    /// Decodes a zero-terminated text (null: nothing).
    void Decode(const char* text);
    void Decode(const char* text, size_t length);

    /// After Encode, the input; after Decode, the decoded bytes.
    const unsigned char* Data() const { return m_data.data(); }
    size_t DataLength() const { return m_dataLength; }
    /// After Encode, the Base64 text; after Decode, the characters that were
    /// not skipped. Always zero-terminated.
    const char* Text() const { return m_text.data(); }
    size_t TextLength() const { return m_textLength; }

private:
    std::vector<unsigned char> m_data{0};
    size_t m_dataLength = 0;
    std::vector<char> m_text{'\0'};
    size_t m_textLength = 0;
};

/// Encodes length bytes; with length 0 or less and a non-null pointer, the
/// zero-terminated text at bytes. Empty input gives an empty text.
std::wstring Base64EncodeToString(const void* bytes, long long length);
/// The decoded bytes cut at the first zero byte (text payloads).
std::string Base64DecodeToStringA(const char* text);
/// All decoded bytes, zero bytes included (binary payloads).
std::string Base64DecodeToBytes(const char* text);
std::string Base64DecodeToBytes(std::string_view text);
/// Takes the wide text's ANSI code page bytes, then Base64DecodeToStringA.
std::string Base64DecodeWideText(const wchar_t* text);
/// Decodes, cuts at the first zero byte and reads the bytes in the ANSI code
/// page (the stored form of texts saved Base64-encoded).
std::wstring Base64DecodeToString(const char* text);
