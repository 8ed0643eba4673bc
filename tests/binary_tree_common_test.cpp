// The binary tree engine: links and their checks, measures, walks, rotations, and the search,
// insertion and removal of a binary search tree, against std::set on random sequences.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <vardelo/avl_tree.h>
#include <vardelo/binary_search_tree.h>
#include <vardelo/binary_tree_common.h>
#include <vardelo/red_black_tree.h>
#include <vardelo/scapegoat_tree.h>
#include <vardelo/splay_tree.h>
#include <vardelo/treap_tree.h>

#include "support.h"
#include "tree_support.h"

namespace {

using vt::K;
using vt::V;

// Module name that the engine's reports carry. Comparing a whole module list with a list of this
// one entry checks the count and the origin together.
constexpr const char kEngine[] = "src/binary_tree_common";

// A search tree built by inserting `keys` in order, the first one as the root.
_bt_node_t *make_bst(std::initializer_list<intptr_t> keys) {
    // The list must not be empty, because its first key is read unconditionally to make the root.
    // Insertion does no balancing, so the order of the keys fixes the shape: {2, 1, 3} gives 2
    // over 1 and 3, while {1, 2, 3} gives a right chain.
    auto it = keys.begin();
    _bt_node_t *root = _binary_tree_new(K(*it));
    for (++it; it != keys.end(); ++it)
        _binary_search_tree_insert(root, K(*it), vt::compare_ints, nullptr);
    return root;
}

// Releases a tree; its reports go to whatever log the test has attached.
void release(_bt_node_t *root) {
    _binary_tree_delete(root);
}

TEST(BinaryTreeEngine, LoneNodeMeasures) {
    _bt_node_t *n = _binary_tree_new(K(7));
    // Set to an error first, so that the check after the size call proves a successful measure
    // stores NOT_EXCEPTION and does not merely leave the code alone.
    vardelo_errno = INVALID_INPUT;
    EXPECT_EQ(_binary_tree_get_size(n), 1);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    // Height counts levels of nodes and depth counts links to the root, so a lone node has height
    // 1 and depth 0.
    EXPECT_EQ(_binary_tree_get_height(n), 1);
    EXPECT_EQ(_binary_tree_get_depth(n), 0);
    EXPECT_EQ(_binary_tree_leaf(n), 1);
    EXPECT_EQ(_binary_tree_is_empty(n), 0);
    // Emptiness depends on the key alone: the same node turns from not empty to empty without a
    // change to its links.
    _binary_tree_set_key(n, nullptr);
    EXPECT_EQ(_binary_tree_is_empty(n), 1);
    _binary_tree_delete_node(n);
}

// A null tree is a valid argument for the measures: they answer 0, or -1 for depth, without a
// report. The getters and predicates in the next test refuse null instead.
TEST(BinaryTreeEngine, MeasuresOfTheEmptyTreeStoreNotException) {
    vt::LogCapture log;
    for (auto measure : {_binary_tree_get_size, _binary_tree_get_height}) {
        // Primed anew for each measure; otherwise the second one would pass on the code the first
        // one stored.
        vardelo_errno = ELEMENT_NOT_FOUND;
        EXPECT_EQ(measure(nullptr), 0);
        EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    }
    vardelo_errno = ELEMENT_NOT_FOUND;
    EXPECT_EQ(_binary_tree_get_depth(nullptr), -1);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    EXPECT_EQ(log.reports(), 0);
}

TEST(BinaryTreeEngine, NullNodesAreRefusedWithOneReport) {
    _bt_node_t *n = _binary_tree_new(K(1));
    _bt_node_t *out = nullptr;
    // Each entry pairs a label for failure messages with one call that has one unacceptable
    // argument. Several share n as the valid argument, so a call that acted before checking would
    // damage it for the later entries and for the check at the end.
    const std::vector<std::pair<const char *, std::function<void()>>> cases = {
        {"get_parent", [] { EXPECT_EQ(_binary_tree_get_parent(nullptr), nullptr); }},
        {"get_left", [] { EXPECT_EQ(_binary_tree_get_left_child(nullptr), nullptr); }},
        {"get_right", [] { EXPECT_EQ(_binary_tree_get_right_child(nullptr), nullptr); }},
        {"get_key", [] { EXPECT_EQ(_binary_tree_get_key(nullptr), nullptr); }},
        {"get_root", [] { EXPECT_EQ(_binary_tree_get_root(nullptr), nullptr); }},
        {"set_key", [] { _binary_tree_set_key(nullptr, K(1)); }},
        {"set_left", [&] { _binary_tree_set_left_child(nullptr, n); }},
        {"set_right", [&] { _binary_tree_set_right_child(nullptr, n); }},
        {"set_parent node", [&] { _binary_tree_set_parent(nullptr, n, -1); }},
        {"set_parent parent", [&] { _binary_tree_set_parent(n, nullptr, -1); }},
        {"join right", [&] { _binary_tree_join(n, n, nullptr); }},
        {"join left", [&] { _binary_tree_join(n, nullptr, n); }},
        {"split parent", [&] { _binary_tree_split(nullptr, &out, &out); }},
        {"split left", [&] { _binary_tree_split(n, nullptr, &out); }},
        {"split right", [&] { _binary_tree_split(n, &out, nullptr); }},
        {"leaf", [] { EXPECT_EQ(_binary_tree_leaf(nullptr), -1); }},
        {"is_empty", [] { EXPECT_EQ(_binary_tree_is_empty(nullptr), -1); }},
        {"delete_node", [] { _binary_tree_delete_node(nullptr); }},
        {"delete", [] { _binary_tree_delete(nullptr); }},
        {"create_node",
         [&] {
             // The direction is valid, so the null parent is the reason for the refusal.
             EXPECT_EQ(_binary_tree_create_node(nullptr, nullptr, nullptr, K(1), -1), nullptr);
         }},
        {"get_min", [] { EXPECT_EQ(_binary_search_tree_get_min(nullptr), nullptr); }},
        {"get_max", [] { EXPECT_EQ(_binary_search_tree_get_max(nullptr), nullptr); }},
        {"next bst", [&] { EXPECT_EQ(_binary_search_tree_next(nullptr, n), nullptr); }},
        {"next node", [&] { EXPECT_EQ(_binary_search_tree_next(n, nullptr), nullptr); }},
        {"prev bst", [&] { EXPECT_EQ(_binary_search_tree_prev(nullptr, n), nullptr); }},
        {"search tree",
         [] {
             EXPECT_EQ(_binary_search_tree_search(nullptr, K(1), vt::compare_ints, nullptr),
                       nullptr);
         }},
        {"search compare",
         [&] { EXPECT_EQ(_binary_search_tree_search(n, K(1), nullptr, nullptr), nullptr); }},
        {"insert tree",
         [] {
             EXPECT_EQ(_binary_search_tree_insert(nullptr, K(1), vt::compare_ints, nullptr),
                       nullptr);
         }},
        {"insert compare",
         [&] { EXPECT_EQ(_binary_search_tree_insert(n, K(2), nullptr, nullptr), nullptr); }},
        {"rotate left",
         [] { EXPECT_EQ(_self_balanced_binary_search_tree_rotate_left(nullptr), nullptr); }},
        {"rotate right",
         [] { EXPECT_EQ(_self_balanced_binary_search_tree_rotate_right(nullptr), nullptr); }},
    };
    for (const auto &[name, call] : cases) {
        SCOPED_TRACE(name);
        // A new log for each case, so that exactly one report can be demanded of each call.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(call), NULL_POINTER);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{kEngine});
    }
    // The refused calls must have left n untouched. The join calls pass n as its own child, so a
    // join that linked one side before checking the other would show here as a node that is no
    // longer a leaf.
    EXPECT_TRUE(_binary_tree_leaf(n) == 1 && n->parent == nullptr && n->key == K(1));
    _binary_tree_delete_node(n);
}

// Covers four refusals: a null tree pointer, a pointer to a null root, a null comparison and a
// null slot for the deleted node. A key that is merely absent is treated differently: there the
// slot is set to null.
TEST(BinaryTreeEngine, RemovalRefusalsDoNotWriteTheDeletedSlot) {
    _bt_node_t *root = _binary_tree_new(K(1));
    _bt_node_t *empty = nullptr;
    // Starts as a non-null node, so that storing null into it would be noticed as well as storing
    // some other node.
    _bt_node_t *sentinel = root;
    for (auto call : std::vector<std::function<void()>>{
             [&] {
                 _binary_search_tree_remove(nullptr, K(1), vt::compare_ints, nullptr, &sentinel);
             },
             [&] {
                 _binary_search_tree_remove(&empty, K(1), vt::compare_ints, nullptr, &sentinel);
             },
             [&] { _binary_search_tree_remove(&root, K(1), nullptr, nullptr, &sentinel); },
             [&] {
                 _binary_search_tree_remove(&root, K(1), vt::compare_ints, nullptr, nullptr);
             }}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(call), NULL_POINTER);
        EXPECT_EQ(log.reports(), 1);
        EXPECT_EQ(sentinel, root);
        EXPECT_EQ(_binary_tree_get_key(root), K(1));
    }
    _binary_tree_delete_node(root);
}

// Only -1 and 1 name a side. Other values give INVALID_INPUT and, unlike null arguments, no
// report, so the error code is the caller's only sign.
TEST(BinaryTreeEngine, InvalidDirectionsAreRefusedWithoutAReport) {
    _bt_node_t *a = _binary_tree_new(K(1));
    _bt_node_t *b = _binary_tree_new(K(2));
    vt::LogCapture log;
    // Counted after both nodes exist. An equal count at the end shows that a refused create_node
    // leaves no node behind.
    const long before = vt::library_live_blocks();
    for (int32_t dir : {0, 2, -2}) {
        // The inner check covers the returned node, the outer one the code stored by the same
        // call.
        EXPECT_EQ(vt::errno_after([&] {
                      EXPECT_EQ(_binary_tree_create_node(a, nullptr, nullptr, K(3), dir), nullptr);
                  }),
                  INVALID_INPUT);
        EXPECT_EQ(vt::errno_after([&] { _binary_tree_set_parent(b, a, dir); }), INVALID_INPUT);
    }
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(vt::library_live_blocks(), before);
    EXPECT_TRUE(a->left == nullptr && a->right == nullptr && b->parent == nullptr);
    _binary_tree_delete_node(a);
    _binary_tree_delete_node(b);
}

TEST(BinaryTreeEngine, LinksSetParentsAndSplitLeavesThemAlone) {
    _bt_node_t *p = _binary_tree_new(K(2));
    _bt_node_t *l = _binary_tree_new(K(1));
    _bt_node_t *r = _binary_tree_new(K(3));
    _binary_tree_join(p, l, r);
    EXPECT_TRUE(p->left == l && p->right == r && l->parent == p && r->parent == p);
    EXPECT_EQ(_binary_tree_get_root(r), p);
    EXPECT_EQ(_binary_tree_get_depth(r), 1);
    _bt_node_t *left = nullptr, *right = nullptr;
    // Split hands out the children and clears the parent's two links, but the children still name
    // p as their parent. They are not independent roots until they are linked again or that link
    // is reset.
    _binary_tree_split(p, &left, &right);
    EXPECT_TRUE(left == l && right == r && p->left == nullptr && p->right == nullptr);
    EXPECT_TRUE(l->parent == p && r->parent == p);
    // Moves l under r as its right child, which replaces the stale parent link. Nothing links down
    // to l at this point, since split has already cleared p.
    _binary_tree_set_parent(l, r, 1);
    EXPECT_TRUE(r->right == l && l->parent == r);
    // By now l hangs under r and is released before it. This works because delete_node releases
    // one node and does not go on to its children.
    for (auto *n : {p, l, r}) _binary_tree_delete_node(n);
}

TEST(BinaryTreeEngine, CreateNodeWarnsAboutForeignChildrenAndStillLinks) {
    _bt_node_t *root = _binary_tree_new(K(1));
    _bt_node_t *other = _binary_tree_new(K(9));
    // Gives stray a parent other than root, while loose has none. Both differ from the parent
    // passed to the call below, so each draws a warning.
    _bt_node_t *stray = _binary_tree_create_node(other, nullptr, nullptr, K(5), 1);
    _bt_node_t *loose = _binary_tree_new(K(6));
    vt::LogCapture log;
    // A foreign child causes a trace line, not a refusal: the node is made and the children's
    // parent links are rewritten to it.
    _bt_node_t *n = _binary_tree_create_node(root, stray, loose, K(2), -1);
    ASSERT_NE(n, nullptr);
    const std::string warning = "[logger] [_binary_tree_create_node] invalid parent pointer " +
                                vt::ptr(root) + " for left child ";
    EXPECT_EQ(log.traces(),
              (std::vector<std::string>{warning + vt::ptr(stray), warning + vt::ptr(loose)}));
    EXPECT_EQ(log.reports(), 0);
    EXPECT_TRUE(root->left == n && n->parent == root && n->left == stray && n->right == loose);
    EXPECT_TRUE(stray->parent == n && loose->parent == n);
    EXPECT_TRUE(vt::parent_links_hold(root));
    // The node other still links to stray, which now belongs to the tree under root. Clearing the
    // link keeps other from pointing at a node that the release is about to free.
    other->right = nullptr;
    release(root);
    _binary_tree_delete_node(other);
}

TEST(BinaryTreeEngine, CreateNodeAllocationFailure) {
    VT_REQUIRE_INJECTOR();
    _bt_node_t *root = _binary_tree_new(K(1));
    vt::LogCapture log;
    // Makes the next library allocation fail, which is the one for the new node.
    vt::fail_nth_allocation(1);
    vardelo_errno = NOT_EXCEPTION;
    EXPECT_EQ(_binary_tree_create_node(root, nullptr, nullptr, K(2), 1), nullptr);
    EXPECT_TRUE(vt::injected_failure_happened());
    // A failed allocation reaches the caller of create_node as NULL_POINTER with one report, and
    // the parent stays unlinked. The plain constructor below stores MEMORY_ALLOCATION instead.
    EXPECT_EQ(vardelo_errno, NULL_POINTER);
    EXPECT_EQ(log.reports(), 1);
    EXPECT_EQ(root->right, nullptr);
    vt::fail_nth_allocation(1);
    // Reset, because the code from the first failure would otherwise still be there.
    vardelo_errno = NOT_EXCEPTION;
    EXPECT_EQ(_binary_tree_new(K(3)), nullptr);
    EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
    // Still the single report from create_node: the failing constructor adds none of its own.
    EXPECT_EQ(log.reports(), 1);
    _binary_tree_delete_node(root);
}

TEST(BinaryTreeEngine, AscendingInsertionMakesAChainWalkedInEveryOrder) {
    // Ascending keys give a chain of right children, so preorder, inorder and level order agree.
    // Postorder and the reverse walk both begin at the deepest node, 3.
    _bt_node_t *root = make_bst({1, 2, 3});
    using W = std::vector<intptr_t>;
    EXPECT_EQ(vt::walked([&](auto h, void *c) { _binary_tree_inorder(root, h, c); }), (W{1, 2, 3}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { _binary_tree_reverse_inorder(root, h, c); }),
              (W{3, 2, 1}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { _binary_tree_level_order(root, h, c); }),
              (W{1, 2, 3}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { _binary_tree_preorder(root, h, c); }),
              (W{1, 2, 3}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { _binary_tree_postorder(root, h, c); }),
              (W{3, 2, 1}));
    std::vector<std::pair<void *, int>> levels;
    _binary_tree_show_indented(root, vt::record_key_level, &levels, 0);
    // The indented walk takes the right side first, so the deepest node comes first with level 2
    // and the root last with level 0.
    EXPECT_EQ(levels, (std::vector<std::pair<void *, int>>{{K(3), 2}, {K(2), 1}, {K(1), 0}}));
    EXPECT_EQ(_binary_tree_get_height(root), 3);
    release(root);
}

// Levels count up from the caller's start; a start from which the deepest node's level would
// pass INT32_MAX is refused before any handler call.
TEST(BinaryTreeEngine, IndentedWalkRefusesAStartLevelThatWouldOverflow) {
    _bt_node_t *root = make_bst({2, 1, 3});
    std::vector<std::pair<void *, int>> levels;
    // The children would be at INT32_MAX + 1. The check comes before the walk, so the handler sees
    // no keys at all, not even those whose level would fit.
    EXPECT_EQ(vt::errno_after([&] {
                  _binary_tree_show_indented(root, vt::record_key_level, &levels, INT32_MAX);
              }),
              INVALID_INPUT);
    EXPECT_TRUE(levels.empty());
    // The highest start accepted for a tree of two levels: the root gets INT32_MAX - 1 and its
    // children exactly INT32_MAX.
    _binary_tree_show_indented(root, vt::record_key_level, &levels, INT32_MAX - 1);
    EXPECT_EQ(levels, (std::vector<std::pair<void *, int>>{
                          {K(3), INT32_MAX}, {K(2), INT32_MAX - 1}, {K(1), INT32_MAX}}));
    // The limit depends on the tree's height and not on the start alone. A single node has nothing
    // below it, so INT32_MAX itself is accepted.
    _bt_node_t *leaf = make_bst({5});
    levels.clear();
    _binary_tree_show_indented(leaf, vt::record_key_level, &levels, INT32_MAX);
    EXPECT_EQ(levels, (std::vector<std::pair<void *, int>>{{K(5), INT32_MAX}}));
    release(root);
    release(leaf);
}

TEST(BinaryTreeEngine, WalksOfABushyTreeVisitInTheirOrders) {
    //        4
    //      2   6
    //     1 3 5 7
    _bt_node_t *root = make_bst({4, 2, 6, 1, 3, 5, 7});
    using W = std::vector<intptr_t>;
    EXPECT_EQ(vt::walked([&](auto h, void *c) { _binary_tree_preorder(root, h, c); }),
              (W{4, 2, 1, 3, 6, 5, 7}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { _binary_tree_inorder(root, h, c); }),
              (W{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { _binary_tree_reverse_inorder(root, h, c); }),
              (W{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { _binary_tree_postorder(root, h, c); }),
              (W{1, 3, 2, 5, 7, 6, 4}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { _binary_tree_level_order(root, h, c); }),
              (W{4, 2, 6, 1, 3, 5, 7}));
    // A walk of a subtree stays inside it, even when its root has a parent.
    EXPECT_EQ(vt::walked([&](auto h, void *c) { _binary_tree_postorder(root->left, h, c); }),
              (W{1, 3, 2}));
    // Measures, like walks, cover only the subtree of the node given: 6 with 5 and 7.
    EXPECT_EQ(_binary_tree_get_size(root->right), 3);
    release(root);
}

TEST(BinaryTreeEngine, WalksOfEmptyTreesAndNullHandlers) {
    using Walk = void (*)(_bt_node_t *, vardelo_key_handler_fn, void *);
    _bt_node_t *root = make_bst({2, 1, 3});
    // These five walks share one signature and can run through the same checks. The indented walk
    // takes a start level as well, so it is checked separately after the loop.
    for (Walk walk : {_binary_tree_preorder, _binary_tree_inorder, _binary_tree_reverse_inorder,
                      _binary_tree_postorder, _binary_tree_level_order}) {
        vt::LogCapture log;
        std::vector<void *> seen;
        // Primed so that a stale code from an earlier walk is not mistaken for this one's; the
        // code itself is not checked after the null-tree walk.
        vardelo_errno = INVALID_INPUT;
        // A null tree is an empty walk: no handler call and no report.
        walk(nullptr, vt::record_key, &seen);
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(log.reports(), 0);
        // A null handler on a tree that has nodes is refused with one report. The log then holds
        // just that one, which also confirms that the empty walk added none.
        EXPECT_EQ(vt::errno_after([&] { walk(root, nullptr, nullptr); }), NULL_POINTER);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{kEngine});
        // A handler that fails leaves no trace once the walk has gone past empty links.
        vardelo_errno = INVALID_INPUT;
        walk(root, vt::record_key, &seen);
        // Level order is left out: this test fixes nothing about the code it leaves after a
        // complete walk.
        if (walk != _binary_tree_level_order) {
            EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
        }
    }
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] { _binary_tree_show_indented(root, nullptr, nullptr, 0); }),
              NULL_POINTER);
    EXPECT_EQ(log.reports(), 1);
    release(root);
}

TEST(BinaryTreeEngine, InsertionCallsCompareTwicePerNodePassed) {
    _bt_node_t *root = make_bst({4, 2, 6, 1, 3});
    std::vector<std::pair<intptr_t, intptr_t>> calls;
    // Captures nothing, so that it converts to the plain function pointer the engine takes. The
    // list of calls therefore travels through the context argument.
    auto recording = [](void *x, void *y, void *context) {
        static_cast<std::vector<std::pair<intptr_t, intptr_t>> *>(context)->push_back({V(x), V(y)});
        return vt::compare_ints(x, y, nullptr);
    };
    const int32_t before = _binary_tree_get_size(root);
    // Key 3 is already present, so the insertion returns null and the size must not change.
    EXPECT_EQ(_binary_search_tree_insert(root, K(3), recording, &calls), nullptr);
    using C = std::vector<std::pair<intptr_t, intptr_t>>;
    // Insertion passes the new key first in both comparisons. It compares 3 with 4 twice and goes
    // left, with 2 twice and goes right, then meets 3, where a single comparison finds it equal.
    EXPECT_EQ(calls, (C{{3, 4}, {3, 4}, {3, 2}, {3, 2}, {3, 3}}));
    EXPECT_EQ(_binary_tree_get_size(root), before);
    calls.clear();
    EXPECT_NE(_binary_search_tree_search(root, K(3), recording, &calls), nullptr);
    // The search visits the same nodes but swaps the arguments between its two calls: (4, 3), then
    // (3, 4). A comparison function must therefore give consistent answers in both directions.
    EXPECT_EQ(calls, (C{{4, 3}, {3, 4}, {2, 3}, {3, 2}, {3, 3}}));
    release(root);
}

// A null key stops the insertion at the root. The result is null without a report, so a caller
// cannot tell it from a duplicate by the return value.
TEST(BinaryTreeEngine, InsertionIntoAnEmptyNodeDoesNothing) {
    _bt_node_t *root = _binary_tree_new(nullptr);
    vt::LogCapture log;
    EXPECT_EQ(_binary_search_tree_insert(root, K(1), vt::compare_ints, nullptr), nullptr);
    EXPECT_EQ(log.reports(), 0);
    EXPECT_TRUE(_binary_tree_leaf(root) == 1 && root->key == nullptr);
    _binary_tree_delete_node(root);
}

TEST(BinaryTreeEngine, InsertionAllocationFailureChangesNothing) {
    VT_REQUIRE_INJECTOR();
    _bt_node_t *root = make_bst({2, 1});
    vt::LogCapture log;
    vt::fail_nth_allocation(1);
    // The descent to the place for 3 succeeds and the allocation of its node fails. The tree must
    // still list 1 and 2, with no half-made link.
    EXPECT_EQ(_binary_search_tree_insert(root, K(3), vt::compare_ints, nullptr), nullptr);
    EXPECT_TRUE(vt::injected_failure_happened());
    EXPECT_EQ(vardelo_errno, NULL_POINTER);
    EXPECT_EQ(vt::inorder_keys(root, vt::plain_key), (std::vector<intptr_t>{1, 2}));
    release(root);
}

TEST(BinaryTreeEngine, SearchForAnAbsentKeyReportsOnce) {
    _bt_node_t *root = make_bst({2, 1, 3});
    vt::LogCapture log;
    // The search goes 2, 3, then an empty link. A plain miss therefore ends with NULL_POINTER and
    // one report, the same code that a null argument gives.
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(_binary_search_tree_search(root, K(9), vt::compare_ints, nullptr),
                            nullptr);
              }),
              NULL_POINTER);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{kEngine});
    // A hit returns the node inside the tree, not a copy of it.
    EXPECT_EQ(_binary_search_tree_search(root, K(3), vt::compare_ints, nullptr), root->right);
    release(root);
}

TEST(BinaryTreeEngine, RemovingANodeWithTwoChildrenMovesTheSuccessorsKey) {
    // Builds 4 over 2 and 7, with 6 and 8 under 7. The successor of 4 is the smallest key on its
    // right, 6.
    _bt_node_t *root = make_bst({4, 2, 7, 6, 8});
    // Kept before the removal, because the tree drops its link to this node.
    _bt_node_t *six = root->right->left;
    _bt_node_t *deleted = nullptr;
    vt::LogCapture log;
    vardelo_errno = NOT_EXCEPTION;
    _bt_node_t *replaced =
        _binary_search_tree_remove(&root, K(4), vt::compare_ints, nullptr, &deleted);
    // The return value is the node that took the unlinked node's place. Node 6 was a leaf, so
    // nothing did, and null here does not mean failure.
    EXPECT_EQ(replaced, nullptr);
    EXPECT_EQ(deleted, six);
    // The removed key travels with the unlinked node, so a caller can release key and node
    // together through deleted.
    EXPECT_EQ(deleted->key, K(4));
    EXPECT_EQ(deleted->parent, root->right);  // left as it was at the moment of unlinking
    EXPECT_EQ(root->key, K(6));
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    EXPECT_EQ(vt::inorder_keys(root, vt::plain_key), (std::vector<intptr_t>{2, 6, 7, 8}));
    EXPECT_TRUE(vt::parent_links_hold(root));
    _binary_tree_delete_node(deleted);
    release(root);
}

TEST(BinaryTreeEngine, RemovingARootWithOneChildPromotesItAndReportsOnce) {
    _bt_node_t *root = make_bst({1, 2});
    _bt_node_t *old_root = root;
    _bt_node_t *deleted = nullptr;
    vt::LogCapture log;
    _bt_node_t *replaced = nullptr;
    // The removal succeeds and still leaves NULL_POINTER and one report. Success has to be judged
    // by the deleted slot, not by the error code.
    EXPECT_EQ(vt::errno_after([&] {
                  replaced =
                      _binary_search_tree_remove(&root, K(1), vt::compare_ints, nullptr, &deleted);
              }),
              NULL_POINTER);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{kEngine});
    // The promoted child is both the return value and the new root written through the handle. Its
    // parent link is cleared, as a root needs.
    EXPECT_EQ(replaced, root);
    EXPECT_EQ(deleted, old_root);
    EXPECT_EQ(root->key, K(2));
    EXPECT_EQ(root->parent, nullptr);
    _binary_tree_delete_node(deleted);
    _binary_tree_delete_node(root);
}

TEST(BinaryTreeEngine, RemovingAnAbsentKeyReportsTwice) {
    _bt_node_t *root = make_bst({2, 1, 3});
    // Starts non-null, so that the null written for an absent key can be seen.
    _bt_node_t *deleted = root;
    vt::LogCapture log;
    // A miss inside a removal leaves two reports and ELEMENT_NOT_FOUND, whereas a plain search for
    // an absent key leaves one report and NULL_POINTER.
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(
                      _binary_search_tree_remove(&root, K(5), vt::compare_ints, nullptr, &deleted),
                      nullptr);
              }),
              ELEMENT_NOT_FOUND);
    EXPECT_EQ(log.reports(), 2);
    EXPECT_EQ(deleted, nullptr);
    EXPECT_EQ(vt::inorder_keys(root, vt::plain_key), (std::vector<intptr_t>{1, 2, 3}));
    release(root);
}

TEST(BinaryTreeEngine, RemovingTheOnlyNodeLeavesTheHandle) {
    _bt_node_t *root = _binary_tree_new(K(1));
    _bt_node_t *deleted = nullptr;
    EXPECT_EQ(_binary_search_tree_remove(&root, K(1), vt::compare_ints, nullptr, &deleted),
              nullptr);
    // The handle is not set to null when the last node goes: root and deleted are the same node.
    // It is released once, and root must not be used afterwards.
    EXPECT_EQ(deleted, root);
    _binary_tree_delete_node(root);
}

TEST(BinaryTreeEngine, SuccessorAndPredecessor) {
    _bt_node_t *root = make_bst({5, 3, 8, 1, 4, 7, 9});
    _bt_node_t *four = root->left->right;
    EXPECT_EQ(_binary_search_tree_next(root, four), root);  // climbs to the nearest left ancestor
    EXPECT_EQ(_binary_search_tree_prev(root, root), four);
    EXPECT_EQ(_binary_search_tree_prev(root, root->right->left), root);  // 7 climbs past 8 to 5
    // A node with a right child has its successor below it: the smallest key on the right of 5,
    // which is 7.
    EXPECT_EQ(_binary_search_tree_next(root, root)->key, K(7));
    EXPECT_EQ(_binary_search_tree_get_min(root)->key, K(1));
    EXPECT_EQ(_binary_search_tree_get_max(root)->key, K(9));
    vt::LogCapture log;
    // By default, stepping past either end returns null, stores INVALID_INPUT and makes one
    // report; the two ends together make two.
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(_binary_search_tree_next(root, _binary_search_tree_get_max(root)),
                            nullptr);
              }),
              INVALID_INPUT);
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(_binary_search_tree_prev(root, _binary_search_tree_get_min(root)),
                            nullptr);
              }),
              INVALID_INPUT);
    EXPECT_EQ(log.reports(), 2);
    release(root);
}

TEST(BinaryTreeEngine, NextAndPrevPastTheEndsAreQuietMisses) {
    _bt_node_t *root = make_bst({5, 3, 8});
    vt::LogCapture log;
    // With quiet misses on, running past an end is an ordinary answer: null, with the error code
    // and the log untouched.
    vardelo_set_quiet_misses(1);
    vardelo_errno = NOT_EXCEPTION;
    EXPECT_EQ(_binary_search_tree_next(root, _binary_search_tree_get_max(root)), nullptr);
    EXPECT_EQ(_binary_search_tree_prev(root, _binary_search_tree_get_min(root)), nullptr);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    EXPECT_EQ(_binary_search_tree_next(root, root->left), root);
    // A null argument stays a refusal.
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(_binary_search_tree_next(root, nullptr), nullptr); }),
              NULL_POINTER);
    // The setting outlives this test, so it is switched back before later tests that count reports
    // for misses.
    vardelo_set_quiet_misses(0);
    // The one report belongs to the null argument; the two steps past the ends add nothing.
    EXPECT_EQ(log.reports(), 1);
    release(root);
}

// One tree of every search-tree kind built from the same keys, with the documented reading of
// the caller's key from one of its nodes.
struct KindUnderWalk {
    // Shown in failure messages, to tell which kind of tree a failed walk belongs to.
    const char *name;
    std::function<_bt_node_t *(const std::vector<intptr_t> &)> build;  // the root
    // Needed for each kind, since the key slot of a node does not have to hold the caller's key
    // directly; the AVL tree keeps a record of its own there.
    std::function<intptr_t(_bt_node_t *)> key_of;
    // Receives the root node, although a kind may have to release something else: the scapegoat
    // entry ignores the node and releases its tree handle.
    std::function<void(_bt_node_t *)> release;
};

std::vector<KindUnderWalk> kinds_under_walk() {
    // A scapegoat tree is a handle that owns the root, while release is given only a node, so the
    // handle is kept here. It is static because the returned functions run after this one has
    // ended. It holds one tree, so each build must be released before the next.
    static scapegoat_tree_t scapegoat = nullptr;
    return {
        {"binary search",
         [](const std::vector<intptr_t> &keys) {
             _bt_node_t *root = _binary_tree_new(K(keys[0]));
             // Starts again at the first key, which is already in the root; that insertion is
             // refused as a duplicate and changes nothing.
             for (intptr_t k : keys)
                 _binary_search_tree_insert(root, K(k), vt::compare_ints, nullptr);
             return root;
         },
         [](_bt_node_t *n) { return V(_binary_tree_get_key(n)); }, _binary_tree_delete},
        {"splay",
         [](const std::vector<intptr_t> &keys) {
             // The splay tree starts from null, and each insertion returns the root to use next,
             // so the result must be assigned back.
             splay_tree_t root = nullptr;
             for (intptr_t k : keys)
                 root = splay_tree_insert(root, K(k), vt::compare_ints, nullptr);
             return root;
         },
         [](_bt_node_t *n) { return V(n->key); }, splay_tree_delete},
        {"scapegoat",
         [](const std::vector<intptr_t> &keys) {
             scapegoat = scapegoat_tree_new(0.7);
             for (intptr_t k : keys)
                 scapegoat_tree_insert(scapegoat, K(k), vt::compare_ints, nullptr);
             // The root is read once all keys are in, because insertions can change which node is
             // on top.
             return scapegoat->root;
         },
         [](_bt_node_t *n) { return V(n->key); },
         [](_bt_node_t *) { scapegoat_tree_delete(scapegoat); }},
        {"AVL",
         [](const std::vector<intptr_t> &keys) {
             // Begins with a root whose key is null. Unlike the plain engine, the AVL insertion
             // has to fill that node, or the walks would meet one entry too many.
             avl_tree_t root = avl_tree_new(nullptr);
             for (intptr_t k : keys) avl_tree_insert(&root, K(k), vt::compare_ints, nullptr, 1);
             return root;
         },
         [](_bt_node_t *n) {
             // Two steps: the node's key slot yields the AVL record, and the record yields the
             // caller's key.
             return V(avl_tree_node_get_key(static_cast<avl_tree_node_t>(avl_tree_get_key(n))));
         },
         avl_tree_delete},
        {"red-black",
         [](const std::vector<intptr_t> &keys) {
             // The first key is used up by the constructor, so the loop starts at index 1. The
             // root is passed by address because balancing can put another node on top.
             red_black_tree_t root = red_black_tree_new(K(keys[0]));
             for (size_t i = 1; i < keys.size(); ++i)
                 red_black_tree_insert(&root, K(keys[i]), vt::compare_ints, nullptr, 1);
             return root;
         },
         [](_bt_node_t *n) { return V(red_black_tree_get_key(n)); }, red_black_tree_delete},
        {"treap",
         [](const std::vector<intptr_t> &keys) {
             treap_tree_t root = treap_tree_new(K(keys[0]));
             for (size_t i = 1; i < keys.size(); ++i)
                 treap_tree_insert(&root, K(keys[i]), vt::compare_ints, nullptr, 1);
             return root;
         },
         [](_bt_node_t *n) { return V(treap_tree_get_key(n)); }, treap_tree_delete},
    };
}

TEST(BinaryTreeEngine, SuccessorAndPredecessorWalkEveryKindInOrder) {
    // A fixed seed, so that every kind and every run sees the same keys.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> key(1, 5000);
    std::vector<intptr_t> keys;
    for (int i = 0; i < 1500; ++i) keys.push_back(key(rng));  // with repeats, refused quietly
    // The set drops the repeats and sorts the rest, giving the exact sequence that a full walk
    // must produce in either direction.
    const std::set<intptr_t> model(keys.begin(), keys.end());
    const std::vector<intptr_t> ascending(model.begin(), model.end());
    const std::vector<intptr_t> descending(model.rbegin(), model.rend());
    vt::LogCapture log;
    for (const KindUnderWalk &kind : kinds_under_walk()) {
        SCOPED_TRACE(kind.name);
        _bt_node_t *root = kind.build(keys);
        std::vector<intptr_t> forward, backward;
        vardelo_errno = NOT_EXCEPTION;
        // Taken after the build, so that whatever the insertions reported does not count against
        // the walks. The error code is reset at the same point for the same reason.
        const int reports = log.reports();
        // Starts at the smallest key and follows successor until it returns null. Unlike next,
        // successor takes no tree argument and ends without a code or a report.
        for (_bt_node_t *n = _binary_search_tree_get_min(root); n != nullptr;
             n = _binary_search_tree_successor(n))
            forward.push_back(kind.key_of(n));
        for (_bt_node_t *n = _binary_search_tree_get_max(root); n != nullptr;
             n = _binary_search_tree_predecessor(n))
            backward.push_back(kind.key_of(n));
        EXPECT_EQ(forward, ascending);
        EXPECT_EQ(backward, descending);
        // The ends are answers: no code, no report.
        EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
        EXPECT_EQ(log.reports(), reports);
        kind.release(root);
    }
}

// Only the end of the tree is a quiet null. A null node passed in is still refused, with one
// report for each call.
TEST(BinaryTreeEngine, SuccessorOfANullNodeIsRefused) {
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(_binary_search_tree_successor(nullptr), nullptr); }),
              NULL_POINTER);
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(_binary_search_tree_predecessor(nullptr), nullptr); }),
              NULL_POINTER);
    EXPECT_EQ(log.reports(), 2);
    EXPECT_EQ(log.text().find(kEngine) != std::string::npos, true);
}

TEST(BinaryTreeEngine, RotationsAndTheirRefusals) {
    _bt_node_t *root = make_bst({2, 1, 4, 3, 5});
    // Turns 2 over 1 and 4 into 4 over 2 and 5. Node 3, between the two, moves from the left of 4
    // to the right of 2, so the sorted order is unchanged.
    _bt_node_t *top = _self_balanced_binary_search_tree_rotate_left(root);
    EXPECT_EQ(top->key, K(4));
    EXPECT_EQ(top->parent, nullptr);
    EXPECT_EQ(vt::inorder_keys(top, vt::plain_key), (std::vector<intptr_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(vt::parent_links_hold(top));
    // The right rotation undoes the left one and returns the original root node.
    EXPECT_EQ(_self_balanced_binary_search_tree_rotate_right(top), root);
    EXPECT_TRUE(vt::parent_links_hold(root));

    // Node 1 has no children, so there is nothing to lift on either side. The single rotations
    // then return the node unchanged with NULL_POINTER and a report.
    _bt_node_t *leaf = root->left;
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after(
                  [&] { EXPECT_EQ(_self_balanced_binary_search_tree_rotate_left(leaf), leaf); }),
              NULL_POINTER);
    EXPECT_EQ(vt::errno_after(
                  [&] { EXPECT_EQ(_self_balanced_binary_search_tree_rotate_right(leaf), leaf); }),
              NULL_POINTER);
    // The double rotations refuse a null node with INVALID_INPUT, where the single ones use
    // NULL_POINTER.
    EXPECT_EQ(vt::errno_after([] {
                  EXPECT_EQ(_self_balanced_binary_search_tree_rotate_left_double(nullptr), nullptr);
              }),
              INVALID_INPUT);
    EXPECT_EQ(vt::errno_after([] {
                  EXPECT_EQ(_self_balanced_binary_search_tree_rotate_right_double(nullptr),
                            nullptr);
              }),
              INVALID_INPUT);
    EXPECT_EQ(log.reports(), 4);
    release(root);
}

TEST(BinaryTreeEngine, DoubleRotationsLiftTheInnerGrandchild) {
    // The shape is 1, its right child 3, and the left child 2 of that. One rotation cannot balance
    // such a bend, so the double rotation brings 2 to the top with 1 and 3 beneath it.
    _bt_node_t *a = make_bst({1, 3, 2});
    _bt_node_t *top = _self_balanced_binary_search_tree_rotate_left_double(a);
    EXPECT_EQ(top->key, K(2));
    EXPECT_TRUE(top->left->key == K(1) && top->right->key == K(3));
    EXPECT_TRUE(vt::parent_links_hold(top));
    release(top);
    // The mirror image: 3, its left child 1, and the right child 2 of that.
    _bt_node_t *b = make_bst({3, 1, 2});
    top = _self_balanced_binary_search_tree_rotate_right_double(b);
    EXPECT_EQ(top->key, K(2));
    EXPECT_TRUE(vt::parent_links_hold(top));
    release(top);
}

TEST(BinaryTreeEngine, CompareTrees) {
    _bt_node_t *a = make_bst({4, 2, 6});
    _bt_node_t *b = make_bst({4, 1, 6});
    _bt_node_t *c = make_bst({4, 2});
    vt::LogCapture log;
    EXPECT_EQ(_binary_tree_compare_trees(a, a, vt::compare_ints, nullptr), 0);
    EXPECT_EQ(_binary_tree_compare_trees(nullptr, nullptr, vt::compare_ints, nullptr), 0);
    EXPECT_EQ(log.reports(), 0);
    // The trees differ only in the left child, 2 against 1, which gives 1; swapping the trees
    // swaps the sign.
    EXPECT_EQ(_binary_tree_compare_trees(a, b, vt::compare_ints, nullptr), 1);
    EXPECT_EQ(_binary_tree_compare_trees(b, a, vt::compare_ints, nullptr), -1);
    EXPECT_EQ(log.reports(), 0);
    // c lacks the right child: one report where the shapes differ; compare(6, null) decides.
    const int32_t shape = _binary_tree_compare_trees(a, c, vt::compare_ints, nullptr);
    // Where only one tree has a node, its key is compared with null, so a comparison function used
    // on trees of different shape must accept a null argument.
    EXPECT_EQ(shape, vt::compare_ints(K(6), nullptr, nullptr));
    EXPECT_EQ(log.reports(), 1);
    log.clear();
    // A missing comparison gives 0, the same value as equal trees, so the error code has to be
    // checked to tell them apart. It is refused first, with a single report even when a tree is
    // null too.
    EXPECT_EQ(
        vt::errno_after([&] { EXPECT_EQ(_binary_tree_compare_trees(a, b, nullptr, nullptr), 0); }),
        NULL_POINTER);
    EXPECT_EQ(vt::errno_after(
                  [&] { EXPECT_EQ(_binary_tree_compare_trees(a, nullptr, nullptr, nullptr), 0); }),
              NULL_POINTER);
    EXPECT_EQ(log.reports(), 2);
    for (auto *t : {a, b, c}) release(t);
}

TEST(BinaryTreeEngine, CompareTreesCallsCompareInPostOrderUntilALeftResultDecides) {
    _bt_node_t *a = make_bst({4, 2, 6, 1, 3});
    _bt_node_t *b = make_bst({4, 2, 6, 1, 3});
    std::vector<std::pair<intptr_t, intptr_t>> calls;
    auto recording = [](void *x, void *y, void *context) {
        static_cast<std::vector<std::pair<intptr_t, intptr_t>> *>(context)->push_back({V(x), V(y)});
        return vt::compare_ints(x, y, nullptr);
    };
    // Equal trees need a comparison at every node, children before their parent.
    EXPECT_EQ(_binary_tree_compare_trees(a, b, recording, &calls), 0);
    using C = std::vector<std::pair<intptr_t, intptr_t>>;
    EXPECT_EQ(calls, (C{{1, 1}, {3, 3}, {2, 2}, {6, 6}, {4, 4}}));
    // A difference in the left subtree: the keys above it are not compared any more.
    b->left->left->key = K(0);
    calls.clear();
    EXPECT_EQ(_binary_tree_compare_trees(a, b, recording, &calls), 1);
    // The difference at 1 decides the result. The right subtrees, 3 and 6, are still compared, but
    // the keys 2 and 4 are skipped because the left result of their nodes is already non-zero.
    EXPECT_EQ(calls, (C{{1, 0}, {3, 3}, {6, 6}}));
    release(a);
    release(b);
}

TEST(BinaryTreeEngine, DeleteReportsEveryEmptyLink) {
    const long before = vt::library_live_blocks();
    _bt_node_t *root = make_bst({2, 1, 3});
    vt::LogCapture log;
    // NULL_POINTER is the normal outcome of releasing a whole tree, because the release runs into
    // the empty links. Three nodes have four of them, which gives four reports.
    EXPECT_EQ(vt::errno_after([&] { _binary_tree_delete(root); }), NULL_POINTER);
    EXPECT_EQ(log.reports(), 4);
    // The live block count is only compared where the allocation injector is present.
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), before);
    }
}

TEST(BinaryTreeEngine, LevelOrderAllocationFailuresEndTheWalk) {
    VT_REQUIRE_INJECTOR();
    _bt_node_t *root = make_bst({4, 2, 6, 1, 3, 5, 7});
    // Counted with the tree already built, so that a difference can only come from blocks the walk
    // failed to give back.
    const long before = vt::library_live_blocks();
    // Repeats the walk with the injected failure at a different allocation each time. The body
    // tells the runs that met a failure from one that completed.
    const int failures = vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        std::vector<void *> seen;
        _binary_tree_level_order(root, vt::record_key, &seen);
        if (!vt::injected_failure_happened()) {
            EXPECT_EQ(vt::values(seen), (std::vector<intptr_t>{4, 2, 6, 1, 3, 5, 7}));
            return;
        }
        // A failed allocation cuts the walk short: the handler has seen fewer than all seven keys,
        // and the walk has released whatever it had allocated.
        EXPECT_LT(seen.size(), 7u);
        EXPECT_EQ(vt::library_live_blocks(), before);
    });
    // Confirms that the walk allocates at all; without this the checks on failed runs could pass
    // without having been made.
    EXPECT_GE(failures, 1);
    release(root);
}

// Random insertions and removals against std::set, checking after every step.
TEST(BinaryTreeEngine, RandomSequencesAgainstStdSet) {
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        // A narrow range, so that 2000 steps meet many duplicate insertions and many removals of
        // keys that are present.
        std::uniform_int_distribution<int> key(1, 300);
        std::set<intptr_t> model;
        _bt_node_t *root = nullptr;
        vt::LogCapture quiet;
        for (int step = 0; step < 2000; ++step) {
            const intptr_t k = key(rng);
            // A null root cannot take an insertion, so the first key, and the first one after the
            // tree has been emptied, goes through the constructor.
            if (root == nullptr) {
                root = _binary_tree_new(K(k));
                model.insert(k);
            } else if (rng() % 3 != 0) {
                _bt_node_t *n = _binary_search_tree_insert(root, K(k), vt::compare_ints, nullptr);
                const bool fresh = model.insert(k).second;
                // Insertion returns null exactly when the model already holds the key.
                ASSERT_EQ(n != nullptr, fresh);
                if (fresh) {
                    // A new key must arrive as a leaf in a node of its own, since insertion does
                    // not rearrange the tree.
                    ASSERT_TRUE(n->key == K(k) && _binary_tree_leaf(n) == 1);
                }
            } else {
                _bt_node_t *deleted = nullptr;
                _binary_search_tree_remove(&root, K(k), vt::compare_ints, nullptr, &deleted);
                // The deleted slot, not the return value, tells whether the key was found, and it
                // must agree with the model.
                ASSERT_EQ(deleted != nullptr, model.erase(k) == 1);
                if (deleted != nullptr) {
                    ASSERT_EQ(deleted->key, K(k));
                    // Removing the only node leaves root pointing at it. Without this line the
                    // next step would use a node that has just been freed.
                    if (deleted == root) root = nullptr;  // the tree's only node
                    _binary_tree_delete_node(deleted);
                }
            }
            ASSERT_EQ(vt::inorder_keys(root, vt::plain_key),
                      std::vector<intptr_t>(model.begin(), model.end()));
            ASSERT_EQ(_binary_tree_get_size(root), static_cast<int32_t>(model.size()));
            ASSERT_EQ(_binary_tree_get_height(root), vt::shape_height(root));
            ASSERT_TRUE(vt::parent_links_hold(root));
        }
        // The last removal may have emptied the tree, and deleting null would be a refusal.
        if (root != nullptr) _binary_tree_delete(root);
    }
}

}  // namespace

namespace {

// The comparison keeps one pending result per right turn of its path; past a few hundred it
// allocates, and a failed allocation ends the comparison with its report and result 0.
TEST(BinaryTreeEngine, CompareTreesOfDeepRightChainsWhenMemoryFails) {
    VT_REQUIRE_INJECTOR();
    // Links 1000 nodes through right children only, each directly under the last one, so that no
    // search from the root is needed for every key.
    auto chain = [] {
        _bt_node_t *root = _binary_tree_new(K(0));
        _bt_node_t *last = root;
        for (int i = 1; i < 1000; ++i)
            last = _binary_tree_create_node(last, nullptr, nullptr, K(i), 1);
        return root;
    };
    _bt_node_t *a = chain();
    _bt_node_t *b = chain();
    // The roots differ, 0 against -1, and everything below is equal. A node's own key is compared
    // after its subtrees, so the result 1 appears only once the whole chain has been worked
    // through.
    b->key = K(-1);
    EXPECT_EQ(_binary_tree_compare_trees(a, b, vt::compare_ints, nullptr), 1);
    const long before = vt::library_live_blocks();
    vt::LogCapture log;
    // Hits the first allocation the comparison makes for its pending results. It then answers 0,
    // as it would for equal trees, and only MEMORY_ALLOCATION and the report show the failure.
    vt::fail_nth_allocation(1);
    vardelo_errno = NOT_EXCEPTION;
    EXPECT_EQ(_binary_tree_compare_trees(a, b, vt::compare_ints, nullptr), 0);
    EXPECT_TRUE(vt::injected_failure_happened());
    EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{kEngine});
    // A comparison that gives up must also release what it had already obtained.
    EXPECT_EQ(vt::library_live_blocks(), before);
    _binary_tree_delete(a);
    _binary_tree_delete(b);
}

}  // namespace

namespace {

// A child whose parent link names another node (it was linked under a second parent later)
// is still walked, measured and compared in its place.
TEST(BinaryTreeEngine, WalksFollowChildLinksWhateverTheParentLinksSay) {
    _bt_node_t *a = make_bst({5, 3, 8});
    _bt_node_t *other = _binary_tree_new(K(100));
    _bt_node_t *three = a->left;
    _binary_tree_set_left_child(other, three);  // three's parent is now `other`
    ASSERT_EQ(three->parent, other);
    // Linking under a second parent does not take the child out of the first one. Both nodes now
    // link down to it, while its own parent link names only the second.
    ASSERT_EQ(a->left, three);
    using W = std::vector<intptr_t>;
    EXPECT_EQ(vt::walked([&](auto h, void *c) { _binary_tree_inorder(a, h, c); }), (W{3, 5, 8}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { _binary_tree_postorder(a, h, c); }), (W{3, 8, 5}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { _binary_tree_reverse_inorder(a, h, c); }),
              (W{8, 5, 3}));
    // Measures go by child links too: three nodes on two levels, as before.
    EXPECT_EQ(_binary_tree_get_size(a), 3);
    EXPECT_EQ(_binary_tree_get_height(a), 2);
    _bt_node_t *b = make_bst({5, 3, 8});
    EXPECT_EQ(_binary_tree_compare_trees(a, b, vt::compare_ints, nullptr), 0);
    // Node three is still owned by a, whose release frees it, so the second link to it is dropped
    // first.
    other->left = nullptr;
    _binary_tree_delete_node(other);
    _binary_tree_delete(a);
    _binary_tree_delete(b);
}

// ----- folded in from the tree review: golden transcripts, records, regressions ----------

// ----- shapes linked by hand ---------------------------------------------------------------
//
// Random trees linked through the public setters, with stale parent links (a child hung under a
// second node and taken off it again, so that its parent link names that node) and, in some,
// one node whose two child links name the same subtree: every walk, measure and comparison of
// the engine, and the release, with all their handler calls and report lines, kept and
// checked against the golden text tests/golden/binary_tree_hand_linked.txt.

class ShapeLog {
public:
    ShapeLog() {
        // The callbacks are static functions without an object of their own, so they reach the
        // stream through this pointer. Only one ShapeLog may be in use at a time.
        current_ = this;
        // The library's log and the test's own lines share one stream, which keeps handler calls
        // and reports in the order they happened.
        _vardelo_init(stream_ = tmpfile());
        // The greeting names the stream's address: not part of the transcript.
        fflush(stream_);
        // The flush above pushes the buffered greeting into the file first; otherwise it would be
        // written after the truncation. Rewinding puts the next write at offset 0 of the emptied
        // file.
        rewind(stream_);
        if (ftruncate(fileno(stream_), 0) != 0) ADD_FAILURE();
    }
    ~ShapeLog() {
        // The library's logging is shut down before the pointer the callbacks use is cleared.
        _vardelo_destroy();
        current_ = nullptr;
    }
    static void line(const std::string &text) { fprintf(current_->stream_, "%s\n", text.c_str()); }
    // Logs each call before answering, so the transcript fixes the number, order and argument
    // order of the comparisons and not just the result.
    static int32_t compare(void *x, void *y, void *) {
        line("cmp " + std::to_string(V(x)) + " " + std::to_string(V(y)));
        return V(x) < V(y) ? -1 : V(x) > V(y) ? 1 : 0;
    }
    // The context is the short name of the walk, put in front of each key so that the walks can be
    // told apart in the transcript.
    static void visit(void *key, void *walk) {
        line(std::string(static_cast<const char *>(walk)) + " " + std::to_string(V(key)));
    }
    static void visit_level(void *key, int32_t level, void *) {
        line("ind " + std::to_string(V(key)) + " " + std::to_string(level));
    }
    // The log with the line numbers of the reports dropped.
    std::string text() {
        fflush(stream_);
        // The position after the last write serves as the length, so this has to be read before
        // the rewind.
        const long length = ftell(stream_);
        std::string log(size_t(length), '\0');
        rewind(stream_);
        // A short read gives an empty text, which then shows up as a mismatch with the golden
        // text.
        if (length > 0 && fread(&log[0], 1, size_t(length), stream_) != size_t(length)) return "";
        std::string out;
        for (size_t i = 0; i < log.size(); ++i) {
            // Turns a source position such as "(src/a.c, 12)" into "(src/a.c)", so that edits
            // which only shift lines do not change the transcript. The index is left on the
            // closing bracket, and the loop steps past it.
            if (log.compare(i, 5, "(src/") == 0) {
                const size_t comma = log.find(", ", i);
                const size_t close = log.find(')', i);
                out += log.substr(i, comma - i) + ")";
                i = close;
                continue;
            }
            out += log[i];
        }
        return out;
    }

private:
    // Set by the constructor and cleared by the destructor; the static callbacks may only run in
    // between.
    static ShapeLog *current_;
    FILE *stream_ = nullptr;
};
ShapeLog *ShapeLog::current_ = nullptr;

TEST(BinaryTreeEngine, HandLinkedShapesWalkMeasureCompareAndReleaseAsTheGoldenTextSays) {
    // One log for all seeds, so the golden text is a single transcript with a heading for each
    // seed.
    ShapeLog log;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Each seed has its own generator. The golden text depends on the exact sequence of draws,
        // so adding, dropping or reordering one changes the shapes that follow it.
        std::mt19937 rng(seed);
        // Seeds 10, 20, 30 and 40 may reach 300 nodes; the others stay at 30 or fewer.
        const int n = 1 + int(rng() % (seed % 10 == 0 ? 300 : 30));
        const bool shared = rng() % 5 == 0;
        std::vector<_bt_node_t *> a, b;  // b: the same shape, a few keys differing
        for (int i = 0; i < n; ++i) {
            a.push_back(_binary_tree_new(K(i + 1)));
            // The key is i + 1, or i + 2 about once in twenty, so comparing the two trees
            // sometimes meets a difference and sometimes does not.
            b.push_back(_binary_tree_new(K(i + 1 + (rng() % 20 == 0))));
        }
        const bool chain = rng() % 3 == 0;
        for (int i = 1; i < n; ++i) {
            for (;;) {
                // The parent has a smaller index than the child, so no cycle can arise and every
                // node is reachable from index 0. A chain hangs each node under the one just
                // before it.
                const int p = chain ? i - 1 : int(rng() % unsigned(i));
                bool left = rng() % 2 != 0;
                if ((left ? a[p]->left : a[p]->right) != nullptr) {
                    // The chosen side is taken, so parent and side are both drawn again. The
                    // parent may have no free side at all, which is why a new one is drawn too.
                    if (!chain) continue;
                    left = !left;
                }
                if (left) {
                    // The same link is made in both trees, so their shapes match at this stage.
                    _binary_tree_set_left_child(a[p], a[i]);
                    _binary_tree_set_left_child(b[p], b[i]);
                } else {
                    _binary_tree_set_right_child(a[p], a[i]);
                    _binary_tree_set_right_child(b[p], b[i]);
                }
                break;
            }
        }
        const int stale = int(rng() % unsigned(n + 1));
        for (int j = 0; j < stale; ++j) {
            const int c = int(rng() % unsigned(n)), x = int(rng() % unsigned(n));
            // Linking a node under itself would make its parent link name the node itself.
            if (c == x) continue;
            // The setter changes two links: the child link of x and the parent link of c. Putting
            // the old child link back leaves only the parent link of c stale, and the tree seen
            // from above is unchanged.
            _bt_node_t *kept = a[x]->left;
            _binary_tree_set_left_child(a[x], a[c]);
            a[x]->left = kept;
            // Only about half of the stale links are repeated in b, so the two trees also differ
            // in links that a comparison should not depend on.
            if (rng() % 2 != 0) {
                kept = b[x]->left;
                _binary_tree_set_left_child(b[x], b[c]);
                b[x]->left = kept;
            }
        }
        if (shared && n > 2) {
            // The shared subtree appears only if the node drawn has exactly one child; with none
            // or two, the shape stays as it was.
            _bt_node_t *s = a[rng() % unsigned(n)];
            if (s->left == nullptr && s->right != nullptr)
                s->left = s->right;
            else if (s->right == nullptr && s->left != nullptr)
                s->right = s->left;
        }
        ShapeLog::line("=== seed " + std::to_string(seed));
        // Reset for each seed, so that the code logged after the walks does not come from the seed
        // before.
        vardelo_errno = NOT_EXCEPTION;
        // The cast is needed because the context parameter is a plain void pointer; the handler
        // only reads the text.
        _binary_tree_preorder(a[0], ShapeLog::visit, const_cast<char *>("pre"));
        _binary_tree_inorder(a[0], ShapeLog::visit, const_cast<char *>("in"));
        _binary_tree_reverse_inorder(a[0], ShapeLog::visit, const_cast<char *>("rin"));
        _binary_tree_postorder(a[0], ShapeLog::visit, const_cast<char *>("post"));
        _binary_tree_level_order(a[0], ShapeLog::visit, const_cast<char *>("lvl"));
        _binary_tree_show_indented(a[0], ShapeLog::visit_level, nullptr, 0);
        ShapeLog::line("size " + std::to_string(_binary_tree_get_size(a[0])) + " height " +
                       std::to_string(_binary_tree_get_height(a[0])) + " errno " +
                       std::to_string(vardelo_errno));
        // Compares the tree with itself, then with its near copy in both directions, so that the
        // transcript shows how swapping the trees affects the calls and the result.
        ShapeLog::line("self " + std::to_string(_binary_tree_compare_trees(
                                     a[0], a[0], ShapeLog::compare, nullptr)));
        ShapeLog::line("other " + std::to_string(_binary_tree_compare_trees(
                                      a[0], b[0], ShapeLog::compare, nullptr)));
        ShapeLog::line("back " + std::to_string(_binary_tree_compare_trees(
                                     b[0], a[0], ShapeLog::compare, nullptr)));
        if (n > 3) {
            // Starts from two inner nodes with different positions, so the shapes usually differ
            // and keys get compared with missing partners. The size check ensures that both nodes
            // exist.
            ShapeLog::line("sub " + std::to_string(_binary_tree_compare_trees(
                                        a[1], b[2], ShapeLog::compare, nullptr)));
        }
        // A recursive release would reach a doubly linked subtree twice and free it twice. Here
        // the links are cleared and the nodes go one by one; otherwise the engine releases the
        // tree and its reports enter the transcript.
        if (shared) {
            for (_bt_node_t *m : a) {
                m->left = m->right = nullptr;
                _binary_tree_delete_node(m);
            }
        } else {
            _binary_tree_delete(a[0]);
        }
        // The second tree is also released node by node, with its links cleared, so only the first
        // tree contributes a recursive release to the transcript.
        for (_bt_node_t *m : b) {
            m->left = m->right = nullptr;
            _binary_tree_delete_node(m);
        }
        ShapeLog::line("errno " + std::to_string(vardelo_errno));
    }
    EXPECT_TRUE(vt::matches_golden("binary_tree_hand_linked", log.text()));
}

// Comparing two search trees built from 200 ascending keys (a right chain each, so 200 pending
// left results) allocates nothing and so cannot fail: the pending results stay inside the
// comparison up to 256 of them.
TEST(BinaryTreeEngine, ComparingTwoAscendingChainsOf200KeysCannotFail) {
    VT_REQUIRE_INJECTOR();
    _bt_node_t *a = binary_search_tree_new(K(1));
    _bt_node_t *b = binary_search_tree_new(K(1));
    for (intptr_t k = 2; k <= 200; ++k) {
        binary_search_tree_insert(a, K(k), vt::compare_ints, nullptr);
        // The chains differ only in their last key, 200 against 201. The answer -1 must therefore
        // come back from the deepest node through all 199 levels above it.
        binary_search_tree_insert(b, K(k == 200 ? 201 : k), vt::compare_ints, nullptr);
    }
    // Taken after both trees are built, so the difference counts only what the comparison
    // allocates.
    const long made = vt::library_allocations();
    EXPECT_EQ(_binary_tree_compare_trees(a, b, vt::compare_ints, nullptr), -1);
    EXPECT_EQ(vt::library_allocations() - made, 0);
    // Repeats the comparison with failures armed. It makes no allocation, so the result stays -1
    // and nothing is reported.
    vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        EXPECT_EQ(_binary_tree_compare_trees(a, b, vt::compare_ints, nullptr), -1);
        EXPECT_EQ(log.reports(), 0);
    });
    // Takes the reports that the two releases make for the empty links of the chains.
    vt::LogCapture quiet;
    binary_search_tree_delete(a);
    binary_search_tree_delete(b);
}

}  // namespace
