// The allocation functions of the whole process, taken over by the benchmark's executable
// (which the dynamic linker searches first) and forwarded to the C library's own; inside a
// window they also count the usable size of every block on its way in and out.
#include "LiveHeap.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> growth{0};

long long sizeOf(void* block) {
    return block && counting.load(std::memory_order_relaxed)
               ? static_cast<long long>(malloc_usable_size(block))
               : 0;
}

void add(long long bytes) {
    if (bytes != 0)
        growth.fetch_add(bytes, std::memory_order_relaxed);
}

void* counted(void* block) {
    add(sizeOf(block));
    return block;
}

} // namespace

void tulipax::bench::startHeapWindow() {
    growth.store(0, std::memory_order_relaxed);
    counting.store(true, std::memory_order_relaxed);
}

long long tulipax::bench::heapWindowGrowth() {
    return growth.load(std::memory_order_relaxed);
}

void tulipax::bench::stopHeapWindow() {
    counting.store(false, std::memory_order_relaxed);
}

extern "C" {

void* malloc(std::size_t size) {
    return counted(__libc_malloc(size));
}

void* calloc(std::size_t count, std::size_t size) {
    return counted(__libc_calloc(count, size));
}

void free(void* block) {
    add(-sizeOf(block));
    __libc_free(block);
}

// A block that cannot be resized stays where it was, as it was; a zero size frees it.
void* realloc(void* block, std::size_t size) {
    const long long before = sizeOf(block);
    void* moved = __libc_realloc(block, size);
    if (moved)
        add(sizeOf(moved) - before);
    else if (block && size == 0)
        add(-before);
    return moved;
}

void* memalign(std::size_t alignment, std::size_t size) {
    return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = counted(__libc_memalign(alignment, size));
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(std::size_t size) {
    return counted(__libc_valloc(size));
}

void* pvalloc(std::size_t size) {
    return counted(__libc_pvalloc(size));
}

} // extern "C"
