#pragma once

// The grid's saved layout: column widths, visibility and order, sorting,
// grouping, the group box and the multi-line view, kept in
// "reportstate/dreportctrl<id>.xml" (or reportctrl<instance>.xml) below the
// program folder. A file that is malformed, from another grid or stale is
// read as far as it fits the grid: unknown columns are ignored, columns the
// file lacks keep what the owner built.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CReportGridCore;

struct ReportLayoutColumn {
    int itemIndex = 0;
    std::wstring caption;
    int width = 0;
    bool visible = true;
    int order = 0; ///< position in the display order
};

struct ReportLayoutOrder {
    int itemIndex = 0;
    bool ascending = true;
};

struct ReportLayout {
    std::vector<ReportLayoutColumn> columns;
    std::vector<ReportLayoutOrder> sortOrder;
    std::vector<ReportLayoutOrder> groupOrder;
    bool groupBoxVisible = false;
    bool multilineView = false;
};

/// "<folder>/reportstate/dreportctrl<id>.xml" for a layout id other than 0,
/// else "<folder>/reportstate/reportctrl<instance>.xml".
std::filesystem::path ReportLayoutFilePath(const std::filesystem::path& programFolder, int layoutId,
                                           int instanceNumber);

/// The grid's current layout.
ReportLayout CaptureReportLayout(const CReportGridCore& grid);

/// Applies a layout to the grid's columns and orders (not the multi-line view,
/// which the window applies). A column matches by item index and caption.
/// Returns false, changing nothing, when no column of the layout matches.
bool ApplyReportLayout(CReportGridCore& grid, const ReportLayout& layout);

/// The layout as an XML document with the root "ReportControl".
std::string WriteReportLayoutXml(const ReportLayout& layout);
/// Parses a layout document; nothing for malformed XML or another root.
std::optional<ReportLayout> ReadReportLayoutXml(std::string_view xml);

/// Reads and parses a layout file; nothing when missing or unreadable.
std::optional<ReportLayout> LoadReportLayoutFile(const std::filesystem::path& path);
/// Writes the file through a temporary beside it, so a failed write never
/// leaves half a layout. False on failure.
bool SaveReportLayoutFile(const std::filesystem::path& path, const ReportLayout& layout);
