/*
 * Holds the parts of the record statements that do not depend on the record type, so the templates
 * in the header can share them.
 */
#include "db/RecordStatements.h"

#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "platform/SystemSettings.h"

#include <charconv>

bool IsColumnSelected(std::wstring_view fieldList, std::wstring_view column)
{
    if (fieldList.empty())
        return true;
    // A plain search for the name, accepted only between two commas, so
    // "modified" does not match inside ",dbmodified,".
    for (size_t at = fieldList.find(column, 1); at != std::wstring_view::npos;
         at = fieldList.find(column, at + 1)) {
        // In ",tid,oid," the name oid is found at 5, with commas at 4 and 8. Searching from 1
        // keeps at - 1 inside the list.
        const size_t end = at + column.size();
        if (fieldList[at - 1] == L',' && end < fieldList.size() && fieldList[end] == L',')
            return true;
    }
    return false;
}

std::wstring PlatformStampNow()
{
    return FormatNowPlusSeconds(g_Settings.m_platformClockOffset.load());
}

void AppendDecimal(std::wstring& out, int value)
{
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

std::wstring ReadTextField(const CppSQLite3Query& query, int index)
{
    return Utf8ToWide(query.getStringField(index));
}
