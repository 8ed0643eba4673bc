// Drives the ordered map (hash_map) against std::map and the hash set against std::set, chosen
// by the input: puts, key and value queries and removals, clears and walks. The map's entries
// must come out in ascending key order with their values; the set's keys must sit in the bucket
// their hash names.
#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <vardelo/hash_map.h>
#include <vardelo/hash_set.h>
#include <vardelo/linked_list.h>

#include "fuzz_support.h"

using namespace fz;

namespace {

// The context must point to a vector of exactly this pair type, since the cast is unchecked. Pairs
// are kept in visiting order, so comparing the vector also tests the order of the walk.
void record_entry(void *key, void *value, void *context) {
    static_cast<std::vector<std::pair<intptr_t, intptr_t>> *>(context)->push_back(
        {V(key), V(value)});
}

// An iteration from inside an iteration's handler: with the handler stack (vardelo_init) the
// walks nest, and every outer entry sees the whole map again.
struct Nested {
    // Borrowed from run_map, which deletes it; the handler needs the map itself to start the inner
    // walk.
    hash_map_t map;
    // One list per outer entry: the outer key, then the keys of the inner walk. A map with keys 3
    // and 5 gives {3, 3, 5} and {5, 3, 5}.
    std::vector<std::vector<intptr_t>> inner;
};
void iterate_inside(void *key, void *, void *context) {
    auto *nested = static_cast<Nested *>(context);
    nested->inner.emplace_back();
    // The pointer to back() holds during the walk because nothing is appended to inner until it
    // returns.
    hash_map_iterate_keys(nested->map, record, &nested->inner.back());
    nested->inner.back().insert(nested->inner.back().begin(), V(key));
}

// Applies each operation to the map and the model, then compares both in full, so a difference
// shows at the step that caused it.
void run_map(Input &in) {
    hash_map_t map = hash_map_new();
    FZ_CHECK(map != nullptr);
    std::map<intptr_t, intptr_t> model;
    while (!in.done()) {
        const uint8_t op = in.byte() % 8;
        // Small ranges make keys and values repeat, which exercises replacement and removal.
        // Starting at 1 keeps 0 free, so a null from put can only mean that there was no earlier
        // value.
        const intptr_t key = 1 + in.below(32), value = 1 + in.below(16);
        // Taken before the operation, because the calls below answer -1 for a map that was empty
        // when they began.
        const bool empty = model.empty();
        // Operation 7 has no case in the switch, so without a handler stack or entries the step
        // only repeats the closing checks.
        if (op == 7 && user_handling_functionss != nullptr && !empty) {
            Nested nested{map, {}};
            hash_map_iterate(map, iterate_inside, &nested);
            std::vector<intptr_t> keys;
            for (auto &e : model) keys.push_back(e.first);
            FZ_CHECK(nested.inner.size() == model.size());
            size_t i = 0;
            for (auto &e : model) {
                std::vector<intptr_t> expected{e.first};
                expected.insert(expected.end(), keys.begin(), keys.end());
                FZ_CHECK(nested.inner[i++] == expected);
            }
        }
        switch (op) {
            case 0: {
                void *old = hash_map_put(map, K(key), K(value), compare_ints, nullptr);
                auto found = model.find(key);
                // put returns the value it replaces, or null for a new key, so the model is
                // consulted before the assignment below overwrites it.
                FZ_CHECK(old == (found == model.end() ? nullptr : K(found->second)));
                model[key] = value;
                break;
            }
            case 1:
                FZ_CHECK(hash_map_contains_key(map, K(key), compare_ints, nullptr) ==
                         (empty ? -1 : static_cast<int32_t>(model.count(key))));
                break;
            case 2: {
                bool present = false;
                for (auto &e : model) present |= e.second == value;
                FZ_CHECK(hash_map_contains_value(map, K(value), compare_ints, nullptr) ==
                         (empty     ? -1
                          : present ? 1
                                    : 0));
                break;
            }
            case 3:
                FZ_CHECK(hash_map_remove_key(map, K(key), compare_ints, nullptr) ==
                         (empty ? -1 : static_cast<int32_t>(model.count(key))));
                model.erase(key);
                break;
            case 4: {
                // Removal by value takes only the first match in key order: removing 7 from {1:4,
                // 2:7, 3:7} drops key 2 and keeps key 3.
                auto first = model.begin();
                while (first != model.end() && first->second != value) ++first;
                FZ_CHECK(hash_map_remove_value(map, K(value), compare_ints, nullptr) ==
                         (empty                  ? -1
                          : first != model.end() ? 1
                                                 : 0));
                if (first != model.end()) model.erase(first);
                break;
            }
            case 5:
                // Clearing needs a second byte divisible by 8, which gives the map a chance to
                // grow between clears.
                if (in.byte() % 8 == 0) {
                    hash_map_clear(map);
                    model.clear();
                }
                break;
            case 6: {
                std::vector<intptr_t> keys, values;
                hash_map_iterate_keys(map, record, &keys);
                hash_map_iterate_values(map, record, &values);
                std::vector<intptr_t> model_keys, model_values;
                for (auto &e : model) {
                    model_keys.push_back(e.first);
                    model_values.push_back(e.second);
                }
                FZ_CHECK(keys == model_keys && values == model_values);
                break;
            }
        }
        FZ_CHECK(hash_map_get_size(map) == static_cast<int32_t>(model.size()));
        FZ_CHECK(hash_map_is_empty(map) == (model.empty() ? 1 : 0));
        std::vector<std::pair<intptr_t, intptr_t>> entries;
        // An empty map is not walked here; entries then stays empty and still equals the model.
        if (!model.empty()) hash_map_iterate(map, record_entry, &entries);
        FZ_CHECK(entries == std::vector<std::pair<intptr_t, intptr_t>>(model.begin(), model.end()));
    }
    hash_map_delete(map);
}

// Shared with hash_mod, which ignores its context; run_set must set it before the first hash.
int32_t bucket_count;
// Keys start at 1, so the remainder is a valid bucket index: key 10 with 4 buckets gives 2.
int32_t hash_mod(void *key, void *) {
    return static_cast<int32_t>(V(key) % bucket_count);
}

void run_set(Input &in) {
    // At least one bucket, or hash_mod would divide by zero.
    bucket_count = 1 + static_cast<int32_t>(in.below(9));
    hash_set_t set = hash_set_new(bucket_count);
    FZ_CHECK(set != nullptr);
    std::set<intptr_t> model;
    while (!in.done()) {
        const uint8_t op = in.byte() % 5;
        const intptr_t key = 1 + in.below(64);
        // Membership before the operation; put must return its opposite, remove and contains its
        // value.
        const int present = static_cast<int>(model.count(key));
        switch (op) {
            case 0:
                FZ_CHECK(hash_set_put(set, K(key), hash_mod, nullptr, compare_ints, nullptr) ==
                         1 - present);
                model.insert(key);
                break;
            case 1:
                FZ_CHECK(hash_set_remove(set, K(key), hash_mod, nullptr, compare_ints, nullptr) ==
                         present);
                model.erase(key);
                break;
            case 2:
                FZ_CHECK(hash_set_contains(set, K(key), hash_mod, nullptr, compare_ints, nullptr) ==
                         present);
                break;
            case 3:
                if (in.byte() % 8 == 0) {
                    hash_set_clear(set);
                    model.clear();
                }
                break;
            case 4:
                for (int32_t b = 0; b < bucket_count; ++b) {
                    auto list = static_cast<linked_list_t>(hash_set_get_collision_list(set, b));
                    // A bucket without keys must still have a list.
                    FZ_CHECK(list != nullptr);
                    for (auto it = list->begin; it; it = it->next)
                        FZ_CHECK(hash_mod(it->key, nullptr) == b);
                }
                break;
        }
        FZ_CHECK(hash_set_get_size(set) == static_cast<int32_t>(model.size()));
        FZ_CHECK(hash_set_is_empty(set) == (model.empty() ? 1 : 0));
        // The walk ends every bucket with a null key.
        std::vector<intptr_t> keys, expected;
        hash_set_iterate(set, record, &keys);
        // Builds the walk bucket by bucket, each in ascending order. Keys 1, 3, 4 in 3 buckets
        // give 3 0, 1 4 0, 0.
        for (int32_t b = 0; b < bucket_count; ++b) {
            for (intptr_t k : model)
                if (k % bucket_count == b) expected.push_back(k);
            expected.push_back(0);
        }
        std::vector<intptr_t> sorted_runs = keys;  // each bucket keeps insertion order
        // Sorts each run between terminators separately, so a key in the wrong bucket still shows.
        // This relies on 0 never being a key.
        for (auto run = sorted_runs.begin(); run != sorted_runs.end();) {
            auto end = std::find(run, sorted_runs.end(), 0);
            std::sort(run, end);
            run = end == sorted_runs.end() ? end : end + 1;
        }
        FZ_CHECK(sorted_runs == expected);
    }
    hash_set_delete(set);
}

}  // namespace

// The first byte picks the setup: bit 0 goes to the log, bit 1 chooses map or set, and bit 2
// matters only for the map. The remaining bytes drive the operations.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    const uint8_t flags = in.byte();
    Log log(flags & 1);
    if (flags & 2) {
        if (flags & 4) vardelo_init();  // the red-black walks then keep handlers on the stack
        run_map(in);
        // Comes after run_map has deleted its map, and runs whether or not vardelo_init was called
        // for this input.
        vardelo_finish();
    } else {
        run_set(in);
    }
    return 0;
}
