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
    const auto keys = shuffled(state.range(0));
    // The second benchmark argument; the std::multiset peer has no such setting and takes only a
    // size.
    const int32_t degree = static_cast<int32_t>(state.range(1));
    for (auto _ : state) {
        b_tree_t tree = b_tree_new(degree);
        for (intptr_t k : keys) b_tree_insert(tree, K(k), compare_ints, nullptr, 1);
        for (intptr_t k : keys)
            benchmark::DoNotOptimize(b_tree_search(tree, K(k), compare_ints, nullptr));
        // Removes in insertion order, which is shuffled, so deletions fall all over the tree.
        for (intptr_t k : keys) b_tree_remove(tree, K(k), compare_ints, nullptr);
        b_tree_delete(tree);
    }
    // Counts keys, not operations: one item covers an insertion, a search and a removal. The other
    // cases here count the same way.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdMultiset(benchmark::State &state) {
    const auto keys = shuffled(state.range(0));
    for (auto _ : state) {
        std::multiset<void *, bench::LessInts> set;
        for (intptr_t k : keys) set.insert(K(k));
        for (intptr_t k : keys) benchmark::DoNotOptimize(set.find(K(k)));
        // Erasing through the iterator removes one element; erasing by value would remove all
        // equal keys.
        for (intptr_t k : keys) set.erase(set.find(K(k)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::vector<std::string> words(int64_t n) {
    std::mt19937 rng(5);
    std::vector<std::string> out(static_cast<size_t>(n));
    for (auto &w : out) {
        // Lengths run from 3 to 10. Nothing prevents repeats, so short words can occur more than
        // once in a large set.
        w.resize(3 + rng() % 8);
        for (char &c : w) c = static_cast<char>('a' + rng() % 26);
    }
    return out;
}

void BM_Trie(benchmark::State &state) {
    const auto ws = words(state.range(0));
    for (auto _ : state) {
        trie_tree_t root = trie_new(nullptr);
        // The value is the index plus one, so the first word isn't stored with a null pointer.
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
        for (size_t i = 0; i < ws.size(); ++i) map[ws[i]] = K(intptr_t(i) + 1);
        for (const auto &w : ws) benchmark::DoNotOptimize(map.find(w));
        // Erasing by key does nothing when the word is absent, so the second copy of a repeated
        // word is harmless.
        for (const auto &w : ws) map.erase(w);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Pairs every size with every degree, nine runs in all; compare each with the std::multiset run of
// the same size.
BENCHMARK(BM_BTree)
    ->ArgsProduct({{1 << 10, 1 << 15, 1 << 20}, {2, 16, 64}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdMultiset)
    ->RangeMultiplier(32)
    ->Range(1 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Trie)->RangeMultiplier(32)->Range(1 << 10, 1 << 15)->Unit(benchmark::kMillisecond);
// Same two sizes as the trie, 1024 and 32768 words.
BENCHMARK(BM_StdMapOfStrings)
    ->RangeMultiplier(32)
    ->Range(1 << 10, 1 << 15)
    ->Unit(benchmark::kMillisecond);
