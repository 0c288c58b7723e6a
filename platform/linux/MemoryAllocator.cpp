/*
 * Switches off glibc's fastbins and hands free heap memory back on request.
 */
#include "platform/MemoryAllocator.h"

#include <malloc.h>

bool TuneMemoryAllocator()
{
    return mallopt(M_MXFAST, 0) == 1;
}

void ReturnFreedMemory()
{
    malloc_trim(0);
}
