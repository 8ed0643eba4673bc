// The heap: order, change-key in both directions and the Dijkstra-style use with outside
// priorities, refusals, bounds, randomised sequences against std::priority_queue and
// std::multiset with the heap property checked after each step, and allocation failures.
#include <gtest/gtest.h>

#include <functional>
#include <queue>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <vardelo/heap.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;
using Keys = std::vector<intptr_t>;
using Modules = std::vector<std::string>;

// Copies the keys in array order, which is heap order and not sorted order. The loop ends at size,
// not capacity, so vacated slots are left out.
Keys slots(heap_t heap) {
    auto v = static_cast<vector_t>(heap_get_data(heap));
    Keys out;
    for (int32_t i = 0; i < v->size; ++i) out.push_back(V(v->data[i]));
    return out;
}

// No slot compares less than its parent.
void expect_heap_order(heap_t heap, vardelo_compare_fn compare, void *context) {
    // The root has no parent, so the loop starts at 1; slots 5 and 6 both have parent 2. ASSERT_GE
    // returns from this helper alone, so the calling test carries on after a failure.
    auto v = static_cast<vector_t>(heap_get_data(heap));
    for (int32_t i = 1; i < v->size; ++i)
        ASSERT_GE(compare(v->data[i], v->data[(i - 1) / 2], context), 0) << "slot " << i;
}

// Keys go in one at a time, so the slots depend on their order in the list. The capacity also
// becomes the heap's growth increment, 8 by default, which the refusal test relies on.
heap_t make_heap(std::initializer_list<intptr_t> keys, int32_t capacity = 8) {
    heap_t heap = heap_new(capacity);
    for (intptr_t k : keys) heap_insert(heap, K(k), vt::compare_ints, nullptr);
    return heap;
}

// Empties the heap but leaves deleting it to the caller. The comparison with 0 also ends the loop
// on the -1 that heap_is_empty gives for a null heap.
Keys drain(heap_t heap) {
    Keys out;
    while (heap_is_empty(heap) == 0) {
        // Reading the smallest key does not remove it, so it has to be taken before the removal
        // puts another key at the root.
        out.push_back(V(heap_get_min_key(heap)));
        heap_remove_min_key(heap, vt::compare_ints, nullptr);
    }
    return out;
}

TEST(Heap, RemovesKeysInAscendingOrder) {
    // The last key climbs the whole way: 5, 3, 8 settle as 3, 5, 8, then 1 enters at slot 3,
    // passes 5 and 3, and leaves 1, 3, 8, 5.
    heap_t heap = make_heap({5, 3, 8, 1});
    EXPECT_EQ(V(heap_get_min_key(heap)), 1);
    EXPECT_EQ(drain(heap), (Keys{1, 3, 5, 8}));
    auto v = static_cast<vector_t>(heap_get_data(heap));
    EXPECT_EQ(v->data[0], nullptr);  // vacated slots are nulled
    heap_delete(heap);
}

TEST(Heap, Refusals) {
    // Two keys make 0 and 1 the valid positions, so position 2 below is the first one refused.
    heap_t heap = make_heap({2, 4});
    heap_t empty = heap_new(2);
    // A usable array of one key, so that in the creation cases the size or the comparison is the
    // one thing wrong.
    void *data[] = {K(1)};
    struct Case {
        const char *name;
        std::function<void()> call;
        int code;
    };
    // The two calls on an empty heap differ in their code: reading the smallest key gives
    // INVALID_INPUT, removing it gives EMPTY.
    const std::vector<Case> cases = {
        {"new 0", [] { EXPECT_EQ(heap_new(0), nullptr); }, INVALID_INPUT},
        {"create null data",
         [] { EXPECT_EQ(heap_create_heap(nullptr, 1, vt::compare_ints, nullptr), nullptr); },
         NULL_POINTER},
        {"create size 0",
         [&] { EXPECT_EQ(heap_create_heap(data, 0, vt::compare_ints, nullptr), nullptr); },
         INVALID_INPUT},
        {"create null compare",
         [&] { EXPECT_EQ(heap_create_heap(data, 1, nullptr, nullptr), nullptr); }, NULL_POINTER},
        {"delete null", [] { heap_delete(nullptr); }, NULL_POINTER},
        {"insert null", [] { heap_insert(nullptr, K(1), vt::compare_ints, nullptr); },
         NULL_POINTER},
        {"insert null compare", [&] { heap_insert(heap, K(1), nullptr, nullptr); }, NULL_POINTER},
        {"get_min null", [] { EXPECT_EQ(heap_get_min_key(nullptr), nullptr); }, NULL_POINTER},
        {"get_min empty", [&] { EXPECT_EQ(heap_get_min_key(empty), nullptr); }, INVALID_INPUT},
        {"remove_min null", [] { heap_remove_min_key(nullptr, vt::compare_ints, nullptr); },
         NULL_POINTER},
        {"remove_min empty", [&] { heap_remove_min_key(empty, vt::compare_ints, nullptr); }, EMPTY},
        {"remove_min null compare", [&] { heap_remove_min_key(heap, nullptr, nullptr); },
         NULL_POINTER},
        {"change null",
         [] { heap_change_key_by_position(nullptr, 0, K(1), vt::compare_ints, nullptr); },
         NULL_POINTER},
        {"change -1",
         [&] { heap_change_key_by_position(heap, -1, K(1), vt::compare_ints, nullptr); },
         INVALID_INPUT},
        {"change null compare",
         [&] { heap_change_key_by_position(heap, 0, K(1), nullptr, nullptr); }, NULL_POINTER},
        {"change size",
         [&] { heap_change_key_by_position(heap, 2, K(1), vt::compare_ints, nullptr); },
         INVALID_INPUT},
        {"change by value absent",
         [&] { heap_change_key_by_value(heap, K(7), K(1), vt::compare_ints, nullptr); },
         INVALID_INPUT},
        {"change by value null",
         [] { heap_change_key_by_value(nullptr, K(2), K(1), vt::compare_ints, nullptr); },
         NULL_POINTER},
        {"change by value null compare",
         [&] { heap_change_key_by_value(heap, K(2), K(1), nullptr, nullptr); }, NULL_POINTER},
        {"is_empty", [] { EXPECT_EQ(heap_is_empty(nullptr), -1); }, NULL_POINTER},
        {"is_full", [] { EXPECT_EQ(heap_is_full(nullptr), -1); }, NULL_POINTER},
        {"get_size", [] { EXPECT_EQ(heap_get_size(nullptr), -1); }, NULL_POINTER},
        {"get_capacity", [] { EXPECT_EQ(heap_get_capacity(nullptr), -1); }, NULL_POINTER},
        {"get_capacity_increment", [] { EXPECT_EQ(heap_get_capacity_increment(nullptr), -1); },
         NULL_POINTER},
        {"set_capacity_increment null", [] { heap_set_capacity_increment(nullptr, 1); },
         NULL_POINTER},
        {"set_capacity_increment -1", [&] { heap_set_capacity_increment(heap, -1); },
         INVALID_INPUT},
        {"get_data", [] { EXPECT_EQ(heap_get_data(nullptr), nullptr); }, NULL_POINTER},
        {"iterate null", [] { heap_iterate(nullptr, vt::record_key, nullptr); }, NULL_POINTER},
        {"iterate null handler", [&] { heap_iterate(heap, nullptr, nullptr); }, NULL_POINTER},
    };
    for (const Case &c : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), c.code) << c.name;
        // A single report from the heap shows that it refuses before it hands anything to its
        // vector.
        EXPECT_EQ(log.report_modules(), Modules{"src/heap"}) << c.name;
        // The rows share one heap, so each refusal must leave the keys as they were or the later
        // rows would start from another state.
        EXPECT_EQ(slots(heap), (Keys{2, 4})) << c.name;
        EXPECT_EQ(heap_get_capacity_increment(heap), 8);
    }
    // An empty heap needs no comparison for its first key.
    EXPECT_EQ(vt::errno_after([&] { heap_insert(empty, K(3), nullptr, nullptr); }), NOT_EXCEPTION);
    EXPECT_EQ(slots(empty), (Keys{3}));
    heap_delete(heap);
    heap_delete(empty);
}

TEST(Heap, ChangeKeyMovesItDownOrUp) {
    // The keys are listed so that none of them moves on insertion: the slots hold 1, 3, 2, 7, 4,
    // 5, 6.
    heap_t heap = make_heap({1, 3, 2, 7, 4, 5, 6});
    heap_change_key_by_position(heap, 0, K(10), vt::compare_ints, nullptr);  // root grows
    // The 10 changes places with the smaller child each time, first 2 and then 5, and ends in slot
    // 5, leaving 2, 3, 5, 7, 4, 10, 6. Moving the larger child up would break the order.
    EXPECT_EQ(V(heap_get_min_key(heap)), 2);
    expect_heap_order(heap, vt::compare_ints, nullptr);
    // The last slot holds 6 now. Its replacement 0 climbs past 5 and 2 to the root, which gives 0,
    // 3, 2, 7, 4, 10, 5.
    heap_change_key_by_position(heap, heap_get_size(heap) - 1, K(0), vt::compare_ints, nullptr);
    EXPECT_EQ(V(heap_get_min_key(heap)), 0);
    // The 7 sits in slot 3, and -1 climbs from there past 3 and 0. The replaced keys 1, 6 and 7 no
    // longer appear when the heap is drained.
    heap_change_key_by_value(heap, K(7), K(-1), vt::compare_ints, nullptr);
    EXPECT_EQ(drain(heap), (Keys{-1, 0, 2, 3, 4, 5, 10}));
    heap_delete(heap);
}

// Vertices as keys, priorities in an outside array passed as context, as Dijkstra's and Prim's
// algorithms use the heap.
int32_t compare_by_priority(void *x, void *y, void *context) {
    // The keys are used as indexes without a bounds check, so each must be below the size of the
    // vector passed as context.
    const auto *priority = static_cast<const std::vector<double> *>(context);
    const double a = (*priority)[static_cast<size_t>(V(x))],
                 b = (*priority)[static_cast<size_t>(V(y))];
    // The result comes from comparisons because a difference cast to an integer would turn 0.5
    // into 0 and make unequal priorities look equal.
    return a < b ? -1 : (a > b ? 1 : 0);
}

TEST(Heap, LoweringAnOutsidePriorityAndChangingTheKeyToItselfMovesItUp) {
    std::vector<double> priority = {5, 9, 7, 8, 6};
    // A capacity of 2 makes the five insertions below grow the array as well.
    heap_t heap = heap_new(2);
    for (intptr_t v = 0; v < 5; ++v) heap_insert(heap, K(v), compare_by_priority, &priority);
    EXPECT_EQ(V(heap_get_min_key(heap)), 0);
    // The heap cannot notice this write. Vertex 3 sits in slot 4 below vertices with priorities 6
    // and 5, so the order is broken until the next call moves it.
    priority[3] = 1;
    // The key stays the same; the call is made for its sift, which compares vertex 3 by its new
    // priority and takes it to the root.
    heap_change_key_by_value(heap, K(3), K(3), compare_by_priority, &priority);
    EXPECT_EQ(V(heap_get_min_key(heap)), 3);
    expect_heap_order(heap, compare_by_priority, &priority);
    heap_delete(heap);
}

TEST(Heap, BoundedHeapRefusesWithTheVectorsFull) {
    heap_t heap = make_heap({4, 2}, 2);
    EXPECT_EQ(heap_is_full(heap), 1);
    // An increment of 0 forbids growth, so the next insertion meets a full array.
    heap_set_capacity_increment(heap, 0);
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] { heap_insert(heap, K(1), vt::compare_ints, nullptr); }), FULL);
    // The heap passes the insertion on and adds no report of its own, so the code and the report
    // are the vector's.
    EXPECT_EQ(log.report_modules(), Modules{"src/vector"});
    EXPECT_EQ(V(heap_get_min_key(heap)), 2);
    EXPECT_EQ(slots(heap), (Keys{2, 4}));
    // A new increment lifts the bound without creating the heap again: the next insertion grows
    // the capacity from 2 to 2 + 3 = 5.
    heap_set_capacity_increment(heap, 3);
    heap_insert(heap, K(1), vt::compare_ints, nullptr);
    EXPECT_EQ(heap_get_capacity(heap), 5);
    heap_delete(heap);
}

TEST(Heap, CreateHeapInsertsTheArrayInOrderWithoutTouchingIt) {
    void *data[] = {K(4), K(1), K(3), K(1), K(0)};
    heap_t heap = heap_create_heap(data, 5, vt::compare_ints, nullptr);
    EXPECT_EQ(heap_get_capacity(heap), 5);
    // The second 1 passes 4 and stops below the equal 1 at the root, giving 1, 1, 3, 4. Then 0
    // enters at slot 4 and passes both ones.
    EXPECT_EQ(slots(heap), (Keys{0, 1, 3, 4, 1}));  // the insertion order's sift-ups
    EXPECT_EQ(V(data[0]), 4);
    std::vector<void *> seen;
    heap_iterate(heap, vt::record_key, &seen);
    // Iteration follows the slots, so a handler must not expect ascending keys.
    EXPECT_EQ(vt::values(seen), slots(heap));
    heap_delete(heap);
}

TEST(Heap, EqualKeysNeverPassEachOtherOnTheWayUp) {
    // Three items are equal in their first value and differ in id. Item 1 passes item 0 to reach
    // the root, item 2 stays below it, and item 3 passes item 0 but stops under item 1. A sift
    // that also swapped equal keys would leave item 3 at the root.
    vt::Item items[] = {{2, 0}, {1, 1}, {1, 2}, {1, 3}};
    heap_t heap = heap_new(4);
    for (auto &item : items) heap_insert(heap, &item, vt::compare_items, nullptr);
    auto v = static_cast<vector_t>(heap_get_data(heap));
    EXPECT_EQ(static_cast<vt::Item *>(v->data[0])->id, 1);
    heap_delete(heap);
}

TEST(Heap, RandomSequencesAgainstStdModels) {
    std::mt19937 rng(77);
    for (int round = 0; round < 10; ++round) {
        // Starting capacities from 1 to 16 make growth happen at different sizes. The generator
        // runs on through the rounds, so each gets its own sequence.
        heap_t heap = heap_new(1 + static_cast<int32_t>(rng() % 16));
        // std::priority_queue puts the largest key on top by default; std::greater turns that
        // round to match the heap.
        std::priority_queue<intptr_t, std::vector<intptr_t>, std::greater<>> queue;
        for (int step = 0; step < 2000; ++step) {
            // Two insertions for each removal on average let the heap grow to several hundred
            // keys. An empty queue forces an insertion, so the heap is never asked for a key it
            // lacks.
            if (queue.empty() || rng() % 3 != 0) {
                // The cast comes before the subtraction because the generator's result is unsigned
                // and would wrap instead of going below zero. The range is -250 to 249.
                const intptr_t key = static_cast<intptr_t>(rng() % 500) - 250;
                heap_insert(heap, K(key), vt::compare_ints, nullptr);
                queue.push(key);
            } else {
                ASSERT_EQ(V(heap_get_min_key(heap)), queue.top());
                heap_remove_min_key(heap, vt::compare_ints, nullptr);
                queue.pop();
            }
            ASSERT_EQ(heap_get_size(heap), static_cast<int32_t>(queue.size()));
            expect_heap_order(heap, vt::compare_ints, nullptr);
        }
        heap_delete(heap);
    }
    // With changes of arbitrary slots the model is a multiset.
    for (int round = 0; round < 10; ++round) {
        heap_t heap = heap_new(4);
        // Changing a slot takes an arbitrary key out of the model, which std::priority_queue
        // cannot do, and repeated keys have to be kept.
        std::multiset<intptr_t> model;
        for (int step = 0; step < 2000; ++step) {
            const intptr_t key = static_cast<intptr_t>(rng() % 500);
            const unsigned choice = rng() % 4;
            // Half of the steps change a slot, while insertions and removals are about equally
            // likely, so this heap stays much smaller than the one above.
            if (model.empty() || choice == 0) {
                heap_insert(heap, K(key), vt::compare_ints, nullptr);
                model.insert(key);
            } else if (choice == 1) {
                heap_remove_min_key(heap, vt::compare_ints, nullptr);
                model.erase(model.begin());
            } else {
                const int32_t position = static_cast<int32_t>(rng() % model.size());
                // The old key must be read before the change, because afterwards the slot may hold
                // another key.
                const intptr_t old = slots(heap)[static_cast<size_t>(position)];
                heap_change_key_by_position(heap, position, K(key), vt::compare_ints, nullptr);
                // Erasing through the iterator removes one copy; erasing by value would drop all
                // equal keys and leave the model too small.
                model.erase(model.find(old));
                model.insert(key);
            }
            ASSERT_EQ(heap_get_size(heap), static_cast<int32_t>(model.size()));
            if (!model.empty()) {
                ASSERT_EQ(V(heap_get_min_key(heap)), *model.begin());
            }
            expect_heap_order(heap, vt::compare_ints, nullptr);
        }
        heap_delete(heap);
    }
}

TEST(Heap, AllocationFailures) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    // heap_new: record, vector record, slot array.
    std::vector<Modules> reports;
    const int failures = vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        heap_t heap = heap_new(4);
        if (!vt::injected_failure_happened()) {
            heap_delete(heap);
            return;
        }
        EXPECT_EQ(heap, nullptr);
        reports.push_back(log.report_modules());
    });
    EXPECT_EQ(failures, 3);
    // The reporting module depends on which allocation fails: the heap for its own record, the
    // vector for its record, and none for the slot array, where the null result is the one sign
    // checked here.
    EXPECT_EQ(reports, (std::vector<Modules>{{"src/heap"}, {"src/vector"}, {}}));
    void *data[] = {K(2), K(1)};
    const int create_failures = vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        heap_t heap = heap_create_heap(data, 2, vt::compare_ints, nullptr);
        if (!vt::injected_failure_happened()) {
            EXPECT_EQ(slots(heap), (Keys{1, 2}));
            heap_delete(heap);
            return;
        }
        EXPECT_EQ(heap, nullptr);
        EXPECT_EQ(vardelo_errno, NULL_POINTER);
        // Lower modules may report first, so only the last report is compared, and it must be the
        // heap's.
        EXPECT_EQ(log.report_modules().back(), "src/heap");
    });
    // The same three allocations as heap_new: the capacity equals the array's size, so inserting
    // the keys needs no growth.
    EXPECT_EQ(create_failures, 3);
    // A failed growth keeps every key.
    heap_t heap = make_heap({3, 1}, 2);
    vt::LogCapture log;
    vt::fail_nth_allocation(1);
    // Both slots are taken, so this insertion has to grow the array, and that is the allocation
    // made to fail.
    EXPECT_EQ(vt::errno_after([&] { heap_insert(heap, K(0), vt::compare_ints, nullptr); }),
              NULL_POINTER);
    vt::fail_nth_allocation(0);
    EXPECT_EQ(log.report_modules(), Modules{"src/vector"});
    EXPECT_EQ(slots(heap), (Keys{1, 3}));
    heap_delete(heap);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

}  // namespace
