/*
 * Gathers the settings, the bound library's session id and the looked-up address in a local
 * credential, and publishes it only once the blocking lookup has returned.
 */
#include "net/SecurityEventStartUp.h"

#include "common/TextConversion.h"
#include "net/PublicIp.h"

void KeepSecurityEventIdentity(const HchSafeBinding& binding, const SecurityEventSettings& settings)
{
    SecurityEventCredential credential;
    credential.appKey = settings.m_appKey;
    credential.secret = settings.m_secret;
    credential.ati = AnsiToWide(binding.SessionIdBytes());
    credential.timeOffset = 0;
    credential.userIp = GetPublicIp(settings);
    SetSecurityEventCredential(std::move(credential));
}
