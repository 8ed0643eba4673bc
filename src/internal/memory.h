// Size-checked allocation helpers and a scratch-array holder on top of the library's allocator.
//
// Sizes are size_t throughout. A count whose byte size is negative or does not fit an object
// (PTRDIFF_MAX bytes) becomes kNoSize, which the allocator refuses like any block it cannot
// have: an impossible size is an allocation failure (MEMORY_ALLOCATION, null), never a short
// block. Every block goes through allocate/reallocate/release (src/common), which are the
// allocator vardelo_set_allocator installed, or the C library's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "common.h"
#include "internal/check.h"

namespace vardelo::detail {

// The byte size no allocation can have.
inline constexpr size_t kNoSize = std::numeric_limits<size_t>::max();
inline constexpr size_t kLargestObject = static_cast<size_t>(std::numeric_limits<ptrdiff_t>::max());

// Bytes for `count` elements of `element_size` bytes, or kNoSize when `count` is negative or
// the product exceeds the largest object.
constexpr size_t checked_bytes(int64_t count, size_t element_size) {
    if (count < 0) return kNoSize;
    const auto n = static_cast<uint64_t>(count);
    if (element_size != 0 && n > kLargestObject / element_size) return kNoSize;
    return static_cast<size_t>(n * element_size);
}

// A block of `bytes` from the library's allocator; null with MEMORY_ALLOCATION stored (no
// report line) when it cannot be had, kNoSize and anything above kLargestObject included. A
// failure leaves "<caller>: out of memory for <bytes> bytes" as the thread's message.
void *allocate(size_t bytes, VD_CALLER);
// Resizes `block` (null: allocates); on failure null and MEMORY_ALLOCATION, the old block still
// valid and unchanged.
void *reallocate(void *block, size_t bytes, VD_CALLER);
// Returns a block to the allocator it came from; null is ignored.
void release(void *block);

// An array of `count` T; on an impossible size or a failed allocation MEMORY_ALLOCATION, null.
template <typename T>
T *new_array(int64_t count, VD_CALLER) {
    return static_cast<T *>(allocate(checked_bytes(count, sizeof(T)), vd_public_name));
}

// Resizes an array to `count` T; the old block stays valid when this fails.
template <typename T>
T *resize_array(T *old, int64_t count, VD_CALLER) {
    return static_cast<T *>(reallocate(old, checked_bytes(count, sizeof(T)), vd_public_name));
}

// A single record of type T, uninitialised.
template <typename T>
T *new_record(VD_CALLER) {
    return static_cast<T *>(allocate(sizeof(T), vd_public_name));
}

// Owns a scratch array for the length of a scope, so every early return releases it.
template <typename T>
class ScratchArray {
public:
    explicit ScratchArray(int64_t count, VD_CALLER) : data_(new_array<T>(count, vd_public_name)) {}
    ~ScratchArray() {
        if (data_ != nullptr) _delete(data_);
    }
    ScratchArray(const ScratchArray &) = delete;
    ScratchArray &operator=(const ScratchArray &) = delete;

    explicit operator bool() const { return data_ != nullptr; }
    T *get() const { return data_; }
    T &operator[](int64_t i) const { return data_[i]; }
    // Hands the array to the caller, who then releases it.
    T *release() { return std::exchange(data_, nullptr); }

private:
    T *data_;
};

}  // namespace vardelo::detail
