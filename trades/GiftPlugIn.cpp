/*
 * Finds the plug-in's file, loads it just long enough to ask one question, and adjusts the
 * settings in memory to the gift mode. The module owns both the library and its object, so
 * QueryGiftPlugIn frees them on whichever return it takes.
 */
#include "trades/GiftPlugIn.h"

#include "common/Log.h"
#include "platform/PrivateProfile.h"
#include "platform/SystemSettings.h"

#include <array>

bool DPlugActivexModule::Load(const std::filesystem::path& file)
{
    // Releases what an earlier Load made and leaves m_object null, so an export that stores
    // nothing is caught by the test below.
    Unload();
    if (!m_library.Load(file))
        return false;
    auto* create = m_library.GetFunction<CreateIPlugActivexFunction>("CreateIPlugActivex");
    if (create)
        create(&m_object);
    if (m_object && m_object->table)
        return true;
    // An object without its table cannot even be released.
    m_object = nullptr;
    m_library.Free();
    return false;
}

int32_t DPlugActivexModule::Query()
{
    std::array<unsigned char, kPlugActivexBufferSize> buffer{};
    return m_object->table->Query(m_object, buffer.data());
}

void DPlugActivexModule::Unload()
{
    // The object goes first: the code of its Release lies in the library and is gone once that is
    // unloaded.
    if (m_object)
        m_object->table->Release(m_object);
    m_object = nullptr;
    m_library.Free();
}

std::filesystem::path GiftPlugInFile(const std::filesystem::path& programFolder,
                                     const std::filesystem::path& settingsFile)
{
    if (programFolder.empty())
        return {};
    std::string name = GetPrivateProfileString("gift", "plugin", "", 1024, settingsFile);
    if (name.empty())
        name = "DPlugActivex.dll";
    // With an absolute name the path operator drops the folder and keeps the name alone.
    return programFolder / name;
}

bool QueryGiftPlugIn(const std::filesystem::path& file)
{
    if (file.empty())
        return false;
    DPlugActivexModule module;
    if (!module.Load(file))
        return false;
    const int32_t answer = module.Query();
    if (answer != 0)
        LogDebug("gift plug-in %s answered %d: no gift shipping", file.c_str(), answer);
    return answer == 0;
}

void ApplyGiftModeSettings(SystemSettings& settings, bool giftMode)
{
    if (giftMode) {
        if (settings.m_showWaybillWorkspace == 1)
            settings.m_showWaybillWorkspace = 0;
        if (settings.m_showPackageWorkspace == 1)
            settings.m_showPackageWorkspace = 0;
    }
    OverrideWorkspaceKeysForPelkPlug(settings);
}
