#pragma once

// The decryption kit as the program sees it: the platform security vendor's
// libraries installed on the seller's machine, bound at run time. Each exports
// "QueryInterface", which hands out one interface per id; the interfaces
// belong to the kit and are never released by the program. Only the calls
// the program makes are declared; the kit's records stay opaque here.

#include "platform/DynamicLibrary.h"

#include <cstdint>
#include <filesystem>

/// The export of every kit library: fills *object and returns non-zero when
/// the library offers the interface with this id.
using KitQueryInterface = int(int32_t id, void** object);
inline constexpr const char* kKitQueryInterfaceName = "QueryInterface";

inline constexpr int32_t kKitPathInterfaceId = 272;
inline constexpr int32_t kKitErrorCodeInterfaceId = 273;
inline constexpr int32_t kKitEndpointDecryptProxyInterfaceId = 302;

/// The path library's object: where the kit is installed.
class IKitPath {
public:
    /// Writes the kit's folder into buffer (capacity characters); non-zero on success.
    virtual int GetPath(wchar_t* buffer, int capacity) = 0;

protected:
    ~IKitPath() = default;
};

/// The proxy's error-code interface: the kit requires it to be obtained; the
/// program never calls it.
class IErrorCode;

struct KitResult;
struct KitTokenRequest;
struct KitDataRequest;

/// The proxy library's decryption interface.
class IEndpointDecryptProxy {
public:
    /// Starts the kit's service in the given mode; true when it runs.
    virtual bool start(const char* mode) = 0;
    /// Fills the result with a client security token for the request's shop.
    virtual void getCSecToken(KitResult* result, KitTokenRequest* request) = 0;
    /// Fills the result with the kit's answer to a data request.
    virtual void GetCTopData(KitResult* result, KitDataRequest* request) = 0;

protected:
    ~IEndpointDecryptProxy() = default;
};

/// Loads the file into library and asks it for the interface with this id.
/// On any failure (no file, no export, id refused or a null interface) the
/// library is freed again and the result is null.
void* QueryKitInterface(DynamicLibrary& library, const std::filesystem::path& file, int32_t id);
