#include "heapreuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepFreedHeapForReuse()
{
#if defined(__GLIBC__)
    // Either setting alone turns the library's own sliding thresholds off: both are set.
    mallopt(M_MMAP_THRESHOLD, int(HeapBlockBytes));
    mallopt(M_TRIM_THRESHOLD, int(KeptHeapBytes));
#endif
}
