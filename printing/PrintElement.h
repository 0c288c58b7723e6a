#pragma once

// One positioned element of a print template (delivery notes, paper
// waybills) and the kinds of element.

#include <string>

/// The element kinds (`type`), as stored in template files.
enum PrintElementKind : int {
    kPrintElementField = 0,       ///< a data field printed as text
    kPrintElementBarcode = 1,     ///< Code 128 of the field's value
    kPrintElementGoodsList = 2,   ///< the goods list, printed as text
    kPrintElementConstString = 3, ///< a fixed text
    kPrintElementRectangle = 4,   ///< a one-pixel frame with optional text inside
    kPrintElementQrCode = 5,      ///< a QR code of the element's text
    kPrintElementPicture = 6,     ///< a picture file, its path in the text
};

struct _tag_PrintElement {
    /// Unique within its list; the highest id tells a loader the list is not empty.
    int id = 0;
    /// Title, fixed text, frame text or picture path, depending on the kind.
    std::wstring name;
    /// The designer's field-table row the element was made from; the key for removal.
    int fieldid = 0;
    /// The data field the element prints, e.g. "receiver_name".
    std::wstring fieldname;
    /// Rectangle in pixels of the device the list was loaded for.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    /// Points; for barcodes also the module width (size − 7 pixels).
    int fontsize = 10;
    int type = kPrintElementField;
    /// Goods-list column flags as a decimal number; empty for other kinds.
    std::wstring content;
    /// What is printed: the name when created or loaded, then each record's value.
    std::wstring text;
    /// 1 while selected in the designer.
    int selected = 0;
};
