// Private helpers of the graph algorithms that write into the caller's result containers: the
// tests their argument checks make before anything is written. A distance or flow entry must
// hold a double to write through; a parent entry takes an identifier in the key's place, so any
// entry will do.
#pragma once

#include <cstdint>

#include "matrix.h"
#include "vector.h"

namespace vardelo::detail {

// True when `v` holds at least `n` entries.
inline bool vector_covers(vector_t v, uint32_t n) {
    return v->size >= 0 && static_cast<uint32_t>(v->size) >= n;
}

// True when `m` has at least `n` rows and `n` columns.
inline bool matrix_covers(matrix_t m, uint32_t n) {
    return m->rows >= 0 && m->columns >= 0 && static_cast<uint32_t>(m->rows) >= n &&
           static_cast<uint32_t>(m->columns) >= n;
}

// The scans below are kept out of line: they run once per call, and inlined into an
// algorithm's entry they change how its inner loops are compiled.

// True when one of the first `n` entries of `v` (which covers them) holds no double.
[[gnu::noinline]] inline bool has_empty_entry(vector_t v, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        if (v->data[i] == nullptr) return true;
    return false;
}

// True when one of the cells (i, j), i and j below `n`, of `m` (which covers them) holds no
// double.
[[gnu::noinline]] inline bool has_empty_cell(matrix_t m, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j)
            if (m->data[static_cast<int64_t>(i) * m->columns + j] == nullptr) return true;
    return false;
}

}  // namespace vardelo::detail
