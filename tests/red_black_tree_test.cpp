// The red-black tree: colouring after insertion and removal, the nesting of its walks through
// the handler stack, its refusals, and random sequences against std::set.
#include <gtest/gtest.h>

#include <algorithm>

#include <random>
#include <set>
#include <vector>

#include <vardelo/red_black_tree.h>
#include <vardelo/stack.h>

#include "support.h"
#include "tree_support.h"
#include "tree_records.h"
#include "tree_transcript.h"

namespace {

using vt::K;
using vt::V;

// Expected module name in captured log reports. Comparing against it shows which layer of the
// library spoke: some refusals below come from src/binary_tree_common instead.
constexpr const char kModule[] = "src/red_black_tree";

// A node's key field points to the tree's own record, which holds the colour and the caller's key,
// hence the cast. The node must be non-null and have a record.
uint8_t color_of(_bt_node_t *n) {
    return static_cast<_red_black_tree_node_t *>(n->key)->color;
}

// Black nodes on every path from n down to an empty subtree, or -1 when paths differ or a red
// node below the root has a red child.
int black_height(_bt_node_t *n, bool is_root) {
    // An empty subtree counts zero black nodes, so a missing child and a red leaf weigh the same.
    if (n == nullptr) return 0;
    // The root is exempt because the library lets it be red with red children: a tree of 10 and 5
    // has both nodes red. Recursive calls pass false, so the exemption ends at the top node.
    if (!is_root && color_of(n) == 1) {
        for (_bt_node_t *c : {n->left, n->right})
            if (c != nullptr && color_of(c) == 1) return -1;
    }
    const int l = black_height(n->left, false);
    const int r = black_height(n->right, false);
    // A failure in either subtree travels up as -1, so callers need only check that the result is
    // not negative. Heights of 1 on the left and 0 on the right also give -1.
    if (l < 0 || r < 0 || l != r) return -1;
    // Colour 0 is black and colour 1 is red. For a black 5 over red 3 and 10, both children return
    // 0 and the root returns 1.
    return l + (color_of(n) == 0 ? 1 : 0);
}

// Builds a tree by inserting keys in list order, which fixes its shape. The list must not be
// empty, because the first key is read unconditionally to create the root. Insertion results are
// dropped, so a repeated key would silently leave a smaller tree. The caller must release the
// result.
red_black_tree_t make_tree(std::initializer_list<intptr_t> keys) {
    auto it = keys.begin();
    // An insertion may rotate another node to the top, so the root is handed over by address and
    // must be reread after the loop.
    red_black_tree_t root = red_black_tree_new(K(*it));
    for (++it; it != keys.end(); ++it)
        red_black_tree_insert(&root, K(*it), vt::compare_ints, nullptr, 1);
    return root;
}

// Releases a tree; its reports go to whatever log the test has attached.
void release(red_black_tree_t root) {
    red_black_tree_delete(root);
}

TEST(RedBlackTree, NewTreeIsARedRoot) {
    red_black_tree_t t = red_black_tree_new(K(4));
    EXPECT_EQ(red_black_tree_get_color(t), 1);
    EXPECT_EQ(red_black_tree_get_key(t), K(4));
    EXPECT_EQ(red_black_tree_is_empty(t), 0);
    EXPECT_EQ(red_black_tree_is_leaf(t), 1);
    // Releasing the single node is enough here, and avoids the reports that a whole-tree deletion
    // makes for empty links.
    red_black_tree_delete_node(t);
}

TEST(RedBlackTree, ThirdAscendingInsertionRotatesAndReportsTheAbsentUncle) {
    red_black_tree_t root = red_black_tree_new(K(10));
    // Attached before the second insertion so that the reports of the second and third can be told
    // apart: none, then one.
    vt::LogCapture log;
    red_black_tree_t five = red_black_tree_insert(&root, K(5), vt::compare_ints, nullptr, 1);
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(root->left, five);
    // A red child under a red root is accepted without repair. The rotation starts with the third
    // key, when there is a grandparent to rotate.
    EXPECT_TRUE(color_of(root) == 1 && color_of(five) == 1);
    red_black_tree_t three = red_black_tree_insert(&root, K(3), vt::compare_ints, nullptr, 1);
    // When 3 goes in, its parent 5 is red and its grandparent 10 has no right child. That missing
    // uncle causes the single report, although the insertion succeeds.
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{kModule});
    // The rotation relinks nodes rather than moving keys between them: the handle returned for 5
    // is now the root itself, and the caller's root variable was updated through its address.
    EXPECT_EQ(root, five);
    EXPECT_EQ(red_black_tree_get_key(three), K(3));
    EXPECT_EQ(red_black_tree_get_color(root), 0);
    EXPECT_TRUE(color_of(root->left) == 1 && color_of(root->right) == 1);
    EXPECT_EQ(red_black_tree_get_key(root->right), K(10));
    EXPECT_TRUE(vt::parent_links_hold(root));
    release(root);
}

TEST(RedBlackTree, InsertingAPresentKeyChangesNothing) {
    red_black_tree_t root = make_tree({5, 3, 8, 1});
    // Colours are captured in the walk order of the nodes, so a recolouring on the way to
    // discovering the duplicate would show up as a difference.
    std::vector<uint8_t> colors;
    for (auto *n : vt::nodes_of(root)) colors.push_back(color_of(n));
    vt::LogCapture log;
    // A duplicate returns null just as a failure does. Setting the code beforehand shows that a
    // duplicate leaves it at NOT_EXCEPTION, which is how a caller can tell the two apart.
    vardelo_errno = NOT_EXCEPTION;
    EXPECT_EQ(red_black_tree_insert(&root, K(3), vt::compare_ints, nullptr, 1), nullptr);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    EXPECT_EQ(log.reports(), 0);
    std::vector<uint8_t> after;
    for (auto *n : vt::nodes_of(root)) after.push_back(color_of(n));
    EXPECT_EQ(after, colors);
    EXPECT_EQ(red_black_tree_get_size(root), 4);
    release(root);
}

TEST(RedBlackTree, InsertionRefusals) {
    red_black_tree_t root = red_black_tree_new(K(1));
    red_black_tree_t empty = nullptr;
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(red_black_tree_insert(&root, K(2), nullptr, nullptr, 1), nullptr);
              }),
              INVALID_INPUT);
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(red_black_tree_insert(&empty, K(2), vt::compare_ints, nullptr, 1),
                            nullptr);
              }),
              NULL_POINTER);
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(red_black_tree_insert(nullptr, K(2), vt::compare_ints, nullptr, 1),
                            nullptr);
              }),
              NULL_POINTER);
    // Entries follow the order of the calls. The empty tree is reported by the common binary tree
    // code, while the null compare function and the null root address are reported by the
    // red-black module.
    EXPECT_EQ(log.report_modules(),
              (std::vector<std::string>{kModule, "src/binary_tree_common", kModule}));
    EXPECT_EQ(red_black_tree_get_size(root), 1);
    red_black_tree_delete_node(root);
}

TEST(RedBlackTree, RemovalOfTheOnlyKeyAndOfAnAbsentKey) {
    red_black_tree_t root = make_tree({2, 1, 3});
    vt::LogCapture log;
    // Removal returns 0 for an absent key, and also when it takes out the last key. The error code
    // and the state of the root separate the two cases.
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(red_black_tree_remove(&root, K(9), vt::compare_ints, nullptr, 1), 0);
              }),
              ELEMENT_NOT_FOUND);
    // One failed removal leaves two reports, both from the common module.
    EXPECT_EQ(log.report_modules(),
              (std::vector<std::string>{"src/binary_tree_common", "src/binary_tree_common"}));
    release(root);

    root = red_black_tree_new(K(4));
    // The release above ran with this log attached and reported the empty links of its three
    // nodes. Without clearing them the count of zero below would fail.
    log.clear();
    EXPECT_EQ(red_black_tree_remove(&root, K(4), vt::compare_ints, nullptr, 1), 0);
    // Removing the last key sets the caller's root to null, so the tree needs no further release.
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(log.reports(), 0);
}

TEST(RedBlackTree, RemovalWithNullArgumentsIsRefused) {
    red_black_tree_t root = make_tree({2, 1});
    red_black_tree_t empty = nullptr;
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(red_black_tree_remove(nullptr, K(1), vt::compare_ints, nullptr, 1), 0);
              }),
              NULL_POINTER);
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(red_black_tree_remove(&empty, K(1), vt::compare_ints, nullptr, 1), 0);
              }),
              NULL_POINTER);
    // A null compare function gives NULL_POINTER here, whereas insertion answers the same mistake
    // with INVALID_INPUT.
    EXPECT_EQ(vt::errno_after(
                  [&] { EXPECT_EQ(red_black_tree_remove(&root, K(1), nullptr, nullptr, 1), 0); }),
              NULL_POINTER);
    EXPECT_EQ(log.report_modules(), (std::vector<std::string>{kModule, kModule, kModule}));
    EXPECT_EQ(red_black_tree_get_size(root), 2);
    release(root);
}

TEST(RedBlackTree, RemovingANodeWithTwoChildrenKeepsItsColour) {
    // These keys give 5 the children 3 and 7, with 6 to the left of 7. So 6 is the in-order
    // successor of 5 and the key that takes its place.
    red_black_tree_t root = make_tree({10, 5, 15, 3, 7, 12, 20, 6});
    red_black_tree_t five = red_black_tree_search(root, K(5), vt::compare_ints, nullptr);
    ASSERT_NE(five, nullptr);
    // The two-child case is the point of the test, so a change of shape must stop it here rather
    // than let it pass through an easier removal.
    ASSERT_TRUE(five->left != nullptr && five->right != nullptr);
    const uint8_t before = color_of(five);
    vt::LogCapture log;
    EXPECT_EQ(red_black_tree_remove(&root, K(5), vt::compare_ints, nullptr, 1), 1);
    // The node that held 5 stays in the tree and now answers with 6. A node handle kept across a
    // removal may therefore stand for a different key.
    EXPECT_EQ(red_black_tree_get_key(five), K(6));
    // The colour belongs to the position, not to the key that moves in. Carrying over the colour
    // of 6 could change the black count of the paths through this node.
    EXPECT_EQ(color_of(five), before);
    EXPECT_GE(black_height(root, true), 0);
    EXPECT_EQ(vt::inorder_keys(root, vt::wrapped_key),
              (std::vector<intptr_t>{3, 6, 7, 10, 12, 15, 20}));
    release(root);
}

TEST(RedBlackTree, NullNodeRefusals) {
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(red_black_tree_get_key(nullptr), nullptr); }),
              NULL_POINTER);
    // The refusal value 0 is also the colour black, so only the error code marks it as a failure.
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(red_black_tree_get_color(nullptr), 0); }),
              NULL_POINTER);
    EXPECT_EQ(vt::errno_after([] { _red_black_tree_set_color(nullptr, 1); }), NULL_POINTER);
    // The answer -1 is distinct from both 0 and 1, so a caller that tests it as a plain truth
    // value would take a null node for an empty one.
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(red_black_tree_is_empty(nullptr), -1); }),
              NULL_POINTER);
    EXPECT_EQ(vt::errno_after([] { red_black_tree_delete_node(nullptr); }), NULL_POINTER);
    EXPECT_EQ(vt::errno_after([] { red_black_tree_delete(nullptr); }), NULL_POINTER);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>(6, kModule));
    // Kept after the module check, so that the list above covers just the six calls before it.
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(red_black_tree_is_leaf(nullptr), -1); }),
              NULL_POINTER);
}

TEST(RedBlackTree, DeleteNodeWithoutARecordStillReleasesTheNode) {
    const long before = vt::library_live_blocks();
    // This node comes from the common constructor with a null key, so it has no red-black record.
    // Deletion must report that and still free the node.
    _bt_node_t *bare = _binary_tree_new(nullptr);
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] { red_black_tree_delete_node(bare); }), NULL_POINTER);
    EXPECT_EQ(log.reports(), 1);
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), before);
    }
}

TEST(RedBlackTree, DeleteReportsEveryEmptyLinkAndReleasesEverything) {
    // Taken before the tree is built, so that equality at the end covers all its nodes and
    // records.
    const long before = vt::library_live_blocks();
    red_black_tree_t root = make_tree({4, 2, 6, 1, 3});
    vt::LogCapture log;
    red_black_tree_delete(root);
    // Five nodes have ten child links, four of them in use. The other six are the two empty links
    // at each of the leaves 1, 3 and 6, and each one is reported.
    EXPECT_EQ(log.reports(), 6);
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), before);
    }
}

TEST(RedBlackTree, SearchWithANullCompareReportsAtEveryComparison) {
    red_black_tree_t root = make_tree({2, 1, 3});
    vt::LogCapture log;
    // Failed comparisons send the search left, so it goes from 2 to 1 and never reaches 3, which
    // lies to the right of the root.
    EXPECT_EQ(red_black_tree_search(root, K(3), nullptr, nullptr), nullptr);
    // Two failed comparisons at each of the two nodes on the left path, then the search's own.
    EXPECT_EQ(log.reports(), 5);
    EXPECT_EQ(vardelo_errno, NULL_POINTER);
    release(root);
}

TEST(RedBlackTree, CompareTreesBuiltAlike) {
    red_black_tree_t a = make_tree({5, 2, 8, 1, 9});
    red_black_tree_t b = make_tree({5, 2, 8, 1, 9});
    // Having 0 in place of 1 gives the same shape as the other two trees, so the difference must
    // come from comparing keys.
    red_black_tree_t c = make_tree({5, 2, 8, 0, 9});
    vt::LogCapture log;
    EXPECT_EQ(red_black_tree_compare_trees(a, b, vt::compare_ints, nullptr), 0);
    EXPECT_EQ(red_black_tree_compare_trees(a, c, vt::compare_ints, nullptr), 1);
    EXPECT_EQ(log.reports(), 0);
    for (auto *t : {a, b, c}) release(t);
}

// ----- walks and the handler stack -----------------------------------------------------------

struct Nested {
    // Walked from inside the walk of the outer tree. Both handlers receive the same Nested as
    // context, and each appends to its own list.
    red_black_tree_t inner;
    std::vector<void *> outer_keys;
    std::vector<void *> inner_keys;
};

void inner_handler(void *key, void *context) {
    static_cast<Nested *>(context)->inner_keys.push_back(key);
}

void outer_handler(void *key, void *context) {
    auto *n = static_cast<Nested *>(context);
    n->outer_keys.push_back(key);
    // The size is tested after the push, so the inner walk starts once, at the first outer key.
    // The outer walk is then still unfinished and needs its own handler back afterwards.
    if (n->outer_keys.size() == 1) red_black_tree_preorder(n->inner, inner_handler, context);
}

TEST(RedBlackTree, WalksNestThroughTheHandlerStack) {
    // Creates the handler stack, which lets an inner walk put its handler on top and uncover the
    // outer one when it ends.
    vardelo_init();
    ASSERT_NE(user_handling_functionss, nullptr);
    Nested n{make_tree({20, 10, 30}), {}, {}};
    red_black_tree_t outer = make_tree({2, 1, 3});
    vt::LogCapture log;
    red_black_tree_inorder(outer, outer_handler, &n);
    EXPECT_EQ(vt::values(n.outer_keys), (std::vector<intptr_t>{1, 2, 3}));
    EXPECT_EQ(vt::values(n.inner_keys), (std::vector<intptr_t>{20, 10, 30}));
    EXPECT_EQ(log.reports(), 0);
    // Each walk must take off what it put on. This has to be checked before vardelo_finish, which
    // tears the stack down.
    EXPECT_EQ(stack_get_size(user_handling_functionss), 0);
    // The next test requires the stack to be absent, so it must not outlive this one.
    vardelo_finish();
    release(outer);
    release(n.inner);
}

TEST(RedBlackTree, WithoutTheStackAnInnerWalkClearsTheOuterHandler) {
    ASSERT_EQ(user_handling_functionss, nullptr);
    Nested n{make_tree({20, 10, 30}), {}, {}};
    red_black_tree_t outer = make_tree({2, 1, 3});
    vt::LogCapture log;
    red_black_tree_inorder(outer, outer_handler, &n);
    // Without the stack there is a single handler slot. The inner walk, started at key 1, clears
    // it on finishing, so the outer walk goes on to 2 and 3 with no handler.
    EXPECT_EQ(vt::values(n.outer_keys), (std::vector<intptr_t>{1}));
    EXPECT_EQ(vt::values(n.inner_keys), (std::vector<intptr_t>{20, 10, 30}));
    // One report for each of the two outer nodes that found no handler.
    EXPECT_EQ(log.report_modules(), (std::vector<std::string>{kModule, kModule}));
    release(outer);
    release(n.inner);
}

TEST(RedBlackTree, WalksVisitTheCallersKeysInEveryOrder) {
    red_black_tree_t root = make_tree({4, 2, 6, 1, 3, 5, 7});
    using W = std::vector<intptr_t>;
    EXPECT_EQ(vt::walked([&](auto h, void *c) { red_black_tree_inorder(root, h, c); }),
              (W{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { red_black_tree_reverse_inorder(root, h, c); }),
              (W{7, 6, 5, 4, 3, 2, 1}));
    const W pre = vt::walked([&](auto h, void *c) { red_black_tree_preorder(root, h, c); });
    // For walks whose order depends on the shape, just the position of the root is checked, so
    // rebalancing may change without breaking the test.
    EXPECT_EQ(pre.front(), V(red_black_tree_get_key(root)));
    const W post = vt::walked([&](auto h, void *c) { red_black_tree_postorder(root, h, c); });
    EXPECT_EQ(post.back(), V(red_black_tree_get_key(root)));
    const W level = vt::walked([&](auto h, void *c) { red_black_tree_level_order(root, h, c); });
    EXPECT_EQ(level.front(), V(red_black_tree_get_key(root)));
    EXPECT_EQ(level.size(), 7u);
    std::vector<std::pair<void *, int>> levels;
    red_black_tree_show_indented(root, vt::record_key_level, &levels);
    ASSERT_EQ(levels.size(), 7u);
    // The indented display starts from the largest key, as the right side is visited first.
    EXPECT_EQ(levels.front().first, K(7));
    // The printing slot is cleared after the walk: the internal callback then has no handler.
    vt::LogCapture log;
    red_black_tree_show_indented(root, nullptr, nullptr);
    EXPECT_EQ(log.reports(), 7);
    release(root);
}

// ----- allocation failures -------------------------------------------------------------------

TEST(RedBlackTree, AllocationFailuresOfNewAndInsert) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    int failures = vt::for_each_allocation_failure([&](int) {
        red_black_tree_t t = red_black_tree_new(K(1));
        // The callback also runs without an injected failure. That run gets a real node and must
        // release it, or the block count would drift.
        if (!vt::injected_failure_happened()) {
            red_black_tree_delete_node(t);
            return;
        }
        EXPECT_EQ(t, nullptr);
        EXPECT_EQ(vt::library_live_blocks(), before);
    });
    EXPECT_EQ(failures, 1);  // the node and its record come in one block

    red_black_tree_t root = make_tree({2, 1});
    // The baseline includes the existing tree, so a failed insertion must neither leak a block nor
    // free one.
    const long with_tree = vt::library_live_blocks();
    failures = vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        red_black_tree_t n = red_black_tree_insert(&root, K(3), vt::compare_ints, nullptr, 1);
        if (!vt::injected_failure_happened()) {
            // The key inserted by the successful run stays in the tree and is released with it at
            // the end.
            EXPECT_NE(n, nullptr);
            return;
        }
        EXPECT_EQ(n, nullptr);
        EXPECT_EQ(vt::library_live_blocks(), with_tree);
        // A failed allocation must leave the old keys in place, not a half-linked node.
        EXPECT_EQ(vt::inorder_keys(root, vt::wrapped_key), (std::vector<intptr_t>{1, 2}));
    });
    EXPECT_EQ(failures, 1);  // the node and its record come in one block
    release(root);
}

TEST(RedBlackTree, SearchAndRemoveAllocateNothing) {
    VT_REQUIRE_INJECTOR();
    red_black_tree_t root = make_tree({4, 2, 6, 1, 3});
    const long before = vt::library_allocations();
    EXPECT_NE(red_black_tree_search(root, K(3), vt::compare_ints, nullptr), nullptr);
    // Key 2 has the children 1 and 3, so even a removal that needs a replacement key must manage
    // without allocating.
    EXPECT_EQ(red_black_tree_remove(&root, K(2), vt::compare_ints, nullptr, 1), 1);
    EXPECT_EQ(vt::library_allocations(), before);
    release(root);
}

// ----- random sequences ----------------------------------------------------------------------

TEST(RedBlackTree, RandomSequencesAgainstStdSet) {
    // Fixed seeds make a failing sequence repeatable.
    for (unsigned seed : {11u, 12u, 13u}) {
        std::mt19937 rng(seed);
        // With 400 possible keys over 3000 steps, duplicates and absent keys turn up often.
        std::uniform_int_distribution<int> key(1, 400);
        std::set<intptr_t> model;
        red_black_tree_t root = nullptr;
        vt::LogCapture quiet;
        for (int step = 0; step < 3000; ++step) {
            const intptr_t k = key(rng);
            // Insertion refuses an empty tree, so after the last key is removed a new root has to
            // be created.
            if (root == nullptr) {
                root = red_black_tree_new(K(k));
                model.insert(k);
            } else if (rng() % 5 < 3) {
                // Three draws in five insert and the rest remove, which lets the tree grow while
                // still shrinking often.
                red_black_tree_t n =
                    red_black_tree_insert(&root, K(k), vt::compare_ints, nullptr, 1);
                const bool fresh = model.insert(k).second;
                ASSERT_EQ(n != nullptr, fresh);
                if (fresh) {
                    ASSERT_EQ(red_black_tree_get_key(n), K(k));
                }
            } else {
                // The model is updated first, so the emptiness tests below describe the state
                // after the removal.
                const bool present = model.erase(k) == 1;
                const int8_t result =
                    red_black_tree_remove(&root, K(k), vt::compare_ints, nullptr, 1);
                // Removing 7 from a tree holding just 7 gives 0 and a null root. Removing it from
                // a tree of 7 and 9 gives 1, and an absent key gives 0.
                ASSERT_EQ(result, present && !model.empty() ? 1 : 0);
                ASSERT_EQ(root == nullptr, model.empty());
            }
            ASSERT_EQ(vt::inorder_keys(root, vt::wrapped_key),
                      std::vector<intptr_t>(model.begin(), model.end()));
            ASSERT_EQ(red_black_tree_get_size(root), static_cast<int32_t>(model.size()));
            ASSERT_TRUE(vt::parent_links_hold(root));
            // Checked after every step, so the message names the very operation that broke the
            // colouring.
            ASSERT_GE(black_height(root, true), 0) << "colouring broken at step " << step;
        }
        if (root != nullptr) red_black_tree_delete(root);
    }
}

TEST(RedBlackTree, AscendingInsertionStaysLogarithmic) {
    red_black_tree_t root = red_black_tree_new(K(0));
    vt::LogCapture quiet;
    for (int i = 1; i < 100000; ++i)
        red_black_tree_insert(&root, K(i), vt::compare_ints, nullptr, 1);
    // 2 to the power 17 is 131072, the first power of two above 100000. Red nodes can at most
    // about double the black height, hence twice 17, with one level to spare. Without rebalancing,
    // ascending keys would form a chain of 100000 nodes.
    EXPECT_LE(red_black_tree_get_height(root), 2 * 17 + 1);
    EXPECT_GE(black_height(root, true), 0);
    for (int i = 0; i < 100000; i += 2)
        red_black_tree_remove(&root, K(i), vt::compare_ints, nullptr, 1);
    // The loop removes the 50000 even keys from 0 to 99998, leaving the odd ones.
    EXPECT_EQ(red_black_tree_get_size(root), 50000);
    EXPECT_GE(black_height(root, true), 0);
    red_black_tree_delete(root);
}

TEST(RedBlackTreeNesting, ComparisonsMayUseAnotherTreeOfTheKind) {
    // The lambdas fit the library's insertion and search to the helper's shorter signatures by
    // fixing the extra arguments.
    vt::expect_comparisons_may_use_another_tree(
        vt::KindWithCompare{red_black_tree_new,
                            [](_bt_node_t **t, void *k, vardelo_compare_fn c) {
                                red_black_tree_insert(t, k, c, nullptr, 1);
                            },
                            [](_bt_node_t *t, void *k, vardelo_compare_fn c) {
                                return red_black_tree_search(t, k, c, nullptr);
                            },
                            red_black_tree_inorder, red_black_tree_delete});
}

// ----- folded in from the tree review: golden transcripts, records, regressions ----------

// Random sequences of insertions (from the root and from inner handles), removals, searches,
// walks and releases, with every comparison, report and trace line, result, code and shape,
// with a log attached and without, against the golden texts under tests/golden/.
TEST(RedBlackTreeTranscripts, RandomSequencesMatchTheGoldenTranscripts) {
    for (const vt::transcripts::TranscriptCase &c :
         {vt::transcripts::TranscriptCase{"red_black_tree_logged", vt::transcripts::Kind::kRedBlack,
                                          true, true},
          vt::transcripts::TranscriptCase{"red_black_tree_silent", vt::transcripts::Kind::kRedBlack,
                                          false, true}}) {
        // A non-fatal check, so a mismatch with the log attached does not hide the result of the
        // silent case.
        EXPECT_TRUE(vt::matches_golden(c.name, vt::transcripts::transcript_of(c)));
    }
}

const WrappedOps kRedBlackOps{
    "red_black",
    red_black_tree_new,
    [](_bt_node_t **t, void *k) { red_black_tree_insert(t, k, vt::compare_ints, nullptr, 1); },
    [](_bt_node_t **t, void *k) {
        _bt_node_t *before = *t;
        // Must be worked out before the removal, which may free the root node. The root must not
        // be null here, since its links are read.
        const bool lone = before->left == nullptr && before->right == nullptr;
        // Turns the library's result into a plain success flag. Removing the last key returns 0
        // but leaves a null root, so it counts as success. An absent key in a one-node tree also
        // returns 0, but the root remains, so it counts as failure.
        return red_black_tree_remove(t, k, vt::compare_ints, nullptr, 1) == 1 ||
               (lone && *t == nullptr);
    },
    [](_bt_node_t *t, void *k) { return red_black_tree_search(t, k, vt::compare_ints, nullptr); },
    red_black_tree_delete,
    red_black_tree_delete_node};
// Runs the shared WrappedKinds tests on this tree through the adapter above.
INSTANTIATE_TEST_SUITE_P(RedBlack, WrappedKinds, ::testing::Values(kRedBlackOps));

}  // namespace
