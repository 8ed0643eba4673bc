// Indexable collections for the sort and array-algorithm tests: a std::vector<void *> reached
// through key_at/set_key_at, and a variant that records every accessor call.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vt {

using Keys = std::vector<void *>;

inline void *keys_at(void *data, int32_t index) {
    return (*static_cast<Keys *>(data))[index];
}
inline void keys_set_at(void *data, int32_t index, void *key) {
    (*static_cast<Keys *>(data))[index] = key;
}

// A collection that logs its accessor calls: ('r', index) for reads, ('w', index) for writes.
struct RecordedKeys {
    Keys keys;
    std::vector<std::pair<char, int32_t>> calls;

    static void *at(void *data, int32_t index) {
        auto *self = static_cast<RecordedKeys *>(data);
        self->calls.emplace_back('r', index);
        return self->keys[index];
    }
    static void set_at(void *data, int32_t index, void *key) {
        auto *self = static_cast<RecordedKeys *>(data);
        self->calls.emplace_back('w', index);
        self->keys[index] = key;
    }
    long writes() const {
        long n = 0;
        for (const auto &call : calls) n += call.first == 'w';
        return n;
    }
};

}  // namespace vt
