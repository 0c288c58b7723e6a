#pragma once

// The optional gift plug-in: a shared library whose presence turns the trade
// list's gift-shipping panel on. The program only asks it one question and
// unloads it at once.
//
// The library exports "CreateIPlugActivex", which stores a new object (or
// null) through the pointer it is given. The object starts with its table of
// operations in the slot order of a reference-counted component; the program
// calls slot 2 (release) and slot 4 (the query: a zeroed 260-byte buffer in,
// 0 out when gift-shipping mode is on) and no other.

#include "platform/DynamicLibrary.h"

#include <cstdint>
#include <filesystem>

class SystemSettings;

struct IPlugActivex;

/// The object's operation table; the unnamed slots are never called.
struct IPlugActivexTable {
    void* slot0;
    void* slot1;
    uint32_t (*Release)(IPlugActivex* self);
    void* slot3;
    int32_t (*Query)(IPlugActivex* self, unsigned char* buffer);
};

struct IPlugActivex {
    const IPlugActivexTable* table;
};

using CreateIPlugActivexFunction = void(IPlugActivex** object);

inline constexpr size_t kPlugActivexBufferSize = 260;

/// Holds the loaded library and the object it made; Unload (and the
/// destructor) releases the object and frees the library.
class DPlugActivexModule {
public:
    DPlugActivexModule() = default;
    ~DPlugActivexModule() { Unload(); }
    DPlugActivexModule(const DPlugActivexModule&) = delete;
    DPlugActivexModule& operator=(const DPlugActivexModule&) = delete;

    /// Loads the file and makes the object. False, with everything freed,
    /// when the file does not load, lacks the export or makes no object.
    bool Load(const std::filesystem::path& file);
    /// The query's answer; only after a successful Load.
    int32_t Query();
    void Unload();

private:
    DynamicLibrary m_library;
    IPlugActivex* m_object = nullptr;
};

/// The plug-in's file: [gift] plugin of the settings file, taken in the
/// program folder when relative; "DPlugActivex.dll" there when not set.
/// Empty without a program folder: the current folder is never searched.
std::filesystem::path GiftPlugInFile(const std::filesystem::path& programFolder,
                                     const std::filesystem::path& settingsFile);

/// Loads the plug-in, asks it and unloads it: true when it answers 0. A
/// missing file, export or object, or another answer, gives false silently.
bool QueryGiftPlugIn(const std::filesystem::path& file);

/// What the test's outcome does to the in-memory settings (the file keeps its
/// values): in gift mode the waybill and package workspace keys of 1 become
/// 0; in any case pelkplug 1 turns a trade workspace key of 1 to 0.
void ApplyGiftModeSettings(SystemSettings& settings, bool giftMode);
