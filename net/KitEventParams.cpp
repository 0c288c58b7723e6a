// The kit's requests carry the security events' base parameters and are
// signed with the events' secret.

#include "net/KitRequests.h"
#include "net/SecurityEventParams.h"

const IKitEventParams& ProgramKitEventParams()
{
    static const class : public IKitEventParams {
    public:
        void AddBaseParams(const std::wstring& nick, CRequestParams& params) const override
        {
            SecurityEventParams event{params};
            AddBaseEventParams(nick, event);
            params = event.params;
        }
        std::wstring Secret() const override { return CurrentSecurityEventCredential().secret; }
    } s_params;
    return s_params;
}
