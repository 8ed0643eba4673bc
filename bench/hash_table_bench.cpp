// The hash table beside GHashTable and std::unordered_map, every callback a call that is not
// inlined on every side: the table's hash and comparison are exported functions or
// function-pointer calls, GHashTable gets GLib's own functions (or ours, through pointers), and
// std::unordered_map's functors call noinline functions.
//
// Cases (each for the table, GHashTable and std::unordered_map):
// - InsertLookupRemove/N: N shuffled integer keys carried in the pointer put, looked up (all
//   hits) and removed, from an empty table;
// - InsertLookupRemoveMixed/N: the same with one mixing hash, the same function for all three;
// - Churn/N: a steady table of N entries, one hit, one miss, one removal and one put a step;
// - WordCount: 10^6 words of a Zipf-like text (fixed seed, 45,000-odd distinct) counted, one
//   lookup and one put per word (operator[] for std::unordered_map);
// - Bytes/N: bytes per entry from the allocator's counters (mallinfo2) after N puts, for small
//   integers and for real pointers (GHashTable keeps 32-bit keys and values while they fit).
//
// Run each case in its own process pinned to one core, e.g.
//   taskset -c 3 build-bench/bench/hash_table_bench --benchmark_filter='^BM_TableWordCount$' \
//       --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_keys.h"

extern "C" {
#include <vardelo/hash_table.h>
}

#if VARDELO_BENCH_GLIB
#include <glib.h>
#endif

namespace {

using bench::K;
using bench::shuffled;
using bench::V;

// ----- callbacks, none of them inlined -----------------------------------------------------

__attribute__((noinline)) uint64_t mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return x;
}
__attribute__((noinline)) uint64_t mixed_hash(void *key, void *) {
    return mix(static_cast<uint64_t>(V(key)));
}
__attribute__((noinline)) bool same_pointer(const void *x, const void *y) {
    return x == y;
}
__attribute__((noinline)) size_t identity_hash(const void *key) {
    return static_cast<size_t>(V(key));
}
__attribute__((noinline)) bool same_string(const char *x, const char *y) {
    return strcmp(x, y) == 0;
}

// Function pointers the compiler cannot see through.
uint64_t (*volatile mixed_hash_ptr)(void *, void *) = mixed_hash;
size_t (*volatile identity_hash_ptr)(const void *) = identity_hash;
bool (*volatile same_pointer_ptr)(const void *, const void *) = same_pointer;
bool (*volatile same_string_ptr)(const char *, const char *) = same_string;

struct IdentityHash {
    size_t operator()(void *key) const { return identity_hash_ptr(key); }
};
struct MixedHash {
    size_t operator()(void *key) const { return mixed_hash_ptr(key, nullptr); }
};
struct PointerEqual {
    bool operator()(void *x, void *y) const { return same_pointer_ptr(x, y); }
};
struct StringHash {
    size_t operator()(const char *s) const {
        return hash_table_hash_string(const_cast<char *>(s), nullptr);
    }
};
struct StringEqual {
    bool operator()(const char *x, const char *y) const { return same_string_ptr(x, y); }
};

int32_t table_mixed_hash_compare(void *x, void *y, void *) {
    return same_pointer_ptr(x, y) ? 0 : 1;
}

// ----- insert + lookup + remove ------------------------------------------------------------

struct Keys {
    std::vector<intptr_t> insert, lookup, remove;
    explicit Keys(int64_t n)
        : insert(shuffled(n)), lookup(shuffled(n, 11)), remove(shuffled(n, 13)) {}
};

void run_table(benchmark::State &state, vardelo_hash64_fn hash, vardelo_compare_fn compare) {
    const Keys keys(state.range(0));
    for (auto _ : state) {
        hash_table_t table = hash_table_new(hash, compare, nullptr);
        for (intptr_t k : keys.insert) hash_table_put(table, K(k), K(k + 1));
        void *value = nullptr;
        for (intptr_t k : keys.lookup)
            benchmark::DoNotOptimize(hash_table_get(table, K(k), &value));
        for (intptr_t k : keys.remove) hash_table_remove(table, K(k), nullptr);
        hash_table_delete(table);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <typename Hash>
void run_std(benchmark::State &state) {
    const Keys keys(state.range(0));
    for (auto _ : state) {
        std::unordered_map<void *, void *, Hash, PointerEqual> map;
        for (intptr_t k : keys.insert) map.emplace(K(k), K(k + 1));
        for (intptr_t k : keys.lookup) {
            auto it = map.find(K(k));
            benchmark::DoNotOptimize(it);
        }
        for (intptr_t k : keys.remove) map.erase(K(k));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TableInsertLookupRemove(benchmark::State &state) {
    run_table(state, hash_table_hash_integer, vardelo_compare_integers);
}
void BM_StdInsertLookupRemove(benchmark::State &state) {
    run_std<IdentityHash>(state);
}
void BM_TableInsertLookupRemoveMixed(benchmark::State &state) {
    run_table(state, mixed_hash_ptr, table_mixed_hash_compare);
}
void BM_StdInsertLookupRemoveMixed(benchmark::State &state) {
    run_std<MixedHash>(state);
}
BENCHMARK(BM_TableInsertLookupRemove)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_StdInsertLookupRemove)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_TableInsertLookupRemoveMixed)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_StdInsertLookupRemoveMixed)->Arg(1000)->Arg(100000)->Arg(1000000);

// ----- steady state: a cache that drops its oldest key for each new one ------------------------

// N entries; each step looks up one present and one absent key, removes the oldest and puts a
// new one. Removed slots pile up here, and the purges at the same size keep the table from
// doubling. The i-th key is i times an odd constant modulo 2^32 (distinct, below 2^32): with
// consecutive keys an identity hash would put each new key beside the last one removed.
inline intptr_t churn_key(intptr_t i) {
    return static_cast<intptr_t>(static_cast<uint32_t>(i) * 2654435761u);
}

template <typename Ops>
void run_churn(benchmark::State &state, Ops &ops) {
    const intptr_t n = state.range(0);
    for (intptr_t k = 1; k <= n; ++k) ops.put(churn_key(k));
    intptr_t next = n + 1;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i, ++next) {
            benchmark::DoNotOptimize(ops.get(churn_key(next - 1 - (next * 7919) % n)));
            benchmark::DoNotOptimize(ops.get(churn_key(next + n)));
            ops.remove(churn_key(next - n));
            ops.put(churn_key(next));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

struct TableOps {
    hash_table_t table = hash_table_new(hash_table_hash_integer, vardelo_compare_integers, nullptr);
    void put(intptr_t k) { hash_table_put(table, K(k), K(k + 1)); }
    int get(intptr_t k) { return hash_table_get(table, K(k), nullptr); }
    void remove(intptr_t k) { hash_table_remove(table, K(k), nullptr); }
};
struct StdOps {
    std::unordered_map<void *, void *, IdentityHash, PointerEqual> map;
    void put(intptr_t k) { map.emplace(K(k), K(k + 1)); }
    int get(intptr_t k) { return static_cast<int>(map.count(K(k))); }
    void remove(intptr_t k) { map.erase(K(k)); }
};

void BM_TableChurn(benchmark::State &state) {
    TableOps ops;
    run_churn(state, ops);
    hash_table_delete(ops.table);
}
void BM_StdChurn(benchmark::State &state) {
    StdOps ops;
    run_churn(state, ops);
}
BENCHMARK(BM_TableChurn)->Arg(1000)->Arg(100000);
BENCHMARK(BM_StdChurn)->Arg(1000)->Arg(100000);

// ----- word count --------------------------------------------------------------------------

// 10^6 words drawn with a fixed seed from a vocabulary of 47,500 ranked by a Zipf law (s = 1):
// about 45,000 distinct. Frequent words are short, as in text. Every occurrence is a string of
// its own, so equal words are equal strings at different addresses.
struct Text {
    std::vector<char> bytes;
    std::vector<const char *> words;
    Text() {
        constexpr int kVocabulary = 47500, kWords = 1000000;
        std::mt19937_64 rng(2027);
        std::vector<std::string> vocabulary;
        std::unordered_map<std::string, int> seen;
        while (static_cast<int>(vocabulary.size()) < kVocabulary) {
            const int rank = static_cast<int>(vocabulary.size()) + 1;
            const int length =
                2 + static_cast<int>(std::log2(rank)) / 2 + static_cast<int>(rng() % 4);
            std::string word;
            for (int i = 0; i < length; ++i) word += static_cast<char>('a' + rng() % 26);
            if (seen.emplace(word, rank).second) vocabulary.push_back(word);
        }
        std::vector<double> cumulative(kVocabulary);
        double total = 0;
        for (int i = 0; i < kVocabulary; ++i) cumulative[i] = total += 1.0 / (i + 1);
        std::uniform_real_distribution<double> draw(0, total);
        std::vector<int> picks(kWords);
        size_t length = 0;
        for (int &pick : picks) {
            pick =
                static_cast<int>(std::lower_bound(cumulative.begin(), cumulative.end(), draw(rng)) -
                                 cumulative.begin());
            length += vocabulary[pick].size() + 1;
        }
        bytes.resize(length);
        size_t at = 0;
        for (int pick : picks) {
            memcpy(&bytes[at], vocabulary[pick].c_str(), vocabulary[pick].size() + 1);
            at += vocabulary[pick].size() + 1;
        }
        for (size_t i = 0; i < bytes.size(); i += strlen(&bytes[i]) + 1) words.push_back(&bytes[i]);
    }
};

const Text &text() {
    static const Text t;
    return t;
}

void BM_TableWordCount(benchmark::State &state) {
    const Text &t = text();
    int64_t distinct = 0;
    for (auto _ : state) {
        hash_table_t counts =
            hash_table_new(hash_table_hash_string, vardelo_compare_strings, nullptr);
        for (const char *w : t.words) {
            void *word = const_cast<char *>(w), *count = nullptr;
            hash_table_get(counts, word, &count);
            hash_table_put(counts, word, K(V(count) + 1));
        }
        distinct = hash_table_get_size(counts);
        hash_table_delete(counts);
    }
    state.counters["distinct"] = static_cast<double>(distinct);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(t.words.size()));
}
BENCHMARK(BM_TableWordCount)->Unit(benchmark::kMillisecond);

void BM_StdWordCount(benchmark::State &state) {
    const Text &t = text();
    int64_t distinct = 0;
    for (auto _ : state) {
        std::unordered_map<const char *, intptr_t, StringHash, StringEqual> counts;
        for (const char *w : t.words) ++counts[w];
        distinct = static_cast<int64_t>(counts.size());
    }
    state.counters["distinct"] = static_cast<double>(distinct);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(t.words.size()));
}
BENCHMARK(BM_StdWordCount)->Unit(benchmark::kMillisecond);

// ----- bytes per entry ---------------------------------------------------------------------

size_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Keys 1..N (small integers) or the addresses of N objects (pointers above 2^32).
std::vector<void *> entry_keys(int64_t n, bool pointers) {
    static std::vector<int64_t> objects(2000000);
    std::vector<void *> keys;
    for (intptr_t k : shuffled(n))
        keys.push_back(pointers ? static_cast<void *>(&objects[k]) : K(k));
    return keys;
}

// A value that differs from its key (GHashTable shares one array for the two while they agree).
void *value_of(void *key) {
    return static_cast<char *>(key) + 1;
}

// glibc raises its mmap threshold to the size of each mapped block freed, so without a fixed
// threshold a case's large blocks come from the heap or from page-rounded mappings depending on
// what ran before it in the process: the default 128 KiB, fixed, serves every side alike. Run
// each case in a process of its own (the free heap left by earlier cases serves large blocks
// too); a first small fill, not counted, takes the peer's one-time set-up out of the figure.
template <typename Fill>
void measure_bytes(benchmark::State &state, Fill fill) {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const bool pointers = state.range(1) != 0;
    fill(entry_keys(16, pointers))();
    const auto keys = entry_keys(state.range(0), pointers);
    double per_entry = 0;
    for (auto _ : state) {
        const size_t before = heap_in_use();
        auto release = fill(keys);
        per_entry = static_cast<double>(heap_in_use() - before) / static_cast<double>(keys.size());
        release();
    }
    state.counters["bytes_per_entry"] = per_entry;
}

void BM_TableBytes(benchmark::State &state) {
    measure_bytes(state, [](const std::vector<void *> &keys) {
        hash_table_t table =
            hash_table_new(hash_table_hash_integer, vardelo_compare_integers, nullptr);
        for (void *k : keys) hash_table_put(table, k, value_of(k));
        return [table] { hash_table_delete(table); };
    });
}
void BM_StdBytes(benchmark::State &state) {
    measure_bytes(state, [](const std::vector<void *> &keys) {
        auto *map = new std::unordered_map<void *, void *, IdentityHash, PointerEqual>();
        for (void *k : keys) map->emplace(k, value_of(k));
        return [map] { delete map; };
    });
}
BENCHMARK(BM_TableBytes)->ArgsProduct({{1000, 100000, 1000000}, {0, 1}})->Iterations(1);
BENCHMARK(BM_StdBytes)->ArgsProduct({{1000, 100000, 1000000}, {0, 1}})->Iterations(1);

#if VARDELO_BENCH_GLIB
// ----- GHashTable --------------------------------------------------------------------------

__attribute__((noinline)) guint glib_mixed_hash(gconstpointer key) {
    return static_cast<guint>(mixed_hash_ptr(const_cast<gpointer>(key), nullptr));
}
__attribute__((noinline)) gboolean glib_same_pointer(gconstpointer x, gconstpointer y) {
    return same_pointer_ptr(x, y);
}

void run_ghash(benchmark::State &state, GHashFunc hash, GEqualFunc equal) {
    const Keys keys(state.range(0));
    for (auto _ : state) {
        GHashTable *table = g_hash_table_new(hash, equal);
        for (intptr_t k : keys.insert) g_hash_table_insert(table, K(k), K(k + 1));
        for (intptr_t k : keys.lookup) benchmark::DoNotOptimize(g_hash_table_lookup(table, K(k)));
        for (intptr_t k : keys.remove) g_hash_table_remove(table, K(k));
        g_hash_table_destroy(table);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GHashInsertLookupRemove(benchmark::State &state) {
    run_ghash(state, g_direct_hash, g_direct_equal);
}
void BM_GHashInsertLookupRemoveMixed(benchmark::State &state) {
    run_ghash(state, glib_mixed_hash, glib_same_pointer);
}
BENCHMARK(BM_GHashInsertLookupRemove)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_GHashInsertLookupRemoveMixed)->Arg(1000)->Arg(100000)->Arg(1000000);

struct GHashOps {
    GHashTable *table = g_hash_table_new(g_direct_hash, g_direct_equal);
    void put(intptr_t k) { g_hash_table_insert(table, K(k), K(k + 1)); }
    int get(intptr_t k) { return g_hash_table_lookup(table, K(k)) != nullptr; }
    void remove(intptr_t k) { g_hash_table_remove(table, K(k)); }
};
void BM_GHashChurn(benchmark::State &state) {
    GHashOps ops;
    run_churn(state, ops);
    g_hash_table_destroy(ops.table);
}
BENCHMARK(BM_GHashChurn)->Arg(1000)->Arg(100000);

void BM_GHashWordCount(benchmark::State &state) {
    const Text &t = text();
    int64_t distinct = 0;
    for (auto _ : state) {
        GHashTable *counts = g_hash_table_new(g_str_hash, g_str_equal);
        for (const char *w : t.words) {
            const gpointer count = g_hash_table_lookup(counts, w);
            g_hash_table_insert(counts, const_cast<char *>(w), K(V(count) + 1));
        }
        distinct = g_hash_table_size(counts);
        g_hash_table_destroy(counts);
    }
    state.counters["distinct"] = static_cast<double>(distinct);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(t.words.size()));
}
BENCHMARK(BM_GHashWordCount)->Unit(benchmark::kMillisecond);

void BM_GHashBytes(benchmark::State &state) {
    measure_bytes(state, [](const std::vector<void *> &keys) {
        GHashTable *table = g_hash_table_new(g_direct_hash, g_direct_equal);
        for (void *k : keys) g_hash_table_insert(table, k, value_of(k));
        return [table] { g_hash_table_destroy(table); };
    });
}
BENCHMARK(BM_GHashBytes)->ArgsProduct({{1000, 100000, 1000000}, {0, 1}})->Iterations(1);
#endif

}  // namespace
