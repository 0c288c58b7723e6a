#pragma once

// Hands account-change notifications made on other threads to the UI thread
// before the slots run (their receivers change windows).

/// Installs the delivery on g_AccountSlots; call once on the UI thread after
/// the application object exists.
void InstallAccountSlotDelivery();
