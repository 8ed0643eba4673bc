// The allocation-failure injector: malloc, calloc, realloc and free defined in the test
// executable win over libc's, so every allocation the library makes passes through here. An
// allocation counts as the library's when its caller's return address lies in the text of
// libvardelo.so; the blocks it returns are remembered, so that frees (which the compiler may
// reach by a tail call from anywhere) are matched by address. The bookkeeping is under one
// lock, so that tests whose threads allocate at the same time keep it whole.
#include <link.h>
#include <pthread.h>

#include <cstdint>
#include <cstring>

#include "support.h"

#if !defined(VARDELO_SANITIZED_BUILD)

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void __libc_free(void *block);
}

namespace {

// Held while the counters or the block set are read or changed. A statically initialised
// mutex: the interposers run before any constructor.
pthread_mutex_t bookkeeping = PTHREAD_MUTEX_INITIALIZER;
struct Locked {
    Locked() { pthread_mutex_lock(&bookkeeping); }
    ~Locked() { pthread_mutex_unlock(&bookkeeping); }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;
};

uintptr_t library_low = 0;
uintptr_t library_high = 0;

long allocations = 0;     // library allocation calls so far
long armed_target = 0;    // 0 = disarmed; else fail when allocations_since_arm reaches it
long allocations_since_arm = 0;
bool failure_happened = false;

// Open-addressing set of the library's live blocks (linear probing, tombstones), kept in
// libc's own heap so it never recurses into the interposers.
constexpr uintptr_t kEmpty = 0;
constexpr uintptr_t kTombstone = 1;
uintptr_t *slots = nullptr;
size_t slot_count = 0;
size_t live = 0;
size_t used = 0;  // live + tombstones

size_t slot_of(uintptr_t p) { return (p >> 4) * 0x9E3779B97F4A7C15ull & (slot_count - 1); }

void rehash(size_t new_count) {
    uintptr_t *old = slots;
    const size_t old_count = slot_count;
    slots = static_cast<uintptr_t *>(__libc_calloc(new_count, sizeof(uintptr_t)));
    slot_count = new_count;
    used = live;
    for (size_t i = 0; i < old_count; ++i) {
        if (old[i] <= kTombstone) continue;
        size_t s = slot_of(old[i]);
        while (slots[s] != kEmpty) s = (s + 1) & (slot_count - 1);
        slots[s] = old[i];
    }
    __libc_free(old);
}

void remember(void *block) {
    if (2 * (used + 1) > slot_count) {
        size_t count = 1024;
        while (count < 4 * (live + 1)) count *= 2;
        rehash(count);
    }
    size_t s = slot_of(reinterpret_cast<uintptr_t>(block));
    while (slots[s] > kTombstone) s = (s + 1) & (slot_count - 1);
    if (slots[s] == kEmpty) ++used;
    slots[s] = reinterpret_cast<uintptr_t>(block);
    ++live;
}

bool forget(void *block) {
    if (slot_count == 0 || block == nullptr) return false;
    const auto p = reinterpret_cast<uintptr_t>(block);
    for (size_t s = slot_of(p); slots[s] != kEmpty; s = (s + 1) & (slot_count - 1)) {
        if (slots[s] == p) {
            slots[s] = kTombstone;
            --live;
            return true;
        }
    }
    return false;
}

bool from_library(void *return_address) {
    const auto a = reinterpret_cast<uintptr_t>(return_address);
    return a >= library_low && a < library_high;
}

// Counts one library allocation and says whether it is the one to fail.
bool fail_this_one() {
    ++allocations;
    if (armed_target == 0) return false;
    if (++allocations_since_arm != armed_target) return false;
    armed_target = 0;
    failure_happened = true;
    return true;
}

int find_library(struct dl_phdr_info *info, size_t, void *) {
    if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, "libvardelo.so") == nullptr)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || (ph.p_flags & PF_X) == 0) continue;
        const uintptr_t low = info->dlpi_addr + ph.p_vaddr;
        const uintptr_t high = low + ph.p_memsz;
        if (library_low == 0 || low < library_low) library_low = low;
        if (high > library_high) library_high = high;
    }
    return 1;
}

__attribute__((constructor)) void locate_library() { dl_iterate_phdr(find_library, nullptr); }

}  // namespace

extern "C" {

void *malloc(size_t size) {
    if (!from_library(__builtin_return_address(0))) return __libc_malloc(size);
    Locked locked;
    if (fail_this_one()) return nullptr;
    void *block = __libc_malloc(size);
    if (block != nullptr) remember(block);
    return block;
}

void *calloc(size_t count, size_t size) {
    if (!from_library(__builtin_return_address(0))) return __libc_calloc(count, size);
    Locked locked;
    if (fail_this_one()) return nullptr;
    void *block = __libc_calloc(count, size);
    if (block != nullptr) remember(block);
    return block;
}

void *realloc(void *old_block, size_t size) {
    Locked locked;
    if (!from_library(__builtin_return_address(0))) {
        if (forget(old_block)) {  // a library block resized elsewhere stays the library's
            void *moved = __libc_realloc(old_block, size);
            remember(moved != nullptr ? moved : old_block);
            return moved;
        }
        return __libc_realloc(old_block, size);
    }
    if (fail_this_one()) return nullptr;
    void *block = __libc_realloc(old_block, size);
    if (block != nullptr) {
        forget(old_block);
        remember(block);
    }
    return block;
}

void free(void *block) {
    {
        Locked locked;
        forget(block);
    }
    __libc_free(block);
}

}  // extern "C"

namespace vt {
bool injector_available() { return library_high != 0; }
void fail_nth_allocation(long n) {
    Locked locked;
    armed_target = n;
    allocations_since_arm = 0;
    failure_happened = false;
}
bool injected_failure_happened() {
    Locked locked;
    return failure_happened;
}
long library_allocations() {
    Locked locked;
    return allocations;
}
long library_live_blocks() {
    Locked locked;
    return static_cast<long>(live);
}
}  // namespace vt

#else  // VARDELO_SANITIZED_BUILD

namespace vt {
bool injector_available() { return false; }
void fail_nth_allocation(long) {}
bool injected_failure_happened() { return false; }
long library_allocations() { return 0; }
long library_live_blocks() { return 0; }
}  // namespace vt

#endif

namespace vt {
int for_each_allocation_failure(const std::function<void(int failing)> &body, int limit) {
    for (int k = 1; k <= limit; ++k) {
        fail_nth_allocation(k);
        body(k);
        const bool happened = injected_failure_happened();
        fail_nth_allocation(0);
        if (!happened) return k - 1;
    }
    return limit;
}
}  // namespace vt
