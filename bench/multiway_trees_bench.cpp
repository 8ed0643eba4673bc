// Multiway trees beside their peers: the B-tree against std::multiset, and the trie against
// std::map of strings. Keys are shuffled integers; words are random lowercase strings.
#include <benchmark/benchmark.h>

#include "bench_keys.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

extern "C" {
#include <vardelo/b_tree.h>
#include <vardelo/trie_tree.h>
}

namespace {

using bench::compare_ints;
using bench::K;
using bench::shuffled;

// Insert every key, search every key, remove every key.
void BM_BTree(benchmark::State &state) {
    // The same shuffled order drives all three passes, and it is built before the timed loop so
    // the shuffle isn't measured.
    const auto keys = shuffled(state.range(0));
    const int32_t degree = static_cast<int32_t>(state.range(1));
    for (auto _ : state) {
        b_tree_t tree = b_tree_new(degree);
        for (intptr_t k : keys) b_tree_insert(tree, K(k), compare_ints, nullptr, 1);
        for (intptr_t k : keys)
            benchmark::DoNotOptimize(b_tree_search(tree, K(k), compare_ints, nullptr));
        // Keys leave in the order they went in, so the tree has lost every inserted key by the
        // time b_tree_delete runs.
        for (intptr_t k : keys) b_tree_remove(tree, K(k), compare_ints, nullptr);
        b_tree_delete(tree);
    }
    // An item is one key's whole round of insert, search and remove, not a single operation.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdMultiset(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    for (auto _ : state) {
        std::multiset<void *, bench::LessInts> set;
        for (intptr_t k : keys) set.insert(K(k));
        for (intptr_t k : keys) benchmark::DoNotOptimize(set.find(K(k)));
        // Erasing by iterator takes out one element, where erasing by key would drop all equal
        // ones. The iterator must not be end(), which holds because each key was inserted above.
        for (intptr_t k : keys) set.erase(set.find(K(k)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Range queries: 10^5 bounds at random keys over 10^6 keys, each followed by k steps. The B-tree
// walks on with a cursor; "ByBounds" is the walk 1.1 allowed, one upper bound (a descent from the
// root) per step.
constexpr int64_t kRangeKeys = 1000000;
constexpr int kRangeQueries = 100000;

// The fixed seed gives all three range benchmarks the same bounds. The remainder lies in 0 to
// 999,999, so adding 1 gives 1 to 1,000,000; bounds may repeat.
std::vector<intptr_t> range_probes() {
    std::mt19937 rng(11);
    std::vector<intptr_t> probes(kRangeQueries);
    for (auto &p : probes) p = 1 + static_cast<intptr_t>(rng() % kRangeKeys);
    return probes;
}

// Builds the tree outside the timed loops of its callers, which own it and must pass it to
// b_tree_delete.
b_tree_t range_tree(int32_t degree) {
    b_tree_t tree = b_tree_new(degree);
    for (intptr_t k : shuffled(kRangeKeys)) b_tree_insert(tree, K(k), compare_ints, nullptr, 1);
    return tree;
}

void BM_BTreeRangeCursor(benchmark::State &state) {
    b_tree_t tree = range_tree(static_cast<int32_t>(state.range(0)));
    const int steps = static_cast<int>(state.range(1));
    const auto probes = range_probes();
    // One cursor serves all queries: each lower bound repositions it, and the tree isn't changed
    // while it is in use.
    b_tree_cursor_t cursor = b_tree_cursor_new(tree);
    for (auto _ : state) {
        intptr_t sum = 0;
        for (intptr_t p : probes) {
            // The walk goes on only while the result is 1, so it can end early: with keys 1 to
            // 1,000,000, a bound of 999,995 yields six keys even when 10 steps are asked for.
            int32_t on = b_tree_cursor_lower_bound(cursor, K(p), compare_ints, nullptr);
            for (int s = 0; s < steps && on == 1; ++s, on = b_tree_cursor_next(cursor))
                sum += bench::V(b_tree_cursor_get_key(cursor));
        }
        // Consuming the sum keeps the compiler from discarding the key reads.
        benchmark::DoNotOptimize(sum);
    }
    // An item is a whole query, so the rates for 10 and 100 steps are not per key visited.
    state.SetItemsProcessed(state.iterations() * kRangeQueries);
    // The cursor was made from the tree, so it is released first.
    b_tree_cursor_delete(cursor);
    b_tree_delete(tree);
}

void BM_BTreeRangeByBounds(benchmark::State &state) {
    b_tree_t tree = range_tree(static_cast<int32_t>(state.range(0)));
    const int steps = static_cast<int>(state.range(1));
    const auto probes = range_probes();
    for (auto _ : state) {
        intptr_t sum = 0;
        for (intptr_t p : probes) {
            // Null marks the end of the walk, so a key of 0 would be taken for it. The advance
            // also runs after the last counted step: a full 10-step query makes one lower-bound
            // and 10 upper-bound calls.
            void *key = b_tree_lower_bound(tree, K(p), compare_ints, nullptr);
            for (int s = 0; s < steps && key != nullptr;
                 ++s, key = b_tree_upper_bound(tree, key, compare_ints, nullptr))
                sum += bench::V(key);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRangeQueries);
    b_tree_delete(tree);
}

void BM_StdSetRange(benchmark::State &state) {
    std::set<void *, bench::LessInts> set;
    for (intptr_t k : shuffled(kRangeKeys)) set.insert(K(k));
    // There is no degree here, so the step count is the first argument, not the second as in the
    // B-tree cases.
    const int steps = static_cast<int>(state.range(0));
    const auto probes = range_probes();
    for (auto _ : state) {
        intptr_t sum = 0;
        for (intptr_t p : probes) {
            auto it = set.lower_bound(K(p));
            for (int s = 0; s < steps && it != set.end(); ++s, ++it) sum += bench::V(*it);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRangeQueries);
}

// Lengths run from 3 to 10 letters. Words are not checked for repeats, so the distinct count can
// be below n.
std::vector<std::string> words(int64_t n) {
    std::mt19937 rng(5);
    std::vector<std::string> out(static_cast<size_t>(n));
    for (auto &w : out) {
        w.resize(3 + rng() % 8);
        for (char &c : w) c = static_cast<char>('a' + rng() % 26);
    }
    return out;
}

void BM_Trie(benchmark::State &state) {
    const auto ws = words(state.range(0));
    for (auto _ : state) {
        trie_tree_t root = trie_new(nullptr);
        // Values start at 1 because index 0 would otherwise be stored as a null pointer.
        for (size_t i = 0; i < ws.size(); ++i) trie_insert(root, ws[i].c_str(), K(intptr_t(i) + 1));
        for (const auto &w : ws) benchmark::DoNotOptimize(trie_search(root, w.c_str()));
        for (const auto &w : ws) trie_remove(root, w.c_str());
        trie_delete(root);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdMapOfStrings(benchmark::State &state) {
    const auto ws = words(state.range(0));
    for (auto _ : state) {
        std::map<std::string, void *> map;
        // A repeated word overwrites its earlier value, and erasing it a second time below does
        // nothing.
        for (size_t i = 0; i < ws.size(); ++i) map[ws[i]] = K(intptr_t(i) + 1);
        for (const auto &w : ws) benchmark::DoNotOptimize(map.find(w));
        for (const auto &w : ws) map.erase(w);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// The first list is the key count and the second the degree, giving nine cases.
BENCHMARK(BM_BTree)
    ->ArgsProduct({{1 << 10, 1 << 15, 1 << 20}, {2, 16, 64}})
    ->Unit(benchmark::kMillisecond);
// Steps of 32 give 1,024, 32,768 and 1,048,576, the same sizes as the B-tree.
BENCHMARK(BM_StdMultiset)
    ->RangeMultiplier(32)
    ->Range(1 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Trie)->RangeMultiplier(32)->Range(1 << 10, 1 << 15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdMapOfStrings)
    ->RangeMultiplier(32)
    ->Range(1 << 10, 1 << 15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BTreeRangeCursor)
    ->ArgsProduct({{2, 16, 64}, {10, 100}})
    ->Unit(benchmark::kMillisecond);
// Only degree 16 runs here, to be set against the cursor cases of that degree.
BENCHMARK(BM_BTreeRangeByBounds)->ArgsProduct({{16}, {10, 100}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSetRange)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
