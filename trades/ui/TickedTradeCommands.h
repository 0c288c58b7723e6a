#pragma once

// What the trade lists' commands on ticked trades run: the memo, the flag,
// the receive-time delay, the detail download, the hidden mark, the custom
// fields and the CSV export, each from its input dialog to its output
// dialog. Without ticked trades the command's prompt is shown and nothing
// opens. Each returns true when the list should reload (the memo and flag:
// only when every trade succeeded; the hidden mark and the custom fields:
// only when the local write went through; the others: once their output
// dialog ran; the export: never). UI thread.

#include "net/PlatformCallContext.h"
#include "net/ui/DialogMessage.h"
#include "search/ui/UpdateTradeDBDataDlg.h"

#include <string>
#include <vector>

class wxWindow;

/// "批量修改订单备注": the text replaces the memo or is appended to it.
bool RunTickedTradeMemoCommand(wxWindow* parent, std::vector<std::wstring> tids,
                               const PlatformCallContext& context,
                               const DialogMessageFunction& message = {});
/// The flag chosen in the flag dialog.
bool RunTickedTradeFlagCommand(wxWindow* parent, std::vector<std::wstring> tids,
                               const PlatformCallContext& context,
                               const DialogMessageFunction& message = {});
/// The days chosen in the days dialog.
bool RunTickedTradeDelayCommand(wxWindow* parent, std::vector<std::wstring> tids,
                                const PlatformCallContext& context,
                                const DialogMessageFunction& message = {});
/// The details of each trade downloaded again under its stored shop.
bool RunTickedTradeDetailsCommand(std::vector<std::wstring> tids,
                                  const PlatformCallContext& context,
                                  const DialogMessageFunction& message = {});
/// Marks the trades hidden (hide) or shown again in the trade database.
bool RunTickedTradeHideCommand(wxWindow* parent, std::vector<std::wstring> tids, bool hide,
                               CUpdateTradeDBDataDlg::DatabaseOpener openDB,
                               const DialogMessageFunction& message = {});
/// One of the three custom fields, chosen in a task dialog, set to a new text.
bool RunTickedTradeCustomFieldCommand(wxWindow* parent, std::vector<std::wstring> tids,
                                      CUpdateTradeDBDataDlg::DatabaseOpener openDB,
                                      const DialogMessageFunction& message = {});
/// The trades to a CSV file (db: the trade database; null: the program's).
void RunTickedTradeExportCommand(wxWindow* parent, std::vector<std::wstring> tids, CUserDB* db,
                                 const DialogMessageFunction& message = {});
