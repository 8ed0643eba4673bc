// The library's quick sort, written once over how keys are read, compared and exchanged.
//
// `Keys` offers at(p) (the key at p), cmp(x, y) (negative, zero or positive, as the caller's
// comparison) and exchange(p, key_p, q, key_q) (writes key_q at p and key_p at q). The exported
// quick_sort instantiates it over the caller's callbacks; an algorithm that sorts its own array
// with a comparison of its own instantiates it over that array, and so makes the same pivot
// draws from _rand, the same comparisons and the same exchanges in the same order.
#pragma once

#include <cstdint>

#include "common.h"

namespace vardelo::detail {

// Hoare's partition around a pivot key drawn from any position but the last. Returns j in
// begin..end-1, so both halves are non-empty and shorter than the range.
template <typename Keys>
int32_t hoare_partition(const Keys &c, int32_t begin, int32_t end) {
    auto pivot = c.at(begin + _rand() % (end - begin));
    int32_t i = begin - 1, j = end + 1;
    for (;;) {
        auto key_i = c.at(++i);
        while (i < end && c.cmp(key_i, pivot) < 0) key_i = c.at(++i);
        auto key_j = c.at(--j);
        while (j > begin && c.cmp(key_j, pivot) > 0) key_j = c.at(--j);
        if (i >= j) return j;
        c.exchange(i, key_i, j, key_j);
    }
}

// Sorts the left part before the right one. The right part is taken by the loop rather than
// by a call, so the depth is bounded by the chain of left parts, logarithmic in expectation.
template <typename Keys>
void quick_sort_range(const Keys &c, int32_t begin, int32_t end) {
    while (begin < end) {
        const int32_t middle = hoare_partition(c, begin, end);
        quick_sort_range(c, begin, middle);
        begin = middle + 1;
    }
}

}  // namespace vardelo::detail
