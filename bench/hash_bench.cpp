// Hashed collections beside their peers: the hash map (an ordered map on the red-black tree)
// against std::map and std::unordered_map, and the hash set against std::unordered_set with
// the same hash callback. Keys are shuffled integers carried in the pointers.
#include <benchmark/benchmark.h>

#include "bench_keys.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

extern "C" {
#include <vardelo/hash_map.h>
#include <vardelo/hash_set.h>
}

#if VARDELO_BENCH_GLIB
#include <glib.h>
#endif

namespace {

using bench::compare_ints;
using bench::K;
using bench::shuffled;
using bench::V;

// Times insertion, lookup and removal on ordered and hashed containers that are given equal key
// sequences. The filled_* helpers load a container for cases that need one ready, and the vardelo
// and GLib put cases time the helpers themselves. Removal cases refill their container with the
// clock paused, because each iteration uses it up. The set cases and the MapCycle cases instead
// time a container's whole life, from creation to release. A map filled here is ordered by
// compare_ints, so later calls on it have to pass the same comparison.
hash_map_t filled_map(const std::vector<intptr_t> &keys) {
    hash_map_t map = hash_map_new();
    for (intptr_t k : keys) hash_map_put(map, K(k), K(k), compare_ints, nullptr);
    return map;
}

// ----- hash map vs std::map vs std::unordered_map ----------------------------------------------

void BM_HashMapPut(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    for (auto _ : state) {
        hash_map_t map = filled_map(keys);
        benchmark::DoNotOptimize(map->size);
        // Freeing the map is kept off the clock, so the figure covers creation and insertion
        // alone.
        state.PauseTiming();
        hash_map_delete(map);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

using StdMap = std::map<void *, void *, bench::LessInts>;
using StdUnorderedMap = std::unordered_map<void *, void *>;

// Serves both standard maps. No reserve is made, so for the unordered map the timing includes the
// rehashes it goes through while growing.
template <typename Map>
void BM_StdPut(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    for (auto _ : state) {
        // Allocated with new so that its release can be placed inside the pause. A local map would
        // be destroyed at the end of the loop body, after the clock has resumed.
        auto *map = new Map();
        for (intptr_t k : keys) (*map)[K(k)] = K(k);
        benchmark::DoNotOptimize(map->size());
        state.PauseTiming();
        delete map;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_HashMapGet(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    hash_map_t map = filled_map(keys);
    // Generated separately from the insertion sequence and before the loop, so preparing the
    // probes is not timed.
    const auto probes = shuffled(state.range(0), 11);
    for (auto _ : state)
        for (intptr_t k : probes)
            benchmark::DoNotOptimize(hash_map_contains_key(map, K(k), compare_ints, nullptr));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    hash_map_delete(map);
}

template <typename Map>
void BM_StdGet(benchmark::State &state) {
    Map map;
    for (intptr_t k : shuffled(state.range(0))) map[K(k)] = K(k);
    const auto probes = shuffled(state.range(0), 11);
    for (auto _ : state)
        for (intptr_t k : probes) benchmark::DoNotOptimize(map.count(K(k)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_HashMapRemove(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    const auto order = shuffled(state.range(0), 13);
    for (auto _ : state) {
        state.PauseTiming();
        // Removal empties the map, so every iteration needs a full one again. Building it dwarfs
        // nothing in the result because the clock is stopped meanwhile.
        hash_map_t map = filled_map(keys);
        state.ResumeTiming();
        for (intptr_t k : order) hash_map_remove_key(map, K(k), compare_ints, nullptr);
        state.PauseTiming();
        hash_map_delete(map);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <typename Map>
void BM_StdRemove(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    const auto order = shuffled(state.range(0), 13);
    for (auto _ : state) {
        state.PauseTiming();
        Map map;
        for (intptr_t k : keys) map[K(k)] = K(k);
        state.ResumeTiming();
        // Erases by key, so each call pays for the search as well as the unlinking, like
        // hash_map_remove_key.
        for (intptr_t k : order) map.erase(K(k));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ----- hash set vs std::unordered_set, one hash callback for both -------------------------------

int32_t bucket_hash(void *key, void *context) {
    // The product wraps modulo 2^64, and the shift by 33 keeps its top 31 bits, so the cast to
    // int32_t cannot turn negative and the remainder lies in 0..buckets-1. With V(key) equal to 1
    // the shift gives 1327217884, which falls into bucket 220 of 1024. The context must point to a
    // positive count, as it is the divisor.
    return static_cast<int32_t>(static_cast<uint64_t>(V(key)) * 0x9E3779B97F4A7C15ull >> 33) %
           *static_cast<int32_t *>(context);
}

// Lets std::unordered_set use bucket_hash. It stores only the pointer, so the count it points to
// has to outlive the set and every copy of this functor.
struct CallbackHash {
    int32_t *buckets;
    size_t operator()(void *key) const { return static_cast<size_t>(bucket_hash(key, buckets)); }
};

void BM_HashSetPutContainsRemove(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    // One bucket per key, so 1024 keys share 1024 buckets. The same variable sizes the set and
    // serves as the hash context; if the two differed, bucket_hash could return an index that does
    // not fit the set.
    int32_t buckets = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        hash_set_t set = hash_set_new(buckets);
        for (intptr_t k : keys)
            hash_set_put(set, K(k), bucket_hash, &buckets, compare_ints, nullptr);
        for (intptr_t k : keys)
            benchmark::DoNotOptimize(
                hash_set_contains(set, K(k), bucket_hash, &buckets, compare_ints, nullptr));
        for (intptr_t k : keys)
            hash_set_remove(set, K(k), bucket_hash, &buckets, compare_ints, nullptr);
        hash_set_delete(set);
    }
    // Counts keys, not operations: one item is a key that was put, looked up and removed. The
    // MapCycle cases count three items per key, so the two rates are not directly comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdUnorderedSetPutContainsRemove(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    int32_t buckets = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        // The count is a minimum, and the container may choose more buckets. Equality is the
        // default comparison of the pointers themselves, where the vardelo set calls compare_ints.
        std::unordered_set<void *, CallbackHash> set(static_cast<size_t>(buckets),
                                                     CallbackHash{&buckets});
        for (intptr_t k : keys) set.insert(K(k));
        for (intptr_t k : keys) benchmark::DoNotOptimize(set.count(K(k)));
        for (intptr_t k : keys) set.erase(K(k));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

#if VARDELO_BENCH_GLIB
// ----- GLib's balanced tree and hash table ------------------------------------------------------

gint glib_compare(gconstpointer x, gconstpointer y, gpointer) {
    // Adapts the comparison to GLib's signature, which has const pointers and a user-data argument
    // that is not needed here. Both trees thus order keys by the same rule.
    return compare_ints(const_cast<gpointer>(x), const_cast<gpointer>(y), nullptr);
}

GTree *filled_gtree(const std::vector<intptr_t> &keys) {
    // No destroy callbacks are given, because the keys and values are integers in pointer form and
    // own no memory.
    GTree *tree = g_tree_new_full(glib_compare, nullptr, nullptr, nullptr);
    for (intptr_t k : keys) g_tree_insert(tree, K(k), K(k));
    return tree;
}

GHashTable *filled_ghash(const std::vector<intptr_t> &keys) {
    // Hashes and compares the pointer value directly, so unlike the tree this table never calls
    // compare_ints.
    GHashTable *table = g_hash_table_new(g_direct_hash, g_direct_equal);
    for (intptr_t k : keys) g_hash_table_insert(table, K(k), K(k));
    return table;
}

void BM_GTreePut(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    for (auto _ : state) {
        GTree *tree = filled_gtree(keys);
        benchmark::DoNotOptimize(tree);
        // As in the other put cases, the clock stops before the container is torn down.
        state.PauseTiming();
        g_tree_destroy(tree);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GHashTablePut(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    for (auto _ : state) {
        GHashTable *table = filled_ghash(keys);
        benchmark::DoNotOptimize(table);
        state.PauseTiming();
        g_hash_table_destroy(table);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GTreeGet(benchmark::State &state) {
    GTree *tree = filled_gtree(shuffled(state.range(0)));
    const auto probes = shuffled(state.range(0), 11);
    for (auto _ : state)
        for (intptr_t k : probes) benchmark::DoNotOptimize(g_tree_lookup(tree, K(k)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    g_tree_destroy(tree);
}

void BM_GHashTableGet(benchmark::State &state) {
    GHashTable *table = filled_ghash(shuffled(state.range(0)));
    const auto probes = shuffled(state.range(0), 11);
    for (auto _ : state)
        for (intptr_t k : probes) benchmark::DoNotOptimize(g_hash_table_lookup(table, K(k)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    g_hash_table_destroy(table);
}

void BM_GTreeRemove(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    const auto order = shuffled(state.range(0), 13);
    for (auto _ : state) {
        state.PauseTiming();
        GTree *tree = filled_gtree(keys);
        state.ResumeTiming();
        // Each call searches the tree and rebalances it where needed, so the cost per key falls as
        // the tree empties.
        for (intptr_t k : order) g_tree_remove(tree, K(k));
        state.PauseTiming();
        g_tree_destroy(tree);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GHashTableRemove(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    const auto order = shuffled(state.range(0), 13);
    for (auto _ : state) {
        state.PauseTiming();
        // Refilled off the clock, since the removals below consume it.
        GHashTable *table = filled_ghash(keys);
        state.ResumeTiming();
        for (intptr_t k : order) g_hash_table_remove(table, K(k));
        state.PauseTiming();
        g_hash_table_destroy(table);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
#endif

// ----- ordered map put + contains + remove beside std::map and GTree -----------------------------
//
// Every side orders through the same C callback, kept out of line so that no side inlines it.
// Registered last, so it runs on a heap the other cases have used; run it alone
// (--benchmark_filter=MapCycle) for a fresh process.

__attribute__((noinline)) int32_t cycle_compare(void *x, void *y, void *) {
    // Gives -1, 0 or 1 without subtracting, so distant values cannot overflow: 3 against 5 is -1,
    // 5 against 5 is 0, and 5 against 3 is 1.
    return V(x) < V(y) ? -1 : V(x) > V(y);
}

// Reduces the three-way result to the strict less-than that std::map requires; equal keys must
// give false.
struct CycleLess {
    bool operator()(void *x, void *y) const { return cycle_compare(x, y, nullptr) < 0; }
};

// Holds the three key sequences of a cycle. Building it before the loop keeps the generation of
// keys out of the timing, and all three peers construct it the same way.
struct CycleKeys {
    std::vector<intptr_t> put, probe, remove;
    explicit CycleKeys(int64_t n)
        : put(shuffled(n)), probe(shuffled(n, 11)), remove(shuffled(n, 13)) {}
};

void BM_MapCycleHashMap(benchmark::State &state) {
    const CycleKeys keys(state.range(0));
    for (auto _ : state) {
        // Nothing is paused in this case, so creating the map and deleting it count as part of the
        // cycle.
        hash_map_t map = hash_map_new();
        for (intptr_t k : keys.put) hash_map_put(map, K(k), K(k), cycle_compare, nullptr);
        for (intptr_t k : keys.probe)
            benchmark::DoNotOptimize(hash_map_contains_key(map, K(k), cycle_compare, nullptr));
        for (intptr_t k : keys.remove) hash_map_remove_key(map, K(k), cycle_compare, nullptr);
        hash_map_delete(map);
    }
    // Every key takes part in three operations, so a size of 1000 adds 3000 items per iteration.
    state.SetItemsProcessed(state.iterations() * 3 * state.range(0));
}

void BM_MapCycleStdMap(benchmark::State &state) {
    const CycleKeys keys(state.range(0));
    for (auto _ : state) {
        // Declared inside the loop so that its destruction is timed too, matching the explicit
        // deletes on the other sides.
        std::map<void *, void *, CycleLess> map;
        for (intptr_t k : keys.put) map[K(k)] = K(k);
        for (intptr_t k : keys.probe) benchmark::DoNotOptimize(map.count(K(k)));
        for (intptr_t k : keys.remove) map.erase(K(k));
    }
    state.SetItemsProcessed(state.iterations() * 3 * state.range(0));
}

#if VARDELO_BENCH_GLIB
// Forwards to cycle_compare, so the tree reaches the same out-of-line comparison as the other two
// sides, through one extra call.
gint cycle_glib_compare(gconstpointer x, gconstpointer y, gpointer) {
    return cycle_compare(const_cast<gpointer>(x), const_cast<gpointer>(y), nullptr);
}

void BM_MapCycleGTree(benchmark::State &state) {
    const CycleKeys keys(state.range(0));
    for (auto _ : state) {
        GTree *tree = g_tree_new_full(cycle_glib_compare, nullptr, nullptr, nullptr);
        for (intptr_t k : keys.put) g_tree_insert(tree, K(k), K(k));
        for (intptr_t k : keys.probe) benchmark::DoNotOptimize(g_tree_lookup(tree, K(k)));
        for (intptr_t k : keys.remove) g_tree_remove(tree, K(k));
        g_tree_destroy(tree);
    }
    state.SetItemsProcessed(state.iterations() * 3 * state.range(0));
}
#endif

}  // namespace

// Expands to the sizes 1024, 32768 and 1048576, each 32 times the last. RangeMultiplier has to
// come before Range, which reads the multiplier when it is called.
#define SIZES RangeMultiplier(32)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_HashMapPut)->SIZES;
BENCHMARK_TEMPLATE(BM_StdPut, StdMap)->SIZES;
BENCHMARK_TEMPLATE(BM_StdPut, StdUnorderedMap)->SIZES;
BENCHMARK(BM_HashMapGet)->SIZES;
BENCHMARK_TEMPLATE(BM_StdGet, StdMap)->SIZES;
BENCHMARK_TEMPLATE(BM_StdGet, StdUnorderedMap)->SIZES;
BENCHMARK(BM_HashMapRemove)->SIZES;
BENCHMARK_TEMPLATE(BM_StdRemove, StdMap)->SIZES;
BENCHMARK_TEMPLATE(BM_StdRemove, StdUnorderedMap)->SIZES;
#if VARDELO_BENCH_GLIB
BENCHMARK(BM_GTreePut)->SIZES;
BENCHMARK(BM_GHashTablePut)->SIZES;
BENCHMARK(BM_GTreeGet)->SIZES;
BENCHMARK(BM_GHashTableGet)->SIZES;
BENCHMARK(BM_GTreeRemove)->SIZES;
BENCHMARK(BM_GHashTableRemove)->SIZES;
#endif
BENCHMARK(BM_HashSetPutContainsRemove)->SIZES;
BENCHMARK(BM_StdUnorderedSetPutContainsRemove)->SIZES;

// Round sizes instead of powers of two, used only by the MapCycle group.
#define CYCLE_SIZES Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
// Cases run in the order of registration, so within this group std::map goes first and the hash
// map last.
BENCHMARK(BM_MapCycleStdMap)->CYCLE_SIZES;
#if VARDELO_BENCH_GLIB
BENCHMARK(BM_MapCycleGTree)->CYCLE_SIZES;
#endif
BENCHMARK(BM_MapCycleHashMap)->CYCLE_SIZES;
