#pragma once

// Bringing the decryption kit up at program start: locate it, install it when
// it is missing, and start its proxy. Every failure is logged by the step
// that met it; the caller goes on in every case.

#include "net/AlibabaProtect.h"
#include "net/EndpointDecrypt.h"

/// Asks for the kit's folder; when unknown, runs the installer and asks once
/// more; with a folder, starts the proxy from it.
void StartDecryptionKit(const CAlibabaProtect& protect, CEndpointDecrypt& decrypt);
