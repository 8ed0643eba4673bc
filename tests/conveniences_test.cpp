// The ready callbacks, the map lookup and the logger's treatment of the standard streams.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <vardelo/vardelo.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;

int sign(int32_t x) {
    // Each comparison counts as 0 or 1: for 5 this gives 1 - 0 = 1, for -5 it gives 0 - 1 = -1,
    // and for 0 it gives 0. It is needed because strcmp promises a sign and not a particular
    // magnitude.
    return (x > 0) - (x < 0);
}

TEST(ReadyCallbacks, CompareStringsFollowsStrcmpAndPutsNullFirst) {
    // The last word holds a byte above 127. strcmp compares bytes as unsigned, so it must sort
    // after "Z" even where plain char is signed.
    const char *words[] = {"", "a", "ab", "b", "ba", "Z", "\xff"};
    for (const char *x : words)
        for (const char *y : words)
            EXPECT_EQ(sign(vardelo_compare_strings((void *)x, (void *)y, nullptr)),
                      sign(std::strcmp(x, y)))
                << x << " / " << y;
    EXPECT_EQ(vardelo_compare_strings(nullptr, nullptr, nullptr), 0);
    // A null string and an empty one are different values to the comparison: null comes first, and
    // two nulls are equal.
    EXPECT_LT(vardelo_compare_strings(nullptr, (void *)"", nullptr), 0);
    EXPECT_GT(vardelo_compare_strings((void *)"", nullptr, nullptr), 0);
}

TEST(ReadyCallbacks, CompareIntegersOrdersExtremesWithoutOverflow) {
    // The difference of the two extremes does not fit in intptr_t, and a wide difference would not
    // fit in the 32-bit result either. The test therefore expects exactly -1, 0 or 1 for each
    // pair.
    const intptr_t values[] = {INTPTR_MIN, -5, -1, 0, 1, 7, INTPTR_MAX};
    for (intptr_t x : values)
        for (intptr_t y : values)
            EXPECT_EQ(vardelo_compare_integers(K(x), K(y), nullptr), (x > y) - (x < y));
}

TEST(ReadyCallbacks, StringHashFitsTheSetsBucketsAndFindsEveryWord) {
    hash_set_t set = hash_set_new(13);
    std::mt19937 rng(99);
    std::set<std::string> model;
    std::vector<std::string> storage;
    // The vector is filled before the first c_str() is taken. Growing it later could move the
    // strings and leave the set with dangling pointers.
    for (int i = 0; i < 400; ++i) storage.push_back(std::to_string(rng() % 300) + "w");
    for (const std::string &w : storage) {
        // The set itself is the hash's context, and the result must be a valid bucket of it: 0 to
        // 12 for the 13 buckets created above.
        const int32_t bucket = vardelo_hash_string((void *)w.c_str(), set);
        ASSERT_GE(bucket, 0);
        ASSERT_LT(bucket, 13);
        // The model says whether the word is new. With 400 draws from 300 possible words at least
        // 100 are repeats, so both answers of the put, 1 for added and 0 for already there, are
        // exercised.
        const bool fresh = model.insert(w).second;
        EXPECT_EQ(hash_set_put(set, (void *)w.c_str(), vardelo_hash_string, set,
                               vardelo_compare_strings, nullptr),
                  fresh ? 1 : 0);
    }
    EXPECT_EQ(hash_set_get_size(set), int32_t(model.size()));
    for (const std::string &w : model)
        EXPECT_EQ(hash_set_contains(set, (void *)w.c_str(), vardelo_hash_string, set,
                                    vardelo_compare_strings, nullptr),
                  1);
    // Null and the empty string share a hash although the comparison tells them apart. That is
    // allowed: equal strings must hash alike, while unequal ones may collide.
    EXPECT_EQ(vardelo_hash_string((void *)"", nullptr), vardelo_hash_string(nullptr, nullptr));
    // With no set as context there is no bucket count to stay below, but the result must still not
    // be negative, here for bytes that are negative where char is signed.
    EXPECT_GE(vardelo_hash_string((void *)"\xff\xff\xff", nullptr), 0);
    hash_set_delete(set);
}

TEST(HashMapGet, AgreesWithStdMapOnRandomPutsAndRemovals) {
    std::mt19937 rng(2026);
    hash_map_t map = hash_map_new();
    std::map<intptr_t, intptr_t> model;
    for (int step = 0; step < 3000; ++step) {
        const intptr_t key = intptr_t(rng() % 200);
        if (rng() % 4 == 0) {
            // The guard keeps the removal away from an empty map. The key may still be absent from
            // a map that has entries, and erasing an absent key from the model is harmless.
            if (!model.empty()) {
                hash_map_remove_key(map, K(key), vardelo_compare_integers, nullptr);
                model.erase(key);
            }
        } else {
            hash_map_put(map, K(key), K(step), vardelo_compare_integers, nullptr);
            model[key] = step;
        }
        // Keys stay below 200 while probes reach 219, so probes from 200 up are sure misses, and
        // the others hit or miss with the map's current content.
        const intptr_t probe = intptr_t(rng() % 220);
        // The starting value is neither null nor a stored step, so an absent key passes the last
        // check only if the lookup overwrites it with null, which V turns into 0.
        void *value = K(-1);
        // The capture starts after the update, so it counts reports of the lookup alone and not
        // those of a put or removal.
        vt::LogCapture log;
        vardelo_errno = NOT_EXCEPTION;
        const int32_t found =
            hash_map_get(map, K(probe), vardelo_compare_integers, nullptr, &value);
        ASSERT_EQ(log.reports(), 0);
        ASSERT_EQ(vardelo_errno, NOT_EXCEPTION);
        auto it = model.find(probe);
        ASSERT_EQ(found, it != model.end() ? 1 : 0) << probe;
        ASSERT_EQ(V(value), it != model.end() ? it->second : 0);
    }
    hash_map_delete(map);
}

TEST(HashMapGet, EmptyMapAnswersAbsentAndRefusalsReport) {
    hash_map_t map = hash_map_new();
    vt::LogCapture log;
    void *value = K(5);
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(hash_map_get(map, K(1), vardelo_compare_integers, nullptr, &value), 0);
              }),
              NOT_EXCEPTION);
    EXPECT_EQ(value, nullptr);
    // The output pointer may be null: the caller then asks only whether the key is present. The
    // same form is repeated below on a key that is there.
    EXPECT_EQ(hash_map_get(map, K(1), vardelo_compare_integers, nullptr, nullptr), 0);
    EXPECT_EQ(log.reports(), 0);
    hash_map_put(map, K(1), K(10), vardelo_compare_integers, nullptr);
    EXPECT_EQ(hash_map_get(map, K(1), vardelo_compare_integers, nullptr, nullptr), 1);
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(hash_map_get(nullptr, K(1), vardelo_compare_integers, nullptr, &value),
                            -1);
              }),
              NULL_POINTER);
    EXPECT_EQ(
        vt::errno_after([&] { EXPECT_EQ(hash_map_get(map, K(1), nullptr, nullptr, &value), -1); }),
        NULL_POINTER);
    // Two reports for two refusals, the null map and the null comparison. The lookups that merely
    // found nothing wrote none.
    EXPECT_EQ(log.report_modules(), (std::vector<std::string>{"src/hash_map", "src/hash_map"}));
    hash_map_delete(map);
}

TEST(HashMapGet, StringKeysWithTheReadyComparison) {
    hash_map_t map = hash_map_new();
    // The map is handed pointers into these strings, so they must neither change nor be destroyed
    // while it is in use.
    std::string a = "apple", b = "banana";
    hash_map_put(map, a.data(), K(1), vardelo_compare_strings, nullptr);
    hash_map_put(map, b.data(), K(2), vardelo_compare_strings, nullptr);
    std::string probe = "banana";  // another pointer to equal text
    void *value = nullptr;
    EXPECT_EQ(hash_map_get(map, probe.data(), vardelo_compare_strings, nullptr, &value), 1);
    EXPECT_EQ(V(value), 2);
    hash_map_delete(map);
}

TEST(Logger, DestroyLeavesStandardErrorOpen) {
    _vardelo_init(stderr);
    _vardelo_destroy();
    // The descriptor and the C stream are checked separately: fcntl fails on a closed descriptor,
    // and the two lines below ask the stream itself.
    EXPECT_NE(fcntl(STDERR_FILENO, F_GETFD), -1);
    EXPECT_NE(fputs("", stderr), EOF);
    EXPECT_EQ(ferror(stderr), 0);
    // Detached: a later message writes nothing and a second destroy is refused silently.
    EXPECT_EQ(vt::errno_after([] { _vardelo_destroy(); }), NULL_POINTER);
}

TEST(Allocations, LookupsBoundsAndCallbacksAllocateNothing) {
    VT_REQUIRE_INJECTOR();
    hash_map_t map = hash_map_new();
    for (int i = 0; i < 50; ++i) hash_map_put(map, K(i), K(i), vardelo_compare_integers, nullptr);
    // Counted after the puts, which may allocate. Keys 0 to 49 are stored, so 7 is a hit and 77 a
    // miss below, and neither may raise the count.
    const long before = vt::library_allocations();
    // Every library allocation fails from here: none is asked for.
    vt::fail_nth_allocation(1);
    void *value = nullptr;
    EXPECT_EQ(hash_map_get(map, K(7), vardelo_compare_integers, nullptr, &value), 1);
    EXPECT_EQ(hash_map_get(map, K(77), vardelo_compare_integers, nullptr, &value), 0);
    EXPECT_EQ(vardelo_hash_string((void *)"word", nullptr) >= 0, true);
    vardelo_set_quiet_misses(1);
    vardelo_set_quiet_misses(0);
    EXPECT_FALSE(vt::injected_failure_happened());
    // The armed failure was not used, so it must be cleared here or it would strike the next
    // allocation the library makes.
    vt::fail_nth_allocation(0);
    EXPECT_EQ(vt::library_allocations(), before);
    hash_map_delete(map);
}

}  // namespace
