// The 1.1 conveniences beside their peers: a map lookup (hash_map_get) against std::map::find
// and against the put-twice idiom it replaces, and a tree's lower bound against
// std::set::lower_bound. Keys are shuffled integers carried in the pointers.
#include <benchmark/benchmark.h>

#include "bench_keys.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

extern "C" {
#include <vardelo/hash_map.h>
#include <vardelo/red_black_tree.h>
}

namespace {

using bench::compare_ints;
using bench::K;
using bench::shuffled;

// Each key is stored with itself as value. The caller owns the map and must delete it.
hash_map_t filled_map(const std::vector<intptr_t> &keys) {
    hash_map_t map = hash_map_new();
    for (intptr_t k : keys) hash_map_put(map, K(k), K(k), compare_ints, nullptr);
    return map;
}

void BM_HashMapGet(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    hash_map_t map = filled_map(keys);
    for (auto _ : state)
        for (intptr_t k : keys) {
            // Cleared before each lookup, so a value left by the previous key cannot pass for a
            // result. Both the return value and the fetched value are kept alive for the
            // optimizer.
            void *value = nullptr;
            benchmark::DoNotOptimize(hash_map_get(map, K(k), compare_ints, nullptr, &value));
            benchmark::DoNotOptimize(value);
        }
    // One item is one lookup: passes times the number of keys.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    hash_map_delete(map);
}
// 1024 and 65536 keys, the same two sizes in each case of the file, so that rows can be compared.
BENCHMARK(BM_HashMapGet)->Arg(1 << 10)->Arg(1 << 16);

// Before hash_map_get, the value of a present key came from putting it again (twice: once to
// learn the old value, once to put it back).
void BM_HashMapPutTwiceIdiom(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    hash_map_t map = filled_map(keys);
    for (auto _ : state)
        for (intptr_t k : keys) {
            // The first put stores null and hands back the old value; the second restores it, so
            // the map is unchanged for the next probe. One counted item is therefore two puts.
            void *old = hash_map_put(map, K(k), nullptr, compare_ints, nullptr);
            benchmark::DoNotOptimize(hash_map_put(map, K(k), old, compare_ints, nullptr));
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    hash_map_delete(map);
}
BENCHMARK(BM_HashMapPutTwiceIdiom)->Arg(1 << 10)->Arg(1 << 16);

void BM_StdMapFind(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    std::map<void *, void *, bench::LessInts> map;
    // Same keys and same insertion order as filled_map, under the same ordering through LessInts.
    for (intptr_t k : keys) map.emplace(K(k), K(k));
    for (auto _ : state)
        for (intptr_t k : keys) benchmark::DoNotOptimize(map.find(K(k)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdMapFind)->Arg(1 << 10)->Arg(1 << 16);

void BM_RedBlackTreeLowerBound(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    // Stored keys are doubled to leave gaps: probing 2k - 1 never hits a stored key and must move
    // up to 2k. For k = 5 the probe is 9 and the answer 10. The tree starts from a first key, so
    // `keys` must not be empty.
    red_black_tree_t tree = red_black_tree_new(K(2 * keys[0]));
    for (intptr_t k : keys) red_black_tree_insert(&tree, K(2 * k), compare_ints, nullptr, 1);
    for (auto _ : state)
        for (intptr_t k : keys)
            benchmark::DoNotOptimize(
                red_black_tree_lower_bound(tree, K(2 * k - 1), compare_ints, nullptr));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    red_black_tree_delete(tree);
}
BENCHMARK(BM_RedBlackTreeLowerBound)->Arg(1 << 10)->Arg(1 << 16);

void BM_StdSetLowerBound(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    std::set<void *, bench::LessInts> set;
    // Doubled as in the tree case, so both containers answer the same odd probes.
    for (intptr_t k : keys) set.insert(K(2 * k));
    for (auto _ : state)
        for (intptr_t k : keys) benchmark::DoNotOptimize(set.lower_bound(K(2 * k - 1)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdSetLowerBound)->Arg(1 << 10)->Arg(1 << 16);

}  // namespace
