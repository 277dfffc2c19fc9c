// WipeBytes: a zeroing loop through a volatile pointer, which the optimiser must keep (as SecureZeroMemory does).
#include "manager/library/secret_text.h"

void WipeBytes(void* data, size_t size)
{
    volatile unsigned char* byte = static_cast<volatile unsigned char*>(data);
    while (size-- > 0) *byte++ = 0;
}
