// Drives a vector with the operations encoded in the input and checks it against
// std::vector after every step; any divergence aborts. The first byte's low bit attaches a log
// stream, its other bits choose the capacity.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <vardelo/vector.h>

#include "fuzz_support.h"

namespace {
using fz::compare_ints;
using fz::K;
void check(bool ok) {
    FZ_CHECK(ok);
}
}  // namespace

// Bytes after the first are read in pairs, operation then key; a trailing unpaired byte is
// ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    fz::Log log(data[0] & 1);
    // Capacities run from 1 to 8, small enough for short inputs to fill the vector: a first byte
    // of 15 gives 1 + 7 % 8 = 8, with the log attached.
    vector_t v = vector_new(1 + (data[0] >> 1) % 8);
    std::vector<intptr_t> model;
    for (size_t i = 1; i + 1 < size; i += 2) {
        const uint8_t op = data[i] % 10;
        const intptr_t key = data[i + 1] % 16;
        // Size before the operation; the cases below use it to tell an empty vector and an index
        // past the end.
        const int32_t n = static_cast<int32_t>(model.size());
        // A bounded, full vector refuses every push with FULL and stays as it is.
        const bool refuses = n == vector_get_capacity(v) && vector_get_capacity_increment(v) == 0;
        // Operations 0 to 3 are the pushes; here all four go through vector_push_back, and the
        // model gains no key.
        if (refuses && op <= 3) {
            vector_push_back(v, K(key));
            check(vardelo_errno == FULL);
            continue;
        }
        switch (op) {
            case 0:
                vector_push_back(v, K(key));
                model.push_back(key);
                break;
            case 1:
                vector_push_front(v, K(key));
                model.insert(model.begin(), key);
                break;
            case 2: {
                // The pivot is key / 2: key 7 goes before the first 3, or to the front when there
                // is no 3.
                vector_push_before(v, K(key), K(key / 2), compare_ints, nullptr);
                auto it = std::find(model.begin(), model.end(), key / 2);
                model.insert(it == model.end() ? model.begin() : it, key);
                break;
            }
            case 3: {
                // Same pivot, but a missing one sends the key to the end.
                vector_push_after(v, K(key), K(key / 2), compare_ints, nullptr);
                auto it = std::find(model.begin(), model.end(), key / 2);
                model.insert(it == model.end() ? model.end() : it + 1, key);
                break;
            }
            case 4:
                check(vector_pop_back(v) == (n ? K(model.back()) : nullptr));
                if (n) model.pop_back();
                break;
            case 5:
                // Indexes run from -2 to 13, so both out-of-range sides are tried and must return
                // null: key 5 removes index 3 only if n is at least 4.
                check(vector_remove_key_at(v, static_cast<int32_t>(key) - 2) ==
                      (key >= 2 && key - 2 < n ? K(model[key - 2]) : nullptr));
                if (key >= 2 && key - 2 < n) model.erase(model.begin() + (key - 2));
                break;
            case 6:
                if (n) {
                    vector_sort(v, compare_ints, nullptr);
                    // An unstable sort is enough, as equal integers can't be told apart.
                    std::sort(model.begin(), model.end());
                }
                break;
            case 7:
                vector_set_size(v, static_cast<int32_t>(key));
                // A size above the capacity must leave the vector unchanged; slots gained by
                // growing must read as K(0).
                if (key <= vector_get_capacity(v)) model.resize(key, 0);
                break;
            case 8:
                // An increment of 0 makes the vector bounded, which enables the refusal branch
                // above.
                vector_set_capacity_increment(v, static_cast<int32_t>(key % 3));
                break;
            case 9:
                vector_clear(v);
                model.clear();
                break;
        }
        check(vector_get_size(v) == static_cast<int32_t>(model.size()));
        for (size_t k = 0; k < model.size(); ++k)
            check(vector_get_key_at(v, static_cast<int32_t>(k)) == K(model[k]));
    }
    vector_delete(v);
    return 0;
}
