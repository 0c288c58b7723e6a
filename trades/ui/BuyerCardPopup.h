#pragma once

// The buyer card of both detail views: decrypts the trade's buyer on a worker
// under a progress window with "取消", then shows the card at the mouse
// pointer or the failing path's error in a warning box. UI thread only.

#include "db/TradeRecord.h"
#include "trades/ui/DetailViewServices.h"

class wxWindow;

/// True when the card was shown; false after a failure (warned) or a cancel
/// (nothing shown).
bool ShowBuyerCardPopup(wxWindow* parent, const TradeRecord& trade,
                        const DetailViewServices& services);
