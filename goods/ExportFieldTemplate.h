#pragma once

// The field template of the CSV export: which fields are checked and under
// which header names, kept in a small XML file ("exportcsvfields"). Rows are
// matched by field id on loading; their order is not changed.

#include <string>
#include <string_view>
#include <vector>

struct ExportFieldRow {
    bool checked = true;
    int fieldId = 0; ///< the field's index in the kind's table ("tradeid")
    std::wstring name;
};

/// The template text of the rows in grid order, as UTF-8, on one line.
std::string BuildExportFieldTemplate(const std::vector<ExportFieldRow>& rows);

enum class TemplateLoad {
    Loaded,
    Unparsable, ///< "配置文件解析出错"
    Foreign,    ///< "该文件不是自定义导出csv文件的配置文件"
};

/// Applies a template's items to the rows of the same field id; items of ids
/// the rows lack are ignored, rows without an item keep their state.
TemplateLoad ApplyExportFieldTemplate(std::string_view bytes, std::vector<ExportFieldRow>& rows);
