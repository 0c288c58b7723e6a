/*
 * Reads an .xlsx archive by streaming its XML parts through small parsers. The workbook part lists
 * the sheets by relationship id, and the relationships turn the ids into part names. Shared
 * strings and styles are loaded before the sheets, because SheetParser resolves each cell to its
 * final text as the cell ends. Each sheet then fills its own CWorkbookSheetRows, which appends to
 * the caller's rows under one budget. Limits on unpacked bytes, text length and cell count end the
 * read with a result of their own.
 */
#include "common/XlsxReader.h"

#include "common/CellDisplayText.h"
#include "common/FilePath.h"
#include "common/TextConversion.h"
#include "common/WorkbookSheetRows.h"
#include "common/XmlParser.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <unzip.h>
#include <vector>

namespace {

using DaxXmlWork::CXmlParser;

// The last cell a sheet can have is XFD1048576; XFD is 24 * 676 + 6 * 26 + 4 = 16384.
constexpr uint32_t kMaxSheetRows = 1048576;
constexpr uint32_t kMaxSheetColumns = 16384;

// Element and attribute names without their namespace prefix: writers
// differ in the prefixes they choose.
std::string_view LocalName(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(name);
}

// The list alternates names and values and ends with a null name. Names match without their
// prefix, so "id" finds "r:id"; null means the attribute is absent.
const char* Attribute(const char** attributes, std::string_view name)
{
    for (; attributes && attributes[0]; attributes += 2) {
        if (LocalName(attributes[0]) == name)
            return attributes[1];
    }
    return nullptr;
}

// A part parser that can refuse its part: the reason stays for the reader,
// the parse ends at once.
class PartParser : public CXmlParser {
public:
    explicit PartParser(const XlsxLimits& limits) : m_limits(limits) {}

    WorkbookReadResult problem = WorkbookReadResult::Read;

protected:
    void Refuse(WorkbookReadResult reason)
    {
        // The first reason is kept; a later refusal in the same part cannot replace it.
        if (problem == WorkbookReadResult::Read)
            problem = reason;
        Abort();
    }
    /// Appends a piece of a cell's text; refuses the part once the text is
    /// longer than a cell holds.
    void AppendCellText(std::string& text, size_t& chars, const char* data, int length)
    {
        // Counts characters, not bytes: UTF-8 continuation bytes (binary 10xxxxxx) are skipped, so
        // a three-byte Chinese character adds 1. The count lives with the caller because one text
        // may arrive in several pieces, and a piece may even end inside a character.
        for (int i = 0; i < length; ++i)
            if ((static_cast<unsigned char>(data[i]) & 0xC0) != 0x80)
                ++chars;
        if (chars > m_limits.cellChars) {
            Refuse(WorkbookReadResult::CellTooLong);
            return;
        }
        text.append(data, static_cast<size_t>(length));
    }

    const XlsxLimits& m_limits;
};

// Missing is kept apart from Broken because some parts are optional: PartOutcome lets an absent
// part pass but turns a broken one into Malformed.
enum class PartRead { Read, Missing, Broken, TooLarge };

// Owns the archive handle. The archive has one current file at a time, so parts are read one after
// another and a parser must not ask for another part in the middle of its own.
class ZipPackage {
public:
    explicit ZipPackage(const std::wstring& path) : m_zip(unzOpen64(Utf8Path(path).c_str())) {}
    ~ZipPackage()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    bool IsOpen() const { return m_zip != nullptr; }
    // Besides answering, this makes the part the archive's current file, which Parse relies on
    // when it opens it. The 2 asks for a comparison that ignores case.
    bool Has(const std::string& name) { return unzLocateFile(m_zip, name.c_str(), 2) == UNZ_OK; }

    /// Streams one part through the parser, at most partBytes of it
    /// unpacked (what the archive says of the size is not trusted).
    PartRead Parse(const std::string& name, CXmlParser& parser, uint64_t partBytes)
    {
        if (!Has(name) || unzOpenCurrentFile(m_zip) != UNZ_OK)
            return PartRead::Missing;
        std::vector<char> buffer(64 * 1024);
        PartRead read = PartRead::Read;
        uint64_t unpacked = 0;
        for (;;) {
            const int got =
                unzReadCurrentFile(m_zip, buffer.data(), static_cast<unsigned>(buffer.size()));
            if (got < 0) {
                read = PartRead::Broken;
                break;
            }
            if (got == 0) {
                // The empty last piece tells the parser that the document is over, so XML cut off
                // in the middle counts as broken.
                if (!parser.ParsePiece(nullptr, 0, true))
                    read = PartRead::Broken;
                break;
            }
            unpacked += static_cast<uint64_t>(got);
            // Checked before the piece is parsed, so the parser never sees more than partBytes. A
            // part of exactly partBytes still passes.
            if (unpacked > partBytes) {
                read = PartRead::TooLarge;
                break;
            }
            if (!parser.ParsePiece(buffer.data(), static_cast<size_t>(got), false)) {
                read = PartRead::Broken;
                break;
            }
        }
        // A part whose stored checksum does not match is broken; one left
        // unread at the cap is not checked.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK && read == PartRead::Read)
            read = PartRead::Broken;
        return read;
    }

private:
    unzFile m_zip;
};

// Targets of a part's relationships, by id, resolved against the part's
// folder.
class RelationshipsParser : public CXmlParser {
public:
    explicit RelationshipsParser(std::string folder) : m_folder(std::move(folder)) {}

    void OnStartElement(const char* name, const char** attributes) override
    {
        if (LocalName(name) != "Relationship")
            return;
        const char* id = Attribute(attributes, "Id");
        const char* target = Attribute(attributes, "Target");
        const char* type = Attribute(attributes, "Type");
        if (!id || !target)
            return;
        // Archive names have no leading slash, so a target from the root loses its own. With the
        // folder "xl/", both "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" become
        // "xl/worksheets/sheet1.xml".
        std::string resolved = target[0] == '/' ? std::string(target + 1) : m_folder + target;
        if (type)
            byType.emplace(LocalName(type), resolved);
        byId.emplace(id, std::move(resolved));
    }

    std::map<std::string, std::string> byId;
    /// The last segment of the relationship type ("officeDocument", ...).
    std::map<std::string, std::string, std::less<>> byType;

private:
    std::string m_folder;
};

// Keeps the trailing slash so that a name can be appended directly: "xl/workbook.xml" gives "xl/",
// and a part at the root gives an empty text.
std::string FolderOf(const std::string& part)
{
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The relationships sit in a _rels folder beside the part: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels".
std::string RelationshipsPartOf(const std::string& part)
{
    const size_t slash = part.rfind('/');
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    return part.substr(0, nameAt) + "_rels/" + part.substr(nameAt) + ".rels";
}

class WorkbookParser : public CXmlParser {
public:
    void OnStartElement(const char* name, const char** attributes) override
    {
        const std::string_view local = LocalName(name);
        if (local == "sheet") {
            // This is the relationship id, not the sheetId attribute, whose name differs even
            // without a prefix. The ids keep the workbook's order, which becomes the order of the
            // imported rows.
            if (const char* id = Attribute(attributes, "id"))
                sheetIds.emplace_back(id);
        } else if (local == "workbookPr") {
            const char* flag = Attribute(attributes, "date1904");
            date1904 = flag && (std::strcmp(flag, "1") == 0 || std::strcmp(flag, "true") == 0);
        }
    }

    std::vector<std::string> sheetIds;
    bool date1904 = false;
};

// Maps a cell's style index to a number format code in two steps: the index picks an entry of
// cellXfs, and that entry's numFmtId picks a custom or built-in code.
class StylesParser : public CXmlParser {
public:
    void OnStartElement(const char* name, const char** attributes) override
    {
        const std::string_view local = LocalName(name);
        if (local == "cellXfs") {
            m_inCellFormats = true;
        } else if (local == "numFmt") {
            const char* id = Attribute(attributes, "numFmtId");
            const char* code = Attribute(attributes, "formatCode");
            if (id && code)
                m_customCodes[std::strtoul(id, nullptr, 10)] = Utf8ToWide(code);
        } else if (local == "xf" && m_inCellFormats) {
            const char* id = Attribute(attributes, "numFmtId");
            // An entry without an id still takes its place, as 0, so that later indexes stay
            // right.
            m_cellFormatIds.push_back(id ? std::strtoul(id, nullptr, 10) : 0);
        }
    }
    void OnEndElement(const char* name) override
    {
        if (LocalName(name) == "cellXfs")
            m_inCellFormats = false;
    }

    /// The number format code of a cell style index; empty for General.
    std::wstring CodeOf(unsigned long styleIndex) const
    {
        if (styleIndex >= m_cellFormatIds.size())
            return {};
        const unsigned long id = m_cellFormatIds[styleIndex];
        // The file's own codes are looked up first, so they win over a built-in format with the
        // same id.
        const auto custom = m_customCodes.find(id);
        if (custom != m_customCodes.end())
            return custom->second;
        return std::wstring(BuiltinNumberFormat(static_cast<unsigned>(id)));
    }

private:
    bool m_inCellFormats = false;
    std::map<unsigned long, std::wstring> m_customCodes;
    std::vector<unsigned long> m_cellFormatIds;
};

// Shared strings: the text runs of each item, without phonetic runs.
class SharedStringsParser : public PartParser {
public:
    using PartParser::PartParser;

    void OnStartElement(const char* name, const char**) override
    {
        const std::string_view local = LocalName(name);
        // Text is reset per item and not per run, so the runs of a rich text join into one string
        // and the length limit applies to their sum.
        if (local == "si") {
            m_current.clear();
            m_chars = 0;
        } else if (local == "rPh") {
            m_inPhonetic = true;
        } else if (local == "t" && !m_inPhonetic) {
            m_inText = true;
        }
    }
    void OnEndElement(const char* name) override
    {
        const std::string_view local = LocalName(name);
        // Empty items are stored too: cells name a string by its position, so leaving one out
        // would shift all that follow.
        if (local == "si")
            strings.push_back(Utf8ToWide(m_current));
        else if (local == "rPh")
            m_inPhonetic = false;
        else if (local == "t")
            m_inText = false;
    }
    void OnCharacterData(const char* data, int length) override
    {
        if (m_inText)
            AppendCellText(m_current, m_chars, data, length);
    }

    std::vector<std::wstring> strings;

private:
    std::string m_current;
    size_t m_chars = 0;
    bool m_inText = false;
    bool m_inPhonetic = false;
};

enum class CellReference { Cell, Outside, Malformed };

// "B12" to 0-based column 1 and row 11. Outside: a cell beyond the sheet's
// limits, which the spreadsheet drops; Malformed: no cell at all.
CellReference ParseCellReference(const char* reference, uint32_t& row, uint32_t& column)
{
    uint64_t col = 0;
    bool outside = false;
    const char* p = reference;
    for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
        // Once past the limit the value stops growing, so a reference with any number of letters
        // cannot overflow. Setting bit 0x20 folds upper case to lower, so "aa10" and "AA10" both
        // give 26 + 1 = 27, column 26 from 0.
        if (col <= kMaxSheetColumns)
            col = col * 26 + static_cast<uint64_t>((*p | 0x20) - 'a' + 1);
        outside = outside || col > kMaxSheetColumns;
    }
    uint64_t number = 0;
    const char* digits = p;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (number <= kMaxSheetRows)
            number = number * 10 + static_cast<uint64_t>(*p - '0');
        outside = outside || number > kMaxSheetRows;
    }
    // Letters and digits must both be present with nothing after them. "A0" is malformed because
    // rows count from 1, while "XFE1" (column 16385) is a proper reference that lies outside.
    if (col == 0 || p == digits || *p != '\0' || (number == 0 && !outside))
        return CellReference::Malformed;
    if (outside)
        return CellReference::Outside;
    row = static_cast<uint32_t>(number - 1);
    column = static_cast<uint32_t>(col - 1);
    return CellReference::Cell;
}

// A shared-string index: digits only, naming one of the strings.
bool ParseStringIndex(const std::string& text, size_t count, size_t& index)
{
    // Ten digits at most keep the sum far below the 64-bit limit; the comparison with count then
    // rejects what is out of range, and everything is when there are no strings.
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value >= count)
        return false;
    index = static_cast<size_t>(value);
    return true;
}

// Follows one sheet's events and adds a cell when its element closes. It holds references to the
// strings, styles and cell collector, so these must outlive the parse, and the strings and styles
// must be complete before it starts.
class SheetParser : public PartParser {
public:
    SheetParser(const XlsxLimits& limits, const std::vector<std::wstring>& strings,
                const StylesParser& styles, bool date1904, CWorkbookSheetRows& cells)
        : PartParser(limits), m_strings(strings), m_styles(styles), m_date1904(date1904),
          m_cells(cells)
    {
    }

    void OnStartElement(const char* name, const char** attributes) override
    {
        const std::string_view local = LocalName(name);
        if (local == "row") {
            const char* r = Attribute(attributes, "r");
            const unsigned long number = r ? std::strtoul(r, nullptr, 10) : 0;
            // A row without a usable number takes the place after the previous row; after row 5
            // that is row 6, held here as 5.
            m_row = number >= 1 && number <= kMaxSheetRows ? static_cast<uint32_t>(number - 1)
                                                           : m_nextRow;
            m_nextRow = m_row + 1;
            m_nextColumn = 0;
        } else if (local == "c") {
            const char* r = Attribute(attributes, "r");
            // These start as the expected position and are overwritten only by a reference that
            // parses. A cell without a reference therefore follows its left neighbour, and one
            // past the last column counts as outside.
            uint32_t row = m_row, column = m_nextColumn;
            const CellReference reference = r ? ParseCellReference(r, row, column)
                                            : column < kMaxSheetColumns ? CellReference::Cell
                                                                        : CellReference::Outside;
            if (reference == CellReference::Malformed) {
                Refuse(WorkbookReadResult::Malformed);
                return;
            }
            // A cell outside the limits is still followed to its end but not added, so the rest of
            // the sheet is read as usual.
            m_cellValid = reference == CellReference::Cell;
            m_cellRow = row;
            m_cellColumn = column;
            m_nextColumn = column + 1;
            const char* type = Attribute(attributes, "t");
            // A cell without a type attribute is a number.
            m_type = type ? type : "n";
            const char* style = Attribute(attributes, "s");
            m_style = style ? std::strtoul(style, nullptr, 10) : 0;
            m_value.clear();
            m_valueChars = 0;
            m_hasValue = false;
        } else if (local == "v" || (local == "t" && m_inInline && !m_inPhonetic)) {
            m_inValue = true;
            m_hasValue = true;
        } else if (local == "is") {
            m_inInline = true;
            m_hasValue = true;
        } else if (local == "rPh") {
            m_inPhonetic = true;
        }
    }

    void OnEndElement(const char* name) override
    {
        const std::string_view local = LocalName(name);
        if (local == "v" || local == "t") {
            m_inValue = false;
        } else if (local == "is") {
            m_inInline = false;
        } else if (local == "rPh") {
            m_inPhonetic = false;
        } else if (local == "c" && m_hasValue && m_cellValid) {
            std::wstring text;
            if (!DisplayText(text)) {
                Refuse(WorkbookReadResult::Malformed);
                return;
            }
            m_cells.Add(m_cellRow, m_cellColumn, std::move(text));
        }
    }

    void OnCharacterData(const char* data, int length) override
    {
        if (m_inValue)
            AppendCellText(m_value, m_valueChars, data, length);
    }

private:
    /// False when a shared-string cell names no shared string.
    bool DisplayText(std::wstring& text) const
    {
        // Here the value is not text but an index into the shared strings. One that names no
        // string makes the caller refuse the whole sheet as Malformed.
        if (m_type == "s") {
            size_t index = 0;
            if (!ParseStringIndex(m_value, m_strings.size(), index))
                return false;
            text = m_strings[index];
        } else if (m_type == "b") {
            text = m_value == "1" ? L"TRUE" : L"FALSE";
        } else if (m_type == "n") {
            text = NumberText();
        } else {
            text = Utf8ToWide(m_value); // inlineStr, str (formula text), e, d
        }
        return true;
    }

    std::wstring NumberText() const
    {
        char* end = nullptr;
        const double number = std::strtod(m_value.c_str(), &end);
        // Nothing numeric at the start: the text is shown as stored, which also turns an empty
        // value into an empty text.
        if (end == m_value.c_str())
            return Utf8ToWide(m_value);
        const std::wstring code = m_styles.CodeOf(m_style);
        // The literal is used only when no number format applies. With a format, or when no digits
        // come back, the double is formatted below.
        if (code.empty() || code == L"General") {
            // Order and waybill ids exceed a double's 15 digits: the
            // stored literal, not the double, gives their digits.
            std::wstring digits = IntegerLiteralDigits(m_value);
            if (!digits.empty())
                return digits;
        }
        return FormatCellNumber(number, code, m_date1904);
    }

    const std::vector<std::wstring>& m_strings;
    const StylesParser& m_styles;
    const bool m_date1904;
    CWorkbookSheetRows& m_cells;
    uint32_t m_row = 0;
    uint32_t m_nextRow = 0;
    uint32_t m_nextColumn = 0;
    uint32_t m_cellRow = 0;
    uint32_t m_cellColumn = 0;
    bool m_cellValid = false;
    std::string m_type;
    unsigned long m_style = 0;
    std::string m_value;
    size_t m_valueChars = 0;
    bool m_hasValue = false;
    bool m_inValue = false;
    bool m_inInline = false;
    bool m_inPhonetic = false;
};

std::string PartOfType(const RelationshipsParser& rels, std::string_view type, std::string fallback)
{
    const auto found = rels.byType.find(type);
    return found != rels.byType.end() ? found->second : fallback;
}

// What a part's reading means for the whole read: Read to go on.
WorkbookReadResult PartOutcome(PartRead read, const PartParser* parser)
{
    // The parser's own reason is looked at before Broken, so a text that is too long is reported
    // as CellTooLong and not as Malformed. Missing ends up as Read, since a workbook may do
    // without shared strings or styles.
    if (read == PartRead::TooLarge)
        return WorkbookReadResult::PartTooLarge;
    if (parser != nullptr && parser->problem != WorkbookReadResult::Read)
        return parser->problem;
    return read == PartRead::Broken ? WorkbookReadResult::Malformed : WorkbookReadResult::Read;
}

} // namespace

WorkbookReadResult ReadXlsxWorkbook(const std::wstring& path, CsvRowList& rows,
                                    const XlsxLimits& limits)
{
    ZipPackage package(path);
    if (!package.IsOpen())
        return WorkbookReadResult::NotOpened;

    // The relationships only point the way: a broken one falls back to the
    // usual part names, but none may unpack without end.
    RelationshipsParser packageRels("");
    if (package.Parse("_rels/.rels", packageRels, limits.partBytes) == PartRead::TooLarge)
        return WorkbookReadResult::PartTooLarge;
    const std::string workbookPart = PartOfType(packageRels, "officeDocument", "xl/workbook.xml");
    WorkbookParser workbook;
    const PartRead workbookRead = package.Parse(workbookPart, workbook, limits.partBytes);
    if (workbookRead == PartRead::TooLarge)
        return WorkbookReadResult::PartTooLarge;
    // An archive without a readable workbook part is some other kind of zip file, so it counts as
    // not opened and not as malformed.
    if (workbookRead != PartRead::Read)
        return WorkbookReadResult::NotOpened;
    RelationshipsParser workbookRels(FolderOf(workbookPart));
    // Sheet ids have no usual name to fall back on: when this part yields no targets, the loop
    // below finds no sheet and the result is NoSheets.
    if (package.Parse(RelationshipsPartOf(workbookPart), workbookRels, limits.partBytes) ==
        PartRead::TooLarge)
        return WorkbookReadResult::PartTooLarge;

    std::vector<std::string> sheetParts;
    for (const std::string& id : workbook.sheetIds) {
        const auto target = workbookRels.byId.find(id);
        // A sheet whose id leads to no part in the archive is passed over; the read fails only
        // when none is left.
        if (target != workbookRels.byId.end() && package.Has(target->second))
            sheetParts.push_back(target->second);
    }
    if (sheetParts.empty())
        return WorkbookReadResult::NoSheets;

    const std::string folder = FolderOf(workbookPart);
    SharedStringsParser strings(limits);
    WorkbookReadResult outcome = PartOutcome(
        package.Parse(PartOfType(workbookRels, "sharedStrings", folder + "sharedStrings.xml"),
                      strings, limits.partBytes),
        &strings);
    if (outcome != WorkbookReadResult::Read)
        return outcome;
    StylesParser styles;
    // StylesParser cannot refuse its part, hence the null parser; broken styles still end the read
    // as Malformed.
    outcome = PartOutcome(package.Parse(PartOfType(workbookRels, "styles", folder + "styles.xml"),
                                        styles, limits.partBytes),
                          nullptr);
    if (outcome != WorkbookReadResult::Read)
        return outcome;

    size_t budget = kMaxWorkbookCells;
    for (const std::string& part : sheetParts) {
        // Each sheet gets a new collector, so its used range is measured alone, while the budget
        // carries over from sheet to sheet. A refused sheet returns before AppendTo and adds none
        // of its rows.
        CWorkbookSheetRows cells;
        SheetParser sheet(limits, strings.strings, styles, workbook.date1904, cells);
        outcome = PartOutcome(package.Parse(part, sheet, limits.partBytes), &sheet);
        if (outcome != WorkbookReadResult::Read)
            return outcome;
        if (!cells.AppendTo(rows, budget))
            return WorkbookReadResult::TooLarge;
    }
    return WorkbookReadResult::Read;
}
