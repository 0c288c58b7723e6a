#include "net/SecurityEventStartUp.h"

#include "common/TextConversion.h"
#include "net/PublicIp.h"

void StartSecurityEvents(HchSafeReporter& binding, SecurityEventCredential& credential,
                         const SecurityEventSettings& settings)
{
    binding.Bind(settings.m_auditLibrary, WideToAnsi(settings.m_topAppKey), settings.m_auditHelper,
                 settings.m_helperTimeout);
    credential.appKey = settings.m_appKey;
    credential.secret = settings.m_secret;
    credential.ati = AnsiToWide(binding.SessionId());
    credential.timeOffset = 0;
    credential.userIp = GetPublicIp(settings);
}
