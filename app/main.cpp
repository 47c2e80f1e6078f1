#include "app/App.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Blocks of 128 KiB and more (pictures, camera frames, sounds) are mapped
    // on their own and given back when freed. By default glibc raises this
    // threshold each time such a block is freed, after which blocks of that
    // size come from the heap and stay resident once freed (8 MiB more at
    // the first hunt's peak in the window).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    return app::Run(argc, argv);
}
