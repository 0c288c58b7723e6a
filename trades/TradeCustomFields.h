#pragma once

// The local custom fields of trades (custom1-custom3), which sellers fill to
// sort trades quickly: the answers of the field chooser and the column
// assignment a chosen field and a new text make. No state; any thread.

#include <optional>
#include <string>

/// The chooser's answers, one per field.
namespace TradeCustomFieldChoice {
inline constexpr int Custom1 = 257;
inline constexpr int Custom2 = 258;
inline constexpr int Custom3 = 259;
} // namespace TradeCustomFieldChoice

struct TradeCustomFieldUpdate {
    std::wstring assignment; ///< "customN='text'", the text as an SQL literal
    std::wstring title;      ///< of the progress window
};

/// An answer that chose a field.
bool IsTradeCustomFieldChoice(int choice);
/// The update of the chosen field; none for another answer (a cancel).
/// Apostrophes in the text are doubled, so they are stored as typed.
std::optional<TradeCustomFieldUpdate> BuildTradeCustomFieldUpdate(int choice,
                                                                  const std::wstring& text);
