#pragma once

// What the print-template managers share: their grid items named by number,
// the number pairs (paper size, offset) shown as one item with two children,
// and the designer frames they own (placed on screen, closed before the
// manager). UI thread only.

#include <wx/propgrid/propgrid.h>

class CPrintTemplateDesignFrame;

/// The grid name of the item with that number.
wxString TemplateItemName(int id);

/// Appends to parent an item of two number children (first, second).
wxPGProperty* AddNumberPairItem(wxPropertyGrid* grid, wxPGProperty* parent, const wchar_t* caption,
                                int id, const wchar_t* first, const wchar_t* second);
void SetNumberPair(wxPGProperty* item, int first, int second);
/// The child's number (0 first, 1 second).
int NumberPairValue(wxPGProperty* item, unsigned index);

/// Appends the background picture item (a chooser of an existing JPG file,
/// its full path shown) and after it the item of printing it ("打印" 1,
/// "不打印" 0).
void AddBackgroundItems(wxPropertyGrid* grid, wxPGProperty* parent, int pictureId,
                        const wchar_t* pictureHelp, int printId, const wchar_t* printHelp);

/// Sizes the designer to the centred rectangle of the first screen and shows it.
void PlaceAndShowDesigner(CPrintTemplateDesignFrame& designer);

/// Closes the designers the owner holds, each asking about its changes.
/// When the owner's close can be vetoed it stops at the first designer that
/// stays open (its save failed) and returns false; otherwise every one is
/// asked and the result is true.
bool CloseOwnedDesigners(wxWindow& owner, bool canVeto);
