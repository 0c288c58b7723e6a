/*
 * Turns a receiver file into address records. LoadAddressFile maps the file, detects its encoding
 * and steps over the mark; ParseText decodes the rest in pieces for the line splitter, whose
 * callback parses each line, hands the record to the sink and logs the outcome.
 */
#include "shipping/AddressFileImport.h"

#include "common/FileMap.h"
#include "shipping/AddressLineSplitter.h"

int ParseText(const unsigned char* bytes, size_t size, TextFileEncoding encoding,
              IAddressImportSink& sink, const ManualResetEvent& stop,
              const AddressImportTools& tools)
{
    if (stop.IsSet() || !tools.numbers)
        return 0;
    int accepted = 0;
    // Set when the sink refuses a record; like a set stop event, it keeps Finish from delivering
    // the unfinished last line.
    bool closing = false;
    CAddressLineSplitter splitter([&](const std::wstring& line) {
        std::wstring log = L"分析语句：" + line;
        auto record = std::make_unique<CImportAddressRecord>();
        if (record->Parse(line, tools.parse, *tools.numbers, tools.cancel)) {
            // A refused record is neither counted nor logged.
            if (!sink.AddRecord(std::move(record))) {
                closing = true;
                return false;
            }
            ++accepted;
            log += L"   成功\r\n";
        } else {
            log += L"   失败：" + record->rejection + L"\r\n";
        }
        sink.AppendLog(log);
        // Stop is looked at after the line has been counted and logged, so a line once begun is
        // reported in full.
        return !stop.IsSet();
    });
    DecodeTextPieces(bytes, size, encoding,
                     [&splitter](std::wstring_view piece) { return splitter.Feed(piece); });
    if (!closing && !stop.IsSet())
        splitter.Finish();
    return accepted;
}

int LoadAddressFile(const std::wstring& path, IAddressImportSink& sink,
                    const ManualResetEvent& stop, const AddressImportTools& tools)
{
    CFileMap map;
    if (!map.Open(path.c_str()))
        return -1;
    const TextFileEncoding encoding = DetectTextEncoding(map.View(), map.Size());
    const size_t mark = ByteOrderMarkLength(encoding);
    return ParseText(map.View() + mark, map.Size() - mark, encoding, sink, stop, tools);
}
