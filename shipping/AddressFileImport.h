#pragma once

// Loading a receiver file of the supplementary-order import: the file is
// mapped and decoded in memory by its mark or content (UTF-16 LE/BE, UTF-8
// with or without mark, else the ANSI code page), so no decoded copy of the
// receivers' personal data is written anywhere; its lines (see
// AddressLineSplitter.h) go one by one to the address parser, and each
// accepted receiver becomes a record for the list. Runs on the import
// dialog's worker; the sink reaches the window.

#include "common/ManualResetEvent.h"
#include "common/TextFileDecoder.h"
#include "shipping/ImportAddressRecord.h"

#include <memory>
#include <string>

class IAddressImportSink {
public:
    virtual ~IAddressImportSink() = default;
    /// Hands an accepted record to the list; false when the window closes.
    virtual bool AddRecord(std::unique_ptr<CImportAddressRecord> record) = 0;
    /// Appends text to the run log.
    virtual void AppendLog(const std::wstring& text) = 0;
};

struct AddressImportTools {
    AddressParseFn parse;
    CSupplementOrderNumbers* numbers = nullptr;
    /// Abandons a parse in flight (the window closes); may be null.
    ManualResetEvent* cancel = nullptr;
};

/// Parses the lines of decoded file bytes (without their mark): each line
/// is logged as "分析语句：<line>" followed by "   成功\r\n" or "   失败：" with
/// the record's rejection and "\r\n".
/// Stops before the next line once stop is set (nothing when it already
/// is). The number of accepted receivers.
int ParseText(const unsigned char* bytes, size_t size, TextFileEncoding encoding,
              IAddressImportSink& sink, const ManualResetEvent& stop,
              const AddressImportTools& tools);

/// Maps the file and parses its text; -1 when it cannot be mapped (an empty
/// file included: OpenFileFailedMessage, common/ImportMessages.h, says so).
int LoadAddressFile(const std::wstring& path, IAddressImportSink& sink,
                    const ManualResetEvent& stop, const AddressImportTools& tools);
