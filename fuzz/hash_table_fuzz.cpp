// Drives the hash table against std::unordered_map: puts, gets, removals, reserves, clears and
// cursor walks that remove as they go, over keys whose hash the input chooses (the ready
// integer hash, a few colliding values, or one value for all). Every walk must visit each entry
// once, and the table must agree with the model after every operation.
#include <map>
#include <set>
#include <unordered_map>

#include <vardelo/hash_table.h>

#include "fuzz_support.h"

using namespace fz;

namespace {

int hash_quality;

uint64_t chosen_hash(void *key, void *) {
    if (hash_quality == 1) return static_cast<uint64_t>(V(key) % 5);
    if (hash_quality == 2) return 7;
    return hash_table_hash_integer(key, nullptr);
}

using Model = std::unordered_map<intptr_t, intptr_t>;

void check_walk(hash_table_t table, const Model &model) {
    std::map<intptr_t, intptr_t> seen;
    hash_table_cursor_t cursor;
    hash_table_cursor_init(&cursor, table);
    void *key = nullptr, *value = nullptr;
    while (hash_table_cursor_next(&cursor, &key, &value) == 1)
        FZ_CHECK(seen.emplace(V(key), V(value)).second);
    FZ_CHECK(seen == std::map<intptr_t, intptr_t>(model.begin(), model.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    const uint8_t flags = in.byte();
    Log log(flags & 1);
    hash_quality = (flags >> 1) % 3;
    // Keys below 2^32 or spread over the whole pointer width.
    const bool wide_keys = flags & 8;
    hash_table_t table = hash_table_new(chosen_hash, vardelo_compare_integers, nullptr);
    FZ_CHECK(table != nullptr);
    Model model;
    while (!in.done()) {
        const uint8_t op = in.byte() % 10;
        intptr_t key = static_cast<intptr_t>(in.below(600));
        if (wide_keys && (key & 1)) key = -key * 0x10001;
        const intptr_t value = static_cast<intptr_t>(in.below(1000)) - 1;
        void *out = K(-12345);
        auto found = model.find(key);
        const int32_t present = found != model.end() ? 1 : 0;
        switch (op) {
            case 0:
            case 1:
            case 2:
                FZ_CHECK(hash_table_put(table, K(key), K(value)) == 1 - present);
                model[key] = value;
                break;
            case 3:
                FZ_CHECK(hash_table_get(table, K(key), &out) == present);
                FZ_CHECK(V(out) == (present ? found->second : -12345));
                FZ_CHECK(hash_table_contains(table, K(key)) == present);
                break;
            case 4:
            case 5:
                FZ_CHECK(hash_table_remove(table, K(key), &out) == present);
                FZ_CHECK(V(out) == (present ? found->second : -12345));
                model.erase(key);
                break;
            case 6:
                FZ_CHECK(hash_table_reserve(table, static_cast<int64_t>(in.below(2000))) == 1);
                break;
            case 7: {
                // A walk removing the entries the input picks, from a found key or the start.
                hash_table_cursor_t cursor;
                std::set<intptr_t> visited;
                if (in.flag() && hash_table_cursor_find(&cursor, table, K(key)) == 1) {
                    FZ_CHECK(present);
                } else {
                    hash_table_cursor_init(&cursor, table);
                }
                const uint8_t pattern = in.byte();
                void *k = nullptr;
                int step = 0;
                while (hash_table_cursor_next(&cursor, &k, nullptr) == 1) {
                    FZ_CHECK(visited.insert(V(k)).second);
                    if ((pattern >> (step++ % 8)) & 1) {
                        FZ_CHECK(hash_table_cursor_remove(&cursor) == 1);
                        FZ_CHECK(hash_table_cursor_remove(&cursor) == -1);
                        model.erase(V(k));
                    }
                }
                break;
            }
            case 8:
                if (in.byte() % 4 == 0) {
                    hash_table_clear(table);
                    model.clear();
                }
                break;
            case 9:
                check_walk(table, model);
                break;
        }
        FZ_CHECK(hash_table_get_size(table) == static_cast<int64_t>(model.size()));
    }
    check_walk(table, model);
    for (const auto &[k, v] : model) {
        void *out = nullptr;
        FZ_CHECK(hash_table_get(table, K(k), &out) == 1 && V(out) == v);
    }
    hash_table_delete(table);
    return 0;
}
