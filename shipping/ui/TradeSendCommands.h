#pragma once

// The commands of the consignments without a waybill file, each from its
// parameter dialog to its task window, both modal. UI thread only.
//   trade list 32911 "虚拟发货(没有物流)"  RunDummySendCommand
//   trade list 32912 "商家配送发货"        RunSellerDeliveryCommand
//   trade workspace 32878 "手动发货"       RunSpecialConsignment (no menu entry)
//   trade workspace 32899 "商家配送发货"   RunSpecialSellerSend (no menu entry)

#include "common/AppUserList.h"
#include "net/PlatformCallContext.h"
#include "net/ui/DialogMessage.h"

#include <filesystem>
#include <string>
#include <vector>

class wxWindow;

inline constexpr int kDummySendCommand = 32911;
inline constexpr int kSellerDeliveryCommand = 32912;
inline constexpr int kSpecialConsignmentCommand = 32878;
inline constexpr int kSpecialSellerSendCommand = 32899;

/// The ticked trades' dummy send. Without tids the command's box and false;
/// true once the task window ran (the list then reloads, keeping its ticks).
bool RunDummySendCommand(wxWindow* parent, std::vector<std::wstring> tids,
                         const PlatformCallContext& context = DefaultPlatformCallContext(),
                         const DialogMessageFunction& message = {});
/// The ticked trades' seller delivery; false also when the courier dialog
/// was not ended with OK.
bool RunSellerDeliveryCommand(wxWindow* parent, std::vector<std::wstring> tids,
                              const PlatformCallContext& context = DefaultPlatformCallContext(),
                              const DialogMessageFunction& message = {});

/// The automatic numbered-waybill run over the active shops.
void RunSpecialConsignment(wxWindow* parent, const CAppUserList& users = g_AppUserList,
                           const PlatformCallContext& context = DefaultPlatformCallContext());
/// The automatic seller-delivery run; its courier is kept in settingsFile.
void RunSpecialSellerSend(wxWindow* parent, const std::filesystem::path& settingsFile,
                          const CAppUserList& users = g_AppUserList,
                          const PlatformCallContext& context = DefaultPlatformCallContext());
