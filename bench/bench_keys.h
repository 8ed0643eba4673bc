// Integer keys carried in the pointers, their order, and shuffled key sets for the benchmarks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace bench {

inline void *K(intptr_t v) {
    return reinterpret_cast<void *>(v);
}
inline intptr_t V(const void *k) {
    return reinterpret_cast<intptr_t>(k);
}

inline int32_t compare_ints(void *x, void *y, void *) {
    return V(x) < V(y) ? -1 : V(x) > V(y);
}

// The same order for the standard containers.
struct LessInts {
    bool operator()(void *x, void *y) const { return compare_ints(x, y, nullptr) < 0; }
};

// The keys 1 to n in an order fixed by `seed`.
inline std::vector<intptr_t> shuffled(int64_t n, uint32_t seed = 7) {
    std::vector<intptr_t> keys(static_cast<size_t>(n));
    std::iota(keys.begin(), keys.end(), 1);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(seed));
    return keys;
}

}  // namespace bench
