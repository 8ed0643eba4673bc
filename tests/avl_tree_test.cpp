// The AVL tree: exact heights and balance after every change, the trace lines of its
// rebalancing walk and rotations, its refusals, and random sequences against std::set.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <optional>

#include <random>
#include <set>
#include <vector>

#include <vardelo/avl_tree.h>

#include "support.h"
#include "tree_support.h"
#include "tree_records.h"
#include "tree_transcript.h"

namespace {

using vt::K;
using vt::V;

// Refusals compares the whole list of reporting modules with a list holding this one name, so a
// second report from the same call fails the test as surely as a missing one.
constexpr const char kModule[] = "src/avl_tree";

// The tree keeps a record behind each node's key pointer, and the height lives in that record, not
// in the node. A null node counts as 0, which makes a leaf's height 1.
int32_t stored_height(_bt_node_t *n) {
    return n == nullptr ? 0 : static_cast<_avl_tree_node_t *>(n->key)->height;
}

// Every stored height is exact and every node is balanced within one.
::testing::AssertionResult balanced(_bt_node_t *root) {
    // Heights are measured again from the links for each node, so a wrong stored height in a child
    // cannot hide a wrong one in its parent.
    for (_bt_node_t *n : vt::nodes_of(root)) {
        const int l = vt::shape_height(n->left), r = vt::shape_height(n->right);
        // Exactness is tested before balance because the tree decides its rotations from stored
        // heights. With children of heights 2 and 1 the node must store 3.
        if (stored_height(n) != std::max(l, r) + 1)
            return ::testing::AssertionFailure()
                   << "stored height " << stored_height(n) << " is not exact";
        // Heights 2 and 1 pass, while 2 and 0 fail, since 2 > 0 + 1.
        if (l > r + 1 || r > l + 1) return ::testing::AssertionFailure() << "unbalanced node";
    }
    return ::testing::AssertionSuccess();
}

// Builds the tree in list order, so the order of the keys decides its shape. The list must hold at
// least one key, because the first is read before any test for the end.
avl_tree_t make_tree(std::initializer_list<intptr_t> keys) {
    auto it = keys.begin();
    avl_tree_t root = avl_tree_new(K(*it));
    // The address of the local root is passed because a rotation can put another node on top. The
    // handle returned is the one left after the last insertion.
    for (++it; it != keys.end(); ++it) avl_tree_insert(&root, K(*it), vt::compare_ints, nullptr, 1);
    return root;
}

// A tree made with a null key has a node but counts as empty. The first insertion fills that node
// instead of adding a second one.
TEST(AvlTree, AnEmptyTreeIsFilledByTheFirstInsertion) {
    avl_tree_t root = avl_tree_new(nullptr);
    EXPECT_EQ(avl_tree_is_empty(root), 1);
    vt::LogCapture log;
    // The result equals the handle made before the insertion, which shows that the existing node
    // took the key.
    EXPECT_EQ(avl_tree_insert(&root, K(5), vt::compare_ints, nullptr, 1), root);
    EXPECT_TRUE(log.lines().empty());
    // Two steps lead to the caller's key: avl_tree_get_key gives the record, and
    // avl_tree_node_get_key takes the key out of it.
    EXPECT_EQ(avl_tree_node_get_key(static_cast<avl_tree_node_t>(avl_tree_get_key(root))), K(5));
    EXPECT_EQ(avl_tree_get_height(root), 1);
    EXPECT_EQ(avl_tree_is_empty(root), 0);
    avl_tree_delete(root);
}

// Inserting 3, 1, 2 hangs 2 as the right child of 1, which is itself the left child of 3. A single
// rotation cannot balance that bend, so 2 is lifted twice, first over 1 and then over 3.
TEST(AvlTree, DoubleRotationWritesItsTraceLinesInOrder) {
    avl_tree_t root = avl_tree_new(K(3));
    avl_tree_t one = avl_tree_insert(&root, K(1), vt::compare_ints, nullptr, 1);
    // Kept now, because the next insertion makes root point at the node of 2.
    avl_tree_t three = root;
    // The capture starts after 1 has gone in, so the trace of that insertion stays out of the
    // expected lines.
    vt::LogCapture log;
    avl_tree_t two = avl_tree_insert(&root, K(2), vt::compare_ints, nullptr, 1);
    // The expected lines contain node addresses, so they can be put together only once the third
    // node exists.
    const std::string p1 = vt::ptr(one), p2 = vt::ptr(two), p3 = vt::ptr(three),
                      nil = vt::ptr(nullptr);
    // The walk starts at the new node's parent. Node 1 has heights 0 and 1 and is left alone; node
    // 3 has 2 and 0 and triggers both rotations. The word RIGHT or LEFT in a rotation line names
    // the side on which the rising child hangs: 2 is first the right child of 1, then the left
    // child of 3.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "[logger] [avl_tree_insert] moving from " + p1 + " to it's parent " + p3,
                  "[logger] [_avl_tree_balance] node 2, left 0, right 1",
                  "[logger] [avl_tree_insert] moving from " + p3 + " to it's parent " + nil,
                  "[logger] [_avl_tree_balance] node 3, left 2, right 0",
                  "[logger] [avl tree rotate RIGHT] " + p1 + " " + p2,
                  "[logger] [avl tree rotate LEFT] " + p3 + " " + p2,
              }));
    EXPECT_EQ(root, two);
    // The comparison is by address: the rotations relink the nodes and do not move keys between
    // them, so handles taken earlier still name the same keys.
    EXPECT_TRUE(root->left == one && root->right == three);
    EXPECT_EQ(avl_tree_get_height(two), 2);
    EXPECT_EQ(avl_tree_get_height(one), 1);
    EXPECT_EQ(avl_tree_get_height(three), 1);
    EXPECT_TRUE(vt::parent_links_hold(root));
    avl_tree_delete(root);
}

// Ascending keys would turn a search tree without rebalancing into a chain of 1000 nodes, so this
// order makes the rotations do the most work.
TEST(AvlTree, AscendingInsertionOfAThousandKeysHasHeightTen) {
    avl_tree_t root = avl_tree_new(K(1));
    for (int i = 2; i <= 1000; ++i) avl_tree_insert(&root, K(i), vt::compare_ints, nullptr, 1);
    // Ten is the least height possible here: nine full levels hold 511 nodes and ten hold 1023,
    // and 1000 lies between.
    EXPECT_EQ(avl_tree_get_height(root), 10);
    EXPECT_EQ(avl_tree_get_size(root), 1000);
    EXPECT_TRUE(balanced(root));
    avl_tree_delete(root);
}

// Reads the same key and height along two ways, through the record and through the node, and
// requires them to agree.
TEST(AvlTree, RecordsAndHeightsAgree) {
    avl_tree_t root = make_tree({2, 1, 3});
    auto *record = static_cast<avl_tree_node_t>(avl_tree_get_key(root->left));
    EXPECT_EQ(avl_tree_node_get_key(record), K(1));
    EXPECT_EQ(avl_tree_node_get_height(record), avl_tree_get_height(root->left));
    // For this kind of tree the key field holds the record, so avl_tree_get_key must not be taken
    // for the caller's own key.
    EXPECT_EQ(avl_tree_get_key(root->left), root->left->key);
    avl_tree_delete(root);
}

// Each call here lacks one needed pointer. It must give its failure answer, leave NULL_POINTER as
// the code and write a single report; the functions without a result are judged by the code and
// the report alone.
TEST(AvlTree, Refusals) {
    avl_tree_t root = make_tree({2});
    // A valid handle to a null root is a separate case from a null handle, and both insertion and
    // removal are tried with each.
    avl_tree_t empty = nullptr;
    const std::vector<std::pair<const char *, std::function<void()>>> cases = {
        {"insert handle",
         [] { EXPECT_EQ(avl_tree_insert(nullptr, K(1), vt::compare_ints, nullptr, 1), nullptr); }},
        {"insert root",
         [&] { EXPECT_EQ(avl_tree_insert(&empty, K(1), vt::compare_ints, nullptr, 1), nullptr); }},
        {"insert key",
         [&] {
             // avl_tree_new accepts a null key as the mark of an empty tree, but insertion refuses
             // one.
             EXPECT_EQ(avl_tree_insert(&root, nullptr, vt::compare_ints, nullptr, 1), nullptr);
         }},
        {"insert compare",
         [&] { EXPECT_EQ(avl_tree_insert(&root, K(1), nullptr, nullptr, 1), nullptr); }},
        {"remove handle",
         [] { EXPECT_EQ(avl_tree_remove(nullptr, K(1), vt::compare_ints, nullptr, 1), -1); }},
        {"remove root",
         [&] { EXPECT_EQ(avl_tree_remove(&empty, K(1), vt::compare_ints, nullptr, 1), -1); }},
        {"remove compare",
         [&] { EXPECT_EQ(avl_tree_remove(&root, K(2), nullptr, nullptr, 1), -1); }},
        {"compare first",
         [&] { EXPECT_EQ(avl_tree_compare_trees(nullptr, root, vt::compare_ints, nullptr), -1); }},
        {"compare second",
         [&] { EXPECT_EQ(avl_tree_compare_trees(root, nullptr, vt::compare_ints, nullptr), -1); }},
        {"compare fn",
         [&] { EXPECT_EQ(avl_tree_compare_trees(root, root, nullptr, nullptr), -1); }},
        {"get_height", [] { EXPECT_EQ(avl_tree_get_height(nullptr), -1); }},
        {"node_get_height", [] { EXPECT_EQ(avl_tree_node_get_height(nullptr), -1); }},
        {"node_get_key", [] { EXPECT_EQ(avl_tree_node_get_key(nullptr), nullptr); }},
        {"is_empty", [] { EXPECT_EQ(avl_tree_is_empty(nullptr), -1); }},
        {"delete", [] { avl_tree_delete(nullptr); }},
        {"delete_node", [] { avl_tree_delete_node(nullptr); }},
        {"debug handler", [&] { avl_tree_debug(root, nullptr, nullptr); }},
    };
    for (const auto &[name, call] : cases) {
        // The expectations inside the lambdas do not print the case, so the scoped trace adds its
        // name to their failure messages.
        SCOPED_TRACE(name);
        // A fresh capture for each case keeps the reports of one call from being counted for the
        // next.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(call), NULL_POINTER);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{kModule});
    }
    // The one key is still there, so neither the refused insertions nor the removal of the stored
    // key 2 without a comparison touched the tree.
    EXPECT_EQ(avl_tree_get_size(root), 1);
    avl_tree_delete(root);
}

TEST(AvlTree, RemovalOfTheOnlyKeyAndOfAnAbsentKey) {
    avl_tree_t root = make_tree({2, 1, 3});
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(avl_tree_remove(&root, K(7), vt::compare_ints, nullptr, 1), -1);
              }),
              ELEMENT_NOT_FOUND);
    // A failed removal of an absent key writes two reports, unlike the refusals of null arguments,
    // which write one.
    EXPECT_EQ(log.reports(), 2);
    avl_tree_delete(root);
    root = avl_tree_new(K(4));
    EXPECT_EQ(avl_tree_remove(&root, K(4), vt::compare_ints, nullptr, 1), 0);
    // Removing the last key sets the caller's handle to null. Nothing is left to release, and
    // avl_tree_delete would refuse the null handle.
    EXPECT_EQ(root, nullptr);
}

TEST(AvlTree, RemovingALeafRecomputesItsAncestorsAndTraces) {
    avl_tree_t root = make_tree({4, 2, 6, 1, 3, 5, 7, 8});
    // Taken before the removal. The node of 7 stays in the tree when its child 8 goes, so the
    // handle can be used afterwards.
    avl_tree_t seven = root->right->right;
    vt::LogCapture log;
    EXPECT_EQ(avl_tree_remove(&root, K(8), vt::compare_ints, nullptr, 1), 0);
    const std::vector<std::string> traces = log.traces();
    // An assertion rather than an expectation, because the next check indexes the list.
    ASSERT_EQ(traces.size(), 6u);  // seven, six and the root, each a step and a balance line
    EXPECT_EQ(traces[0], "[logger] [avl_tree_remove] moving from " + vt::ptr(seven) +
                             " to it's parent " + vt::ptr(seven->parent));
    // With 8 gone, 7 falls from height 2 to 1, 6 from 3 to 2 and the root from 4 to 3. No node
    // gets out of balance, which is why the six lines hold no rotation.
    EXPECT_EQ(avl_tree_get_height(seven), 1);
    EXPECT_EQ(avl_tree_get_height(root), 3);
    EXPECT_TRUE(balanced(root));
    avl_tree_delete(root);
}

TEST(AvlTree, DebugWalkShowsHeightsAndLevels) {
    avl_tree_t root = make_tree({2, 1, 3});
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of these.
    struct Seen {
        intptr_t key;
        int32_t height, level;
        bool operator==(const Seen &) const = default;
    };
    std::vector<Seen> seen;
    avl_tree_debug(
        root,
        [](void *key, int32_t height, int32_t level, void *context) {
            // The lambda captures nothing, so the vector it fills has to reach it through the
            // context pointer.
            static_cast<std::vector<Seen> *>(context)->push_back({V(key), height, level});
        },
        &seen);
    // The walk goes from the greatest key to the least. Levels count down from the root at 0 and
    // heights count up from the leaves at 1, so the root gives 2, 2, 0.
    EXPECT_EQ(seen, (std::vector<Seen>{{3, 1, 1}, {2, 2, 0}, {1, 1, 1}}));
    avl_tree_delete(root);
}

// Both handlers get this object as their context, so each list shows which handler was really
// called for a key.
struct Nested {
    avl_tree_t inner;
    std::vector<void *> outer_keys, inner_keys;
};
void inner_handler(void *key, void *context) {
    static_cast<Nested *>(context)->inner_keys.push_back(key);
}
void outer_handler(void *key, void *context) {
    auto *n = static_cast<Nested *>(context);
    n->outer_keys.push_back(key);
    // The key is stored before the size is tested, so the inner walk starts at the first key only.
    if (n->outer_keys.size() == 1) avl_tree_preorder(n->inner, inner_handler, context);
}

// A walk started inside a handler replaces the handler of the walk around it. The outer walk gives
// 1 to outer_handler, which walks the tree of 20; after that 2 and 3 go to inner_handler. A
// handler that walks another tree must reckon with this.
TEST(AvlTree, AnInnerWalkTakesOverTheHandlerSlot) {
    Nested n{make_tree({20}), {}, {}};
    avl_tree_t outer = make_tree({2, 1, 3});
    avl_tree_inorder(outer, outer_handler, &n);
    EXPECT_EQ(vt::values(n.outer_keys), (std::vector<intptr_t>{1}));
    // The rest of the outer walk is served by the inner walk's handler.
    EXPECT_EQ(vt::values(n.inner_keys), (std::vector<intptr_t>{20, 2, 3}));
    avl_tree_delete(outer);
    avl_tree_delete(n.inner);
}

TEST(AvlTree, WalksAndComparisons) {
    avl_tree_t a = make_tree({4, 2, 6, 1, 3, 5, 7});
    // Built from the same keys but of other nodes, so an answer of 0 from the comparison cannot
    // come from equal addresses.
    avl_tree_t b = make_tree({4, 2, 6, 1, 3, 5, 7});
    using W = std::vector<intptr_t>;
    EXPECT_EQ(vt::walked([&](auto h, void *c) { avl_tree_inorder(a, h, c); }),
              (W{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { avl_tree_preorder(a, h, c); }),
              (W{4, 2, 1, 3, 6, 5, 7}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { avl_tree_postorder(a, h, c); }),
              (W{1, 3, 2, 5, 7, 6, 4}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { avl_tree_reverse_inorder(a, h, c); }),
              (W{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { avl_tree_level_order(a, h, c); }),
              (W{4, 2, 6, 1, 3, 5, 7}));
    std::vector<std::pair<void *, int>> levels;
    avl_tree_show_indented(a, vt::record_key_level, &levels);
    // The indented walk begins with the greatest key, like the debug walk, and 7 lies two levels
    // below the root.
    EXPECT_EQ(levels.front(), (std::pair<void *, int>{K(7), 2}));
    EXPECT_EQ(avl_tree_compare_trees(a, b, vt::compare_ints, nullptr), 0);
    EXPECT_EQ(avl_tree_get_key(avl_tree_get_min(a)), a->left->left->key);
    avl_tree_delete(a);
    avl_tree_delete(b);
}

TEST(AvlTree, AllocationFailuresOfNewAndInsert) {
    VT_REQUIRE_INJECTOR();
    // Counted before any tree exists, so a failed avl_tree_new must bring the number back to
    // exactly this.
    const long before = vt::library_live_blocks();
    int failures = vt::for_each_allocation_failure([&](int) {
        avl_tree_t t = avl_tree_new(K(1));
        // A run that no failure struck has made a real tree and must release it, or the later
        // counts would be off.
        if (!vt::injected_failure_happened()) {
            avl_tree_delete(t);
            return;
        }
        EXPECT_EQ(t, nullptr);
        EXPECT_EQ(vt::library_live_blocks(), before);
    });
    EXPECT_EQ(failures, 1);  // the node and its record come in one block
    avl_tree_t root = make_tree({2, 1});
    // This baseline already includes the two nodes, so equality after a failed insertion means
    // that no half-made node was left behind.
    const long with_tree = vt::library_live_blocks();
    failures = vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        avl_tree_t n = avl_tree_insert(&root, K(3), vt::compare_ints, nullptr, 1);
        // The tree is shared by the runs, so a run that succeeds leaves 3 in it. The checks below,
        // which expect only 1 and 2, hold because the failing run comes first.
        if (!vt::injected_failure_happened()) return;
        EXPECT_EQ(n, nullptr);
        EXPECT_EQ(vt::library_live_blocks(), with_tree);
        EXPECT_EQ(vt::inorder_keys(root, vt::wrapped_key), (std::vector<intptr_t>{1, 2}));
        EXPECT_TRUE(balanced(root));
    });
    EXPECT_EQ(failures, 1);  // the node and its record come in one block
    avl_tree_delete(root);
}

// With a log attached every step of the walk up is traced; without one it takes its untraced path.
// Both give the same trees, with exact heights, after every step.
TEST(AvlTree, RandomSequencesAgainstStdSet) {
    for (unsigned seed : {21u, 22u, 23u}) {
        // Index 0 is the pass without a log, index 1 the pass with one. Each holds one list per
        // step, so a difference that a later step would even out is still seen.
        std::vector<std::vector<_bt_node_t *>> shapes[2];
        std::vector<std::vector<int32_t>> heights[2];
        for (int logged = 0; logged < 2; ++logged) {
            // The generator is seeded again for each pass. Both passes must draw the same
            // operations, or comparing their shapes would mean nothing.
            std::mt19937 rng(seed);
            std::uniform_int_distribution<int> key(1, 400);
            std::set<intptr_t> model;
            avl_tree_t root = nullptr;
            // The capture is optional so that it can span the whole logged pass and yet not exist
            // at all in the other.
            std::optional<vt::LogCapture> log;
            if (logged == 1) log.emplace();
            for (int step = 0; step < 3000; ++step) {
                const intptr_t k = key(rng);
                // Insertion refuses a null root, so a tree that has not begun, or that a removal
                // has emptied, is started again with avl_tree_new.
                if (root == nullptr) {
                    root = avl_tree_new(K(k));
                    model.insert(k);
                } else if (rng() % 5 < 3) {
                    avl_tree_t n = avl_tree_insert(&root, K(k), vt::compare_ints, nullptr, 1);
                    // The set reports whether the key was new, and the tree must return a node in
                    // just those cases: a repeated key is refused.
                    ASSERT_EQ(n != nullptr, model.insert(k).second);
                } else {
                    const bool present = model.erase(k) == 1;
                    ASSERT_EQ(avl_tree_remove(&root, K(k), vt::compare_ints, nullptr, 1),
                              present ? 0 : -1);
                    // The handle has to become null in the same step in which the model runs
                    // empty.
                    ASSERT_EQ(root == nullptr, model.empty());
                }
                ASSERT_EQ(vt::inorder_keys(root, vt::wrapped_key),
                          std::vector<intptr_t>(model.begin(), model.end()));
                ASSERT_EQ(avl_tree_get_size(root), static_cast<int32_t>(model.size()));
                ASSERT_TRUE(vt::parent_links_hold(root));
                ASSERT_TRUE(balanced(root)) << "at step " << step;
                std::vector<int32_t> h;
                std::vector<_bt_node_t *> keys;
                for (_bt_node_t *n : vt::nodes_of(root)) {
                    h.push_back(stored_height(n));
                    // These pointers are never followed. They are the caller's integer keys in
                    // pointer form, which makes the shapes of two separate trees comparable.
                    keys.push_back(reinterpret_cast<_bt_node_t *>(vt::wrapped_key(n)));
                }
                shapes[logged].push_back(keys);
                heights[logged].push_back(h);
            }
            // The last step may have been a removal that left a null root, which avl_tree_delete
            // refuses.
            if (root != nullptr) avl_tree_delete(root);
        }
        EXPECT_EQ(shapes[0], shapes[1]);
        EXPECT_EQ(heights[0], heights[1]);
    }
}

}  // namespace

namespace {

// Heights stored by hand above the place of a change (stale, as after a subtree hung by hand)
// are recomputed by the walk up whether or not a log is attached: both ways end with the same
// heights and shape.
TEST(AvlTree, StaleHeightsAboveTheChangeAreRecomputedWithOrWithoutALog) {
    std::vector<int32_t> heights[2];
    std::vector<intptr_t> shapes[2];
    for (int logged = 0; logged < 2; ++logged) {
        avl_tree_t root = make_tree({8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7});
        // The true heights are 4 for the root 8 and 3 for its left child 4, so one is set far too
        // high and the other too low.
        static_cast<_avl_tree_node_t *>(root->key)->height = 99;
        static_cast<_avl_tree_node_t *>(root->left->key)->height = 1;
        std::optional<vt::LogCapture> log;
        if (logged == 1) log.emplace();
        // In the tree as built, 9 goes below 10 on the right side, so its way up meets the root
        // but not node 4, whose false height is still there when the root is weighed.
        ASSERT_NE(avl_tree_insert(&root, K(9), vt::compare_ints, nullptr, 1), nullptr);
        // Key 1 lies below 4, so this second walk up passes the node that the insertion left out.
        ASSERT_EQ(avl_tree_remove(&root, K(1), vt::compare_ints, nullptr, 1), 0);
        for (_bt_node_t *n : vt::nodes_of(root)) {
            heights[logged].push_back(stored_height(n));
            shapes[logged].push_back(reinterpret_cast<intptr_t>(vt::wrapped_key(n)));
        }
        // Equal results in both passes would not be enough, since both could be wrong in the same
        // way; the heights must also be exact.
        EXPECT_TRUE(balanced(root));
        avl_tree_delete(root);
    }
    EXPECT_EQ(heights[0], heights[1]);
    EXPECT_EQ(shapes[0], shapes[1]);
}

TEST(AvlTreeNesting, ComparisonsMayUseAnotherTreeOfTheKind) {
    // The lambdas fit the AVL calls to the shared check: they drop the returned node and fix the
    // context and the last argument.
    vt::expect_comparisons_may_use_another_tree(vt::KindWithCompare{
        avl_tree_new,
        [](_bt_node_t **t, void *k, vardelo_compare_fn c) { avl_tree_insert(t, k, c, nullptr, 1); },
        [](_bt_node_t *t, void *k, vardelo_compare_fn c) {
            return avl_tree_search(t, k, c, nullptr);
        },
        avl_tree_inorder, avl_tree_delete});
}

// ----- folded in from the tree review: golden transcripts, records, regressions ----------

// Random sequences of insertions (from the root and from inner handles), removals, searches,
// walks and releases, with every comparison, report and trace line, result, code and shape,
// with a log attached and without, against the golden texts under tests/golden/.
TEST(AvlTreeTranscripts, RandomSequencesMatchTheGoldenTranscripts) {
    for (const vt::transcripts::TranscriptCase &c :
         {vt::transcripts::TranscriptCase{"avl_tree_logged", vt::transcripts::Kind::kAvl, true,
                                          true},
          vt::transcripts::TranscriptCase{"avl_tree_silent", vt::transcripts::Kind::kAvl, false,
                                          true}}) {
        // An expectation, so that the second transcript is still compared when the first one
        // differs.
        EXPECT_TRUE(vt::matches_golden(c.name, vt::transcripts::transcript_of(c)));
    }
}

const WrappedOps kAvlOps{
    "avl",
    avl_tree_new,
    [](_bt_node_t **t, void *k) { avl_tree_insert(t, k, vt::compare_ints, nullptr, 1); },
    [](_bt_node_t **t, void *k) {
        // Removal answers 0 for success and -1 for failure. Handed on as a truth value without
        // this comparison, the two would change places.
        return avl_tree_remove(t, k, vt::compare_ints, nullptr, 1) == 0;
    },
    [](_bt_node_t *t, void *k) { return avl_tree_search(t, k, vt::compare_ints, nullptr); },
    avl_tree_delete,
    avl_tree_delete_node};
INSTANTIATE_TEST_SUITE_P(Avl, WrappedKinds, ::testing::Values(kAvlOps));

// The AVL walk up to the root rebalances every node on the way; with no log stream attached it
// now stops at the first node that keeps its height. Where the heights above are not those of
// the shape (a node hung by hand, here above a tree of two levels, or a removal made through the
// engine itself), the shape then depends on whether a log stream is attached: with one, the
// insertion and the removal lift the subtree above the stale node as before; without, they
// leave it unbalanced with its stale height.
std::string avl_shape(_bt_node_t *root) {
    // Each node adds its key, a slash and its stored height, so a leaf holding 3 gives "3/1 ". The
    // test below relies on the root coming first.
    std::string out;
    for (_bt_node_t *n : vt::nodes_of(root)) {
        out += std::to_string(vt::wrapped_key(n)) + "/" +
               std::to_string(static_cast<avl_tree_node_t>(n->key)->height) + " ";
    }
    return out;
}

// In both cases node 2 has height 2 before and after the change. A walk up that ended at the first
// unchanged height would stop there and never see that 5 has height 2 on its left and 0 on its
// right. The test demands that 5 is reached and 2 rises above it, with a log and without.
TEST(AvlTreeRebalancing, DoesNotDependOnTheLogStream) {
    struct Case {
        const char *name;
        std::function<void(avl_tree_t *)> change;
    };
    const std::vector<Case> cases = {
        {"insert 3", [](avl_tree_t *t) { avl_tree_insert(t, K(3), vt::compare_ints, nullptr, 1); }},
        {"remove 3", [](avl_tree_t *t) { avl_tree_remove(t, K(3), vt::compare_ints, nullptr, 1); }},
    };
    for (const Case &c : cases) {
        std::string shapes[2];
        for (int logged = 0; logged < 2; ++logged) {
            // 5 (height 1, hung by hand) above 2 (height 2) with 1 on its left (and 3 on its
            // right for the removal).
            avl_tree_t below = avl_tree_new(K(2));
            avl_tree_insert(&below, K(1), vt::compare_ints, nullptr, 1);
            // The first letter of the name chooses this setup, so a removal case must have a name
            // that begins with r. Without 3 in the tree its removal would find nothing.
            if (c.name[0] == 'r') avl_tree_insert(&below, K(3), vt::compare_ints, nullptr, 1);
            avl_tree_t root = avl_tree_new(K(5));
            // From here on the lower nodes belong to root, and deleting root releases them too.
            _binary_tree_set_left_child(root, below);
            if (logged == 1) {
                // The capture covers the change alone, not the building of the tree.
                vt::LogCapture log;
                c.change(&root);
            } else {
                c.change(&root);
            }
            shapes[logged] = avl_shape(root);
            avl_tree_delete(root);
        }
        EXPECT_EQ(shapes[0], shapes[1]) << c.name << " (first without a log stream)";
        // The two shapes would also be equal if both passes had left 5 on top, so the root is
        // checked by itself.
        EXPECT_EQ(shapes[1].substr(0, 2), "2/") << c.name;  // 2 lifted above 5, as before
    }
}

}  // namespace
