/*
 * Lets the folder lookup, repeated once after an install, alone decide whether the proxy is
 * started.
 */
#include "net/DecryptionKitStart.h"

void StartDecryptionKit(const CAlibabaProtect& protect, CEndpointDecrypt& decrypt)
{
    std::wstring folder = protect.GetSDKDirectoryPath();
    if (folder.empty()) {
        protect.InstallSDK();
        folder = protect.GetSDKDirectoryPath();
    }
    if (!folder.empty())
        decrypt.Start(folder);
}
