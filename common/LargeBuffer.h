#pragma once

// Result buffers of many megabytes (whole files converted or encoded at
// once) are backed by transparent huge pages where the system offers them: a
// fresh 64 MB buffer otherwise costs more in page faults than the conversion
// that fills it.

#include <cstddef>

/// Asks for huge pages over the whole 2 MB pages inside [data, data + bytes);
/// does nothing for small buffers or where the system has no such advice.
void AdviseHugePages(void* data, size_t bytes);

/// Reserves room for count characters in a string not yet written, with the
/// advice above; the caller then resizes and fills it.
template <typename String> void ReserveLarge(String& text, size_t count)
{
    text.reserve(count);
    AdviseHugePages(text.data(), (text.capacity() + 1) * sizeof(typename String::value_type));
}
