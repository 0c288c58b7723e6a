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

constexpr uint32_t kMaxSheetRows = 1048576;
constexpr uint32_t kMaxSheetColumns = 16384;

// Element and attribute names without their namespace prefix: writers
// differ in the prefixes they choose.
std::string_view LocalName(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(name);
}

const char* Attribute(const char** attributes, std::string_view name)
{
    for (; attributes && attributes[0]; attributes += 2) {
        if (LocalName(attributes[0]) == name)
            return attributes[1];
    }
    return nullptr;
}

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
    bool Has(const std::string& name) { return unzLocateFile(m_zip, name.c_str(), 2) == UNZ_OK; }

    /// Streams one part through the parser; false when it is missing, broken
    /// or not well-formed.
    bool Parse(const std::string& name, CXmlParser& parser)
    {
        if (!Has(name) || unzOpenCurrentFile(m_zip) != UNZ_OK)
            return false;
        std::vector<char> buffer(64 * 1024);
        bool ok = true;
        for (;;) {
            const int got =
                unzReadCurrentFile(m_zip, buffer.data(), static_cast<unsigned>(buffer.size()));
            if (got < 0) {
                ok = false;
                break;
            }
            if (got == 0) {
                ok = parser.ParsePiece(nullptr, 0, true);
                break;
            }
            if (!parser.ParsePiece(buffer.data(), static_cast<size_t>(got), false)) {
                ok = false;
                break;
            }
        }
        // A part whose stored checksum does not match is broken.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK)
            ok = false;
        return ok;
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

std::string FolderOf(const std::string& part)
{
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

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
class SharedStringsParser : public CXmlParser {
public:
    void OnStartElement(const char* name, const char**) override
    {
        const std::string_view local = LocalName(name);
        if (local == "si") {
            m_current.clear();
        } else if (local == "rPh") {
            m_inPhonetic = true;
        } else if (local == "t" && !m_inPhonetic) {
            m_inText = true;
        }
    }
    void OnEndElement(const char* name) override
    {
        const std::string_view local = LocalName(name);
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
            m_current.append(data, static_cast<size_t>(length));
    }

    std::vector<std::wstring> strings;

private:
    std::string m_current;
    bool m_inText = false;
    bool m_inPhonetic = false;
};

// "B12" to 0-based column 1 and row 11; false for a reference outside the
// sheet's limits.
bool ParseCellReference(const char* reference, uint32_t& row, uint32_t& column)
{
    uint64_t col = 0;
    const char* p = reference;
    for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
        col = col * 26 + static_cast<uint64_t>((*p | 0x20) - 'a' + 1);
        if (col > kMaxSheetColumns)
            return false;
    }
    uint64_t number = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        number = number * 10 + static_cast<uint64_t>(*p - '0');
        if (number > kMaxSheetRows)
            return false;
    }
    if (col == 0 || number == 0 || *p != '\0')
        return false;
    row = static_cast<uint32_t>(number - 1);
    column = static_cast<uint32_t>(col - 1);
    return true;
}

class SheetParser : public CXmlParser {
public:
    SheetParser(const std::vector<std::wstring>& strings, const StylesParser& styles, bool date1904,
                CWorkbookSheetRows& cells)
        : m_strings(strings), m_styles(styles), m_date1904(date1904), m_cells(cells)
    {
    }

    void OnStartElement(const char* name, const char** attributes) override
    {
        const std::string_view local = LocalName(name);
        if (local == "row") {
            const char* r = Attribute(attributes, "r");
            const unsigned long number = r ? std::strtoul(r, nullptr, 10) : 0;
            m_row = number >= 1 && number <= kMaxSheetRows ? static_cast<uint32_t>(number - 1)
                                                           : m_nextRow;
            m_nextRow = m_row + 1;
            m_nextColumn = 0;
        } else if (local == "c") {
            const char* r = Attribute(attributes, "r");
            uint32_t row = m_row, column = m_nextColumn;
            m_cellValid = r ? ParseCellReference(r, row, column) : column < kMaxSheetColumns;
            m_cellRow = row;
            m_cellColumn = column;
            m_nextColumn = column + 1;
            const char* type = Attribute(attributes, "t");
            m_type = type ? type : "n";
            const char* style = Attribute(attributes, "s");
            m_style = style ? std::strtoul(style, nullptr, 10) : 0;
            m_value.clear();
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
            m_cells.Add(m_cellRow, m_cellColumn, DisplayText());
        }
    }

    void OnCharacterData(const char* data, int length) override
    {
        if (m_inValue)
            m_value.append(data, static_cast<size_t>(length));
    }

private:
    std::wstring DisplayText() const
    {
        if (m_type == "s") {
            const unsigned long index = std::strtoul(m_value.c_str(), nullptr, 10);
            return index < m_strings.size() ? m_strings[index] : std::wstring();
        }
        if (m_type == "b")
            return m_value == "1" ? L"TRUE" : L"FALSE";
        if (m_type == "n") {
            char* end = nullptr;
            const double number = std::strtod(m_value.c_str(), &end);
            if (end == m_value.c_str())
                return Utf8ToWide(m_value);
            const std::wstring code = m_styles.CodeOf(m_style);
            if (code.empty() || code == L"General") {
                // Order and waybill ids exceed a double's 15 digits: the
                // stored literal, not the double, gives their digits.
                std::wstring digits = IntegerLiteralDigits(m_value);
                if (!digits.empty())
                    return digits;
            }
            return FormatCellNumber(number, code, m_date1904);
        }
        return Utf8ToWide(m_value); // inlineStr, str (formula text), e, d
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

} // namespace

WorkbookReadResult ReadXlsxWorkbook(const std::wstring& path, CsvRowList& rows)
{
    ZipPackage package(path);
    if (!package.IsOpen())
        return WorkbookReadResult::NotOpened;

    RelationshipsParser packageRels("");
    package.Parse("_rels/.rels", packageRels);
    const std::string workbookPart = PartOfType(packageRels, "officeDocument", "xl/workbook.xml");
    WorkbookParser workbook;
    if (!package.Parse(workbookPart, workbook))
        return WorkbookReadResult::NotOpened;
    RelationshipsParser workbookRels(FolderOf(workbookPart));
    package.Parse(RelationshipsPartOf(workbookPart), workbookRels);

    std::vector<std::string> sheetParts;
    for (const std::string& id : workbook.sheetIds) {
        const auto target = workbookRels.byId.find(id);
        if (target != workbookRels.byId.end() && package.Has(target->second))
            sheetParts.push_back(target->second);
    }
    if (sheetParts.empty())
        return WorkbookReadResult::NoSheets;

    const std::string folder = FolderOf(workbookPart);
    SharedStringsParser strings;
    package.Parse(PartOfType(workbookRels, "sharedStrings", folder + "sharedStrings.xml"), strings);
    StylesParser styles;
    package.Parse(PartOfType(workbookRels, "styles", folder + "styles.xml"), styles);

    size_t budget = kMaxWorkbookCells;
    for (const std::string& part : sheetParts) {
        CWorkbookSheetRows cells;
        SheetParser sheet(strings.strings, styles, workbook.date1904, cells);
        // A sheet that cannot be read ends the reading, as a sheet that
        // cannot be had does in the spreadsheet program.
        if (!package.Parse(part, sheet))
            break;
        if (!cells.AppendTo(rows, budget))
            return WorkbookReadResult::TooLarge;
    }
    return WorkbookReadResult::Read;
}
