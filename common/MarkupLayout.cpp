/*
 * Turns a markup tree into a flat list of draw operations and link regions, in two passes. The
 * measuring pass offers sizes downwards and stores what comes back, per element in m_desired and
 * per grid in m_grids, both found by the element's index. The arranging pass repeats the measuring
 * for the final width, then gives each visited element a slot and appends the output to m_scene.
 * Both passes hand the inherited text style down by value and break text with the same helper. The
 * scene keeps pointers to hyperlink elements, so the document must outlive it.
 */
#include "common/MarkupLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// A named object, so the conditional expressions below can bind a reference to it or to the
// element's own value.
const MarkupThickness kNoThickness{};

// The origin moves by the full left and top even when nothing is left of the size: x 10, width 5
// with 4 on either side gives x 14, width 0.
MarkupRect Deflate(const MarkupRect& rect, const MarkupThickness& t)
{
    return {rect.x + t.left, rect.y + t.top, std::max(0.0, rect.width - t.Horizontal()),
            std::max(0.0, rect.height - t.Vertical())};
}

// An infinite extent stays infinite, so an unbounded offer passes through margins and padding
// unchanged.
MarkupSize Shrink(MarkupSize size, const MarkupThickness& t)
{
    return {std::max(0.0, size.width - t.Horizontal()), std::max(0.0, size.height - t.Vertical())};
}

// The extent one child wants from count neighbouring tracks, starting at first.
struct TrackRequest {
    std::size_t first, count;
    double size;
};

// Raises all stars to the largest size per share: stars of 1 and 2 shares measured at 30 and 40
// need 30 and 20 per share, so they become 30 and 60. A star with zero shares is kept out of the
// division and ends at 0.
void EqualiseStars(const std::vector<MarkupGridLength>& defs, std::vector<double>& sizes)
{
    double perShare = 0;
    for (std::size_t i = 0; i < defs.size(); ++i)
        if (defs[i].unit == MarkupGridLength::Unit::Star && defs[i].value > 0)
            perShare = std::max(perShare, sizes[i] / defs[i].value);
    for (std::size_t i = 0; i < defs.size(); ++i)
        if (defs[i].unit == MarkupGridLength::Unit::Star)
            sizes[i] = perShare * defs[i].value;
}

/// Track sizes of a grid axis: pixels as given, "Auto" and stars from the
/// content, every star track as wide per share as the widest; a spanning
/// child widens the flexible tracks it spans equally.
std::vector<double> SizeTracks(const std::vector<MarkupGridLength>& defs,
                               const std::vector<TrackRequest>& requests, double available)
{
    // Against an unbounded extent there is nothing to share: stars size to
    // their content like "Auto".
    bool share = std::isfinite(available);
    using Unit = MarkupGridLength::Unit;
    // A track that no child asks for keeps the size 0, unless it is in pixels or a star raised
    // with the others.
    std::vector<double> sizes(defs.size(), 0);
    for (std::size_t i = 0; i < defs.size(); ++i)
        if (defs[i].unit == Unit::Pixel)
            sizes[i] = defs[i].value;
    // Children in a single track come first, so the spanning ones below add just what is still
    // lacking. Pixel tracks ignore their content.
    for (const TrackRequest& r : requests)
        if (r.count == 1 && defs[r.first].unit != Unit::Pixel)
            sizes[r.first] = std::max(sizes[r.first], r.size);
    // Needed before the spans are looked at: their sums must include what the stars gain here, or
    // the tracks would be widened too much.
    if (share)
        EqualiseStars(defs, sizes);
    for (const TrackRequest& r : requests) {
        if (r.count == 1)
            continue;
        double sum = 0;
        std::size_t flexible = 0;
        for (std::size_t i = r.first; i < r.first + r.count; ++i) {
            sum += sizes[i];
            flexible += defs[i].unit != Unit::Pixel;
        }
        // With an "Auto" track at 30 and a pixel track of 50, a spanning child of 100 lacks 20,
        // which goes to the "Auto" track alone. If all spanned tracks are in pixels, nothing
        // grows.
        if (r.size > sum && flexible > 0)
            for (std::size_t i = r.first; i < r.first + r.count; ++i)
                if (defs[i].unit != Unit::Pixel)
                    sizes[i] += (r.size - sum) / static_cast<double>(flexible);
    }
    // The equal additions above can upset the star proportions. Stars of 1 and 2 shares at 10 and
    // 20 under a spanning child of 50 become 20 and 30; this makes them 20 and 40.
    if (share)
        EqualiseStars(defs, sizes);
    return sizes;
}

/// Star tracks take what the final extent adds to the measured sizes, or
/// give back what it lacks, by their shares.
std::vector<double> FitTracks(const std::vector<MarkupGridLength>& defs, std::vector<double> sizes,
                              double extent)
{
    double total = 0, shares = 0, starTotal = 0;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        total += sizes[i];
        if (defs[i].unit == MarkupGridLength::Unit::Star) {
            shares += defs[i].value;
            starTotal += sizes[i];
        }
    }
    double extra = extent - total;
    // Without shares there is nobody to take the difference, and the division below would be by
    // zero; the tracks then keep their measured sizes.
    if (shares <= 0 || !std::isfinite(extent) || extra == 0)
        return sizes;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        if (defs[i].unit != MarkupGridLength::Unit::Star)
            continue;
        // Growth goes by shares: stars of 1 and 3 at 10 and 30 in an extent of 100 gain 15 and 45.
        // Shrinking goes by current size, because stars measured without bound need not match
        // their shares: 30 and 10 in an extent of 20 become 15 and 5. A star stops at 0, so fixed
        // tracks may still exceed the extent.
        if (extra > 0)
            sizes[i] += extra * defs[i].value / shares;
        else if (starTotal > 0)
            sizes[i] = std::max(0.0, sizes[i] + extra * sizes[i] / starTotal);
    }
    return sizes;
}

// The result has at least one track, which Place needs. It refers to the argument or to a static
// list, so the argument must outlive its use.
const std::vector<MarkupGridLength>& TracksOrDefault(const std::vector<MarkupGridLength>& defs)
{
    static const std::vector<MarkupGridLength> kOneStar{MarkupGridLength{}};
    return defs.empty() ? kOneStar : defs;
}

// A range of tracks already clamped to the grid.
struct Placement {
    std::size_t first, count;
};

// Requires at least one track. Index 5 with span 2 in three tracks gives the last track and a
// count of 1. A negative index turns into a huge unsigned value and also lands in the last track;
// a span of 0 counts as 1.
Placement Place(int index, int span, std::size_t tracks)
{
    std::size_t first = std::min(static_cast<std::size_t>(index), tracks - 1);
    std::size_t count = std::min(static_cast<std::size_t>(span), tracks - first);
    return {first, std::max<std::size_t>(count, 1)};
}

// The range must lie within sizes. Summing from 0 up to a track also gives that track's offset.
double Sum(const std::vector<double>& sizes, std::size_t first, std::size_t count)
{
    double sum = 0;
    for (std::size_t i = first; i < first + count; ++i)
        sum += sizes[i];
    return sum;
}

/// The available extent of a child: fixed when every spanned track is in
/// pixels, or for the single star track of an undivided axis.
double ChildExtent(const std::vector<MarkupGridLength>& defs, Placement p, double available)
{
    // The pixel sum is used when all spanned tracks are in pixels: 40 and 60 offer 100. One "Auto"
    // track among them makes the offer unbounded, since the track's size is yet to be derived from
    // the child.
    bool allPixels = true;
    double pixels = 0;
    for (std::size_t i = p.first; i < p.first + p.count; ++i) {
        allPixels = allPixels && defs[i].unit == MarkupGridLength::Unit::Pixel;
        pixels += defs[i].value;
    }
    if (allPixels)
        return pixels;
    if (defs.size() == 1 && defs[0].unit == MarkupGridLength::Unit::Star)
        return available;
    return kMarkupInfinity;
}

} // namespace

// A hyperlink has one region per text fragment, so one broken over several lines is found on each
// of them. The first matching region wins; null means no link at the point.
const MarkupElement* MarkupScene::HitTest(double x, double y) const
{
    for (const MarkupLinkRegion& link : links)
        if (link.rect.Contains(x, y))
            return link.hyperlink;
    return nullptr;
}

// The start of the inheritance: the layout's own style, left-aligned and outside any hyperlink.
MarkupLayout::Inherited MarkupLayout::Root() const
{
    return {m_style.font, m_style.foreground, MarkupTextAlign::Left, nullptr};
}

// Works on a copy, so a child's settings do not reach its siblings. Just the text properties are
// handed down; margins, sizes and backgrounds stay with their element.
MarkupLayout::Inherited MarkupLayout::Apply(const Inherited& parent, const MarkupElement& e) const
{
    Inherited own = parent;
    const MarkupProperties& p = e.props;
    // The link look is set before the explicit properties, so a Hyperlink with its own foreground
    // or underline setting keeps it. Descendants inherit the pointer, which makes their text part
    // of the link.
    if (e.kind == MarkupKind::Hyperlink) {
        own.hyperlink = &e;
        own.foreground = m_style.hyperlink;
        own.font.underline = true;
    }
    if (p.fontSize)
        own.font.size = *p.fontSize;
    if (p.bold)
        own.font.bold = *p.bold;
    if (p.italic)
        own.font.italic = *p.italic;
    if (p.underline)
        own.font.underline = *p.underline;
    if (p.fontFamily)
        own.font.family = *p.fontFamily;
    if (p.foreground)
        own.foreground = *p.foreground;
    if (p.textAlignment)
        own.textAlignment = *p.textAlignment;
    return own;
}

MarkupSize MarkupLayout::Measure(const MarkupDocument& document, MarkupSize available)
{
    // Sizes from an earlier document are dropped. Elements the measuring does not visit, such as
    // inlines or a Border's second child, keep this default.
    m_desired.assign(document.ElementCount(), MarkupSize{});
    m_grids.clear();
    return MeasureElement(document.Root(), available, Root());
}

MarkupScene MarkupLayout::Arrange(const MarkupDocument& document, const MarkupRect& rect)
{
    // Content flows downwards: the height given is where it is placed, not a
    // limit to fit it into.
    Measure(document, {rect.width, kMarkupInfinity});
    MarkupScene scene;
    // The arranging helpers append through this pointer, so they may run just between these
    // assignments. It is cleared because it refers to a local object.
    m_scene = &scene;
    ArrangeElement(document.Root(), rect, Root());
    m_scene = nullptr;
    return scene;
}

// The size returned and stored includes the margin: with 200 available, a margin of 10 on either
// side and a width of 50, the content is offered 50 and the result is 70 wide.
MarkupSize MarkupLayout::MeasureElement(const MarkupElement& element, MarkupSize available,
                                        const Inherited& parent)
{
    const MarkupProperties& p = element.props;
    const MarkupThickness& margin = p.margin ? *p.margin : kNoThickness;
    MarkupSize inner = Shrink(available, margin);
    // An explicit size replaces the offer even when it is larger, so that text wraps at it and
    // images scale to it; after the measuring it replaces the result too.
    if (p.width)
        inner.width = *p.width;
    if (p.height)
        inner.height = *p.height;
    MarkupSize core = MeasureCore(element, inner, Apply(parent, element));
    if (p.width)
        core.width = *p.width;
    if (p.height)
        core.height = *p.height;
    // Negative margins may reduce the size, but not below zero.
    MarkupSize desired{std::max(0.0, core.width + margin.Horizontal()),
                       std::max(0.0, core.height + margin.Vertical())};
    m_desired[element.index] = desired;
    return desired;
}

// Returns the size without the element's margin, which MeasureElement adds.
MarkupSize MarkupLayout::MeasureCore(const MarkupElement& e, MarkupSize available,
                                     const Inherited& own)
{
    const MarkupProperties& p = e.props;
    switch (e.kind) {
    case MarkupKind::Border: {
        // A copy, as the border is added to it. Padding and border are taken from the offer and
        // added to the result: with 5 and 1 per side, a child is offered 88 of 100, and one 40
        // wide makes the Border 52.
        MarkupThickness chrome = p.padding ? *p.padding : kNoThickness;
        if (p.borderThickness) {
            chrome.left += p.borderThickness->left;
            chrome.top += p.borderThickness->top;
            chrome.right += p.borderThickness->right;
            chrome.bottom += p.borderThickness->bottom;
        }
        MarkupSize child;
        if (!e.children.empty())
            child = MeasureElement(*e.children.front(), Shrink(available, chrome), own);
        return {child.width + chrome.Horizontal(), child.height + chrome.Vertical()};
    }
    case MarkupKind::StackPanel: {
        // An unset orientation compares unequal, so panels stack vertically by default.
        bool horizontal = p.orientation == MarkupOrientation::Horizontal;
        MarkupSize total;
        for (const auto& child : e.children) {
            // Along the stacking axis the offer is unbounded. Sizes add up there and the largest
            // counts across it: 30 by 10 and 50 by 20, stacked vertically, make 50 by 30.
            MarkupSize size =
                MeasureElement(*child,
                               horizontal ? MarkupSize{kMarkupInfinity, available.height}
                                          : MarkupSize{available.width, kMarkupInfinity},
                               own);
            if (horizontal) {
                total.width += size.width;
                total.height = std::max(total.height, size.height);
            } else {
                total.width = std::max(total.width, size.width);
                total.height += size.height;
            }
        }
        return total;
    }
    case MarkupKind::Grid:
        return MeasureGrid(e, available, own);
    case MarkupKind::Image:
        return MeasureImage(e, available);
    case MarkupKind::TextBlock: {
        const MarkupThickness& padding = p.padding ? *p.padding : kNoThickness;
        std::vector<MarkupTextPiece> pieces;
        // The pieces hold views into the document's texts and do not own them.
        CollectPieces(e, own, pieces);
        double maxWidth = std::max(0.0, available.width - padding.Horizontal());
        auto lines =
            BreakMarkupLines(pieces, maxWidth, p.textWrapping.value_or(MarkupWrapping::NoWrap),
                             m_metrics.FontId(own.font), m_metrics);
        MarkupSize size;
        for (const MarkupTextLine& line : lines) {
            size.width = std::max(size.width, line.width);
            size.height += line.height;
        }
        return {size.width + padding.Horizontal(), size.height + padding.Vertical()};
    }
    default:
        // Inlines have no box of their own; CollectPieces gathers their text for the enclosing
        // block.
        return {};
    }
}

MarkupSize MarkupLayout::MeasureGrid(const MarkupElement& grid, MarkupSize available,
                                     const Inherited& own)
{
    const auto& columns = TracksOrDefault(grid.columns);
    const auto& rows = TracksOrDefault(grid.rows);
    std::vector<TrackRequest> widths, heights;
    // Children are measured before the tracks have sizes, because the tracks are derived from
    // them.
    for (const auto& child : grid.children) {
        const MarkupProperties& p = child->props;
        Placement c = Place(p.gridColumn, p.gridColumnSpan, columns.size());
        Placement r = Place(p.gridRow, p.gridRowSpan, rows.size());
        MarkupSize size = MeasureElement(
            *child,
            {ChildExtent(columns, c, available.width), ChildExtent(rows, r, available.height)},
            own);
        widths.push_back({c.first, c.count, size.width});
        heights.push_back({r.first, r.count, size.height});
    }
    // Kept for ArrangeGrid, which fits these sizes to the final rectangle.
    GridTracks& tracks = m_grids[grid.index];
    tracks.columns = SizeTracks(columns, widths, available.width);
    tracks.rows = SizeTracks(rows, heights, available.height);
    return {Sum(tracks.columns, 0, columns.size()), Sum(tracks.rows, 0, rows.size())};
}

MarkupSize MarkupLayout::MeasureImage(const MarkupElement& image, MarkupSize available)
{
    MarkupSize natural = m_metrics.ImageSize(image.props.source);
    // An image without a usable size takes no room, and the divisions below are spared a zero.
    if (natural.width <= 0 || natural.height <= 0)
        return {};
    const MarkupProperties& p = image.props;
    // One explicit side sets the other by the natural proportions: 200 by 100 with a width of 50
    // measures 50 by 25.
    if (p.width && !p.height)
        return {*p.width, natural.height * *p.width / natural.width};
    if (p.height && !p.width)
        return {natural.width * *p.height / natural.height, *p.height};
    double scale = 1;
    // Scales down but not up: 400 by 200 in a width of 100 and unbounded height gets the factor
    // 0.25, hence 100 by 50.
    if (p.stretch.value_or(MarkupStretch::Uniform) != MarkupStretch::None)
        scale = std::min({1.0, available.width / natural.width, available.height / natural.height});
    return {natural.width * scale, natural.height * scale};
}

// The slot includes the margin, as does the stored size, so both are reduced by it before they are
// compared.
void MarkupLayout::ArrangeElement(const MarkupElement& element, const MarkupRect& slot,
                                  const Inherited& parent)
{
    const MarkupProperties& p = element.props;
    const MarkupThickness& margin = p.margin ? *p.margin : kNoThickness;
    MarkupRect inner = Deflate(slot, margin);
    MarkupSize desired = Shrink(m_desired[element.index], margin);

    auto horizontal = p.horizontalAlignment.value_or(MarkupHAlign::Stretch);
    auto vertical = p.verticalAlignment.value_or(MarkupVAlign::Stretch);
    // An explicit size under Stretch is centred, as in XAML.
    if (p.width && horizontal == MarkupHAlign::Stretch)
        horizontal = MarkupHAlign::Center;
    if (p.height && vertical == MarkupVAlign::Stretch)
        vertical = MarkupVAlign::Center;
    // Stretch fills the slot; other alignments take the measured size, cut to the slot.
    double width =
        horizontal == MarkupHAlign::Stretch ? inner.width : std::min(desired.width, inner.width);
    double height =
        vertical == MarkupVAlign::Stretch ? inner.height : std::min(desired.height, inner.height);
    // An explicit size is not cut to the slot. If it is larger, the offset below turns negative:
    // 140 centred in 100 starts 20 before the slot.
    if (p.width)
        width = *p.width;
    if (p.height)
        height = *p.height;

    MarkupRect rect{inner.x, inner.y, width, height};
    if (horizontal == MarkupHAlign::Center)
        rect.x += (inner.width - width) / 2;
    else if (horizontal == MarkupHAlign::Right)
        rect.x += inner.width - width;
    if (vertical == MarkupVAlign::Center)
        rect.y += (inner.height - height) / 2;
    else if (vertical == MarkupVAlign::Bottom)
        rect.y += inner.height - height;
    ArrangeCore(element, rect, Apply(parent, element));
}

// Skips fills that would show nothing, so callers may pass unset colours and zero-width border
// strips.
void MarkupLayout::AddFill(const MarkupRect& rect, const std::optional<MarkupColor>& color)
{
    if (!color || color->IsTransparent() || rect.width <= 0 || rect.height <= 0)
        return;
    MarkupDrawOp op;
    op.kind = MarkupDrawOp::Kind::Fill;
    op.rect = rect;
    op.color = *color;
    m_scene->ops.push_back(std::move(op));
}

// The rectangle excludes the margin. Backgrounds are appended before the children, so that they
// come earlier in the list than what lies on them.
void MarkupLayout::ArrangeCore(const MarkupElement& e, const MarkupRect& rect, const Inherited& own)
{
    const MarkupProperties& p = e.props;
    switch (e.kind) {
    case MarkupKind::Border: {
        AddFill(rect, p.background);
        MarkupThickness border = p.borderThickness ? *p.borderThickness : kNoThickness;
        if (p.borderBrush) {
            // Top and bottom run the full width and the sides fit between them, so the corners are
            // not filled twice. At 100 by 50 with a border of 2, the sides are 46 high.
            AddFill({rect.x, rect.y, rect.width, border.top}, p.borderBrush);
            AddFill({rect.x, rect.Bottom() - border.bottom, rect.width, border.bottom},
                    p.borderBrush);
            AddFill({rect.x, rect.y + border.top, border.left, rect.height - border.Vertical()},
                    p.borderBrush);
            AddFill({rect.Right() - border.right, rect.y + border.top, border.right,
                     rect.height - border.Vertical()},
                    p.borderBrush);
        }
        // The border's thickness moves the child inwards even without a brush.
        if (!e.children.empty())
            ArrangeElement(*e.children.front(),
                           Deflate(Deflate(rect, border), p.padding ? *p.padding : kNoThickness),
                           own);
        return;
    }
    case MarkupKind::StackPanel: {
        AddFill(rect, p.background);
        bool horizontal = p.orientation == MarkupOrientation::Horizontal;
        double offset = 0;
        for (const auto& child : e.children) {
            // The stored size contains the child's margin, so it serves as the slot's length and
            // as the step to the next child. Across the stack the child gets the panel's whole
            // extent.
            MarkupSize size = m_desired[child->index];
            if (horizontal) {
                ArrangeElement(*child, {rect.x + offset, rect.y, size.width, rect.height}, own);
                offset += size.width;
            } else {
                ArrangeElement(*child, {rect.x, rect.y + offset, rect.width, size.height}, own);
                offset += size.height;
            }
        }
        return;
    }
    case MarkupKind::Grid:
        AddFill(rect, p.background);
        return ArrangeGrid(e, rect, own);
    case MarkupKind::Image:
        return ArrangeImage(e, rect);
    case MarkupKind::TextBlock:
        AddFill(rect, p.background);
        return ArrangeText(e, rect, own);
    default:
        return;
    }
}

void MarkupLayout::ArrangeGrid(const MarkupElement& grid, const MarkupRect& rect,
                               const Inherited& own)
{
    const auto& columnDefs = TracksOrDefault(grid.columns);
    const auto& rowDefs = TracksOrDefault(grid.rows);
    GridTracks& measured = m_grids[grid.index];
    // FitTracks reads one size per definition, so the lists must match in length.
    measured.columns.resize(columnDefs.size());
    measured.rows.resize(rowDefs.size());
    std::vector<double> columns = FitTracks(columnDefs, measured.columns, rect.width);
    std::vector<double> rows = FitTracks(rowDefs, measured.rows, rect.height);
    for (const auto& child : grid.children) {
        const MarkupProperties& p = child->props;
        Placement c = Place(p.gridColumn, p.gridColumnSpan, columns.size());
        Placement r = Place(p.gridRow, p.gridRowSpan, rows.size());
        // The slot starts after the tracks before the child's first one and covers all those it
        // spans.
        ArrangeElement(*child,
                       {rect.x + Sum(columns, 0, c.first), rect.y + Sum(rows, 0, r.first),
                        Sum(columns, c.first, c.count), Sum(rows, r.first, r.count)},
                       own);
    }
}

void MarkupLayout::ArrangeImage(const MarkupElement& image, const MarkupRect& rect)
{
    MarkupSize natural = m_metrics.ImageSize(image.props.source);
    if (natural.width <= 0 || natural.height <= 0 || rect.width <= 0 || rect.height <= 0)
        return;
    MarkupRect dest = rect;
    auto stretch = image.props.stretch.value_or(MarkupStretch::Uniform);
    // Fill keeps the whole rectangle. For 200 by 100 in a square of 100 the factors are 0.5 and 1:
    // Uniform takes 0.5 and leaves 25 above and below, UniformToFill takes 1 and reaches 50 beyond
    // either side.
    if (stretch != MarkupStretch::Fill) {
        double sx = rect.width / natural.width, sy = rect.height / natural.height;
        double scale = stretch == MarkupStretch::None            ? 1.0
                       : stretch == MarkupStretch::UniformToFill ? std::max(sx, sy)
                                                                 : std::min(sx, sy);
        dest = {rect.x + (rect.width - natural.width * scale) / 2,
                rect.y + (rect.height - natural.height * scale) / 2, natural.width * scale,
                natural.height * scale};
    }
    MarkupDrawOp op;
    op.kind = MarkupDrawOp::Kind::Image;
    op.rect = dest;
    // Cuts off what None or UniformToFill puts outside the element.
    op.clip = rect;
    op.text = image.props.source;
    m_scene->ops.push_back(std::move(op));
}

// Flattens the inline tree in reading order. The style passed in is the element's own, with its
// properties already applied.
void MarkupLayout::CollectPieces(const MarkupElement& e, const Inherited& style,
                                 std::vector<MarkupTextPiece>& pieces)
{
    auto add = [&](std::wstring_view text, const Inherited& s) {
        if (!text.empty())
            pieces.push_back({text, m_metrics.FontId(s.font), s.foreground, s.hyperlink, false});
    };
    if (e.kind == MarkupKind::TextBlock || e.kind == MarkupKind::Run)
        add(e.text, style);
    for (const auto& child : e.children) {
        if (child->kind == MarkupKind::LineBreak) {
            // A break has no text and belongs to no link, but carries the surrounding font.
            pieces.push_back({{}, m_metrics.FontId(style.font), style.foreground, nullptr, true});
            continue;
        }
        CollectPieces(*child, Apply(style, *child), pieces);
    }
}

void MarkupLayout::ArrangeText(const MarkupElement& block, const MarkupRect& rect,
                               const Inherited& own)
{
    MarkupRect content = Deflate(rect, block.props.padding ? *block.props.padding : kNoThickness);
    std::vector<MarkupTextPiece> pieces;
    CollectPieces(block, own, pieces);
    // Broken again rather than kept from the measuring, as the final width can differ from the one
    // offered then.
    auto lines = BreakMarkupLines(pieces, content.width,
                                  block.props.textWrapping.value_or(MarkupWrapping::NoWrap),
                                  m_metrics.FontId(own.font), m_metrics);
    double y = content.y;
    for (const MarkupTextLine& line : lines) {
        double x = content.x;
        // Alignment works per line, within the padding.
        if (own.textAlignment == MarkupTextAlign::Center)
            x += (content.width - line.width) / 2;
        else if (own.textAlignment == MarkupTextAlign::Right)
            x += content.width - line.width;
        for (const MarkupTextFragment& f : line.fragments) {
            const MarkupTextPiece& piece = pieces[f.piece];
            const MarkupFontMetrics& fm = m_metrics.Metrics(piece.fontId);
            MarkupDrawOp op;
            op.kind = MarkupDrawOp::Kind::Text;
            // Lowers smaller fonts to a common baseline: with a line ascent of 20, a fragment
            // whose ascent is 12 starts 8 below the line's top.
            op.rect = {x + f.x, y + line.ascent - fm.ascent, f.width, fm.height};
            op.color = piece.color;
            op.font = m_metrics.Font(piece.fontId);
            op.text = std::wstring(piece.text.substr(f.start, f.length));
            op.hyperlink = piece.hyperlink;
            if (piece.hyperlink)
                m_scene->links.push_back({op.rect, piece.hyperlink});
            m_scene->ops.push_back(std::move(op));
        }
        y += line.height;
    }
}
