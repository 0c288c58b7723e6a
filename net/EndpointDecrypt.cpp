#include "net/EndpointDecrypt.h"

#include "common/FilePath.h"
#include "common/Log.h"
#include "common/TextConversion.h"

#include <cstdio>

CEndpointDecrypt g_EndpointDecrypt(g_DecryptionKitSettings);

namespace {

// Obtains the interface from the library unless it is already held; a refusal
// is logged and printed with the interface's name.
template <typename Interface>
bool HoldInterface(Interface*& held, DynamicLibrary& module, const std::filesystem::path& library,
                   int32_t id, const char* name)
{
    if (!held)
        held = static_cast<Interface*>(QueryKitInterface(module, library, id));
    if (held)
        return true;
    LogError("The full path to AliSafeProxy.dll is:[%s]\n", library.c_str());
    LogError("CEndpointDecrypt::Start Get %s error\r\n", name);
    std::printf("Get %s error\n", name);
    return false;
}

} // namespace

std::filesystem::path CEndpointDecrypt::ProxyLibraryPath(const std::wstring& kitFolder) const
{
    // The path library normally reports the folder with its trailing
    // separator; one without it must not run into the file name.
    std::string folder = Utf8Path(kitFolder).native();
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return m_settings.InProgramFolder(folder + m_settings.m_proxyLibraryName);
}

bool CEndpointDecrypt::Start(const std::wstring& kitFolder)
{
    const std::filesystem::path library = ProxyLibraryPath(kitFolder);
    return HoldInterface(m_errorCode, m_errorCodeModule, library, kKitErrorCodeInterfaceId,
                         "IErrorCode") &&
           HoldInterface(m_proxy, m_proxyModule, library, kKitEndpointDecryptProxyInterfaceId,
                         "IEndpointDecryptProxy") &&
           m_proxy->start("1");
}
