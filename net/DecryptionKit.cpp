/*
 * Loads a library and fetches one interface from it; the caller must keep the library loaded while
 * using the object, whose code lives there.
 */
#include "net/DecryptionKit.h"

#include "common/Log.h"

void* QueryKitInterface(DynamicLibrary& library, const std::filesystem::path& file, int32_t id)
{
    void* object = nullptr;
    if (!library.Load(file)) {
        LogDebug("%s", library.Error().c_str());
        return nullptr;
    }
    auto* query = library.GetFunction<KitQueryInterface>(kKitQueryInterfaceName);
    if (!query || query(id, &object) == 0 || !object) {
        library.Free();
        return nullptr;
    }
    return object;
}
