// The hash map: ordered entries over the red-black tree, its refusals and report lines, value
// searches and the removal by value, nested iterations through the handler stack, random
// sequences against std::map, and allocation failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <vardelo/hash_map.h>

#include "support.h"
#include "tree_support.h"
#include "tree_transcript.h"

namespace {

using vt::K;
using vt::V;

std::vector<std::pair<intptr_t, intptr_t>> entries(hash_map_t map) {
    std::vector<std::pair<intptr_t, intptr_t>> out;
    // Iterating an empty map is refused with a code and a report, so the helper returns early and
    // leaves the caller's log and code untouched.
    if (hash_map_get_size(map) == 0) return out;
    hash_map_iterate(
        map,
        [](void *key, void *value, void *context) {
            // The handler captures nothing, as it is passed as a plain function pointer, so the
            // output vector travels through the context argument.
            static_cast<std::vector<std::pair<intptr_t, intptr_t>> *>(context)->emplace_back(
                V(key), V(value));
        },
        &out);
    return out;
}

hash_map_t make_map(std::initializer_list<std::pair<intptr_t, intptr_t>> items) {
    hash_map_t map = hash_map_new();
    // Putting a new key into a map that already has entries can write the search's report, so
    // tests that count reports open their log after this helper or take a baseline.
    for (auto [k, v] : items) hash_map_put(map, K(k), K(v), vt::compare_ints, nullptr);
    return map;
}

TEST(HashMapPut, FirstPutNeedsNoComparisonTheSecondDoes) {
    hash_map_t map = hash_map_new();
    // With no entry to compare against, a null comparison is accepted. The null result means that
    // no earlier value was replaced.
    EXPECT_EQ(hash_map_put(map, K(1), K(10), nullptr, nullptr), nullptr);
    EXPECT_EQ(hash_map_get_size(map), 1);
    vt::LogCapture log;
    // A refused put returns null just as a fresh insertion does, so the caller has to look at the
    // code to tell them apart.
    EXPECT_EQ(vt::errno_after(
                  [&] { EXPECT_EQ(hash_map_put(map, K(2), K(20), nullptr, nullptr), nullptr); }),
              NULL_POINTER);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/hash_map"});
    EXPECT_EQ(hash_map_get_size(map), 1);
    hash_map_delete(map);
}

TEST(HashMapPut, KeysComeBackInOrderAndEqualKeysReplaceTheValue) {
    // Two distinct objects with the same value 2 compare equal but have different addresses, which
    // shows whose pointer the map keeps.
    vt::Item first{2, 1}, again{2, 2};
    hash_map_t map = hash_map_new();
    // Items 3 and 1 live on the heap and are deleted at the end of the test, while the item with
    // value 2 is on the stack.
    for (vt::Item *item : {new vt::Item{3, 0}, new vt::Item{1, 0}, &first})
        hash_map_put(map, item, K(item->value * 10), vt::compare_items, nullptr);
    std::vector<void *> keys;
    hash_map_iterate_keys(map, vt::record_key, &keys);
    std::vector<int> order;
    for (void *k : keys) order.push_back(static_cast<vt::Item *>(k)->value);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // The replaced value comes back: item 2 was stored with 2 * 10 = 20.
    EXPECT_EQ(V(hash_map_put(map, &again, K(99), vt::compare_items, nullptr)), 20);
    EXPECT_EQ(hash_map_get_size(map), 3);
    keys.clear();
    hash_map_iterate_keys(map, vt::record_key, &keys);
    EXPECT_EQ(keys[1], &first);  // the first key put stays
    std::vector<void *> values;
    hash_map_iterate_values(map, vt::record_key, &values);
    EXPECT_EQ(vt::values(values), (std::vector<intptr_t>{10, 99, 30}));
    // The keys belong to the test and not to the map. In key order, positions 0 and 2 are the two
    // heap items, and position 1 is the stack item, which must not be deleted.
    delete static_cast<vt::Item *>(keys[0]);
    delete static_cast<vt::Item *>(keys[2]);
    hash_map_delete(map);
}

TEST(HashMapKeys, AbsentKeysWriteTheSearchReportAndStillAnswer) {
    hash_map_t map = make_map({{1, 10}, {2, 20}});
    for (auto call : std::vector<std::function<int32_t()>>{
             [&] { return hash_map_contains_key(map, K(5), vt::compare_ints, nullptr); },
             [&] { return hash_map_remove_key(map, K(5), vt::compare_ints, nullptr); }}) {
        vt::LogCapture log;
        // A miss answers 0 and still sets a code, so the result and not the code tells a miss from
        // a refusal, which answers -1.
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(call(), 0); }), NULL_POINTER);
        EXPECT_EQ(log.reports(), 1);
    }
    // A new key: the search's report comes first (the tree's rebalancing may add its own).
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] { hash_map_put(map, K(3), K(30), vt::compare_ints, nullptr); }),
              NULL_POINTER);
    ASSERT_GE(log.reports(), 1);
    EXPECT_EQ(log.report_modules()[0], "src/binary_tree_common");
    // The key was stored although the put left NULL_POINTER behind, so that code alone does not
    // mean a failed put.
    EXPECT_EQ(hash_map_contains_key(map, K(3), vt::compare_ints, nullptr), 1);
    hash_map_delete(map);
}

TEST(HashMapKeys, EmptyMapIsRefusedWithInvalidInput) {
    hash_map_t map = hash_map_new();
    bool called = false;
    auto handler = [](void *, void *, void *context) { *static_cast<bool *>(context) = true; };
    struct Case {
        const char *name;
        std::function<void()> call;
    };
    // Each lambda checks the result of its call where there is one, and the loop below checks the
    // code and the report that all of them share.
    const std::vector<Case> cases = {
        {"contains key",
         [&] { EXPECT_EQ(hash_map_contains_key(map, K(1), vt::compare_ints, nullptr), -1); }},
        {"remove key",
         [&] { EXPECT_EQ(hash_map_remove_key(map, K(1), vt::compare_ints, nullptr), -1); }},
        {"contains value",
         [&] { EXPECT_EQ(hash_map_contains_value(map, K(1), vt::compare_ints, nullptr), -1); }},
        {"remove value",
         [&] { EXPECT_EQ(hash_map_remove_value(map, K(1), vt::compare_ints, nullptr), -1); }},
        {"iterate", [&] { hash_map_iterate(map, handler, &called); }},
        {"iterate keys", [&] { hash_map_iterate_keys(map, vt::record_key, &called); }},
        {"iterate values", [&] { hash_map_iterate_values(map, vt::record_key, &called); }},
    };
    for (const Case &c : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), INVALID_INPUT) << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/hash_map"}) << c.name;
    }
    // The refusal comes before any handler runs, so the flag is still unset.
    EXPECT_FALSE(called);
    EXPECT_EQ(hash_map_is_empty(map), 1);
    hash_map_delete(map);
}

TEST(HashMapKeys, RemovalFromAOneEntryMap) {
    hash_map_t map = make_map({{4, 40}});
    {
        vt::LogCapture log;
        // With one entry a miss is answered without a report, unlike the miss in the two-entry map
        // of the test above.
        EXPECT_EQ(hash_map_remove_key(map, K(5), vt::compare_ints, nullptr), 0);
        EXPECT_EQ(log.reports(), 0);
    }
    EXPECT_EQ(hash_map_remove_key(map, K(4), vt::compare_ints, nullptr), 1);
    // Removing the last entry leaves a null root, and the map object itself stays alive for the
    // size and emptiness calls.
    EXPECT_EQ(hash_map_get_internal_representation(map), nullptr);
    EXPECT_EQ(hash_map_get_size(map), 0);
    EXPECT_EQ(hash_map_is_empty(map), 1);
    hash_map_delete(map);
}

TEST(HashMapValues, RemovalTakesTheFirstMatchingEntryInKeyOrder) {
    hash_map_t map = make_map({{7, 1}, {3, 1}, {5, 2}});
    EXPECT_EQ(hash_map_contains_value(map, K(2), vt::compare_ints, nullptr), 1);
    EXPECT_EQ(hash_map_contains_value(map, K(9), vt::compare_ints, nullptr), 0);
    // Value 1 stands under keys 7 and 3. Key 7 was put first, but the scan runs in key order, so
    // the entry of key 3 goes and 7 stays.
    EXPECT_EQ(hash_map_remove_value(map, K(1), vt::compare_ints, nullptr), 1);
    EXPECT_EQ(entries(map), (std::vector<std::pair<intptr_t, intptr_t>>{{5, 2}, {7, 1}}));
    EXPECT_EQ(hash_map_remove_value(map, K(9), vt::compare_ints, nullptr), 0);
    EXPECT_EQ(hash_map_get_size(map), 2);
    hash_map_delete(map);
}

TEST(HashMapValues, RemovalWorksWhateverTheKeyOrderAndForNullKeys) {
    // Values run against the keys, so the value comparison does not order the keys.
    hash_map_t map = hash_map_new();
    // Key k holds 100 - k, so values fall as keys rise. Key 0 is the null pointer, which must
    // count as an ordinary key.
    for (intptr_t k = 0; k < 40; ++k)
        hash_map_put(map, K(k), K(100 - k), vt::compare_ints, nullptr);
    // The values 100, 61, 77, 80 and 95 belong to keys 0, 39, 23, 20 and 5. Each removal must take
    // out exactly that key, which the three checks confirm from the value side and the key side.
    for (intptr_t v : {100, 61, 77, 80, 95}) {  // 100 is the entry under the null key
        EXPECT_EQ(hash_map_remove_value(map, K(v), vt::compare_ints, nullptr), 1) << v;
        EXPECT_EQ(hash_map_contains_value(map, K(v), vt::compare_ints, nullptr), 0) << v;
        EXPECT_EQ(hash_map_contains_key(map, K(100 - v), vt::compare_ints, nullptr), 0) << v;
    }
    EXPECT_EQ(hash_map_get_size(map), 35);
    // With key 0 gone, the smallest entry is key 1 with 100 - 1 = 99.
    EXPECT_EQ(entries(map).front(), (std::pair<intptr_t, intptr_t>{1, 99}));
    hash_map_delete(map);
}

TEST(HashMapValues, ValueComparisonGetsTheSearchedValueFirst) {
    hash_map_t map = make_map({{1, 10}, {2, 20}, {3, 30}});
    std::vector<std::pair<intptr_t, intptr_t>> calls;
    auto record = [](void *x, void *y, void *context) -> int32_t {
        static_cast<std::vector<std::pair<intptr_t, intptr_t>> *>(context)->emplace_back(V(x),
                                                                                         V(y));
        return vt::compare_ints(x, y, nullptr);
    };
    EXPECT_EQ(hash_map_contains_value(map, K(20), record, &calls), 1);
    // The scan goes in key order and stops at the first match, so 30 is never compared, and the
    // searched value 20 is the first argument both times.
    EXPECT_EQ(calls, (std::vector<std::pair<intptr_t, intptr_t>>{{20, 10}, {20, 20}}));
    hash_map_delete(map);
}

// Context shared by both levels of iteration: outer counts the calls of the outer handler, found
// sums its lookups, and inner lists the keys that the nested iterations pass.
struct Nested {
    hash_map_t map;
    int outer = 0;
    std::vector<intptr_t> inner;
    int found = 0;
};

TEST(HashMapIterate, HandlersMayUseTheMapTheyIterate) {
    vardelo_init();
    Nested n;
    n.map = make_map({{3, 30}, {1, 10}, {2, 20}});
    hash_map_iterate(
        n.map,
        [](void *key, void *, void *context) {
            auto *self = static_cast<Nested *>(context);
            ++self->outer;
            self->found += hash_map_contains_key(self->map, key, vt::compare_ints, nullptr);
            // The key is already present, so this replaces a value and adds no entry while the
            // outer iteration is running.
            hash_map_put(self->map, key, K(V(key) * 100), vt::compare_ints, nullptr);
            // The nested iteration brings its own handler and context. Once it ends, the outer
            // iteration must go on with its own pair, or the counts below would not come to three.
            hash_map_iterate_keys(
                self->map,
                [](void *k, void *c) { static_cast<Nested *>(c)->inner.push_back(V(k)); }, self);
        },
        &n);
    EXPECT_EQ(n.outer, 3);
    EXPECT_EQ(n.found, 3);
    // Each of the three outer calls walks all three keys, giving nine in order.
    EXPECT_EQ(n.inner, (std::vector<intptr_t>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(entries(n.map),
              (std::vector<std::pair<intptr_t, intptr_t>>{{1, 100}, {2, 200}, {3, 300}}));
    hash_map_delete(n.map);
    vardelo_finish();
}

TEST(HashMapClear, MapStaysUsable) {
    hash_map_t map = make_map({{1, 1}, {2, 2}, {3, 3}});
    hash_map_clear(map);
    EXPECT_EQ(hash_map_get_size(map), 0);
    EXPECT_EQ(hash_map_get_internal_representation(map), nullptr);
    hash_map_put(map, K(8), K(80), vt::compare_ints, nullptr);
    EXPECT_EQ(hash_map_get_size(map), 1);
    EXPECT_EQ(entries(map), (std::vector<std::pair<intptr_t, intptr_t>>{{8, 80}}));
    // The second clear meets a map that is already empty, and deleting must still work after it.
    hash_map_clear(map);
    hash_map_clear(map);
    hash_map_delete(map);
}

TEST(HashMapChecks, NullHandlesAndCallbacks) {
    hash_map_t map = make_map({{1, 1}});
    auto c = vt::compare_ints;
    struct Case {
        const char *name;
        std::function<void()> call;
    };
    // Every case spoils one argument and keeps the others valid, so the refusal can be traced to
    // that argument. The map has an entry, which keeps the empty-map refusal out of the way.
    const std::vector<Case> cases = {
        {"put", [&] { EXPECT_EQ(hash_map_put(nullptr, K(1), K(1), c, nullptr), nullptr); }},
        {"contains key map",
         [&] { EXPECT_EQ(hash_map_contains_key(nullptr, K(1), c, nullptr), -1); }},
        {"contains key compare",
         [&] { EXPECT_EQ(hash_map_contains_key(map, K(1), nullptr, nullptr), -1); }},
        {"remove key map", [&] { EXPECT_EQ(hash_map_remove_key(nullptr, K(1), c, nullptr), -1); }},
        {"remove key compare",
         [&] { EXPECT_EQ(hash_map_remove_key(map, K(1), nullptr, nullptr), -1); }},
        {"contains value map",
         [&] { EXPECT_EQ(hash_map_contains_value(nullptr, K(1), c, nullptr), -1); }},
        {"contains value compare",
         [&] { EXPECT_EQ(hash_map_contains_value(map, K(1), nullptr, nullptr), -1); }},
        {"remove value map",
         [&] { EXPECT_EQ(hash_map_remove_value(nullptr, K(1), c, nullptr), -1); }},
        {"remove value compare",
         [&] { EXPECT_EQ(hash_map_remove_value(map, K(1), nullptr, nullptr), -1); }},
        {"iterate map",
         [&] {
             hash_map_iterate(
                 nullptr, [](void *, void *, void *) {}, nullptr);
         }},
        {"iterate handler", [&] { hash_map_iterate(map, nullptr, nullptr); }},
        {"keys handler", [&] { hash_map_iterate_keys(map, nullptr, nullptr); }},
        {"values map", [&] { hash_map_iterate_values(nullptr, vt::record_key, nullptr); }},
        {"clear", [] { hash_map_clear(nullptr); }},
        {"delete", [] { hash_map_delete(nullptr); }},
        {"size", [] { EXPECT_EQ(hash_map_get_size(nullptr), -1); }},
        {"empty", [] { EXPECT_EQ(hash_map_is_empty(nullptr), -1); }},
        {"representation",
         [] { EXPECT_EQ(hash_map_get_internal_representation(nullptr), nullptr); }},
    };
    for (const Case &cs : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(cs.call), NULL_POINTER) << cs.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/hash_map"}) << cs.name;
    }
    hash_map_delete(map);
}

TEST(HashMapRandom, SequencesAgainstAnOrderedMap) {
    std::mt19937 rng(31337);
    hash_map_t map = hash_map_new();
    std::map<intptr_t, intptr_t> model;
    for (int step = 0; step < 4000; ++step) {
        // Keys come from 150 values and stored values from 40, so replaced keys, misses and
        // repeated values all turn up often in 4000 steps.
        const intptr_t k = rng() % 150;
        const intptr_t v = rng() % 40;
        const int op = static_cast<int>(rng() % 6);
        if (op <= 1) {
            auto it = model.find(k);
            // A new key returns null, which reads as 0, the same number an old value of 0 gives.
            // The model therefore expects 0 in both cases.
            const intptr_t old = it == model.end() ? 0 : it->second;
            EXPECT_EQ(V(hash_map_put(map, K(k), K(v), vt::compare_ints, nullptr)), old);
            model[k] = v;
        } else if (model.empty()) {
            // An empty map refuses lookups and removals with -1 where the model would say 0, so
            // such steps are skipped.
            continue;
        } else if (op == 2) {
            // Erasing from the model yields 0 or 1, the same answers the map gives for a miss and
            // a removal.
            EXPECT_EQ(hash_map_remove_key(map, K(k), vt::compare_ints, nullptr),
                      static_cast<int32_t>(model.erase(k)));
        } else if (op == 3) {
            EXPECT_EQ(hash_map_contains_key(map, K(k), vt::compare_ints, nullptr),
                      static_cast<int32_t>(model.count(k)));
        } else {
            // The model is searched in key order for the first entry holding the value, because
            // that is the one a removal by value must take.
            auto it = model.begin();
            while (it != model.end() && it->second != v) ++it;
            if (op == 4) {
                EXPECT_EQ(hash_map_remove_value(map, K(v), vt::compare_ints, nullptr),
                          it != model.end() ? 1 : 0);
                if (it != model.end()) model.erase(it);
            } else {
                EXPECT_EQ(hash_map_contains_value(map, K(v), vt::compare_ints, nullptr),
                          it != model.end() ? 1 : 0);
            }
        }
        ASSERT_EQ(hash_map_get_size(map), static_cast<int32_t>(model.size()));
        // The size is compared on every step that gets here, the full contents just now and then
        // to keep the run short.
        if (step % 100 == 0) {
            ASSERT_EQ(entries(map),
                      (std::vector<std::pair<intptr_t, intptr_t>>(model.begin(), model.end())));
        }
    }
    hash_map_delete(map);
}

// ----- entry handles (1.2) ---------------------------------------------------------------------

std::vector<std::pair<intptr_t, intptr_t>> walked_forward(hash_map_entry_t from) {
    std::vector<std::pair<intptr_t, intptr_t>> out;
    // Stepping past the last entry gives null, which ends the loop; an empty map starts with null
    // and yields an empty list.
    for (hash_map_entry_t e = from; e != nullptr; e = hash_map_entry_next(e))
        out.emplace_back(V(hash_map_entry_get_key(e)), V(hash_map_entry_get_value(e)));
    return out;
}

TEST(HashMapEntries, WalksAndBoundsAgainstAnOrderedMap) {
    std::mt19937 rng(11);
    hash_map_t map = hash_map_new();
    std::map<intptr_t, intptr_t> model;
    vt::LogCapture log;
    for (int i = 0; i < 2000; ++i) {
        // Keys are even numbers from 2 to 3000, so odd probes always fall into gaps. Repeated
        // draws put the same value again.
        const intptr_t k = 2 * intptr_t(rng() % 1500) + 2;
        hash_map_put(map, K(k), K(k * 10), vt::compare_ints, nullptr);
        model[k] = k * 10;
    }
    const std::vector<std::pair<intptr_t, intptr_t>> all(model.begin(), model.end());
    // The puts above may have written search reports, so later checks compare with this count
    // instead of zero.
    const int reports = log.reports();
    vardelo_errno = NOT_EXCEPTION;
    EXPECT_EQ(walked_forward(hash_map_first(map)), all);
    std::vector<std::pair<intptr_t, intptr_t>> backward;
    for (hash_map_entry_t e = hash_map_last(map); e != nullptr; e = hash_map_entry_prev(e))
        backward.emplace_back(V(hash_map_entry_get_key(e)), V(hash_map_entry_get_value(e)));
    const std::vector<std::pair<intptr_t, intptr_t>> reversed(all.rbegin(), all.rend());
    EXPECT_EQ(backward, reversed);
    // The probes run from below the smallest possible key to beyond the largest, so they cover
    // hits, gaps and both ends.
    for (intptr_t probe = 0; probe <= 3003; ++probe) {
        hash_map_entry_t lower = hash_map_lower_bound(map, K(probe), vt::compare_ints, nullptr);
        // The lower bound is the first key not below the probe and the upper bound the first key
        // above it. They differ just when the probe itself is stored: with 10 and 12 present,
        // probe 10 gives 10 and 12, and probe 11 gives 12 twice.
        hash_map_entry_t upper = hash_map_upper_bound(map, K(probe), vt::compare_ints, nullptr);
        auto lo = model.lower_bound(probe), up = model.upper_bound(probe);
        ASSERT_EQ(lower == nullptr, lo == model.end()) << probe;
        ASSERT_EQ(upper == nullptr, up == model.end()) << probe;
        if (lower != nullptr) {
            ASSERT_EQ(V(hash_map_entry_get_key(lower)), lo->first);
        }
        if (upper != nullptr) {
            ASSERT_EQ(V(hash_map_entry_get_key(upper)), up->first);
        }
    }
    // Ends and misses are answers: no code, no report.
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    EXPECT_EQ(log.reports(), reports);
    hash_map_delete(map);
}

TEST(HashMapEntries, BoundsCallTheComparisonProbeFirst) {
    hash_map_t map = make_map({{10, 1}, {20, 2}, {30, 3}});
    struct Seen {
        std::vector<std::pair<intptr_t, intptr_t>> calls;
    } seen;
    auto recording = [](void *x, void *y, void *context) -> int32_t {
        static_cast<Seen *>(context)->calls.emplace_back(V(x), V(y));
        return vt::compare_ints(x, y, nullptr);
    };
    hash_map_entry_t e = hash_map_lower_bound(map, K(15), recording, &seen);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(V(hash_map_entry_get_key(e)), 20);
    ASSERT_FALSE(seen.calls.empty());
    // This check runs before the next two searches, which add calls with probes 20 and 30 to the
    // same list.
    for (auto [probe, stored] : seen.calls) EXPECT_EQ(probe, 15) << stored;
    // An upper bound passes over an equal key, so 20 leads to 30, and 30, the largest key, leads
    // to null.
    EXPECT_EQ(V(hash_map_entry_get_key(hash_map_upper_bound(map, K(20), recording, &seen))), 30);
    EXPECT_EQ(hash_map_upper_bound(map, K(30), recording, &seen), nullptr);
    hash_map_delete(map);
}

TEST(HashMapEntries, HandlesSurviveTheRemovalOfOtherEntries) {
    std::mt19937 rng(5);
    hash_map_t map = hash_map_new();
    std::map<intptr_t, hash_map_entry_t> handles;
    vt::LogCapture quiet;
    // Each value is the negated key and so is unique, which lets a removal by value hit one known
    // entry.
    for (intptr_t k = 1; k <= 400; ++k) hash_map_put(map, K(k), K(-k), vt::compare_ints, nullptr);
    // All handles are taken once, before the first removal, and never refreshed.
    for (hash_map_entry_t e = hash_map_first(map); e != nullptr; e = hash_map_entry_next(e))
        handles[V(hash_map_entry_get_key(e))] = e;
    std::vector<intptr_t> order;
    for (intptr_t k = 1; k <= 400; ++k) order.push_back(k);
    std::shuffle(order.begin(), order.end(), rng);
    for (size_t i = 0; i < order.size(); ++i) {
        const intptr_t gone = order[i];
        // Removals alternate between key and value, so both paths must unlink the node itself. A
        // removal that moved a neighbour's entry into the removed node would leave that
        // neighbour's handle pointing at the wrong place.
        if (i % 2 == 0)
            ASSERT_EQ(hash_map_remove_key(map, K(gone), vt::compare_ints, nullptr), 1);
        else
            ASSERT_EQ(hash_map_remove_value(map, K(-gone), vt::compare_ints, nullptr), 1);
        // The handle of a removed entry is dropped at once, since it must not be used again.
        handles.erase(gone);
        if (handles.empty()) break;
        // Every remaining handle still reads its entry and steps to its neighbour in order.
        for (auto it = handles.begin(); it != handles.end(); ++it) {
            ASSERT_EQ(V(hash_map_entry_get_key(it->second)), it->first);
            auto next = std::next(it);
            // The step is compared by handle and not by key, so the neighbour must still be the
            // very same entry object.
            hash_map_entry_t step = hash_map_entry_next(it->second);
            ASSERT_EQ(step, next == handles.end() ? nullptr : next->second);
        }
    }
    hash_map_delete(map);
}

TEST(HashMapEntries, SetValueEmptyMapsAndRefusals) {
    hash_map_t map = make_map({{1, 10}, {2, 20}});
    hash_map_entry_t second = hash_map_entry_next(hash_map_first(map));
    // The value is written through the handle, without a search or a comparison, and the lookup
    // below sees it.
    hash_map_entry_set_value(second, K(99));
    void *value = nullptr;
    EXPECT_EQ(hash_map_get(map, K(2), vt::compare_ints, nullptr, &value), 1);
    EXPECT_EQ(V(value), 99);
    EXPECT_EQ(hash_map_entry_next(second), nullptr);
    EXPECT_EQ(hash_map_entry_prev(hash_map_first(map)), nullptr);
    // Clearing ends the life of the handle taken above, so it is not used after this point.
    hash_map_clear(map);
    vt::LogCapture log;
    vardelo_errno = NOT_EXCEPTION;
    // On an empty map these four calls answer null without a code or a report, while the lookups
    // and removals by key or value refuse such a map with INVALID_INPUT.
    EXPECT_EQ(hash_map_first(map), nullptr);
    EXPECT_EQ(hash_map_last(map), nullptr);
    EXPECT_EQ(hash_map_lower_bound(map, K(1), vt::compare_ints, nullptr), nullptr);
    EXPECT_EQ(hash_map_upper_bound(map, K(1), vt::compare_ints, nullptr), nullptr);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    EXPECT_EQ(log.reports(), 0);
    // The map is empty here, yet a lower bound without a comparison function is still refused, so
    // the argument check comes before the answer for an empty map.
    const std::vector<std::function<void()>> refused = {
        [] { EXPECT_EQ(hash_map_first(nullptr), nullptr); },
        [] { EXPECT_EQ(hash_map_last(nullptr), nullptr); },
        [&] { EXPECT_EQ(hash_map_lower_bound(map, K(1), nullptr, nullptr), nullptr); },
        [&] { EXPECT_EQ(hash_map_upper_bound(nullptr, K(1), vt::compare_ints, nullptr), nullptr); },
        [] { EXPECT_EQ(hash_map_entry_next(nullptr), nullptr); },
        [] { EXPECT_EQ(hash_map_entry_prev(nullptr), nullptr); },
        [] { EXPECT_EQ(hash_map_entry_get_key(nullptr), nullptr); },
        [] { EXPECT_EQ(hash_map_entry_get_value(nullptr), nullptr); },
        [] { hash_map_entry_set_value(nullptr, K(1)); },
    };
    for (const auto &call : refused) EXPECT_EQ(vt::errno_after(call), NULL_POINTER);
    // One report for each refused call, counted over the whole list because the log was opened
    // before it.
    EXPECT_EQ(log.reports(), static_cast<int>(refused.size()));
    hash_map_delete(map);
}

TEST(HashMapMemory, FailedPutsAddNothingAndNothingLeaks) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    // The next allocation is made to fail, which is the map object itself; passing 0 afterwards
    // switches the failures off again.
    vt::fail_nth_allocation(1);
    EXPECT_EQ(hash_map_new(), nullptr);
    vt::fail_nth_allocation(0);
    int failures = 0;
    vt::for_each_allocation_failure([&](int) {
        hash_map_t map = hash_map_new();
        // When the map itself could not be made there is nothing to delete, so the round checks
        // for leaks and ends.
        if (map == nullptr) {
            ++failures;
            EXPECT_EQ(vt::library_live_blocks(), before);
            return;
        }
        std::map<intptr_t, intptr_t> stored;
        // Key 5 comes twice with the same value 10, so the expected contents are the same whether
        // or not the replacing put succeeded.
        for (intptr_t k : {5, 2, 8, 1, 9, 5}) {
            hash_map_put(map, K(k), K(k * 2), vt::compare_ints, nullptr);
            // A put counts as stored when the size grew. That works for a failed put, which adds
            // nothing, and for a replacement, where the model already holds the key.
            if (hash_map_get_size(map) > static_cast<int32_t>(stored.size())) stored[k] = k * 2;
        }
        if (vt::injected_failure_happened()) ++failures;
        EXPECT_EQ(entries(map),
                  (std::vector<std::pair<intptr_t, intptr_t>>(stored.begin(), stored.end())));
        hash_map_delete(map);
        EXPECT_EQ(vt::library_live_blocks(), before);
    });
    // The map, then one block per put: the first entry, four new keys and a replacement.
    EXPECT_EQ(failures, 1 + 1 + 4 + 1);
    // Each put of a new key allocates one block (entry pair, node and colour record) before its
    // search: a failure is the refusal for an entry pair not made, before any comparison.
    {
        hash_map_t map = make_map({{1, 1}});
        const long live = vt::library_live_blocks();
        long comparisons = 0;
        vt::LogCapture log;
        // Armed after the map has its first entry, so the failure strikes the put of key 2.
        vt::fail_nth_allocation(1);
        vardelo_errno = NOT_EXCEPTION;
        EXPECT_EQ(hash_map_put(map, K(2), K(2), vt::counting_compare_ints, &comparisons), nullptr);
        EXPECT_TRUE(vt::injected_failure_happened());
        vt::fail_nth_allocation(0);
        EXPECT_EQ(vardelo_errno, NULL_POINTER);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/hash_map"});
        // No comparison ran, so the allocation is made before the search for the key's place.
        EXPECT_EQ(comparisons, 0);
        EXPECT_EQ(hash_map_get_size(map), 1);
        // The count is back at the level from before the put, so a refused put leaves no partial
        // block behind.
        EXPECT_EQ(vt::library_live_blocks(), live);
        EXPECT_EQ(entries(map), (std::vector<std::pair<intptr_t, intptr_t>>{{1, 1}}));
        hash_map_delete(map);
    }
    // Lookups, replacements and removals allocate nothing beyond the replaced put's pair.
    hash_map_t map = make_map({{1, 1}, {2, 2}, {3, 3}});
    // The calls below take out keys 1 and 3 and leave key 2, so the last iteration still has an
    // entry to visit and is not refused as empty.
    const long allocations = vt::library_allocations();
    hash_map_contains_key(map, K(2), vt::compare_ints, nullptr);
    hash_map_contains_value(map, K(3), vt::compare_ints, nullptr);
    hash_map_remove_key(map, K(1), vt::compare_ints, nullptr);
    hash_map_remove_value(map, K(3), vt::compare_ints, nullptr);
    hash_map_iterate_keys(
        map, [](void *, void *) {}, nullptr);
    EXPECT_EQ(vt::library_allocations(), allocations);
    hash_map_delete(map);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

// The outer map ascends; its comparison first searches and grows an inner map that descends
// and a red-black tree that descends. Neither order leaks into the other.
namespace nested {
// A comparison function without captures can reach these through globals alone. The test has to
// set both before the outer map makes its first comparison and keep them until the last one.
hash_map_t inner = nullptr;
red_black_tree_t inner_tree = nullptr;
int32_t descending(void *x, void *y, void *) {
    // Swapping the arguments turns the ascending comparison into a descending one.
    return vt::compare_ints(y, x, nullptr);
}
int32_t ascending_through_inner(void *x, void *y, void *) {
    // Every outer comparison stores its first argument in the inner map, which runs a whole search
    // of its own while the outer search is still under way. A key seen before just replaces its
    // value.
    hash_map_put(inner, x, x, descending, nullptr);
    // The result is dropped; the call is there to run another search with the opposite order
    // inside the outer one.
    red_black_tree_search(inner_tree, x, descending, nullptr);
    return vt::compare_ints(x, y, nullptr);
}
}  // namespace nested

TEST(HashMapNesting, ComparisonsMayUseAnotherMapOrRedBlackTree) {
    vt::LogCapture quiet;  // the inner searches' misses
    nested::inner = hash_map_new();
    nested::inner_tree = red_black_tree_new(K(1));
    // The insertion takes the address of the handle, as the root can change when the tree
    // rebalances.
    for (intptr_t k = 8; k <= 100; k += 7)
        red_black_tree_insert(&nested::inner_tree, K(k), nested::descending, nullptr, 1);
    const std::vector<intptr_t> keys = {50, 20, 80, 13, 33, 60, 93, 40, 73, 53};
    hash_map_t outer = hash_map_new();
    for (intptr_t k : keys)
        hash_map_put(outer, K(k), K(-k), nested::ascending_through_inner, nullptr);
    // If the inner descending order leaked into the outer search, some keys would land on the
    // wrong side and this sorted list would not match the walk.
    std::vector<intptr_t> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    std::vector<intptr_t> walked;
    for (hash_map_entry_t e = hash_map_first(outer); e != nullptr; e = hash_map_entry_next(e))
        walked.push_back(V(hash_map_entry_get_key(e)));
    EXPECT_EQ(walked, sorted);
    // The lookups go through the nesting comparison too, so they also run while the inner map is
    // being written.
    for (intptr_t k : keys)
        EXPECT_EQ(hash_map_contains_key(outer, K(k), nested::ascending_through_inner, nullptr), 1);
    std::vector<intptr_t> inner_walked;
    for (hash_map_entry_t e = hash_map_first(nested::inner); e != nullptr;
         e = hash_map_entry_next(e))
        inner_walked.push_back(V(hash_map_entry_get_key(e)));
    // The list read backwards must ascend, which means that the inner map kept its descending
    // order.
    EXPECT_TRUE(std::is_sorted(inner_walked.rbegin(), inner_walked.rend()));
    // The outer map goes first, while the structures its comparison uses still exist.
    hash_map_delete(outer);
    hash_map_delete(nested::inner);
    red_black_tree_delete(nested::inner_tree);
}

// ----- folded in from the tree review: golden transcripts, records, regressions ----------

// Random sequences of insertions (from the root and from inner handles), removals, searches,
// walks and releases, with every comparison, report and trace line, result, code and shape,
// with a log attached and without, against the golden texts under tests/golden/.
TEST(HashMapTranscripts, RandomSequencesMatchTheGoldenTranscripts) {
    // The two cases differ in their name and in whether a log is attached.
    for (const vt::transcripts::TranscriptCase &c :
         {vt::transcripts::TranscriptCase{"hash_map_logged", vt::transcripts::Kind::kMap, true,
                                          false},
          vt::transcripts::TranscriptCase{"hash_map_silent", vt::transcripts::Kind::kMap, false,
                                          false}}) {
        EXPECT_TRUE(vt::matches_golden(c.name, vt::transcripts::transcript_of(c)));
    }
}

// The map's entries: a put of an equal key keeps the first key pointer and the entry pair, and
// every entry pair stays the same object while its key is present, across removals by key and
// by value; clearing and deleting leave no block behind. Checked against std::map.
TEST(HashMapEntries, PairsStayTheSameObjectsWhileTheirKeysArePresent) {
    const long blocks = vt::library_live_blocks();
    std::mt19937 rng(5);
    hash_map_t map = hash_map_new();
    // What the map must hold for one key: the pointer of the first put, the latest value, and the
    // address of the entry pair noted when the key was inserted.
    struct Entry {
        intptr_t stored_key;
        intptr_t value;
        pair_t pair;
    };
    std::map<intptr_t, Entry> model;  // key / 4 -> entry
    // Looks through all nodes one by one instead of using the map's search, so the check does not
    // depend on the ordering under test. It returns null for an absent key.
    auto pair_of = [&](intptr_t key) -> pair_t {
        std::vector<_bt_node_t *> all = vt::nodes_of(static_cast<_bt_node_t *>(map->root));
        for (_bt_node_t *n : all) {
            // A node's key points to a record whose first field points to the entry pair, hence
            // the two steps.
            auto *p = static_cast<pair_t>(*static_cast<void **>(n->key));
            if (V(p->key) / 4 == key) return p;
        }
        return nullptr;
    };
    // Four neighbouring integers count as one key: 12, 13, 14 and 15 all fall into quarter 3.
    // Equal keys can thus have different pointers, and a swapped key pointer becomes visible.
    auto compare_quarters = [](void *x, void *y, void *) -> int32_t {
        return V(x) / 4 < V(y) / 4 ? -1 : V(x) / 4 > V(y) / 4 ? 1 : 0;
    };
    vt::LogCapture quiet;
    for (int step = 0; step < 4000; ++step) {
        const intptr_t key = intptr_t(rng() % 200 + 1);
        const intptr_t stored = key * 4 + intptr_t(rng() % 4);
        // Values start at 1, so a returned old value is never null and cannot be mistaken for the
        // answer to a new key.
        const intptr_t value = intptr_t(rng() % 60 + 1);
        // Half of the steps put, three in ten remove by key and two in ten remove by value.
        const unsigned what = rng() % 10;
        if (what < 5) {
            void *old = hash_map_put(map, K(stored), K(value), compare_quarters, nullptr);
            auto it = model.find(key);
            if (it == model.end()) {
                EXPECT_EQ(old, nullptr);
                model[key] = Entry{stored, value, pair_of(key)};
            } else {
                EXPECT_EQ(V(old), it->second.value);
                it->second.value = value;
                // A put of an equal key has to reuse the existing pair; a pair allocated afresh
                // and swapped in would show up here as another address.
                EXPECT_EQ(pair_of(key), it->second.pair);
            }
        } else if (model.empty()) {
            // An empty map refuses the removals.
            EXPECT_EQ(hash_map_remove_key(map, K(stored), compare_quarters, nullptr), -1);
        } else if (what < 8) {
            const int32_t removed = hash_map_remove_key(map, K(stored), compare_quarters, nullptr);
            EXPECT_EQ(removed, model.erase(key) == 1 ? 1 : 0);
        } else {
            // The first entry in key order holding the value goes.
            auto it = model.begin();
            while (it != model.end() && it->second.value != value) ++it;
            // Values are plain integers, so they are matched with the ordinary comparison and not
            // by quarters.
            const int32_t removed = hash_map_remove_value(map, K(value), vt::compare_ints, nullptr);
            EXPECT_EQ(removed, it != model.end() ? 1 : 0);
            if (it != model.end()) model.erase(it);
        }
        if (model.empty()) {
            ASSERT_EQ(map->root, nullptr);
            continue;
        }
        // The full check searches all nodes for every key, so it runs on every fortieth step.
        if (step % 40 != 0) continue;
        ASSERT_EQ(hash_map_get_size(map), int32_t(model.size()));
        for (const auto &[k, e] : model) {
            ASSERT_EQ(pair_of(k), e.pair) << k;
            // The key pointer is still the first one: after puts of 13 and then 15 the entry must
            // hold 13.
            EXPECT_EQ(V(e.pair->key), e.stored_key) << k;
            EXPECT_EQ(V(e.pair->value), e.value) << k;
        }
    }
    hash_map_clear(map);
    // A null answer shows that clearing left no old entry under quarter 1, and the map takes
    // entries again.
    EXPECT_EQ(hash_map_put(map, K(4), K(1), compare_quarters, nullptr), nullptr);
    hash_map_delete(map);
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), blocks);
    }
}

}  // namespace

// ----- insertion with an entry handle (1.2) ----------------------------------------------------

namespace insert_entry {

// The map's tree, node by node in preorder: each entry's key and its node's colour.
std::vector<std::pair<intptr_t, int>> shape(hash_map_t map) {
    std::vector<std::pair<intptr_t, int>> out;
    std::vector<_bt_node_t *> stack;
    if (map->root != nullptr) stack.push_back(map->root);
    // The right child is pushed before the left, so the left is handled first and the list comes
    // out in preorder. The preorder of distinct keys in a search tree fixes its shape, so equal
    // lists mean equal trees, colours included.
    while (!stack.empty()) {
        _bt_node_t *n = stack.back();
        stack.pop_back();
        auto *record = static_cast<_red_black_tree_node_t *>(n->key);
        out.emplace_back(V(static_cast<pair_t>(record->key)->key), record->color);
        if (n->right != nullptr) stack.push_back(n->right);
        if (n->left != nullptr) stack.push_back(n->left);
    }
    return out;
}

int32_t probe_first_ints(void *x, void *y, void *context) {
    // Notes the first argument of each call, so that the test can check that the probe comes
    // before the stored key.
    static_cast<std::vector<intptr_t> *>(context)->push_back(V(x));
    return vt::compare_ints(x, y, nullptr);
}

}  // namespace insert_entry

// New keys build exactly the tree hash_map_put builds; present keys keep their key and value;
// the handle is the key's entry either way. Against std::map, mixed with puts and removals.
TEST(HashMapInsertEntry, BuildsWhatPutBuildsAndKeepsPresentEntries) {
    std::mt19937 rng(77);
    hash_map_t by_insert = hash_map_new(), by_put = hash_map_new();
    std::map<intptr_t, intptr_t> model;
    for (int step = 0; step < 6000; ++step) {
        const intptr_t k = rng() % 400, v = rng() % 1000;
        const unsigned op = rng() % 10;
        if (op < 6) {
            hash_map_entry_t entry = nullptr;
            std::vector<intptr_t> probes;
            const int32_t r = hash_map_insert_entry(by_insert, K(k), K(v),
                                                    insert_entry::probe_first_ints, &probes, &entry);
            ASSERT_EQ(r, model.count(k) ? 0 : 1);
            for (intptr_t p : probes) ASSERT_EQ(p, k);  // compare(key, stored key)
            // Just new keys go to the second map, because hash_map_put would overwrite a present
            // value that the insertion under test keeps.
            if (r == 1) hash_map_put(by_put, K(k), K(v), vt::compare_ints, nullptr);
            // Emplacing leaves an existing entry as it is, which is the behaviour expected of the
            // map.
            model.emplace(k, v);
            ASSERT_NE(entry, nullptr);
            ASSERT_EQ(V(hash_map_entry_get_key(entry)), k);
            // Compared with the model's value and not with v: if the key was present, the handle
            // must show the old value.
            ASSERT_EQ(V(hash_map_entry_get_value(entry)), model[k]);
        } else if (!model.empty()) {
            const int32_t erased = static_cast<int32_t>(model.erase(k));
            ASSERT_EQ(hash_map_remove_key(by_insert, K(k), vt::compare_ints, nullptr), erased);
            ASSERT_EQ(hash_map_remove_key(by_put, K(k), vt::compare_ints, nullptr), erased);
        }
        ASSERT_EQ(hash_map_get_size(by_insert), static_cast<int32_t>(model.size()));
        if (step % 200 == 0) {
            ASSERT_EQ(entries(by_insert),
                      (std::vector<std::pair<intptr_t, intptr_t>>(model.begin(), model.end())));
            ASSERT_EQ(insert_entry::shape(by_insert), insert_entry::shape(by_put));
        }
    }
    // The last step is 5999, which the check on every 200th step does not cover, so the final
    // trees are compared once more.
    ASSERT_EQ(insert_entry::shape(by_insert), insert_entry::shape(by_put));
    hash_map_delete(by_insert);
    hash_map_delete(by_put);
}

// A new key's insertion writes the lines hash_map_put writes for it without the first, its
// search's: those of the red-black rebalancing, with the code they leave (none with quiet misses
// on). A present key writes nothing and stores nothing; refusals report and leave the handle.
TEST(HashMapInsertEntry, ReportsAsPutDoesWithoutItsSearch) {
    for (int quiet : {0, 1}) {
        // This setting is shared by the whole library and not tied to a map, so it is put back to
        // 0 after the loop.
        vardelo_set_quiet_misses(quiet);
        // Both maps start with an entry, because a put into an empty map needs no comparison and
        // so has no search line to take away.
        hash_map_t by_insert = make_map({{1000, 0}}), by_put = make_map({{1000, 0}});
        std::mt19937 rng(5);
        for (int i = 0; i < 300; ++i) {
            const intptr_t k = static_cast<intptr_t>(rng() % 100000);
            // Keys already present, 1000 among them, are skipped, since they would be
            // replacements. The lookup runs before the log is opened and before the code is
            // cleared.
            if (hash_map_get(by_put, K(k), vt::compare_ints, nullptr, nullptr) == 1) continue;
            vt::LogCapture put_log;
            vardelo_errno = NOT_EXCEPTION;
            hash_map_put(by_put, K(k), K(k), vt::compare_ints, nullptr);
            // The code and the lines of the put are saved before the insertion, because both calls
            // use the same code variable and the same log.
            const int32_t put_code = vardelo_errno;
            std::vector<std::string> put_lines = put_log.lines();
            put_log.clear();
            vardelo_errno = NOT_EXCEPTION;
            hash_map_entry_t entry = nullptr;
            ASSERT_EQ(hash_map_insert_entry(by_insert, K(k), K(k), vt::compare_ints, nullptr, &entry),
                      1);
            if (quiet == 0) {
                ASSERT_FALSE(put_lines.empty());
                // The first line belongs to the search for the new key, which
                // hash_map_insert_entry does not report.
                put_lines.erase(put_lines.begin());
                ASSERT_EQ(put_log.lines(), put_lines) << "key " << k;
                // If nothing is left after dropping that line, the search was the sole source of
                // the code and the insertion must leave none. Otherwise the rebalancing wrote the
                // later lines and both calls end with the same code.
                ASSERT_EQ(vardelo_errno, put_lines.empty() ? NOT_EXCEPTION : put_code);
            } else {
                ASSERT_EQ(put_log.reports(), 0);
                ASSERT_EQ(vardelo_errno, NOT_EXCEPTION);
            }
            ASSERT_EQ(insert_entry::shape(by_insert), insert_entry::shape(by_put));
        }
        vt::LogCapture log;
        vardelo_errno = NOT_EXCEPTION;
        hash_map_entry_t entry = nullptr;
        EXPECT_EQ(hash_map_insert_entry(by_insert, K(1000), K(99), vt::compare_ints, nullptr, &entry),
                  0);
        // Key 1000 was stored with 0 and keeps it; the offered 99 is not taken.
        EXPECT_EQ(V(hash_map_entry_get_value(entry)), 0);
        EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
        EXPECT_EQ(log.reports(), 0);
        hash_map_delete(by_insert);
        hash_map_delete(by_put);
    }
    vardelo_set_quiet_misses(0);
    hash_map_t map = make_map({{1, 10}, {2, 20}});
    // A made-up handle that is compared and never followed. If it still has its value after the
    // refusals, none of them wrote to the output argument.
    hash_map_entry_t untouched = reinterpret_cast<hash_map_entry_t>(K(5));
    // Each call has one argument missing: the map, the comparison, or the place for the handle.
    const std::vector<std::function<int32_t()>> refusals = {
        [&] { return hash_map_insert_entry(nullptr, K(7), K(7), vt::compare_ints, nullptr, &untouched); },
        [&] { return hash_map_insert_entry(map, K(7), K(7), nullptr, nullptr, &untouched); },
        [&] { return hash_map_insert_entry(map, K(7), K(7), vt::compare_ints, nullptr, nullptr); },
    };
    for (const auto &call : refusals) {
        vt::LogCapture log;
        vardelo_errno = NOT_EXCEPTION;
        EXPECT_EQ(call(), -1);
        EXPECT_EQ(vardelo_errno, NULL_POINTER);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/hash_map"});
    }
    EXPECT_EQ(untouched, reinterpret_cast<hash_map_entry_t>(K(5)));
    EXPECT_EQ(hash_map_get_size(map), 2);
    hash_map_delete(map);
}

// Every allocation failed in turn: a refused insertion changes nothing and leaks nothing; an
// empty map takes its first entry too.
TEST(HashMapInsertEntry, FailedAllocationsAddNothing) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    int refused = 0;
    vt::for_each_allocation_failure([&](int) {
        hash_map_t map = hash_map_new();
        // The round in which the map itself fails ends here and is left out of the count of
        // refused insertions.
        if (map == nullptr) return;
        std::map<intptr_t, intptr_t> stored;
        for (intptr_t k : {5, 2, 8, 1, 9, 5, 3}) {
            hash_map_entry_t entry = nullptr;
            vardelo_errno = NOT_EXCEPTION;
            const int32_t r =
                hash_map_insert_entry(map, K(k), K(k * 2), vt::compare_ints, nullptr, &entry);
            if (r == -1) {
                ++refused;
                // This call reports a failed allocation as MEMORY_ALLOCATION, whereas a failed
                // hash_map_put leaves NULL_POINTER.
                EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
                EXPECT_EQ(entry, nullptr);
            } else {
                // For the second 5 emplacing changes nothing, just as the insertion answers 0 and
                // keeps the entry.
                stored.emplace(k, k * 2);
            }
            // Checked after every key, so a refused insertion must leave the earlier entries in
            // place, and the keys after it must still go in.
            EXPECT_EQ(entries(map),
                      (std::vector<std::pair<intptr_t, intptr_t>>(stored.begin(), stored.end())));
        }
        hash_map_delete(map);
        EXPECT_EQ(vt::library_live_blocks(), before);
    });
    EXPECT_EQ(refused, 6);  // one per new key; the present 5 allocates nothing
}
