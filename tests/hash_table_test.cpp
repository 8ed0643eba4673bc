// The hash table against std::unordered_map on random operation sequences (good and bad
// hashes, cursor walks that remove, clears and reserves), its callback counts, refusals and
// misses, and every allocation it makes failed in turn.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <vardelo/hash_table.h>

#include "support.h"

using vt::K;
using vt::V;

namespace {

// Integer keys with a chosen hash quality; counts hash calls in the context.
struct Hashing {
    int quality = 0;  // 0: the ready integer hash; 1: 3 distinct values; 2: one value for all
    long hash_calls = 0;
    long compare_calls = 0;
};

uint64_t counted_hash(void *key, void *context) {
    auto *h = static_cast<Hashing *>(context);
    ++h->hash_calls;
    if (h->quality == 1) return static_cast<uint64_t>(V(key) % 3);
    if (h->quality == 2) return 42;
    return hash_table_hash_integer(key, nullptr);
}

int32_t counted_compare(void *x, void *y, void *context) {
    ++static_cast<Hashing *>(context)->compare_calls;
    return vardelo_compare_integers(x, y, nullptr);
}

using Model = std::unordered_map<intptr_t, intptr_t>;

// The entries a full cursor walk gives; each key must come once.
std::map<intptr_t, intptr_t> walk(hash_table_t table) {
    std::map<intptr_t, intptr_t> seen;
    hash_table_cursor_t cursor;
    hash_table_cursor_init(&cursor, table);
    void *key = nullptr, *value = nullptr;
    while (hash_table_cursor_next(&cursor, &key, &value) == 1)
        EXPECT_TRUE(seen.emplace(V(key), V(value)).second) << "key " << V(key) << " twice";
    EXPECT_EQ(cursor.position, HASH_TABLE_CURSOR_END);
    return seen;
}

void expect_same(hash_table_t table, const Model &model) {
    ASSERT_EQ(hash_table_get_size(table), static_cast<int64_t>(model.size()));
    EXPECT_EQ(walk(table), (std::map<intptr_t, intptr_t>(model.begin(), model.end())));
    for (const auto &[k, v] : model) {
        void *value = nullptr;
        ASSERT_EQ(hash_table_get(table, K(k), &value), 1) << k;
        EXPECT_EQ(V(value), v);
    }
}

TEST(HashTable, RandomSequencesMatchUnorderedMap) {
    for (int quality : {0, 1, 2}) {
        for (unsigned seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE("hash quality " + std::to_string(quality) + ", seed " +
                         std::to_string(seed));
            Hashing hashing{quality};
            hash_table_t table = hash_table_new(counted_hash, counted_compare, &hashing);
            ASSERT_NE(table, nullptr);
            Model model;
            std::mt19937 rng(seed);
            // Bad hashes make every operation O(n): keep their key ranges small.
            const int range = quality == 0 ? 3000 : 300;
            const int steps = quality == 0 ? 40000 : 6000;
            for (int step = 0; step < steps; ++step) {
                // Seed 1 keeps every key and value within 32 bits; seed 2 adds keys below 0
                // half-way (the slots then widen to whole pointers), seeds 3 and 4 from the start.
                const bool narrow = seed == 1 || (seed == 2 && step < steps / 2);
                const intptr_t key = static_cast<intptr_t>(rng() % range) - (narrow ? 0 : 5);
                const intptr_t value = static_cast<intptr_t>(rng());
                const unsigned op = rng() % 100;
                void *out = K(-777);
                if (op < 30) {
                    const int32_t expected = model.count(key) ? 0 : 1;
                    ASSERT_EQ(hash_table_put(table, K(key), K(value)), expected);
                    model[key] = value;
                } else if (op < 45) {
                    // An insertion leaves a present entry alone and stands on the key's entry.
                    const int32_t expected = model.count(key) ? 0 : 1;
                    hash_table_cursor_t cursor{nullptr, -7};
                    ASSERT_EQ(hash_table_cursor_insert(&cursor, table, K(key), K(value)), expected);
                    model.emplace(key, value);
                    ASSERT_EQ(cursor.table, table);
                    cursor.position -= 1;
                    void *k = nullptr, *v = nullptr;
                    ASSERT_EQ(hash_table_cursor_next(&cursor, &k, &v), 1);
                    EXPECT_EQ(V(k), key);
                    EXPECT_EQ(V(v), model[key]);
                } else if (op < 70) {
                    auto it = model.find(key);
                    ASSERT_EQ(hash_table_remove(table, K(key), &out), it == model.end() ? 0 : 1);
                    EXPECT_EQ(V(out), it == model.end() ? -777 : it->second);
                    if (it != model.end()) model.erase(it);
                } else if (op < 85) {
                    auto it = model.find(key);
                    ASSERT_EQ(hash_table_get(table, K(key), &out), it == model.end() ? 0 : 1);
                    EXPECT_EQ(V(out), it == model.end() ? -777 : it->second);
                    ASSERT_EQ(hash_table_contains(table, K(key)), it == model.end() ? 0 : 1);
                } else if (op < 97) {
                    ASSERT_EQ(hash_table_reserve(table, static_cast<int64_t>(rng() % (2 * range))),
                              1);
                } else if (op < 99) {
                    // A walk removing the entries whose value is odd, as it stands on them.
                    hash_table_cursor_t cursor;
                    hash_table_cursor_init(&cursor, table);
                    void *k = nullptr, *v = nullptr;
                    std::set<intptr_t> visited;
                    while (hash_table_cursor_next(&cursor, &k, &v) == 1) {
                        ASSERT_TRUE(visited.insert(V(k)).second);
                        if (V(v) & 1) {
                            ASSERT_EQ(hash_table_cursor_remove(&cursor), 1);
                            model.erase(V(k));
                        }
                    }
                    ASSERT_EQ(visited.size(),
                              hash_table_get_size(table) + (visited.size() - model.size()));
                } else if (rng() % 4 == 0) {
                    hash_table_clear(table);
                    model.clear();
                }
                ASSERT_EQ(hash_table_get_size(table), static_cast<int64_t>(model.size()));
                if (step % 1000 == 0) expect_same(table, model);
            }
            expect_same(table, model);
            hash_table_delete(table);
        }
    }
}

TEST(HashTable, GrowsThroughManySizesKeepingEveryEntry) {
    hash_table_t table = hash_table_new(hash_table_hash_integer, vardelo_compare_integers, nullptr);
    Model model;
    std::mt19937_64 rng(7);
    for (int i = 0; i < 300000; ++i) {
        // Spread keys, aligned pointer-like keys and small integers.
        const intptr_t key = i % 3 == 0   ? static_cast<intptr_t>(rng())
                             : i % 3 == 1 ? static_cast<intptr_t>(0x10000000 + 16 * i)
                                          : i;
        const int32_t expected = model.count(key) ? 0 : 1;
        ASSERT_EQ(hash_table_put(table, K(key), K(i)), expected);
        model[key] = i;
    }
    expect_same(table, model);
    hash_table_delete(table);
}

// Each walk sees every entry once, whichever entries it removes: the one it stands on, or any
// other through hash_table_remove; replacing values moves nothing either.
TEST(HashTable, WalksVisitEveryEntryOnceWhileRemoving) {
    for (int quality : {0, 2}) {
        Hashing hashing{quality};
        hash_table_t table = hash_table_new(counted_hash, counted_compare, &hashing);
        const int n = quality == 0 ? 5000 : 200;
        for (int k = 0; k < n; ++k) hash_table_put(table, K(k), K(k));
        std::set<intptr_t> visited, removed_ahead;
        hash_table_cursor_t cursor;
        hash_table_cursor_init(&cursor, table);
        void *key = nullptr;
        while (hash_table_cursor_next(&cursor, &key, nullptr) == 1) {
            const intptr_t k = V(key);
            ASSERT_TRUE(visited.insert(k).second);
            ASSERT_EQ(removed_ahead.count(k), 0u) << "visited a removed key";
            if (k % 3 == 0) {
                ASSERT_EQ(hash_table_cursor_remove(&cursor), 1);
            } else if (k % 3 == 1) {
                ASSERT_EQ(hash_table_put(table, key, K(-k)), 0);
            }
            // Remove one key not seen yet, if it is there.
            const intptr_t ahead = (k * 7 + 1) % n;
            if (!visited.count(ahead) && hash_table_remove(table, K(ahead), nullptr) == 1)
                removed_ahead.insert(ahead);
        }
        EXPECT_EQ(visited.size() + removed_ahead.size(), static_cast<size_t>(n));
        Model model;
        for (intptr_t k : visited)
            if (k % 3 != 0) model[k] = k % 3 == 1 ? -k : k;
        expect_same(table, model);
        // A second remove on the same position is refused; the walk still ends cleanly.
        hash_table_cursor_init(&cursor, table);
        ASSERT_EQ(hash_table_cursor_next(&cursor, nullptr, nullptr), 1);
        EXPECT_EQ(hash_table_cursor_remove(&cursor), 1);
        vt::LogCapture log;
        EXPECT_EQ(hash_table_cursor_remove(&cursor), -1);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/hash_table"});
        hash_table_delete(table);
    }
}

TEST(HashTable, CursorFindStandsOnTheKeyAndWalksOnFromThere) {
    hash_table_t table = hash_table_new(hash_table_hash_integer, vardelo_compare_integers, nullptr);
    for (int k = 0; k < 100; ++k) hash_table_put(table, K(k), K(k + 1000));
    hash_table_cursor_t all;
    hash_table_cursor_init(&all, table);
    std::vector<intptr_t> order;
    void *key = nullptr;
    while (hash_table_cursor_next(&all, &key, nullptr) == 1) order.push_back(V(key));
    ASSERT_EQ(order.size(), 100u);
    hash_table_cursor_t cursor{nullptr, 0};
    ASSERT_EQ(hash_table_cursor_find(&cursor, table, K(order[40])), 1);
    EXPECT_EQ(cursor.table, table);
    std::vector<intptr_t> rest;
    while (hash_table_cursor_next(&cursor, &key, nullptr) == 1) rest.push_back(V(key));
    EXPECT_EQ(rest, std::vector<intptr_t>(order.begin() + 41, order.end()));
    // A miss places the cursor past the end, with no report and no code.
    vt::LogCapture log;
    vardelo_errno = NOT_EXCEPTION;
    EXPECT_EQ(hash_table_cursor_find(&cursor, table, K(5000)), 0);
    EXPECT_EQ(cursor.position, HASH_TABLE_CURSOR_END);
    EXPECT_EQ(hash_table_cursor_next(&cursor, &key, nullptr), 0);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    EXPECT_EQ(log.reports(), 0);
    // Find then remove: the C++-style erase by key through a cursor.
    ASSERT_EQ(hash_table_cursor_find(&cursor, table, K(7)), 1);
    EXPECT_EQ(hash_table_cursor_remove(&cursor), 1);
    EXPECT_EQ(hash_table_contains(table, K(7)), 0);
    EXPECT_EQ(hash_table_get_size(table), 99);
    hash_table_delete(table);
}

// The same history gives the same walk order; an empty table walks nothing.
TEST(HashTable, WalkOrderDependsOnTheHistoryAlone) {
    auto order_of = [](int n) {
        hash_table_t table =
            hash_table_new(hash_table_hash_integer, vardelo_compare_integers, nullptr);
        for (int k = 0; k < n; ++k) hash_table_put(table, K(k * 31), nullptr);
        for (int k = 0; k < n; k += 5) hash_table_remove(table, K(k * 31), nullptr);
        std::vector<intptr_t> order;
        hash_table_cursor_t cursor;
        hash_table_cursor_init(&cursor, table);
        void *key = nullptr;
        while (hash_table_cursor_next(&cursor, &key, nullptr) == 1) order.push_back(V(key));
        hash_table_delete(table);
        return order;
    };
    EXPECT_EQ(order_of(1000), order_of(1000));
    EXPECT_TRUE(order_of(0).empty());
}

// Growth, reserve, clear and walks call no callback: the table keeps the hashes.
TEST(HashTable, CallbacksRunOnlyInTheOperationsThatHashTheirKey) {
    Hashing hashing;
    hash_table_t table = hash_table_new(counted_hash, counted_compare, &hashing);
    EXPECT_EQ(hash_table_get(table, K(1), nullptr), 0);
    EXPECT_EQ(hashing.hash_calls, 0);  // nothing to find: no hash
    const int n = 20000;               // many doublings
    for (int k = 0; k < n; ++k) ASSERT_EQ(hash_table_put(table, K(k), K(k)), 1);
    EXPECT_EQ(hashing.hash_calls, n);
    // Distinct integers mixed to 32-bit tags: a comparison on a tag collision only, rarely.
    EXPECT_LT(hashing.compare_calls, n / 100);
    hashing = Hashing{};
    ASSERT_EQ(hash_table_reserve(table, 4 * n), 1);
    walk(table);
    for (int k = 0; k < n; k += 2) hash_table_remove(table, K(k), nullptr);
    EXPECT_EQ(hashing.hash_calls, n / 2);
    hashing = Hashing{};
    ASSERT_EQ(hash_table_reserve(table, 8 * n), 1);  // moves the entries again
    hash_table_clear(table);
    EXPECT_EQ(hashing.hash_calls, 0);
    EXPECT_EQ(hashing.compare_calls, 0);
    // A hit compares once.
    hash_table_put(table, K(3), K(4));
    hashing = Hashing{};
    EXPECT_EQ(hash_table_get(table, K(3), nullptr), 1);
    EXPECT_EQ(hashing.hash_calls, 1);
    EXPECT_EQ(hashing.compare_calls, 1);
    // So does an insertion of a present key, with the hash asked once.
    hashing = Hashing{};
    hash_table_cursor_t cursor;
    EXPECT_EQ(hash_table_cursor_insert(&cursor, table, K(3), K(9)), 0);
    EXPECT_EQ(hashing.hash_calls, 1);
    EXPECT_EQ(hashing.compare_calls, 1);
    hash_table_delete(table);
}

TEST(HashTable, StringKeysKeepTheStoredKeyOnReplace) {
    hash_table_t table = hash_table_new(hash_table_hash_string, vardelo_compare_strings, nullptr);
    char first[] = "apple", second[] = "apple", other[] = "pear";
    EXPECT_EQ(hash_table_put(table, first, K(1)), 1);
    EXPECT_EQ(hash_table_put(table, other, K(2)), 1);
    EXPECT_EQ(hash_table_put(table, second, K(3)), 0);
    hash_table_cursor_t cursor;
    ASSERT_EQ(hash_table_cursor_find(&cursor, table, second), 1);
    void *key = nullptr, *value = nullptr;
    hash_table_cursor_t copy = cursor;
    ASSERT_EQ(hash_table_cursor_find(&copy, table, const_cast<char *>("apple")), 1);
    EXPECT_EQ(copy.position, cursor.position);
    // Stepping back onto the entry: a cursor just before it is the same record minus one.
    cursor.position -= 1;
    ASSERT_EQ(hash_table_cursor_next(&cursor, &key, &value), 1);
    EXPECT_EQ(key, static_cast<void *>(first));
    EXPECT_EQ(V(value), 3);
    EXPECT_EQ(hash_table_remove(table, const_cast<char *>("apple"), &value), 1);
    EXPECT_EQ(hash_table_contains(table, first), 0);
    EXPECT_EQ(hash_table_get_size(table), 1);
    hash_table_delete(table);
}

// compare(stored, probe): with equal strings at two addresses the stored one comes first.
int32_t recording_compare(void *x, void *y, void *context) {
    static_cast<std::vector<std::pair<void *, void *>> *>(context)->push_back({x, y});
    return vardelo_compare_strings(x, y, nullptr);
}

TEST(HashTable, ComparisonGetsTheStoredKeyFirst) {
    std::vector<std::pair<void *, void *>> calls;
    hash_table_t table = hash_table_new(hash_table_hash_string, recording_compare, &calls);
    char stored[] = "key", probe[] = "key";
    ASSERT_EQ(hash_table_put(table, stored, K(1)), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(hash_table_get(table, probe, nullptr), 1);
    EXPECT_EQ(hash_table_put(table, probe, K(2)), 0);
    EXPECT_EQ(hash_table_remove(table, probe, nullptr), 1);
    const std::pair<void *, void *> expected{stored, probe};
    EXPECT_EQ(calls, (std::vector<std::pair<void *, void *>>(3, expected)));
    hash_table_delete(table);
}

TEST(HashTable, ReadyHashes) {
    // 64-bit FNV-1a; a null string hashes as the empty one.
    EXPECT_EQ(hash_table_hash_string(const_cast<char *>(""), nullptr), 0xcbf29ce484222325ull);
    EXPECT_EQ(hash_table_hash_string(nullptr, nullptr), 0xcbf29ce484222325ull);
    EXPECT_EQ(hash_table_hash_string(const_cast<char *>("a"), nullptr), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(hash_table_hash_string(const_cast<char *>("foobar"), nullptr), 0x85944171f73967e8ull);
    EXPECT_EQ(hash_table_hash_integer(K(-1), nullptr), ~0ull);
    EXPECT_EQ(hash_table_hash_integer(K(12345), nullptr), 12345u);
}

TEST(HashTable, MissesAreNoRefusals) {
    hash_table_t table = hash_table_new(hash_table_hash_integer, vardelo_compare_integers, nullptr);
    hash_table_put(table, K(1), K(2));
    for (int quiet : {0, 1}) {
        vardelo_set_quiet_misses(quiet);
        vt::LogCapture log;
        vardelo_errno = NOT_EXCEPTION;
        void *value = K(99);
        EXPECT_EQ(hash_table_get(table, K(5), &value), 0);
        EXPECT_EQ(V(value), 99);
        EXPECT_EQ(hash_table_remove(table, K(5), &value), 0);
        EXPECT_EQ(hash_table_contains(table, K(5)), 0);
        hash_table_cursor_t cursor;
        EXPECT_EQ(hash_table_cursor_find(&cursor, table, K(5)), 0);
        EXPECT_EQ(hash_table_cursor_insert(&cursor, table, K(1), K(7)), 0);  // present: no miss
        hash_table_cursor_init(&cursor, table);
        EXPECT_EQ(hash_table_cursor_next(&cursor, nullptr, nullptr), 1);
        EXPECT_EQ(hash_table_cursor_next(&cursor, nullptr, nullptr), 0);
        EXPECT_EQ(hash_table_cursor_next(&cursor, nullptr, nullptr), 0);
        EXPECT_EQ(hash_table_reserve(table, 0), 1);
        EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
        EXPECT_EQ(log.reports(), 0);
    }
    vardelo_set_quiet_misses(0);
    hash_table_delete(table);
}

TEST(HashTable, RefusalsReportAndChangeNothing) {
    hash_table_t table = hash_table_new(hash_table_hash_integer, vardelo_compare_integers, nullptr);
    hash_table_put(table, K(1), K(2));
    hash_table_cursor_t on_entry;
    hash_table_cursor_find(&on_entry, table, K(1));
    hash_table_cursor_t before_first{table, -1}, past_end{table, HASH_TABLE_CURSOR_END},
        below{table, -2}, no_table{nullptr, 0}, beyond{table, 1 << 20};
    struct Case {
        const char *name;
        std::function<int64_t()> call;
        int code;
    };
    const std::vector<Case> cases = {
        {"new without hash",
         [] { return hash_table_new(nullptr, vardelo_compare_integers, nullptr) ? 0 : -1; },
         NULL_POINTER},
        {"new without compare",
         [] { return hash_table_new(hash_table_hash_integer, nullptr, nullptr) ? 0 : -1; },
         NULL_POINTER},
        {"put", [] { return hash_table_put(nullptr, K(1), K(1)); }, NULL_POINTER},
        {"insert without cursor",
         [&] { return hash_table_cursor_insert(nullptr, table, K(3), K(3)); }, NULL_POINTER},
        {"insert without table",
         [&] { return hash_table_cursor_insert(&on_entry, nullptr, K(3), K(3)); }, NULL_POINTER},
        {"get", [] { return hash_table_get(nullptr, K(1), nullptr); }, NULL_POINTER},
        {"remove", [] { return hash_table_remove(nullptr, K(1), nullptr); }, NULL_POINTER},
        {"contains", [] { return hash_table_contains(nullptr, K(1)); }, NULL_POINTER},
        {"size", [] { return hash_table_get_size(nullptr); }, NULL_POINTER},
        {"reserve", [] { return hash_table_reserve(nullptr, 1); }, NULL_POINTER},
        {"negative reserve", [&] { return hash_table_reserve(table, -1); }, INVALID_INPUT},
        {"huge reserve", [&] { return hash_table_reserve(table, INT64_MAX); }, MEMORY_ALLOCATION},
        {"next without cursor", [] { return hash_table_cursor_next(nullptr, nullptr, nullptr); },
         NULL_POINTER},
        {"next without table", [&] { return hash_table_cursor_next(&no_table, nullptr, nullptr); },
         NULL_POINTER},
        {"next below -1", [&] { return hash_table_cursor_next(&below, nullptr, nullptr); },
         INVALID_INPUT},
        {"find without cursor", [&] { return hash_table_cursor_find(nullptr, table, K(1)); },
         NULL_POINTER},
        {"find without table", [&] { return hash_table_cursor_find(&on_entry, nullptr, K(1)); },
         NULL_POINTER},
        {"remove without cursor", [] { return hash_table_cursor_remove(nullptr); }, NULL_POINTER},
        {"remove without table", [&] { return hash_table_cursor_remove(&no_table); }, NULL_POINTER},
        {"remove before the first", [&] { return hash_table_cursor_remove(&before_first); },
         INVALID_INPUT},
        {"remove past the end", [&] { return hash_table_cursor_remove(&past_end); }, INVALID_INPUT},
        {"remove beyond the slots", [&] { return hash_table_cursor_remove(&beyond); },
         INVALID_INPUT},
    };
    for (const auto &c : cases) {
        vt::LogCapture log;
        vardelo_errno = NOT_EXCEPTION;
        EXPECT_EQ(c.call(), -1) << c.name;
        EXPECT_EQ(vardelo_errno, c.code) << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/hash_table"}) << c.name;
    }
    // The void calls report too; a cursor given no table refuses every step.
    {
        vt::LogCapture log;
        hash_table_delete(nullptr);
        hash_table_clear(nullptr);
        hash_table_cursor_init(nullptr, table);
        hash_table_cursor_t cursor{table, 5};
        hash_table_cursor_init(&cursor, nullptr);
        EXPECT_EQ(cursor.table, nullptr);
        EXPECT_EQ(cursor.position, -1);
        EXPECT_EQ(log.reports(), 4);
    }
    // A cursor left past the slots by a clear or a stale copy ends, reading nothing.
    EXPECT_EQ(hash_table_cursor_next(&beyond, nullptr, nullptr), 0);
    EXPECT_EQ(beyond.position, HASH_TABLE_CURSOR_END);
    expect_same(table, Model{{1, 2}});
    hash_table_delete(table);
}

TEST(HashTable, ClearKeepsTheSlotsAndTheTableUsable) {
    VT_REQUIRE_INJECTOR();
    hash_table_t table = hash_table_new(hash_table_hash_integer, vardelo_compare_integers, nullptr);
    for (int k = 0; k < 1000; ++k) hash_table_put(table, K(k), K(k));
    const long allocations = vt::library_allocations();
    hash_table_clear(table);
    EXPECT_EQ(hash_table_get_size(table), 0);
    EXPECT_TRUE(walk(table).empty());
    Model model;
    for (int k = 0; k < 1000; ++k) {
        hash_table_put(table, K(k + 5000), K(k));
        model[k + 5000] = k;
    }
    EXPECT_EQ(vt::library_allocations(), allocations);  // the cleared slots were enough
    expect_same(table, model);
    hash_table_delete(table);
}

// Puts within a reserve allocate nothing; churn that leaves removed slots behind purges them
// in place, at the same size, instead of doubling for ever.
TEST(HashTable, ReserveAndChurnAllocateBoundedly) {
    VT_REQUIRE_INJECTOR();
    for (int quality : {0, 2}) {
        Hashing hashing{quality};
        hash_table_t table = hash_table_new(counted_hash, counted_compare, &hashing);
        const int n = quality == 0 ? 10000 : 100;
        ASSERT_EQ(hash_table_reserve(table, n), 1);
        const long after_reserve = vt::library_allocations();
        for (int k = 0; k < n; ++k) ASSERT_EQ(hash_table_put(table, K(k), K(k)), 1);
        EXPECT_EQ(vt::library_allocations(), after_reserve);
        ASSERT_EQ(hash_table_reserve(table, n), 1);
        EXPECT_EQ(vt::library_allocations(), after_reserve);
        // Remove the oldest, put a new one: the size stays n / 2.
        Model model;
        for (int k = 0; k < n; ++k) {
            if (k < n / 2)
                hash_table_remove(table, K(k), nullptr);
            else
                model[k] = k;
        }
        for (int k = n; k < 50 * n; ++k) {
            ASSERT_EQ(hash_table_remove(table, K(k - n / 2), nullptr), 1);
            model.erase(k - n / 2);
            ASSERT_EQ(hash_table_put(table, K(k), K(k)), 1);
            model[k] = k;
        }
        // The entries fill less than 20/32 of the reserved slots, so each time the removed
        // slots use up the room they are purged in place: churn of 50n changes allocates
        // nothing (doubling would have grown the table many times).
        EXPECT_EQ(vt::library_allocations(), after_reserve);
        expect_same(table, model);
        hash_table_delete(table);
    }
}

// Every allocation (the record, the first slots, each growth, a reserve) failed in turn: the
// call refuses with MEMORY_ALLOCATION and leaves the table exactly as it was.
TEST(HashTable, EveryAllocationFailureLeavesTheTableAsItWas) {
    VT_REQUIRE_INJECTOR();
    const long live = vt::library_live_blocks();
    int failures = vt::for_each_allocation_failure([&](int) {
        hash_table_t table =
            hash_table_new(hash_table_hash_integer, vardelo_compare_integers, nullptr);
        if (table == nullptr) {
            EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
            EXPECT_EQ(vt::library_live_blocks(), live);
            return;
        }
        Model model;
        std::vector<intptr_t> order_before;
        for (int k = 0; k < 600; ++k) {
            const bool reserve = k % 150 == 149;
            // A value that needs the whole pointer widens the slots, once it gets through.
            const intptr_t value = k % 200 == 199 ? -k : k;
            std::map<intptr_t, intptr_t> before = walk(table);
            std::vector<intptr_t> order;
            hash_table_cursor_t cursor;
            hash_table_cursor_init(&cursor, table);
            void *key = nullptr;
            while (hash_table_cursor_next(&cursor, &key, nullptr) == 1) order.push_back(V(key));
            vardelo_errno = NOT_EXCEPTION;
            // Half the puts through the insertion with a cursor, which refuses as they do and
            // then leaves its cursor untouched.
            hash_table_cursor_t placed{nullptr, -7};
            const int32_t result = reserve    ? hash_table_reserve(table, 4 * k)
                                   : k % 2 == 0 ? hash_table_put(table, K(k * 13), K(value))
                                                : hash_table_cursor_insert(&placed, table,
                                                                           K(k * 13), K(value));
            if (result == -1 && !reserve && k % 2 == 1) {
                EXPECT_EQ(placed.table, nullptr);
                EXPECT_EQ(placed.position, -7);
            }
            if (result == -1) {
                EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
                EXPECT_EQ(walk(table), before);
                std::vector<intptr_t> order_after;
                hash_table_cursor_init(&cursor, table);
                while (hash_table_cursor_next(&cursor, &key, nullptr) == 1)
                    order_after.push_back(V(key));
                EXPECT_EQ(order_after, order) << "a failed growth moved entries";
                continue;
            }
            if (!reserve) model[k * 13] = value;
        }
        expect_same(table, model);
        hash_table_delete(table);
        EXPECT_EQ(vt::library_live_blocks(), live);
    });
    // The record, the first slots, every doubling up to 1024 slots, the widening and the
    // reserves.
    EXPECT_GE(failures, 9);
}

}  // namespace
