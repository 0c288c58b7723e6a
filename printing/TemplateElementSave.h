#pragma once

// The designer's save of an element file: "SystemTemplates" is created when
// missing, the document goes to a temporary file beside the target and
// replaces it by a rename, so a failed save leaves the old layout whole and
// says why. Any thread.

#include <string>

class CPrintElementList;

struct TemplateSaveResult {
    bool ok = false;
    std::wstring path;   ///< the element file
    std::wstring reason; ///< the system's reason when it failed
};

TemplateSaveResult SaveTemplateElementsReplacing(const std::wstring& programFolder,
                                                 const std::wstring& name,
                                                 const CPrintElementList& list, int ppiX, int ppiY);
