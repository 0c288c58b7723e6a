#pragma once

// CSecurityClient: where the decryption of protected fields gets a shop's
// secret of one version. The program's provider asks the platform
// (CTopSecurityClient); tests give their own.

#include "net/ApiResult.h"
#include "net/SecretRecord.h"

#include <string>

class ManualResetEvent;

class CSecurityClient {
public:
    virtual ~CSecurityClient() = default;
    /// Fills the record on kApiOk; leaves it alone otherwise. May block for
    /// the whole platform call, retries included; any thread.
    virtual ApiResult GetSecret(const std::wstring& nick, int secretVersion,
                                ManualResetEvent* cancel, SecretRecord& record) = 0;
};
