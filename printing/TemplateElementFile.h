#pragma once

// Template element files: one small UTF-8 XML file per print template in the
// program's "SystemTemplates" folder, coordinates in hundredths of a
// millimetre, written whole on every save:
//   <?xml version="1.0" encoding="utf-8"?><elements><item><name>…</name>…</item>…</elements>
// All functions may run on any thread (each on its own list).

#include "printing/PrintElement.h"
#include "printing/PrintResolution.h"

#include <string>

class CPrintElementList;

/// Appends one "<item>…</item>" of the element, its pixels at these
/// resolutions written as hundredths of a millimetre and "&", "<", ">" of its
/// texts as entities.
void AppendTemplateElementItem(std::wstring& xml, const _tag_PrintElement& element, int ppiX,
                               int ppiY);

/// The whole file of the list, UTF-8 without byte-order mark or line breaks.
std::string TemplateElementsDocument(const CPrintElementList& list, int ppiX, int ppiY);

/// Writes the list's whole file; false when it could not be written.
bool SaveTemplateElements(const std::wstring& path, const CPrintElementList& list, int ppiX,
                          int ppiY);

/// Appends the elements of the file to the list (it is not cleared first),
/// their coordinates converted to pixels at ppiX × ppiY; when either is 0
/// the screen's resolution is used for both. Root and item names are
/// compared without regard to case, value names exactly; fontsize below 1
/// or missing reads as 10, other missing numbers as 0. The list's last id is
/// raised to the highest loaded id. Returns the highest id (0 when the file
/// is missing, malformed, has another root or no element with an id above 0).
int LoadTemplateElements(const std::wstring& path, int ppiX, int ppiY, CPrintElementList& list,
                         PrintResolution screen);

/// "<programFolder>SystemTemplates/<name>.xml"; programFolder ends with "/".
std::wstring TemplateElementsPath(const std::wstring& programFolder, const std::wstring& name);

/// LoadTemplateElements of the named template in the program folder's
/// "SystemTemplates" (the executable's folder unless another is given).
int LoadTemplateElementsByName(const std::wstring& name, int ppiX, int ppiY,
                               CPrintElementList& list, PrintResolution screen,
                               const std::wstring& programFolder = {});

/// Moves the named element file aside ("<name>.deleted-<n>.xml", the first
/// free n), so a later template given the same id starts with an empty
/// layout while the old one can still be recovered. True when there was no
/// file or it moved.
bool SetAsideTemplateElements(const std::wstring& programFolder, const std::wstring& name);
