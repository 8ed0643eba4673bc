// The interval tree: its shape over non-negative and negative ranges, the range walk of
// assignment and query against an independent model, the walks, refusals and allocation
// failures.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <vardelo/interval_tree.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;

using Range = std::pair<int32_t, int32_t>;

// The slot must hold a node. For an empty slot the getters get a null node and answer -1, so the
// result would look like the range -1..-1.
Range range_of(interval_tree_t tree, int32_t slot) {
    interval_tree_node_t node = interval_tree_get_node(tree, slot);
    return {interval_tree_node_get_inf(node), interval_tree_node_get_sup(node)};
}

// Records the range of every node whose key a walk hands over, by tagging each node's key
// with its slot first.
struct SlotTags {
    // Tagging overwrites whatever keys the tree holds, so any check on inserted keys has to come
    // before a SlotTags is built. Slot i gets K(i + 1), and empty slots are skipped.
    explicit SlotTags(interval_tree_t tree) : tree(tree) {
        for (int32_t i = 0; i < tree->size; ++i)
            if (tree->data[i] != nullptr) tree->data[i]->key = K(i + 1);
    }
    // Undoes the + 1 of the constructor and reads the range from the tree, so a key of 5 becomes
    // slot 4. Keys set by a later insert or remove are no longer tags and would map to wrong
    // slots.
    std::vector<Range> ranges(const std::vector<void *> &keys) const {
        std::vector<Range> out;
        for (void *k : keys) out.push_back(range_of(tree, static_cast<int32_t>(V(k) - 1)));
        return out;
    }
    // Borrowed handle: there is no destructor here, so the test that made the tree still deletes
    // it, after the last call to ranges.
    interval_tree_t tree;
};

TEST(IntervalTreeShape, ZeroToSevenHasFifteenSlots) {
    interval_tree_t tree = interval_tree_new(0, 7);
    ASSERT_EQ(interval_tree_get_size(tree), 15);
    EXPECT_EQ(range_of(tree, 0), Range(0, 7));
    EXPECT_EQ(range_of(tree, 1), Range(0, 3));
    EXPECT_EQ(range_of(tree, 2), Range(4, 7));
    // Eight points fill the bottom level exactly, so the leaves sit in slots 7 to 14 in ascending
    // order.
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(range_of(tree, 7 + i), Range(i, i));
    // Empty means that no node carries a key; all 15 nodes exist from creation on.
    EXPECT_EQ(interval_tree_is_empty(tree), 1);
    // The accessor hands out the slot array itself, not a copy.
    EXPECT_EQ(interval_tree_get_data(tree), static_cast<void *>(tree->data));
    interval_tree_delete(tree);
}

// The slot count is that of a full binary tree whose bottom level is the number of points rounded
// up to a power of two: 5 points round up to 8, which gives 2 * 8 - 1 = 15 slots.
TEST(IntervalTreeShape, SlotCountsAndEmptySlots) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {{1, 1},  {2, 3},  {3, 7},  {4, 7},
                                                            {5, 15}, {8, 15}, {9, 31}, {16, 31}};
    // The ranges start at 10 rather than 0, so the count is seen to depend on the number of points
    // and not on the bounds.
    for (auto [points, slots] : cases) {
        interval_tree_t tree = interval_tree_new(10, 10 + points - 1);
        EXPECT_EQ(interval_tree_get_size(tree), slots) << points;
        interval_tree_delete(tree);
    }
    // Three points give 7 slots but only 5 nodes. The leaf 2..2 sits in slot 2, so its child slots
    // 5 and 6 stay empty. Asking for them yields null without a report, while slot 7 lies past the
    // end and is refused.
    interval_tree_t tree = interval_tree_new(0, 2);
    vt::LogCapture log;
    EXPECT_EQ(interval_tree_get_node(tree, 5), nullptr);
    EXPECT_EQ(interval_tree_get_node(tree, 6), nullptr);
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(interval_tree_get_node(tree, 7), nullptr); }),
              INVALID_INPUT);
    interval_tree_delete(tree);
}

// A midpoint rounded towards zero would break on -1..0: (-1 + 0) / 2 is 0, so the left half would
// equal its parent and the splitting would never end. The ranges at both ends of int32_t would
// overflow if the two bounds were added in 32 bits.
TEST(IntervalTreeShape, NegativeRangesSplitIntoSmallerHalves) {
    for (auto [inf, sup] : {Range(-5, 3), Range(-8, -1), Range(-1, 0), Range(-7, -7),
                            Range(INT32_MIN, INT32_MIN + 20), Range(INT32_MAX - 9, INT32_MAX)}) {
        interval_tree_t tree = interval_tree_new(inf, sup);
        ASSERT_NE(tree, nullptr) << inf << ".." << sup;
        int leaves = 0;
        for (int32_t i = 0; i < tree->size; ++i) {
            interval_tree_node_t node = tree->data[i];
            if (node == nullptr) continue;
            const int64_t left = 2 * int64_t{i} + 1;
            if (node->inf == node->sup) {
                ++leaves;
                // A leaf either sits on the bottom level, where its left child index is past the
                // array, or higher up, where that child slot is empty.
                EXPECT_TRUE(left >= tree->size || tree->data[left] == nullptr);
                continue;
            }
            // An inner node needs both children. The fatal assertion stops the test before the
            // array is read past its end.
            ASSERT_LT(left + 1, tree->size);
            interval_tree_node_t l = tree->data[left];
            interval_tree_node_t r = tree->data[left + 1];
            // Together these four checks say that the children cover the parent without gap or
            // overlap, and that the left one is strictly smaller.
            EXPECT_EQ(l->inf, node->inf);
            EXPECT_EQ(l->sup + 1, r->inf);
            EXPECT_EQ(r->sup, node->sup);
            EXPECT_LT(l->sup, node->sup);
        }
        // Both bounds are inclusive, so -5..3 must end in 3 + 5 + 1 = 9 leaves.
        EXPECT_EQ(leaves, int64_t{sup} - inf + 1);
        interval_tree_delete(tree);
    }
}

TEST(IntervalTreeRange, AssignmentAndQueryOfTheExample) {
    interval_tree_t tree = interval_tree_new(0, 7);
    // The key is the address of a local, so the tree must store the bare pointer and must not free
    // it.
    int k = 0;
    interval_tree_insert(tree, 2, 5, &k);
    std::vector<Range> assigned;
    for (int32_t i = 0; i < tree->size; ++i)
        if (tree->data[i]->key == &k) assigned.push_back(range_of(tree, i));
    // Partly covered nodes take the key as well as the fully covered ones: 2..5 marks 0..7, 0..3
    // and 4..7 on the way down to 2..3 and 4..5. The list is in slot order, and the leaves below
    // 2..3 and 4..5 are left alone.
    EXPECT_EQ(assigned, (std::vector<Range>{{0, 7}, {0, 3}, {4, 7}, {2, 3}, {4, 5}}));

    std::vector<void *> keys;
    interval_tree_search(tree, 6, 6, vt::record_key, &keys);
    // The query for 6 passes 6..6 and 6..7, which the insertion never reached, then 4..7 and 0..7,
    // which hold the key.
    EXPECT_EQ(keys, (std::vector<void *>{nullptr, nullptr, &k, &k}));

    SlotTags tags(tree);
    keys.clear();
    interval_tree_search(tree, 2, 5, vt::record_key, &keys);
    // Children are handed over before their parent, and the walk stops at covered nodes, so 2..2
    // and 3..3 do not appear under 2..3.
    EXPECT_EQ(tags.ranges(keys), (std::vector<Range>{{2, 3}, {0, 3}, {4, 5}, {4, 7}, {0, 7}}));
    keys.clear();
    interval_tree_search(tree, 6, 6, vt::record_key, &keys);
    EXPECT_EQ(tags.ranges(keys), (std::vector<Range>{{6, 6}, {6, 7}, {4, 7}, {0, 7}}));
    interval_tree_delete(tree);
}

TEST(IntervalTreeRange, SinglePointTreeAndRefusedBounds) {
    interval_tree_t tree = interval_tree_new(5, 5);
    ASSERT_EQ(interval_tree_get_size(tree), 1);
    interval_tree_insert(tree, 5, 5, K(9));
    EXPECT_EQ(V(interval_tree_node_get_key(interval_tree_get_node(tree, 0))), 9);
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] { interval_tree_insert(tree, 4, 5, K(1)); }), INVALID_INPUT);
    EXPECT_EQ(vt::errno_after([&] { interval_tree_insert(tree, 5, 6, K(1)); }), INVALID_INPUT);
    EXPECT_EQ(vt::errno_after([&] { interval_tree_remove(tree, 5, 6); }), INVALID_INPUT);
    EXPECT_EQ(log.reports(), 3);
    // The refused calls changed nothing: the key from the one accepted insertion is still there.
    EXPECT_EQ(V(interval_tree_node_get_key(interval_tree_get_node(tree, 0))), 9);
    interval_tree_remove(tree, 5, 5);
    EXPECT_EQ(interval_tree_is_empty(tree), 1);
    interval_tree_delete(tree);
}

// Removal walks the same nodes as an insertion with the same bounds and clears each of them, so no
// key is left on partly covered ancestors such as 0..9.
TEST(IntervalTreeRange, RemovalOfTheAssignedRangeEmptiesTheTree) {
    interval_tree_t tree = interval_tree_new(0, 9);
    interval_tree_insert(tree, 3, 8, K(1));
    EXPECT_EQ(interval_tree_is_empty(tree), 0);
    interval_tree_remove(tree, 3, 8);
    EXPECT_EQ(interval_tree_is_empty(tree), 1);
    interval_tree_delete(tree);
}

// The nodes the range walk acts on: those meeting [inf, sup] below no fully covered ancestor,
// children before parents, left before right.
void model_walk(interval_tree_t tree, int64_t slot, int32_t inf, int32_t sup,
                std::vector<int64_t> &out) {
    // Children of slot s are 2s + 1 and 2s + 2. Below a leaf these are past the array or empty,
    // and both cases end the recursion.
    if (slot >= tree->size || tree->data[slot] == nullptr) return;
    interval_tree_node_t node = tree->data[slot];
    // A node that misses the request has no descendant that meets it, so the whole subtree is
    // skipped.
    if (node->sup < inf || node->inf > sup) return;
    // Only a partly covered node is descended into. A leaf that meets the request is always fully
    // covered, so the descent ends there at the latest.
    if (!(inf <= node->inf && node->sup <= sup)) {
        model_walk(tree, 2 * slot + 1, inf, sup, out);
        model_walk(tree, 2 * slot + 2, inf, sup, out);
    }
    // Pushed after both recursive calls, which gives the children-first order that the search
    // results are compared with.
    out.push_back(slot);
}

TEST(IntervalTreeRange, RandomAssignmentsAndQueriesAgainstAModel) {
    for (auto [lo, hi] : {Range(0, 12), Range(-37, 20), Range(-64, -1)}) {
        // The seed is fixed for each range (99, 62 and 35), so a failing sequence can be run
        // again.
        std::mt19937 rng(99 + lo);
        std::uniform_int_distribution<int32_t> point(lo, hi);
        interval_tree_t tree = interval_tree_new(lo, hi);
        // One expected key per slot, kept apart from the tree; the tree supplies only the node
        // ranges to model_walk.
        std::vector<void *> model(static_cast<size_t>(tree->size), nullptr);
        for (int step = 0; step < 400; ++step) {
            int32_t a = point(rng), b = point(rng);
            // The model expects ordered bounds, so the two random points are swapped when needed.
            if (a > b) std::swap(a, b);
            std::vector<int64_t> acted;
            model_walk(tree, 0, a, b, acted);
            // Every third step queries and the others write. A write step divisible by 7 removes:
            // steps 0, 7 and 21 do, while step 14 is a query.
            if (step % 3 == 2) {
                std::vector<void *> keys, expected;
                for (int64_t s : acted) expected.push_back(model[s]);
                interval_tree_search(tree, a, b, vt::record_key, &keys);
                ASSERT_EQ(keys, expected) << a << ".." << b;
            } else {
                // Each insertion uses a key of its own, so a node that kept an older key cannot
                // pass for an updated one.
                void *key = step % 7 == 0 ? nullptr : K(step + 1);
                if (key == nullptr)
                    interval_tree_remove(tree, a, b);
                else
                    interval_tree_insert(tree, a, b, key);
                for (int64_t s : acted) model[s] = key;
            }
            // The whole tree is compared after each step, queries included. This catches writes to
            // nodes outside the walk and queries that alter keys.
            for (int32_t i = 0; i < tree->size; ++i)
                if (tree->data[i] != nullptr) {
                    ASSERT_EQ(tree->data[i]->key, model[i]);
                }
        }
        interval_tree_delete(tree);
    }
}

// Bounds are checked against the range of the tree, not against each other. With 6 and 1 the root
// is partly met and takes the key, and nothing is reported.
TEST(IntervalTreeRange, ReversedRequestInsideTheRangeIsNotRefused) {
    interval_tree_t tree = interval_tree_new(0, 7);
    vt::LogCapture log;
    interval_tree_insert(tree, 6, 1, K(3));
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(V(tree->data[0]->key), 3);
    interval_tree_delete(tree);
}

TEST(IntervalTreeWalks, OrdersOverZeroToTwo) {
    interval_tree_t tree = interval_tree_new(0, 2);
    SlotTags tags(tree);
    using Walk = void (*)(interval_tree_t, vardelo_key_handler_fn, void *);
    // The tree is 0..2 at the root, with 0..1 and the leaf 2..2 below it, and 0..0 and 1..1 under
    // 0..1. Its lopsided shape makes the five orders all differ.
    const std::vector<std::pair<Walk, std::vector<Range>>> cases = {
        {interval_tree_postorder, {{0, 0}, {1, 1}, {0, 1}, {2, 2}, {0, 2}}},
        {interval_tree_reverse_inorder, {{2, 2}, {0, 2}, {1, 1}, {0, 1}, {0, 0}}},
        {interval_tree_preorder, {{0, 2}, {0, 1}, {0, 0}, {1, 1}, {2, 2}}},
        {interval_tree_inorder, {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {2, 2}}},
        {interval_tree_level_order, {{0, 2}, {0, 1}, {2, 2}, {0, 0}, {1, 1}}},
    };
    for (auto &[walk, expected] : cases) {
        std::vector<void *> keys;
        walk(tree, vt::record_key, &keys);
        EXPECT_EQ(tags.ranges(keys), expected);
    }
    std::vector<std::pair<void *, int>> levels;
    interval_tree_show_indented(tree, vt::record_key_level, &levels);
    std::vector<std::pair<Range, int>> got;
    for (auto [k, level] : levels) got.push_back({tags.ranges({k})[0], level});
    // The indented walk follows the reverse inorder sequence and adds the depth, with the root at
    // level 0.
    EXPECT_EQ(got, (std::vector<std::pair<Range, int>>{
                       {{2, 2}, 1}, {{0, 2}, 0}, {{1, 1}, 2}, {{0, 1}, 1}, {{0, 0}, 2}}));
    interval_tree_delete(tree);
}

// A walk calls the handler for each node and not only for those with a key, so handlers must cope
// with null. Four points make 4 + 3 = 7 nodes.
TEST(IntervalTreeWalks, NullKeysAreHandedOverToo) {
    interval_tree_t tree = interval_tree_new(0, 3);
    std::vector<void *> keys;
    interval_tree_preorder(tree, vt::record_key, &keys);
    EXPECT_EQ(keys, std::vector<void *>(7, nullptr));
    interval_tree_delete(tree);
}

TEST(IntervalTreeChecks, RangeWhoseSlotsCannotBeHadIsRefusedAndLeavesNothing) {
    // 2^29 + 1 points need 2^30 slots: 8 GiB of node handles, beyond the capped address space.
    VT_CAP_ADDRESS_SPACE(cap);
    const long before = vt::library_live_blocks();
    // The bounds themselves are accepted here, so the failure surfaces as NULL_POINTER from the
    // allocation and not as INVALID_INPUT.
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(interval_tree_new(0, 1 << 29), nullptr); }),
              NULL_POINTER);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(IntervalTreeChecks, RefusalsAndTheirCodes) {
    interval_tree_t tree = interval_tree_new(0, 3);
    auto handler = vt::record_key;
    auto level = vt::record_key_level;
    // The name only labels a failure message; the code is what vardelo_errno must hold after the
    // call.
    struct Case {
        const char *name;
        std::function<void()> call;
        int code;
    };
    // The range 0..2^30 has 2^30 + 1 points, which round up to 2^31 and would need 2^32 - 1 slots,
    // more than an int32_t index can reach. For the node bounds, the -1 given for null is also a
    // legal bound, so only the error code tells them apart.
    const std::vector<Case> cases = {
        {"new reversed", [] { EXPECT_EQ(interval_tree_new(3, 2), nullptr); }, INVALID_INPUT},
        {"new too wide", [] { EXPECT_EQ(interval_tree_new(INT32_MIN, INT32_MAX), nullptr); },
         INVALID_INPUT},
        {"new 2^30 + 1 points", [] { EXPECT_EQ(interval_tree_new(0, 1 << 30), nullptr); },
         INVALID_INPUT},
        {"delete null", [] { interval_tree_delete(nullptr); }, NULL_POINTER},
        {"insert null", [] { interval_tree_insert(nullptr, 0, 1, K(1)); }, NULL_POINTER},
        {"insert below", [&] { interval_tree_insert(tree, -1, 1, K(1)); }, INVALID_INPUT},
        {"remove null", [] { interval_tree_remove(nullptr, 0, 1); }, NULL_POINTER},
        {"remove beyond", [&] { interval_tree_remove(tree, 0, 4); }, INVALID_INPUT},
        {"search null", [&] { interval_tree_search(nullptr, 0, 1, handler, nullptr); },
         NULL_POINTER},
        {"search null handler", [&] { interval_tree_search(tree, 0, 1, nullptr, nullptr); },
         NULL_POINTER},
        {"search beyond", [&] { interval_tree_search(tree, 0, 9, handler, nullptr); },
         INVALID_INPUT},
        {"search below", [&] { interval_tree_search(tree, -2, 1, handler, nullptr); },
         INVALID_INPUT},
        {"node at null", [] { EXPECT_EQ(interval_tree_get_node(nullptr, 0), nullptr); },
         NULL_POINTER},
        {"node at -1", [&] { EXPECT_EQ(interval_tree_get_node(tree, -1), nullptr); },
         INVALID_INPUT},
        {"size null", [] { EXPECT_EQ(interval_tree_get_size(nullptr), -1); }, NULL_POINTER},
        {"empty null", [] { EXPECT_EQ(interval_tree_is_empty(nullptr), -1); }, NULL_POINTER},
        {"data null", [] { EXPECT_EQ(interval_tree_get_data(nullptr), nullptr); }, NULL_POINTER},
        {"node delete null", [] { interval_tree_node_delete(nullptr); }, NULL_POINTER},
        {"node inf null", [] { EXPECT_EQ(interval_tree_node_get_inf(nullptr), -1); }, NULL_POINTER},
        {"node sup null", [] { EXPECT_EQ(interval_tree_node_get_sup(nullptr), -1); }, NULL_POINTER},
        {"node key null", [] { EXPECT_EQ(interval_tree_node_get_key(nullptr), nullptr); },
         NULL_POINTER},
        {"preorder null", [&] { interval_tree_preorder(nullptr, handler, nullptr); }, NULL_POINTER},
        {"inorder handler", [&] { interval_tree_inorder(tree, nullptr, nullptr); }, NULL_POINTER},
        {"reverse null", [&] { interval_tree_reverse_inorder(nullptr, handler, nullptr); },
         NULL_POINTER},
        {"postorder handler", [&] { interval_tree_postorder(tree, nullptr, nullptr); },
         NULL_POINTER},
        {"level handler", [&] { interval_tree_level_order(tree, nullptr, nullptr); }, NULL_POINTER},
        {"indented null", [&] { interval_tree_show_indented(nullptr, level, nullptr); },
         NULL_POINTER},
    };
    for (const Case &c : cases) {
        // A fresh capture for each case ties the log to that call: exactly one report is expected,
        // from the interval tree module.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), c.code) << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/interval_tree"}) << c.name;
    }
    // None of the refused insertions left a key behind.
    EXPECT_EQ(interval_tree_is_empty(tree), 1);
    interval_tree_delete(tree);
}

// A node made outside a tree belongs to the caller and is released with interval_tree_node_delete.
TEST(IntervalTreeNode, StandaloneNodes) {
    interval_tree_node_t node = interval_tree_node_new(-3, 4, K(7));
    EXPECT_EQ(interval_tree_node_get_inf(node), -3);
    EXPECT_EQ(interval_tree_node_get_sup(node), 4);
    EXPECT_EQ(V(interval_tree_node_get_key(node)), 7);
    interval_tree_node_delete(node);
}

TEST(IntervalTreeMemory, FailedCreationReleasesEverything) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    const int failures = vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        // Reset on each run, since a code left by the previous failing run would satisfy the check
        // below.
        vardelo_errno = NOT_EXCEPTION;
        interval_tree_t tree = interval_tree_new(0, 9);
        // The run in which no allocation failed yields a real tree, which has to be released here
        // for the block count to balance.
        if (!vt::injected_failure_happened()) {
            interval_tree_delete(tree);
            return;
        }
        EXPECT_EQ(tree, nullptr);
        EXPECT_EQ(vardelo_errno, NULL_POINTER);
        EXPECT_EQ(log.reports(), 1);
        EXPECT_EQ(vt::library_live_blocks(), before);
    });
    // Ten points make 10 leaves and 9 inner nodes. The empty slots of the array cost no allocation
    // of their own, so each of the 21 allocations fails once.
    EXPECT_EQ(failures, 2 + 19);  // record, slot array, 19 nodes
    vt::fail_nth_allocation(1);
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(interval_tree_node_new(0, 1, nullptr), nullptr); }),
              NULL_POINTER);
    vt::fail_nth_allocation(0);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(IntervalTreeMemory, RangeOperationsAllocateNothingAndLevelOrderSurvivesFailures) {
    VT_REQUIRE_INJECTOR();
    interval_tree_t tree = interval_tree_new(0, 9);
    // Taken after creation, so only the operations that follow can move the counter.
    const long allocations = vt::library_allocations();
    std::vector<void *> keys;
    interval_tree_insert(tree, 2, 7, K(1));
    interval_tree_search(tree, 0, 9, vt::record_key, &keys);
    interval_tree_remove(tree, 3, 3);
    interval_tree_inorder(tree, vt::record_key, &keys);
    EXPECT_EQ(vt::library_allocations(), allocations);
    // The tree is still alive, so its own blocks are part of this baseline.
    const long before = vt::library_live_blocks();
    vt::for_each_allocation_failure([&](int) {
        keys.clear();
        interval_tree_level_order(tree, vt::record_key, &keys);
        if (!vt::injected_failure_happened()) {
            // Only an undisturbed run must hand over all 19 keys. After a failed allocation the
            // number of keys is left open, but no block may remain.
            EXPECT_EQ(keys.size(), 19u);
        }
        EXPECT_EQ(vt::library_live_blocks(), before);
    });
    interval_tree_delete(tree);
}

}  // namespace
