#include "bench/game/MallocCount.h"

#include <cstdlib>

// glibc's own entry points, which the definitions below pass every call on to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::size_t gMallocs = 0;
}  // namespace

namespace BenchSupport {
std::size_t MallocCount() { return gMallocs; }
}  // namespace BenchSupport

// Interposed for the whole process: the C++ library's operator new ends up here as well.
extern "C" {
void* malloc(std::size_t size) {
    ++gMallocs;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++gMallocs;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    ++gMallocs;
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    ++gMallocs;
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    ++gMallocs;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    ++gMallocs;
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}
