/*
 * Flattens a document into one string, in document order: Walk finds the text blocks and
 * GetMarkupInlineText gathers the text inside each.
 */
#include "common/MarkupPlainText.h"

namespace {

void AppendInlineText(const MarkupElement& element, std::wstring& out)
{
    // Text set by attribute sits on the element itself and precedes its children.
    out += element.text;
    for (const auto& child : element.children) {
        if (child->kind == MarkupKind::LineBreak)
            out += L'\n';
        else
            AppendInlineText(*child, out);
    }
}

void Walk(const MarkupElement& element, std::wstring& out)
{
    if (element.kind == MarkupKind::TextBlock) {
        std::wstring text = GetMarkupInlineText(element);
        // Blocks without text add no separator; "a" and "b" give "a  b  ".
        if (!text.empty())
            out += text + L"  ";
        return; // inlines hold no further text blocks
    }
    for (const auto& child : element.children)
        Walk(*child, out);
}

} // namespace

std::wstring GetMarkupInlineText(const MarkupElement& element)
{
    std::wstring text;
    AppendInlineText(element, text);
    return text;
}

std::wstring GetMarkupPlainText(const MarkupDocument* document)
{
    std::wstring out;
    if (document)
        Walk(document->Root(), out);
    return out;
}
