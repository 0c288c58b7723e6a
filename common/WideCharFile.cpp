/*
 * Rewrites text files as UTF-16 little-endian by mapping the source, decoding it in pieces and
 * writing each piece through a stdio stream. The three public conversions share DecodeToTarget;
 * they differ in how they choose the encoding and the number of leading bytes to skip.
 * ConvertTextFileToUtf16 also creates its own target, and hands over its path only after the
 * stream has closed without error.
 */
#include "common/WideCharFile.h"

#include "common/FileMap.h"
#include "common/FilePath.h"
#include "common/Log.h"
#include "common/PrivateFiles.h"
#include "common/TextConversion.h"
#include "common/TextFileDecoder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr CreateTarget(const std::wstring& path)
{
    return FilePtr(OpenPrivateStream(Utf8Path(path), "wb"));
}

bool WriteUtf16Le(std::FILE* file, std::wstring_view text)
{
    const std::u16string units = WideToUtf16(text);
    std::string bytes(units.size() * 2, '\0');
    for (size_t i = 0; i < units.size(); ++i) {
        // Low byte first whatever the machine's byte order: U+4E2D is written as 2D 4E.
        bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Buffered bytes may be written out only at fclose, so its result counts as part of the write.
// release() keeps the deleter from closing the stream a second time.
bool CloseTarget(FilePtr file)
{
    return std::fclose(file.release()) == 0;
}

// Decodes bytes of a text encoding into the target as UTF-16 LE.
int DecodeToTarget(const unsigned char* bytes, size_t size, TextFileEncoding encoding,
                   const std::wstring& target)
{
    FilePtr file = CreateTarget(target);
    if (!file)
        return 0;
    bool written = true;
    DecodeTextPieces(bytes, size, encoding, [&](std::wstring_view piece) {
        written = WriteUtf16Le(file.get(), piece);
        return written;
    });
    return CloseTarget(std::move(file)) && written ? 1 : 0;
}

int ConvertFile(const std::wstring& source, const std::wstring& target, TextFileEncoding encoding,
                size_t skip)
{
    CFileMap map;
    // A source no longer than skip ends here, before the target is created, so the subtraction
    // below cannot wrap.
    if (!map.Open(source.c_str()) || map.Size() <= skip)
        return 0;
    return DecodeToTarget(map.View() + skip, map.Size() - skip, encoding, target);
}

} // namespace

int CWideCharFile::ConvertAnsiFileToUtf16(const std::wstring& source, const std::wstring& target)
{
    return ConvertFile(source, target, TextFileEncoding::Ansi, 0);
}

int CWideCharFile::ConvertUtf8FileToUtf16(const std::wstring& source, const std::wstring& target,
                                          bool skipMark)
{
    size_t skip = 0;
    if (skipMark) {
        CFileMap map;
        // The size test comes before the bytes are read, so a file under 3 bytes is not indexed
        // past its end.
        if (map.Open(source.c_str()) && map.Size() >= 3 && map.View()[0] == 0xEF &&
            map.View()[1] == 0xBB && map.View()[2] == 0xBF)
            skip = 3;
    }
    return ConvertFile(source, target, TextFileEncoding::Utf8, skip);
}

std::wstring CWideCharFile::ConvertTextFileToUtf16(const std::wstring& path)
{
    CFileMap map;
    if (!map.Open(path.c_str())) {
        m_showMessage(OpenFileFailedMessage(path));
        return {};
    }
    const TextFileEncoding encoding = DetectTextEncoding(map.View(), map.Size());
    const std::wstring temp = MakeImportTempFile();
    if (temp.empty())
        return {};
    const size_t mark = ByteOrderMarkLength(encoding);
    const unsigned char* text = map.View() + mark;
    const size_t size = map.Size() - mark;
    // UTF-16 after its mark is copied even when empty; the other encodings
    // need content, as their converters do.
    const bool utf16 =
        encoding == TextFileEncoding::Utf16Le || encoding == TextFileEncoding::Utf16Be;
    if ((utf16 || size > 0) && DecodeToTarget(text, size, encoding, temp))
        return temp;
    // MakeImportTempFile has already created the file, so a failed conversion must remove it; the
    // caller gets no path to delete.
    std::error_code ignored;
    std::filesystem::remove(Utf8Path(temp), ignored);
    return {};
}

std::wstring MakeImportTempFile()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return {};
    std::string pattern = (folder / "NEWXXXXXX").string();
    // mkstemp creates the file and writes the chosen name over the X characters, so pattern must
    // be writable and afterwards holds the path to return.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        LogError("MakeImportTempFile: no temporary file in %s", folder.string().c_str());
        return {};
    }
    ::close(fd);
    return Utf8ToWide(pattern);
}
