#pragma once

// A thin class around one expat parser, read as UTF-8 whatever the document
// declares. Document type declarations may appear, but entity declarations
// fail the parse, so no entity beyond the predefined five is ever expanded.

#include <cstddef>
#include <expat.h>

namespace DaxXmlWork {

/// One parse of one in-memory document. Each expat event goes to the callback
/// function set for it (with the user data), or else to the virtual handler,
/// which does nothing unless overridden. Not copyable; one thread.
class CXmlParser {
public:
    using StartElementCallback = void (*)(void* userData, const char* name,
                                          const char** attributes);
    using EndElementCallback = void (*)(void* userData, const char* name);
    using CharacterDataCallback = void (*)(void* userData, const char* data, int length);

    CXmlParser();
    virtual ~CXmlParser();
    CXmlParser(const CXmlParser&) = delete;
    CXmlParser& operator=(const CXmlParser&) = delete;

    virtual void OnEndElement(const char* name) {}
    virtual void OnCharacterData(const char* data, int length) {}
    virtual void OnStartElement(const char* name, const char** attributes) {}

    void SetUserData(void* userData) { m_userData = userData; }
    void SetCallbacks(StartElementCallback start, EndElementCallback end,
                      CharacterDataCallback characterData);

    /// Parses the whole buffer as the final piece. False when expat reports
    /// an error, a handler stopped the parse, or the parser could not be made.
    bool Parse(const char* bytes, size_t length);
    /// Parses the next piece of a document that arrives in pieces (a file
    /// read from an archive), isFinal set on the last. Fails as Parse does.
    bool ParsePiece(const char* bytes, size_t length, bool isFinal);

    /// Ends the running parse with an error; for handlers.
    void Abort();

private:
    static void XMLCALL StartElementThunk(void* self, const XML_Char* name,
                                          const XML_Char** attributes);
    static void XMLCALL EndElementThunk(void* self, const XML_Char* name);
    static void XMLCALL CharacterDataThunk(void* self, const XML_Char* data, int length);
    static void XMLCALL EntityDeclThunk(void* self, const XML_Char* entityName,
                                        int isParameterEntity, const XML_Char* value,
                                        int valueLength, const XML_Char* base,
                                        const XML_Char* systemId, const XML_Char* publicId,
                                        const XML_Char* notationName);

    XML_Parser m_parser = nullptr;
    void* m_userData = nullptr;
    StartElementCallback m_startElement = nullptr;
    EndElementCallback m_endElement = nullptr;
    CharacterDataCallback m_characterData = nullptr;
};

} // namespace DaxXmlWork
