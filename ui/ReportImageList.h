#pragma once

// The one image list of every grid: 17 icons of 16 x 16 pixels (see the
// index table in ReportImageList.cpp), built on first use and released when
// wx shuts down.

class wxImageList;

/// Number of icons in the list.
inline constexpr int kReportImageCount = 17;

/// The shared list; built on the first call (UI thread only).
wxImageList* GetReportImageList();
