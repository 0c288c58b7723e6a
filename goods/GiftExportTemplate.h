#pragma once

// The column template of the gift parcel export ("giftexportcsv.xml" beside
// the program): which columns of a parcel are written, in which order, under
// which two header lines. Element names are read without regard to case.
// Plain functions on the caller's thread.

#include <filesystem>
#include <string>
#include <vector>

/// One template item.
struct GiftExportField {
    int index = 0;   ///< the column's position in the parcel select (0-18)
    int ischeck = 0; ///< non-zero: the column is written
    std::wstring name;
    std::wstring aliasname;   ///< its text in the first header line
    std::wstring aliasname2;  ///< its text in the second header line
    std::wstring defaulvalue; ///< the cell of an index outside 0-18

    bool operator==(const GiftExportField&) const = default;
};

enum class GiftTemplateLoad {
    Loaded,
    CannotOpen, ///< no file, or it cannot be read: no message
    Unparsable, ///< "配置文件解析出错"
    Foreign,    ///< "该文件不是自定义导出csv文件的配置文件"
};

/// "giftexportcsv.xml" in the program folder.
std::filesystem::path GiftExportTemplatePath();

/// Appends the template's items to fields (only when it loads).
GiftTemplateLoad LoadGiftExportTemplate(const std::filesystem::path& path,
                                        std::vector<GiftExportField>& fields);

/// The eighteen default items, express to consign_time.
std::vector<GiftExportField> DefaultGiftExportFields();

/// Writes the default template over the file: UTF-8 without mark, one line.
bool WriteDefaultGiftExportTemplate(const std::filesystem::path& path);

/// What opening the dialog did with the template.
struct GiftTemplateOutcome {
    GiftTemplateLoad load = GiftTemplateLoad::Loaded; ///< of the file as it was
    std::filesystem::path setAside; ///< where an unusable file went; empty when none
};

/// The template the export uses: the file's items when it loads; else the
/// default template, written to the path after an unusable file was moved
/// aside ("giftexportcsv.bad-<n>.xml", first free n), so a seller's own
/// template is never lost. When the default cannot be written or read back
/// the default items are used all the same. fields is replaced.
GiftTemplateOutcome LoadOrCreateGiftExportTemplate(const std::filesystem::path& path,
                                                   std::vector<GiftExportField>& fields);
