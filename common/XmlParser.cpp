/*
 * Feeds XML text to one expat parser and passes its start-tag, end-tag and character events on.
 * Expat calls the static thunks with the object's own address, and each thunk picks the callback
 * function or, where none is set, the virtual handler. A parser serves one document: pieces must
 * arrive in order, and nothing more can be parsed after the final piece or a failure.
 */
#include "common/XmlParser.h"

#include <climits>

namespace DaxXmlWork {

CXmlParser::CXmlParser() : m_parser(XML_ParserCreate("UTF-8"))
{
    if (m_parser == nullptr)
        return;
    // Expat keeps this address, so the object must stay in place while the parser lives.
    // m_userData is separate and goes only to the callback functions.
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, StartElementThunk, EndElementThunk);
    XML_SetCharacterDataHandler(m_parser, CharacterDataThunk);
    // An internal subset could otherwise declare entities that expand
    // exponentially ("billion laughs"); the program's documents declare none.
    XML_SetEntityDeclHandler(m_parser, EntityDeclThunk);
}

CXmlParser::~CXmlParser()
{
    if (m_parser != nullptr)
        XML_ParserFree(m_parser);
}

void CXmlParser::SetCallbacks(StartElementCallback start, EndElementCallback end,
                              CharacterDataCallback characterData)
{
    m_startElement = start;
    m_endElement = end;
    m_characterData = characterData;
}

bool CXmlParser::Parse(const char* bytes, size_t length)
{
    return ParsePiece(bytes, length, true);
}

bool CXmlParser::ParsePiece(const char* bytes, size_t length, bool isFinal)
{
    if (m_parser == nullptr || (bytes == nullptr && length > 0))
        return false;
    // XML_Parse takes an int length; larger buffers go in slices, the last
    // one final.
    constexpr size_t kSlice = INT_MAX / 2;
    // For 2,500,000,000 bytes the slices are twice 1,073,741,823 and then 352,516,354, and only
    // that last one may end the document. The exit test comes after the call, so an empty buffer
    // still makes one call, which an empty final piece needs to close the document.
    do {
        const size_t piece = length < kSlice ? length : kSlice;
        const bool last = piece == length;
        if (XML_Parse(m_parser, bytes, static_cast<int>(piece), last && isFinal) != XML_STATUS_OK)
            return false;
        bytes += piece;
        length -= piece;
        if (last)
            return true;
    } while (true);
}

void CXmlParser::Abort()
{
    // XML_FALSE makes the stop permanent rather than a pause: the XML_Parse call in progress
    // returns an error, and ParsePiece then gives false.
    XML_StopParser(m_parser, XML_FALSE);
}

void XMLCALL CXmlParser::StartElementThunk(void* self, const XML_Char* name,
                                           const XML_Char** attributes)
{
    auto* parser = static_cast<CXmlParser*>(self);
    if (parser->m_startElement != nullptr)
        parser->m_startElement(parser->m_userData, name, attributes);
    else
        parser->OnStartElement(name, attributes);
}

void XMLCALL CXmlParser::EndElementThunk(void* self, const XML_Char* name)
{
    auto* parser = static_cast<CXmlParser*>(self);
    if (parser->m_endElement != nullptr)
        parser->m_endElement(parser->m_userData, name);
    else
        parser->OnEndElement(name);
}

void XMLCALL CXmlParser::CharacterDataThunk(void* self, const XML_Char* data, int length)
{
    auto* parser = static_cast<CXmlParser*>(self);
    if (parser->m_characterData != nullptr)
        parser->m_characterData(parser->m_userData, data, length);
    else
        parser->OnCharacterData(data, length);
}

void XMLCALL CXmlParser::EntityDeclThunk(void* self, const XML_Char*, int, const XML_Char*, int,
                                         const XML_Char*, const XML_Char*, const XML_Char*,
                                         const XML_Char*)
{
    static_cast<CXmlParser*>(self)->Abort();
}

} // namespace DaxXmlWork
