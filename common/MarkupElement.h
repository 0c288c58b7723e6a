#pragma once

// The parsed markup tree: the elements the program's markup texts use
// (panels, text blocks with their inlines, images, grids), each with the
// properties set on it. A tree is immutable once parsed and is shared by
// reference count between the controls that show it.

#include "common/MarkupTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class MarkupKind {
    Border,
    StackPanel,
    Grid,
    TextBlock,
    Image,
    // Inlines: only inside a TextBlock (or another inline).
    Run,
    Span,
    Bold,
    Italic,
    Underline,
    Hyperlink,
    LineBreak,
};

bool IsMarkupInline(MarkupKind kind);

/// The properties an element may carry; unset ones take the default or, for
/// the text properties, the value inherited from the parent.
struct MarkupProperties {
    std::optional<MarkupThickness> margin;
    std::optional<MarkupThickness> padding;
    std::optional<MarkupThickness> borderThickness;
    std::optional<MarkupColor> background;
    std::optional<MarkupColor> borderBrush;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<MarkupHAlign> horizontalAlignment;
    std::optional<MarkupVAlign> verticalAlignment;
    std::optional<MarkupOrientation> orientation;
    std::optional<MarkupStretch> stretch;
    // Text properties, inherited by the descendants.
    std::optional<MarkupColor> foreground;
    std::optional<double> fontSize;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::wstring> fontFamily;
    std::optional<MarkupTextAlign> textAlignment;
    std::optional<MarkupWrapping> textWrapping;
    // Grid placement of a child.
    int gridRow = 0;
    int gridColumn = 0;
    int gridRowSpan = 1;
    int gridColumnSpan = 1;
    // Hyperlink and image data.
    std::wstring tag;
    std::wstring toolTip;
    std::wstring source;
};

struct MarkupElement {
    MarkupKind kind = MarkupKind::Border;
    /// Position in the pre-order walk; indexes per-element layout state.
    std::size_t index = 0;
    MarkupProperties props;
    /// A Run's text, or the Text attribute of a TextBlock.
    std::wstring text;
    std::vector<std::unique_ptr<MarkupElement>> children;
    /// Grid only.
    std::vector<MarkupGridLength> columns;
    std::vector<MarkupGridLength> rows;
};

/// A parsed markup text: the root element and the number of elements.
class MarkupDocument {
public:
    MarkupDocument(std::unique_ptr<MarkupElement> root, std::size_t elementCount)
        : m_root(std::move(root)), m_elementCount(elementCount)
    {
    }
    const MarkupElement& Root() const { return *m_root; }
    std::size_t ElementCount() const { return m_elementCount; }

private:
    std::unique_ptr<MarkupElement> m_root;
    std::size_t m_elementCount;
};

/// Null when the markup did not parse.
using MarkupDocumentPtr = std::shared_ptr<const MarkupDocument>;
