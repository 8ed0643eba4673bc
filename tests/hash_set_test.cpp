// The hash set: buckets and their order, refusals and the reports of a hash outside the
// buckets, random sequences against std::set, and allocation failures.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include <vardelo/hash_set.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;

// Buckets by value modulo the bucket count given as context.
int32_t mod_hash(void *key, void *context) {
    // The remainder takes the sign of the key, so a negative key would give a negative index; the
    // keys passed with this hash are zero or more. The context must point to the same count the
    // set was created with. With 4 buckets, 6, 2 and 10 all give 2.
    return static_cast<int32_t>(V(key) % *static_cast<int32_t *>(context));
}
// Whatever index the key itself says.
int32_t identity_hash(void *key, void *) {
    // With no reduction to the bucket count, a test can aim at an index that does not exist, such
    // as 3 or -1 for three buckets.
    return static_cast<int32_t>(V(key));
}

std::vector<intptr_t> bucket_keys(hash_set_t set, int32_t index) {
    std::vector<intptr_t> out;
    // The index has to be a valid one: a refused index returns null, and the loop below reads
    // list->begin unchecked. The list still belongs to the set, so it is read here and not
    // released.
    auto *list = static_cast<linked_list_t>(hash_set_get_collision_list(set, index));
    for (linked_list_iterator_t it = list->begin; it != nullptr; it = it->next)
        out.push_back(V(it->key));
    return out;
}

TEST(HashSetNew, ZeroBucketsFailWithTwoReports) {
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(hash_set_new(0), nullptr); }), NULL_POINTER);
    // The order matters: the vector refuses the capacity of zero first, then the set reports that
    // it got no backbone.
    EXPECT_EQ(log.report_modules(), (std::vector<std::string>{"src/vector", "src/hash_set"}));
}

TEST(HashSetNew, BucketsAreEmptyListsInABackboneOfThatCapacity) {
    hash_set_t set = hash_set_new(5);
    auto *back_bone = static_cast<vector_t>(hash_set_get_backbone(set));
    // Size equals capacity because each bucket's list is put in place at creation. The set's own
    // size counts keys, not buckets, and so starts at 0.
    EXPECT_EQ(vector_get_size(back_bone), 5);
    EXPECT_EQ(vector_get_capacity(back_bone), 5);
    EXPECT_EQ(hash_set_get_size(set), 0);
    EXPECT_EQ(hash_set_is_empty(set), 1);
    hash_set_delete(set);
}

TEST(HashSetKeys, PutContainsRemove) {
    // The count is a variable because mod_hash reads it through its address, and it must stay
    // alive for as long as the set is used with that hash.
    int32_t buckets = 4;
    hash_set_t set = hash_set_new(buckets);
    EXPECT_EQ(hash_set_put(set, K(6), mod_hash, &buckets, vt::compare_ints, nullptr), 1);
    EXPECT_EQ(hash_set_get_size(set), 1);
    EXPECT_EQ(hash_set_is_empty(set), 0);
    // A duplicate is not an error: put returns 0 and stores nothing, which the single 6 in the
    // bucket below confirms.
    EXPECT_EQ(hash_set_put(set, K(6), mod_hash, &buckets, vt::compare_ints, nullptr), 0);
    EXPECT_EQ(hash_set_put(set, K(2), mod_hash, &buckets, vt::compare_ints, nullptr), 1);
    EXPECT_EQ(hash_set_put(set, K(10), mod_hash, &buckets, vt::compare_ints, nullptr), 1);
    // All three keys leave remainder 2 modulo 4, and a new key joins the end of its bucket, so the
    // list keeps insertion order.
    EXPECT_EQ(bucket_keys(set, 2), (std::vector<intptr_t>{6, 2, 10}));
    EXPECT_EQ(hash_set_contains(set, K(2), mod_hash, &buckets, vt::compare_ints, nullptr), 1);
    EXPECT_EQ(hash_set_contains(set, K(3), mod_hash, &buckets, vt::compare_ints, nullptr), 0);
    EXPECT_EQ(hash_set_remove(set, K(2), mod_hash, &buckets, vt::compare_ints, nullptr), 1);
    // Removing an absent key gives 0, as distinct from the -1 of a refused call.
    EXPECT_EQ(hash_set_remove(set, K(2), mod_hash, &buckets, vt::compare_ints, nullptr), 0);
    EXPECT_EQ(hash_set_contains(set, K(2), mod_hash, &buckets, vt::compare_ints, nullptr), 0);
    // The removed 2 stood in the middle, so this also checks that its neighbours were joined in
    // their old order.
    EXPECT_EQ(bucket_keys(set, 2), (std::vector<intptr_t>{6, 10}));
    hash_set_delete(set);
}

TEST(HashSetKeys, IterationMarksTheEndOfEveryBucket) {
    hash_set_t set = hash_set_new(3);
    for (intptr_t k : {0, 3, 2})  // 0 and 3 in bucket 0, 2 in bucket 2
        hash_set_put(
            set, K(k), [](void *key, void *) { return static_cast<int32_t>(V(key) % 3); }, nullptr,
            vt::compare_ints, nullptr);
    std::vector<void *> keys;
    hash_set_iterate(set, vt::record_key, &keys);
    // Each bucket ends with one null, even an empty one: 0, 3 and an end, then the end of empty
    // bucket 1, then 2 and an end. A handler can count the nulls to know which bucket it is in.
    EXPECT_EQ(keys, (std::vector<void *>{K(0), K(3), nullptr, nullptr, K(2), nullptr}));
    hash_set_delete(set);
}

TEST(HashSetKeys, ClearEmptiesEveryBucketAndKeepsTheirCount) {
    int32_t buckets = 3;
    hash_set_t set = hash_set_new(buckets);
    // Ten keys over three buckets give 0, 3, 6, 9, then 1, 4, 7, then 2, 5, 8, so no bucket is
    // empty when the set is cleared.
    for (intptr_t k = 0; k < 10; ++k)
        hash_set_put(set, K(k), mod_hash, &buckets, vt::compare_ints, nullptr);
    hash_set_clear(set);
    EXPECT_EQ(hash_set_get_size(set), 0);
    EXPECT_EQ(vector_get_size(static_cast<vector_t>(hash_set_get_backbone(set))), 3);
    // The lists must remain usable after a clear, so a put works without creating the set again.
    // Bucket 1 held 1, 4 and 7 before; now it may hold 4 alone.
    EXPECT_EQ(hash_set_put(set, K(4), mod_hash, &buckets, vt::compare_ints, nullptr), 1);
    EXPECT_EQ(bucket_keys(set, 1), (std::vector<intptr_t>{4}));
    hash_set_delete(set);
}

TEST(HashSetBuckets, HashOutsideTheBucketsIsRefusedByTheBucketOperations) {
    hash_set_t set = hash_set_new(3);
    // One index just past the last bucket and one just below the first.
    for (intptr_t outside : {3, -1}) {
        {
            // Each operation gets its own block so that its capture ends before the next one
            // starts and the reports do not mix.
            vt::LogCapture log;
            EXPECT_EQ(
                hash_set_put(set, K(outside), identity_hash, nullptr, vt::compare_ints, nullptr),
                -1);
            // The vector refuses the index, and the linked list then reports twice, so put reaches
            // the list functions two times without a bucket before it returns -1.
            EXPECT_EQ(
                log.report_modules(),
                (std::vector<std::string>{"src/vector", "src/linked_list", "src/linked_list"}));
        }
        {
            vt::LogCapture log;
            // Here the result is 0, the same as for an absent key. The code ELEMENT_NOT_FOUND and
            // the set's own report after the vector's tell the two apart.
            EXPECT_EQ(vt::errno_after([&] {
                          EXPECT_EQ(hash_set_contains(set, K(outside), identity_hash, nullptr,
                                                      vt::compare_ints, nullptr),
                                    0);
                      }),
                      ELEMENT_NOT_FOUND);
            EXPECT_EQ(log.report_modules(),
                      (std::vector<std::string>{"src/vector", "src/hash_set"}));
        }
        {
            vt::LogCapture log;
            // Remove also answers 0, as for an absent key, and leaves a single list report after
            // the vector's, one fewer than put.
            EXPECT_EQ(
                hash_set_remove(set, K(outside), identity_hash, nullptr, vt::compare_ints, nullptr),
                0);
            EXPECT_EQ(log.report_modules(),
                      (std::vector<std::string>{"src/vector", "src/linked_list"}));
        }
    }
    // A refused put must not count its key.
    EXPECT_EQ(hash_set_get_size(set), 0);
    hash_set_delete(set);
}

TEST(HashSetChecks, RefusalsAndTheirCodes) {
    hash_set_t set = hash_set_new(2);
    // Key 1 hashes to bucket 1 of two, a valid index, so the null argument is the one thing wrong
    // in each of the null cases.
    auto h = identity_hash;
    auto c = vt::compare_ints;
    // One refused call per row. The lambda checks the return value itself, code is the error
    // expected afterwards, and name labels a failure.
    struct Case {
        const char *name;
        std::function<void()> call;
        int code;
    };
    // Index 2 is the first one past the two buckets. Unlike the operations that hash a key, the
    // direct list access checks the index in the set itself, so no vector report appears.
    const std::vector<Case> cases = {
        {"put set", [&] { EXPECT_EQ(hash_set_put(nullptr, K(1), h, nullptr, c, nullptr), -1); },
         NULL_POINTER},
        {"put hash", [&] { EXPECT_EQ(hash_set_put(set, K(1), nullptr, nullptr, c, nullptr), -1); },
         NULL_POINTER},
        {"put compare",
         [&] { EXPECT_EQ(hash_set_put(set, K(1), h, nullptr, nullptr, nullptr), -1); },
         NULL_POINTER},
        {"remove set",
         [&] { EXPECT_EQ(hash_set_remove(nullptr, K(1), h, nullptr, c, nullptr), -1); },
         NULL_POINTER},
        {"remove hash",
         [&] { EXPECT_EQ(hash_set_remove(set, K(1), nullptr, nullptr, c, nullptr), -1); },
         NULL_POINTER},
        {"remove compare",
         [&] { EXPECT_EQ(hash_set_remove(set, K(1), h, nullptr, nullptr, nullptr), -1); },
         NULL_POINTER},
        {"contains set",
         [&] { EXPECT_EQ(hash_set_contains(nullptr, K(1), h, nullptr, c, nullptr), -1); },
         NULL_POINTER},
        {"contains hash",
         [&] { EXPECT_EQ(hash_set_contains(set, K(1), nullptr, nullptr, c, nullptr), -1); },
         NULL_POINTER},
        {"iterate set", [&] { hash_set_iterate(nullptr, vt::record_key, nullptr); }, NULL_POINTER},
        {"iterate handler", [&] { hash_set_iterate(set, nullptr, nullptr); }, NULL_POINTER},
        {"list set", [&] { EXPECT_EQ(hash_set_get_collision_list(nullptr, 0), nullptr); },
         NULL_POINTER},
        {"list -1", [&] { EXPECT_EQ(hash_set_get_collision_list(set, -1), nullptr); },
         INVALID_INPUT},
        {"list 2", [&] { EXPECT_EQ(hash_set_get_collision_list(set, 2), nullptr); }, INVALID_INPUT},
        {"size", [] { EXPECT_EQ(hash_set_get_size(nullptr), -1); }, NULL_POINTER},
        {"empty", [] { EXPECT_EQ(hash_set_is_empty(nullptr), -1); }, NULL_POINTER},
        {"delete", [] { hash_set_delete(nullptr); }, NULL_POINTER},
        {"clear", [] { hash_set_clear(nullptr); }, NULL_POINTER},
        {"backbone", [] { EXPECT_EQ(hash_set_get_backbone(nullptr), nullptr); }, NULL_POINTER},
    };
    for (const Case &cs : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(cs.call), cs.code) << cs.name;
        // Comparing the whole list means exactly one report, made before the call reaches the
        // vector or a linked list.
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/hash_set"}) << cs.name;
    }
    // contains leaves a null comparison to the bucket's search.
    vt::LogCapture log;
    // Bucket 1 is empty at this point and the missing comparison is still reported, so the list
    // checks its arguments before it looks for keys.
    EXPECT_EQ(hash_set_contains(set, K(1), h, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/linked_list"});
    hash_set_delete(set);
}

TEST(HashSetRandom, SequencesAgainstASet) {
    // The fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
    std::mt19937 rng(4242);
    int32_t buckets = 7;
    hash_set_t set = hash_set_new(buckets);
    std::set<intptr_t> model;
    for (int step = 0; step < 5000; ++step) {
        // A hundred possible keys over 5000 steps make duplicates and absent keys frequent, and
        // seven buckets give each list up to 15 keys.
        const intptr_t k = rng() % 100;
        switch (rng() % 3) {
            case 0:
                // std::set reports through second whether the key was new, which maps to put's 1
                // or 0.
                EXPECT_EQ(hash_set_put(set, K(k), mod_hash, &buckets, vt::compare_ints, nullptr),
                          model.insert(k).second ? 1 : 0);
                break;
            case 1:
                // erase returns how many keys it removed, 0 or 1 for a std::set, the same values
                // as remove.
                EXPECT_EQ(hash_set_remove(set, K(k), mod_hash, &buckets, vt::compare_ints, nullptr),
                          static_cast<int32_t>(model.erase(k)));
                break;
            default:
                EXPECT_EQ(
                    hash_set_contains(set, K(k), mod_hash, &buckets, vt::compare_ints, nullptr),
                    static_cast<int8_t>(model.count(k)));
        }
        ASSERT_EQ(hash_set_get_size(set), static_cast<int32_t>(model.size()));
    }
    std::vector<void *> keys;
    hash_set_iterate(set, vt::record_key, &keys);
    // A multiset keeps repeats, so a key stored twice in the set would make the sizes below differ
    // although both sets of keys still matched.
    std::multiset<intptr_t> seen;
    int ends = 0;
    // Both arms are cast to void because the conditional operator needs them to agree in type.
    for (void *k : keys) k == nullptr ? void(++ends) : void(seen.insert(V(k)));
    EXPECT_EQ(ends, buckets);
    EXPECT_EQ(std::set<intptr_t>(seen.begin(), seen.end()), model);
    EXPECT_EQ(seen.size(), model.size());
    hash_set_delete(set);
}

TEST(HashSetMemory, FailedCreationAndPutsLeaveNothingBehind) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    const int failures = vt::for_each_allocation_failure([&](int) {
        // Reset on each run so that the check below sees a code set by this run and not one left
        // by an earlier run.
        vardelo_errno = NOT_EXCEPTION;
        hash_set_t set = hash_set_new(4);
        // The run that meets no failure gets a real set and has to delete it, or the block count
        // would stay above the baseline.
        if (!vt::injected_failure_happened()) {
            hash_set_delete(set);
            return;
        }
        EXPECT_EQ(set, nullptr);
        EXPECT_NE(vardelo_errno, NOT_EXCEPTION);
        EXPECT_EQ(vt::library_live_blocks(), before);
    });
    EXPECT_EQ(failures, 1 + 2 + 4);  // record, backbone (record and slots), four lists
    int32_t buckets = 4;
    hash_set_t set = hash_set_new(buckets);
    hash_set_put(set, K(1), mod_hash, &buckets, vt::compare_ints, nullptr);
    vt::fail_nth_allocation(1);
    // 5 and 1 share bucket 1 modulo 4, so the failing insertion goes into a list that already
    // holds a key, and that list must come out unchanged.
    EXPECT_EQ(hash_set_put(set, K(5), mod_hash, &buckets, vt::compare_ints, nullptr), -1);
    vt::fail_nth_allocation(0);
    EXPECT_EQ(bucket_keys(set, 1), (std::vector<intptr_t>{1}));
    hash_set_clear(set);
    hash_set_delete(set);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

}  // namespace
