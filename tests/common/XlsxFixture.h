/*
 * Builds the parts of a workbook as text and packs them into an archive. A test wraps its cell
 * markup with SheetXml, passes the sheets to WorkbookParts, which adds the workbook and
 * relationship parts that link them, and hands the resulting map to WriteZip. The markup is
 * neither checked nor escaped, so a test can plant broken XML or take out a part before zipping.
 */
#pragma once

// Writes small .xlsx archives for the workbook tests: the parts are given as
// text, so each test states exactly the markup it reads.

#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <zip.h>

namespace daxtest {

/// Writes an archive holding the given parts (name to content).
inline bool WriteZip(const std::filesystem::path& path,
                     const std::map<std::string, std::string>& parts)
{
    zipFile zip = zipOpen64(path.string().c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    // After the first failure the remaining write calls are skipped, but the function still
    // reaches zipClose, which releases the archive.
    bool ok = true;
    for (const auto& [name, content] : parts) {
        ok = ok && zipOpenNewFileInZip64(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0,
                                         nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, content.data(),
                                       static_cast<unsigned>(content.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first so that it runs even when ok is false; with the operands swapped, a
    // failed write would leave the archive open.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// With the prefix "x" the root becomes x:worksheet and declares xmlns:x; the caller must put the
// same prefix on its own rows and cells.
inline std::string SheetXml(const std::string& sheetData, const std::string& prefix = "")
{
    const std::string ns = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    const std::string p = prefix.empty() ? "" : prefix + ":";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + p + "worksheet " + ns +
           "=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><" + p + "sheetData>" +
           sheetData + "</" + p + "sheetData></" + p + "worksheet>";
}

/// The parts of a workbook with one sheet per entry of sheets (each a
/// complete worksheet part), plus the optional shared strings and styles.
inline std::map<std::string, std::string> WorkbookParts(const std::vector<std::string>& sheets,
                                                        const std::string& sharedStrings = "",
                                                        const std::string& styles = "",
                                                        const std::string& workbookPr = "")
{
    const std::string relNs = "http://schemas.openxmlformats.org/package/2006/relationships";
    const std::string typeNs =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::map<std::string, std::string> parts;
    parts["_rels/.rels"] = "<Relationships xmlns=\"" + relNs +
                           "\"><Relationship Id=\"rId1\" Type=\"" + typeNs +
                           "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    std::string sheetList, rels;
    // Sheet 0 gets number 1 throughout: name S1, id rId1 and target sheet1.xml. The shared number
    // ties the list entry, the relationship and the part together.
    for (size_t i = 0; i < sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        sheetList += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + typeNs +
                "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        parts["xl/worksheets/sheet" + n + ".xml"] = sheets[i];
    }
    // Empty text means neither a part nor a relationship. The ids rIdS and rIdY can't clash with
    // the numbered ones of the sheets.
    if (!sharedStrings.empty()) {
        rels += "<Relationship Id=\"rIdS\" Type=\"" + typeNs +
                "sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts["xl/sharedStrings.xml"] = sharedStrings;
    }
    if (!styles.empty()) {
        rels += "<Relationship Id=\"rIdY\" Type=\"" + typeNs + "styles\" Target=\"styles.xml\"/>";
        parts["xl/styles.xml"] = styles;
    }
    parts["xl/_rels/workbook.xml.rels"] =
        "<Relationships xmlns=\"" + relNs + "\">" + rels + "</Relationships>";
    // The r prefix must be bound to the relationship namespace without its final slash, which
    // typeNs carries for joining type names.
    parts["xl/workbook.xml"] =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"" +
        typeNs.substr(0, typeNs.size() - 1) + "\">" + workbookPr + "<sheets>" + sheetList +
        "</sheets></workbook>";
    return parts;
}

} // namespace daxtest
