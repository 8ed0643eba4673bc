// Size-checked allocation helpers and a scratch-array holder on top of _new/_realloc/_delete.
//
// All size arithmetic is done in 64 bits; a count whose byte size does not fit the allocator's
// signed 32-bit size is an allocation failure (MEMORY_ALLOCATION, null), never a short block.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include "common.h"

namespace vardelo::detail {

// Bytes for `count` elements of `element_size` bytes, or -1 when that is negative or does not
// fit a 32-bit allocation.
constexpr int32_t checked_bytes(int64_t count, int64_t element_size) {
    if (count < 0 || element_size < 0) return -1;
    if (element_size != 0 && count > std::numeric_limits<int32_t>::max() / element_size) return -1;
    return static_cast<int32_t>(count * element_size);
}

// _new for an array of `count` T; on an impossible size stores MEMORY_ALLOCATION, returns null.
template <typename T>
T *new_array(int64_t count) {
    const int32_t bytes = checked_bytes(count, sizeof(T));
    if (bytes < 0) {
        vardelo_errno = MEMORY_ALLOCATION;
        return nullptr;
    }
    return static_cast<T *>(_new(bytes));
}

// _realloc for an array of `count` T; the old block stays valid when this fails.
template <typename T>
T *resize_array(T *old, int64_t count) {
    const int32_t bytes = checked_bytes(count, sizeof(T));
    if (bytes < 0) {
        vardelo_errno = MEMORY_ALLOCATION;
        return nullptr;
    }
    return static_cast<T *>(_realloc(old, bytes));
}

// A single record of type T, uninitialised.
template <typename T>
T *new_record() {
    return static_cast<T *>(_new(static_cast<int32_t>(sizeof(T))));
}

// Owns a scratch array for the length of a scope, so every early return releases it.
template <typename T>
class ScratchArray {
public:
    explicit ScratchArray(int64_t count) : data_(new_array<T>(count)) {}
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
