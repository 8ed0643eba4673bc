// The vector: checks and codes, growth, insertion and removal rules, extremes, and the sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include <vardelo/vector.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;

// Reads the size and slots straight from the record instead of through the checked accessors, so
// inspecting a vector stores no code and writes no report that a surrounding capture would count.
// A null slot comes out as 0.
std::vector<intptr_t> contents(vector_t v) {
    std::vector<intptr_t> out;
    for (int32_t i = 0; i < v->size; ++i) out.push_back(V(v->data[i]));
    return out;
}

// The caller owns the result and must pass it to vector_delete. The capacity also becomes the
// growth increment, so a small capacity with many keys forces several reallocations before the
// test proper begins.
vector_t make_vector(std::initializer_list<intptr_t> keys, int32_t capacity = 4) {
    vector_t v = vector_new(capacity);
    for (intptr_t k : keys) vector_push_back(v, K(k));
    return v;
}

TEST(VectorNew, RefusesNonPositiveCapacity) {
    for (int32_t capacity : {0, -3}) {
        // A fresh capture for each capacity, so the single expected report can't be left over from
        // the previous round.
        vt::LogCapture log;
        // The inner expectation checks the returned value, the outer one the code the call leaves
        // behind; this nesting recurs throughout.
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(vector_new(capacity), nullptr); }),
                  INVALID_INPUT);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/vector"});
    }
}

TEST(VectorNew, StartsEmptyWithNullSlotsAndIncrementEqualToCapacity) {
    vector_t v = vector_new(5);
    EXPECT_EQ(vector_get_capacity(v), 5);
    EXPECT_EQ(vector_get_size(v), 0);
    EXPECT_EQ(vector_get_capacity_increment(v), 5);
    // Goes through the raw slot array because all five slots lie beyond the size of 0, where the
    // checked getter would refuse the index.
    auto **slots = static_cast<void **>(vector_get_internal_representation(v));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(slots[i], nullptr);
    EXPECT_EQ(vector_is_empty(v), 1);
    vector_delete(v);
}

TEST(VectorNew, CapacityWhoseSlotArrayCannotBeAllocatedFailsCleanly) {
    VT_REQUIRE_INJECTOR();
    // 2^31 - 1 slots of 8 bytes: 16 GiB, far beyond the capped address space.
    VT_CAP_ADDRESS_SPACE(cap);
    // Taken before the call so that the last check proves the record, allocated ahead of the slot
    // array, is released again when the array can't be had.
    const long before = vt::library_live_blocks();
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(vector_new(INT32_MAX), nullptr); }),
              MEMORY_ALLOCATION);
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(VectorNew, AllocationFailures) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    std::vector<int> reports;
    // The body runs once for each allocation that can fail, and once more with no failure
    // injected; that last run takes the early return and has to delete the vector it really got.
    const int failures = vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        // Reset on each run because the code is read directly below; a value left by the previous
        // run would otherwise satisfy the check.
        vardelo_errno = NOT_EXCEPTION;
        vector_t v = vector_new(3);
        if (!vt::injected_failure_happened()) {
            vector_delete(v);
            return;
        }
        EXPECT_EQ(v, nullptr);
        EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
        reports.push_back(log.reports());
    });
    // Creation makes exactly two allocations, the record and the slot array, so an added
    // allocation changes this count and the list of reports below.
    EXPECT_EQ(failures, 2);
    // The record's failure is reported; the slot array's is stored without a line.
    EXPECT_EQ(reports, (std::vector<int>{1, 0}));
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(VectorNew, DeleteReleasesEverything) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    // Nine keys from capacity 2 grow the array through 4, 6 and 8 to 10. Still only two blocks are
    // live, the record and the current array, which shows that growth leaves no older array
    // behind.
    vector_t v = make_vector({1, 2, 3, 4, 5, 6, 7, 8, 9}, 2);
    EXPECT_EQ(vt::library_live_blocks(), before + 2);
    vector_delete(v);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

// Capacity rises by a fixed increment, not by a factor, and only when a push finds no free slot.
TEST(VectorGrowth, IsArithmetic) {
    vector_t v = vector_new(2);
    std::vector<int32_t> capacities;
    for (int i = 0; i < 7; ++i) {
        vector_push_back(v, K(i));
        capacities.push_back(vector_get_capacity(v));
    }
    // With increment 2 the third, fifth and seventh pushes find the array full, giving 4, 6 and 8.
    EXPECT_EQ(capacities, (std::vector<int32_t>{2, 2, 4, 4, 6, 6, 8}));
    // A new increment applies from the next growth. Seven keys sit in 8 slots, so the first push
    // below fills the array and the second grows it to 8 + 10 = 18.
    vector_set_capacity_increment(v, 10);
    vector_push_back(v, K(7));
    vector_push_back(v, K(8));
    EXPECT_EQ(vector_get_capacity(v), 18);
    vector_delete(v);
}

TEST(VectorGrowth, BoundedVectorRefusesWithFull) {
    vector_t v = make_vector({1, 2}, 2);
    // An increment of 0 switches growth off and makes the vector bounded; a push into a full one
    // is then refused with FULL.
    vector_set_capacity_increment(v, 0);
    EXPECT_EQ(vector_is_full(v), 1);
    for (auto push : {vector_push_back, vector_push_front}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { push(v, K(9)); }), FULL);
        EXPECT_EQ(log.reports(), 1);
    }
    // The reference key 2 is present, so the refusal comes from the missing room and not from the
    // search.
    EXPECT_EQ(
        vt::errno_after([&] { vector_push_before(v, K(9), K(2), vt::compare_ints, nullptr); }),
        FULL);
    EXPECT_EQ(vt::errno_after([&] { vector_push_after(v, K(9), K(2), vt::compare_ints, nullptr); }),
              FULL);
    EXPECT_EQ(contents(v), (std::vector<intptr_t>{1, 2}));
    vector_delete(v);
}

// Fullness compares size with capacity and ignores the increment, here 2. A result of 1 therefore
// doesn't mean that the next push will be refused.
TEST(VectorGrowth, FullVectorThatCouldGrowIsStillFull) {
    vector_t v = make_vector({1, 2}, 2);
    EXPECT_EQ(vector_is_full(v), 1);
    vector_delete(v);
}

TEST(VectorGrowth, FailedReallocationLeavesTheVectorAsItWas) {
    VT_REQUIRE_INJECTOR();
    vector_t v = make_vector({1, 2}, 2);
    // Kept to show that a failed growth neither moves nor replaces the slot array, so pointers
    // into it stay usable.
    void *old_data = v->data;
    using Push = std::function<void()>;
    // Each lambda has its own type, so std::function gives the list one element type. All four
    // share the same vector, which works only because each failed push must leave it full and
    // unchanged for the next.
    for (const Push &push :
         {Push([&] { vector_push_back(v, K(3)); }), Push([&] { vector_push_front(v, K(3)); }),
          Push([&] { vector_push_before(v, K(3), K(2), vt::compare_ints, nullptr); }),
          Push([&] { vector_push_after(v, K(3), K(1), vt::compare_ints, nullptr); })}) {
        vt::LogCapture log;
        // Makes the very next allocation fail, which is the growth of the array. The call with 0
        // below disarms it before the checks allocate anything themselves.
        vt::fail_nth_allocation(1);
        // A growth that fails stores NULL_POINTER, not the MEMORY_ALLOCATION that vector_new
        // stores, so callers can't tell the two causes apart by assuming one code for both.
        EXPECT_EQ(vt::errno_after(push), NULL_POINTER);
        vt::fail_nth_allocation(0);
        EXPECT_EQ(log.reports(), 1);
        EXPECT_EQ(v->data, old_data);
        EXPECT_EQ(vector_get_capacity(v), 2);
        EXPECT_EQ(contents(v), (std::vector<intptr_t>{1, 2}));
    }
    vector_delete(v);
}

TEST(VectorGrowth, CapacityBeyondTheSlotCountIsRefusedAsAFailedGrowth) {
    vector_t v = vector_new(1);
    vector_push_back(v, K(1));
    vector_set_capacity_increment(v, INT32_MAX);  // 1 + INT32_MAX slots overflow 32 bits
    // The sum is refused before it can wrap to a negative capacity, with the same code as a failed
    // reallocation, and the old capacity and key survive.
    EXPECT_EQ(vt::errno_after([&] { vector_push_back(v, K(2)); }), NULL_POINTER);
    EXPECT_EQ(vector_get_capacity(v), 1);
    EXPECT_EQ(contents(v), (std::vector<intptr_t>{1}));
    vector_delete(v);
}

TEST(VectorGrowth, CapacityBeyondMemoryIsRefusedAsAFailedGrowth) {
    // 2^28 slots of 8 bytes are 2 GiB, beyond the capped address space.
    VT_CAP_ADDRESS_SPACE(cap);
    vector_t v = vector_new(1);
    vector_push_back(v, K(1));
    // INT32_MAX / 8 is 268435455, and adding the current capacity of 1 gives exactly 2^28. The
    // slot count fits in 32 bits, so unlike the previous test it is the memory request that fails.
    vector_set_capacity_increment(v, (INT32_MAX / 8));
    EXPECT_EQ(vt::errno_after([&] { vector_push_back(v, K(2)); }), NULL_POINTER);
    EXPECT_EQ(vector_get_capacity(v), 1);
    EXPECT_EQ(contents(v), (std::vector<intptr_t>{1}));
    vector_delete(v);
}

// Only the first of the two 2s acts as the reference. The list goes from 1 2 3 2 to 1 9 2 3 2,
// then 1 9 2 8 3 2, and finally gets 0 in front. The first insertion also has to grow the full
// array of four.
TEST(VectorInsert, BeforeAndAfterTheFirstEqualKey) {
    vector_t v = make_vector({1, 2, 3, 2});
    vector_push_before(v, K(9), K(2), vt::compare_ints, nullptr);
    vector_push_after(v, K(8), K(2), vt::compare_ints, nullptr);
    vector_push_front(v, K(0));
    EXPECT_EQ(contents(v), (std::vector<intptr_t>{0, 1, 9, 2, 8, 3, 2}));
    vector_delete(v);
}

// An absent reference is not an error: 42 isn't found, so 7 lands at the front and 8 at the back.
TEST(VectorInsert, MissingReferenceGoesToTheFrontForBeforeAndTheBackForAfter) {
    vector_t v = make_vector({1, 2});
    vector_push_before(v, K(7), K(42), vt::compare_ints, nullptr);
    vector_push_after(v, K(8), K(42), vt::compare_ints, nullptr);
    EXPECT_EQ(contents(v), (std::vector<intptr_t>{7, 1, 2, 8}));
    vector_delete(v);
}

// The argument order is part of the contract: a comparator may treat its two sides differently,
// for instance when the search key is of another type than the stored ones.
TEST(VectorInsert, SearchPassesStoredKeyFirst) {
    vector_t v = make_vector({5});
    struct Seen {
        std::vector<std::pair<intptr_t, intptr_t>> calls;
    } seen;
    // Captures nothing, so it converts to the plain function pointer the vector takes; the list of
    // calls travels through the context argument instead.
    auto record = [](void *x, void *y, void *context) -> int32_t {
        static_cast<Seen *>(context)->calls.emplace_back(V(x), V(y));
        return vt::compare_ints(x, y, nullptr);
    };
    vector_search(v, K(9), record, &seen);
    EXPECT_EQ(seen.calls, (std::vector<std::pair<intptr_t, intptr_t>>{{5, 9}}));
    vector_delete(v);
}

// The removals eat the vector from both ends and then the middle: 4, 1 and 3 go, leaving 2, whose
// removal empties it for the checks on empty pops.
TEST(VectorRemove, PopsAndRemovalsAndTheirCodes) {
    vector_t v = make_vector({1, 2, 3, 4});
    EXPECT_EQ(V(vector_pop_back(v)), 4);
    EXPECT_EQ(V(vector_pop_front(v)), 1);
    EXPECT_EQ(V(vector_remove_key(v, K(3), vt::compare_ints, nullptr)), 3);
    EXPECT_EQ(contents(v), (std::vector<intptr_t>{2}));
    EXPECT_EQ(V(vector_remove_key_at(v, 0)), 2);
    // The two pops store different codes on an empty vector, so a caller testing for emptiness by
    // code must know which end it popped.
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(vector_pop_back(v), nullptr); }), NULL_POINTER);
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(vector_pop_front(v), nullptr); }), ELEMENT_NOT_FOUND);
    vector_push_back(v, K(1));
    EXPECT_EQ(vt::errno_after([&] { vector_remove_key(v, K(5), vt::compare_ints, nullptr); }),
              ELEMENT_NOT_FOUND);
    // With one key stored, -1 and 1 are the nearest indices outside the valid range on either
    // side.
    EXPECT_EQ(vt::errno_after([&] { vector_remove_key_at(v, -1); }), ELEMENT_NOT_FOUND);
    EXPECT_EQ(vt::errno_after([&] { vector_remove_key_at(v, 1); }), ELEMENT_NOT_FOUND);
    EXPECT_EQ(contents(v), (std::vector<intptr_t>{1}));
    vector_delete(v);
}

// Removal by key is a search followed by a removal at the index found. When the search is refused
// it returns -1 and the second step still runs, so two reports are written and the code of the
// second step is the one that remains.
TEST(VectorRemove, RemoveKeyReportsWhatItsTwoStepsReport) {
    vector_t v = make_vector({1});
    {
        vt::LogCapture log;
        EXPECT_EQ(
            vt::errno_after([] { vector_remove_key(nullptr, K(1), vt::compare_ints, nullptr); }),
            NULL_POINTER);
        EXPECT_EQ(log.reports(), 2);
    }
    {
        vt::LogCapture log;
        // The search stores NULL_POINTER for the missing comparator, then removal at index -1
        // overwrites it with ELEMENT_NOT_FOUND.
        EXPECT_EQ(vt::errno_after([&] { vector_remove_key(v, K(1), nullptr, nullptr); }),
                  ELEMENT_NOT_FOUND);
        EXPECT_EQ(log.reports(), 2);
    }
    EXPECT_EQ(vector_get_size(v), 1);
    vector_delete(v);
}

// The size may be raised up to the capacity without pushing. Slots exposed that way must read as
// null, not as keys that were popped or cut off earlier.
TEST(VectorSize, SetSizeNullsEveryExposedSlot) {
    vector_t v = vector_new(2);
    for (int i = 1; i <= 6; ++i) vector_push_back(v, K(i));
    vector_pop_back(v);
    vector_pop_back(v);
    vector_pop_back(v);
    // The capacity is 6 after growing from 2 in steps of 2, so this exposes the three slots that
    // held 4, 5 and 6.
    vector_set_size(v, vector_get_capacity(v));
    EXPECT_EQ(contents(v), (std::vector<intptr_t>{1, 2, 3, 0, 0, 0}));
    // Shrinking to 1 drops 2 and 3, and raising the size again must not bring them back.
    vector_set_size(v, 1);
    vector_set_size(v, 3);
    EXPECT_EQ(contents(v), (std::vector<intptr_t>{1, 0, 0}));
    // Clearing resets only the size; the array keeps its six slots and the increment stays 2.
    vector_clear(v);
    EXPECT_EQ(vector_get_size(v), 0);
    EXPECT_EQ(vector_get_capacity(v), 6);
    EXPECT_EQ(vector_get_capacity_increment(v), 2);
    vector_delete(v);
}

// Each item holds a value and an id equal to its slot. The maximum 9 is in slots 1 and 3 and the
// minimum 1 in slots 2 and 4, so the expected ids are 1 and 2. Replacing the best key on an equal
// comparison would give 3 and 4.
TEST(VectorExtremes, TiesKeepTheLowestSlot) {
    vt::Item items[] = {{3, 0}, {9, 1}, {1, 2}, {9, 3}, {1, 4}};
    vector_t v = vector_new(5);
    // The vector stores the addresses of these local items, and deleting it must leave the items
    // alone.
    for (auto &item : items) vector_push_back(v, &item);
    EXPECT_EQ(static_cast<vt::Item *>(vector_max(v, vt::compare_items, nullptr))->id, 1);
    EXPECT_EQ(static_cast<vt::Item *>(vector_min(v, vt::compare_items, nullptr))->id, 2);
    vector_delete(v);
}

// The comparator counts its calls through the context, so the zero at the end covers the minimum,
// the maximum and the sort together.
TEST(VectorExtremes, OneKeyNeedsNoComparison) {
    vector_t v = make_vector({4});
    long calls = 0;
    EXPECT_EQ(V(vector_min(v, vt::counting_compare_ints, &calls)), 4);
    EXPECT_EQ(V(vector_max(v, vt::counting_compare_ints, &calls)), 4);
    vector_sort(v, vt::counting_compare_ints, &calls);
    EXPECT_EQ(calls, 0);
    vector_delete(v);
}

TEST(VectorIterate, VisitsInOrderAndRereadsTheSize) {
    vector_t v = make_vector({1, 2, 3, 4});
    std::vector<void *> seen;
    vector_iterate(v, vt::record_key, &seen);
    EXPECT_EQ(vt::values(seen), (std::vector<intptr_t>{1, 2, 3, 4}));
    // Carries the vector and the visit count into a handler that captures nothing.
    struct Shrink {
        vector_t v;
        int visits = 0;
    } shrink{v};
    vector_iterate(
        v,
        [](void *, void *context) {
            auto *s = static_cast<Shrink *>(context);
            ++s->visits;
            vector_pop_back(s->v);
        },
        &shrink);
    // The size is read again before each visit: after slot 0 it is 3, after slot 1 it is 2, and
    // index 2 then ends the loop. A size saved at the start would lead to four visits over removed
    // slots.
    EXPECT_EQ(shrink.visits, 2);
    vector_delete(v);
}

TEST(VectorSort, AgreesWithStdSortOnRandomData) {
    // A fixed seed makes a failure repeatable.
    std::mt19937 rng(2026);
    for (int n : {2, 3, 10, 100, 1000, 20000}) {
        // The upper bound is inclusive, so 3 yields just four distinct values and many duplicates,
        // while the large range yields mostly distinct keys.
        for (int range : {3, 1000000}) {
            std::uniform_int_distribution<int> dist(0, range);
            std::vector<intptr_t> model(n);
            for (auto &x : model) x = dist(rng);
            vector_t v = vector_new(n);
            for (intptr_t x : model) vector_push_back(v, K(x));
            vector_sort(v, vt::compare_ints, nullptr);
            std::sort(model.begin(), model.end());
            EXPECT_EQ(contents(v), model) << "n=" << n << " range=" << range;
            vector_delete(v);
        }
    }
}

TEST(VectorSort, AllEqualAndPresortedInputsTerminate) {
    // Pattern 0 is all 7s, 1 ascends from 0 to 4999 and 2 descends from 5000 to 1. Such inputs are
    // the classic way to drive a partitioning sort into lopsided splits and deep recursion.
    for (int pattern = 0; pattern < 3; ++pattern) {
        vector_t v = vector_new(5000);
        for (int i = 0; i < 5000; ++i)
            vector_push_back(v, K(pattern == 0 ? 7 : (pattern == 1 ? i : 5000 - i)));
        vector_sort(v, vt::compare_ints, nullptr);
        auto c = contents(v);
        EXPECT_TRUE(std::is_sorted(c.begin(), c.end()));
        vector_delete(v);
    }
}

// Sorting nothing is an error here, not a no-op, so callers must check for emptiness first. The
// code also differs from the EMPTY that the minimum and maximum store.
TEST(VectorSort, EmptyIsRefused) {
    vector_t v = vector_new(1);
    EXPECT_EQ(vt::errno_after([&] { vector_sort(v, vt::compare_ints, nullptr); }), INVALID_INPUT);
    vector_delete(v);
}

// Applies each random operation to the vector and to a std::vector model, then compares the two.
// Starting at capacity 3 makes growth happen along the way.
TEST(VectorModel, RandomOperationsAgreeWithStdVector) {
    std::mt19937 rng(7);
    vector_t v = vector_new(3);
    std::vector<intptr_t> model;
    for (int step = 0; step < 20000; ++step) {
        // Only 50 distinct keys, so duplicates are common and searches both hit and miss.
        const intptr_t key = rng() % 50;
        switch (rng() % 9) {
            case 0:
                vector_push_back(v, K(key));
                model.push_back(key);
                break;
            case 1:
                vector_push_front(v, K(key));
                model.insert(model.begin(), key);
                break;
            case 2: {
                const intptr_t ref = rng() % 50;
                vector_push_before(v, K(key), K(ref), vt::compare_ints, nullptr);
                auto it = std::find(model.begin(), model.end(), ref);
                // Mirrors the rule for an absent reference: before falls back to the front, and
                // after, in the next case, to the back.
                model.insert(it == model.end() ? model.begin() : it, key);
                break;
            }
            case 3: {
                const intptr_t ref = rng() % 50;
                vector_push_after(v, K(key), K(ref), vt::compare_ints, nullptr);
                auto it = std::find(model.begin(), model.end(), ref);
                model.insert(it == model.end() ? model.end() : it + 1, key);
                break;
            }
            case 4:
                // An empty pop would store a code and return null, which the model can't mirror,
                // so it is skipped here and covered by the removal test.
                if (!model.empty()) {
                    EXPECT_EQ(V(vector_pop_back(v)), model.back());
                    model.pop_back();
                }
                break;
            case 5:
                if (!model.empty()) {
                    EXPECT_EQ(V(vector_pop_front(v)), model.front());
                    model.erase(model.begin());
                }
                break;
            case 6: {
                auto it = std::find(model.begin(), model.end(), key);
                // The model's first match gives the expected index, so among duplicates the lowest
                // slot must win; the removal below must then take that same one.
                EXPECT_EQ(vector_search(v, K(key), vt::compare_ints, nullptr),
                          it == model.end() ? -1 : it - model.begin());
                if (it != model.end()) {
                    EXPECT_EQ(V(vector_remove_key(v, K(key), vt::compare_ints, nullptr)), key);
                    model.erase(it);
                }
                break;
            }
            case 7:
                if (model.size() > 1) {
                    const int32_t i = rng() % model.size(), j = rng() % model.size();
                    vector_swap(v, i, j);
                    std::swap(model[i], model[j]);
                }
                break;
            case 8:
                if (!model.empty()) {
                    const int32_t i = rng() % model.size();
                    vector_set_key_at(v, i, K(key));
                    model[i] = key;
                    EXPECT_EQ(V(vector_get_key_at(v, i)), key);
                }
                break;
        }
        // Stops at the first difference, because after one divergence all later steps would fail
        // too and hide the step that caused it.
        ASSERT_EQ(contents(v), model) << "step " << step;
        ASSERT_LE(vector_get_size(v), vector_get_capacity(v));
    }
    vector_delete(v);
}

// Every refusal: the operation, the code it stores, and how many reports it writes.
struct Refusal {
    const char *name;
    // Receives a new vector holding 3, 1, 2 with capacity 4, so index 3 is the first past the end
    // and size 5 the first above capacity. Rows that test a null vector ignore it.
    std::function<void(vector_t)> call;
    int code;
};

TEST(VectorChecks, EveryRefusalReportsItsCodeAndChangesNothing) {
    // The stored code depends on the function, not just on the kind of bad argument: a null vector
    // gives INVALID_INPUT from vector_get_key_at but NULL_POINTER from vector_set_key_at. Removal
    // by key has no row because it writes two reports, and the loop demands exactly one.
    const std::vector<Refusal> refusals = {
        {"delete null", [](vector_t) { vector_delete(nullptr); }, NULL_POINTER},
        {"capacity null", [](vector_t) { EXPECT_EQ(vector_get_capacity(nullptr), -1); },
         NULL_POINTER},
        {"size null", [](vector_t) { EXPECT_EQ(vector_get_size(nullptr), -1); }, NULL_POINTER},
        {"increment null", [](vector_t) { EXPECT_EQ(vector_get_capacity_increment(nullptr), 0); },
         NULL_POINTER},
        {"internal null",
         [](vector_t) { EXPECT_EQ(vector_get_internal_representation(nullptr), nullptr); },
         NULL_POINTER},
        {"set_size null", [](vector_t) { vector_set_size(nullptr, 0); }, NULL_POINTER},
        {"set_size negative", [](vector_t v) { vector_set_size(v, -1); }, INVALID_INPUT},
        {"set_size above capacity", [](vector_t v) { vector_set_size(v, 5); }, INVALID_INPUT},
        {"increment negative", [](vector_t v) { vector_set_capacity_increment(v, -1); },
         NULL_POINTER},
        {"increment null", [](vector_t) { vector_set_capacity_increment(nullptr, 1); },
         NULL_POINTER},
        {"get_key_at null", [](vector_t) { EXPECT_EQ(vector_get_key_at(nullptr, 0), nullptr); },
         INVALID_INPUT},
        {"get_key_at negative", [](vector_t v) { EXPECT_EQ(vector_get_key_at(v, -1), nullptr); },
         INVALID_INPUT},
        {"get_key_at size", [](vector_t v) { EXPECT_EQ(vector_get_key_at(v, 3), nullptr); },
         INVALID_INPUT},
        {"set_key_at null", [](vector_t) { vector_set_key_at(nullptr, 0, K(1)); }, NULL_POINTER},
        {"set_key_at negative", [](vector_t v) { vector_set_key_at(v, -1, K(1)); }, INVALID_INPUT},
        {"set_key_at size", [](vector_t v) { vector_set_key_at(v, 3, K(1)); }, INVALID_INPUT},
        {"swap null", [](vector_t) { vector_swap(nullptr, 0, 0); }, NULL_POINTER},
        {"swap index1 negative", [](vector_t v) { vector_swap(v, -1, 0); }, INVALID_INPUT},
        {"swap index1 size", [](vector_t v) { vector_swap(v, 3, 0); }, INVALID_INPUT},
        {"swap index2 negative", [](vector_t v) { vector_swap(v, 0, -1); }, INVALID_INPUT},
        {"swap index2 size", [](vector_t v) { vector_swap(v, 0, 3); }, INVALID_INPUT},
        {"clear null", [](vector_t) { vector_clear(nullptr); }, NULL_POINTER},
        {"push_back null", [](vector_t) { vector_push_back(nullptr, K(1)); }, NULL_POINTER},
        {"push_front null", [](vector_t) { vector_push_front(nullptr, K(1)); }, NULL_POINTER},
        {"push_before null",
         [](vector_t) { vector_push_before(nullptr, K(1), K(1), vt::compare_ints, nullptr); },
         NULL_POINTER},
        {"push_before no compare",
         [](vector_t v) { vector_push_before(v, K(1), K(1), nullptr, nullptr); }, NULL_POINTER},
        {"push_after null",
         [](vector_t) { vector_push_after(nullptr, K(1), K(1), vt::compare_ints, nullptr); },
         NULL_POINTER},
        {"push_after no compare",
         [](vector_t v) { vector_push_after(v, K(1), K(1), nullptr, nullptr); }, NULL_POINTER},
        {"pop_back null", [](vector_t) { EXPECT_EQ(vector_pop_back(nullptr), nullptr); },
         NULL_POINTER},
        {"pop_front null", [](vector_t) { EXPECT_EQ(vector_pop_front(nullptr), nullptr); },
         NULL_POINTER},
        {"remove_key_at null",
         [](vector_t) { EXPECT_EQ(vector_remove_key_at(nullptr, 0), nullptr); }, NULL_POINTER},
        {"search null",
         [](vector_t) { EXPECT_EQ(vector_search(nullptr, K(1), vt::compare_ints, nullptr), -1); },
         NULL_POINTER},
        {"search no compare",
         [](vector_t v) { EXPECT_EQ(vector_search(v, K(1), nullptr, nullptr), -1); }, NULL_POINTER},
        {"is_empty null", [](vector_t) { EXPECT_EQ(vector_is_empty(nullptr), -1); }, NULL_POINTER},
        {"is_full null", [](vector_t) { EXPECT_EQ(vector_is_full(nullptr), -1); }, NULL_POINTER},
        {"iterate null", [](vector_t) { vector_iterate(nullptr, vt::record_key, nullptr); },
         NULL_POINTER},
        {"iterate no handler", [](vector_t v) { vector_iterate(v, nullptr, nullptr); },
         NULL_POINTER},
        {"min null",
         [](vector_t) { EXPECT_EQ(vector_min(nullptr, vt::compare_ints, nullptr), nullptr); },
         NULL_POINTER},
        {"min no compare", [](vector_t v) { EXPECT_EQ(vector_min(v, nullptr, nullptr), nullptr); },
         NULL_POINTER},
        {"max null",
         [](vector_t) { EXPECT_EQ(vector_max(nullptr, vt::compare_ints, nullptr), nullptr); },
         NULL_POINTER},
        {"max no compare", [](vector_t v) { EXPECT_EQ(vector_max(v, nullptr, nullptr), nullptr); },
         NULL_POINTER},
        {"sort null", [](vector_t) { vector_sort(nullptr, vt::compare_ints, nullptr); },
         NULL_POINTER},
        {"sort no compare", [](vector_t v) { vector_sort(v, nullptr, nullptr); }, NULL_POINTER},
    };
    for (const Refusal &r : refusals) {
        // Built anew for each row so that a change made by one refusal can't carry into the next,
        // and before the capture so that only the refused call is recorded.
        vector_t v = make_vector({3, 1, 2}, 4);
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { r.call(v); }), r.code) << r.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/vector"}) << r.name;
        EXPECT_EQ(contents(v), (std::vector<intptr_t>{3, 1, 2})) << r.name;
        EXPECT_EQ(vector_get_capacity(v), 4) << r.name;
        // The increment was taken from the capacity of 4 at creation, so a refused setter must
        // leave it at 4.
        EXPECT_EQ(vector_get_capacity_increment(v), 4) << r.name;
        vector_delete(v);
    }
}

// A vector without keys has no extreme to return, and EMPTY sets this apart from the NULL_POINTER
// stored for a missing vector or comparator.
TEST(VectorChecks, EmptyExtremesGiveEmpty) {
    vector_t v = vector_new(2);
    EXPECT_EQ(vt::errno_after([&] { vector_min(v, vt::compare_ints, nullptr); }), EMPTY);
    EXPECT_EQ(vt::errno_after([&] { vector_max(v, vt::compare_ints, nullptr); }), EMPTY);
    vector_delete(v);
}

}  // namespace

namespace {

TEST(VectorUnchecked, ReadsAndWritesAreTheCheckedOnesWithoutChecks) {
    vector_t v = vector_new(3);  // grows, so the slot array moves under the reads
    for (intptr_t k = 0; k < 50; ++k) vector_push_back(v, K(k * 3));
    vt::LogCapture log;
    // The whole block runs under one check: every index is below the size of 50, so neither the
    // checked nor the unchecked accessors may store a code.
    EXPECT_EQ(vt::errno_after([&] {
                  for (int32_t i = 0; i < v->size; ++i) {
                      EXPECT_EQ(VARDELO_VECTOR_AT(v, i), vector_get_key_at(v, i));
                      EXPECT_EQ(vector_get_key_at_unchecked(v, i), vector_get_key_at(v, i));
                  }
                  vector_set_key_at_unchecked(v, 7, K(-7));
                  VARDELO_VECTOR_AT(v, 8) = K(-8);
                  // The macro names the slot itself, so it can be read, assigned to or have its
                  // address taken. Such an address holds only until a push moves the array, and
                  // none follows here.
                  void **slot = &VARDELO_VECTOR_AT(v, 9);
                  *slot = K(-9);
                  // Each macro argument is evaluated once.
                  int32_t i = 10;
                  // Wrapping the handle in an array gives the vector argument a side effect as
                  // well, so a second evaluation of either argument would show in the counters.
                  vector_t handles[] = {v};
                  int32_t which = 0;
                  VARDELO_VECTOR_AT(handles[which++], i++) = K(-10);
                  EXPECT_EQ(i, 11);
                  EXPECT_EQ(which, 1);
              }),
              NOT_EXCEPTION);
    EXPECT_EQ(log.reports(), 0);
    // Reads back through the checked getter: slots 7 to 10 were written in four different ways, by
    // function, macro, pointer and macro with side effects, each with its negated index.
    for (int32_t i = 7; i <= 10; ++i) EXPECT_EQ(V(vector_get_key_at(v, i)), -i);
    EXPECT_EQ(vector_get_size(v), 50);
    vector_delete(v);
}

}  // namespace
