// The splay tree: the shape the top-down splay leaves, insertion and removal at the root,
// parent links after every change, refusals, and random sequences against std::set.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include <vardelo/splay_tree.h>

#include "support.h"
#include "tree_support.h"

namespace {

using vt::K;
using vt::V;

// Exercises the splay tree through its public calls and its raw left, right and parent links. Most
// cases build a tree with make_tree, change or query it, then compare the keys in order and check
// the parent links. Insertion and removal can put another node on top, so a test that goes on
// using the tree takes the returned pointer as its root. Error cases read vardelo_errno and the
// modules named in a LogCapture, and kModule is the name expected when the splay tree itself
// reports. The last test runs long random sequences beside a std::set.
constexpr const char kModule[] = "src/splay_tree";

// Each insertion returns the new root, so the loop feeds it back in, and the last key listed ends
// at the root. An empty list gives null. The caller owns the tree and must delete it.
splay_tree_t make_tree(std::initializer_list<intptr_t> keys) {
    splay_tree_t root = nullptr;
    for (intptr_t k : keys) root = splay_tree_insert(root, K(k), vt::compare_ints, nullptr);
    return root;
}

TEST(SplayTree, InsertionIntoANullTreeMakesOneNode) {
    splay_tree_t root = splay_tree_insert(nullptr, K(4), vt::compare_ints, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(splay_tree_get_key(root), K(4));
    EXPECT_EQ(splay_tree_is_leaf(root), 1);
    EXPECT_EQ(root->parent, nullptr);
    splay_tree_delete_node(root);
}

// Each key is larger than all before it, so the old root becomes the left child of the new one: 1,
// then 2 over 1, then 3 over 2 over 1.
TEST(SplayTree, AscendingInsertionLeavesALeftChain) {
    splay_tree_t root = make_tree({1, 2, 3});
    EXPECT_EQ(splay_tree_get_key(root), K(3));
    EXPECT_EQ(splay_tree_get_key(root->left), K(2));
    EXPECT_EQ(splay_tree_get_key(root->left->left), K(1));
    EXPECT_TRUE(vt::parent_links_hold(root));
    splay_tree_delete(root);
}

TEST(SplayTree, InsertingAPresentKeySplaysItToTheRoot) {
    // The last key inserted, 4, is at the root here, so 8 has to be brought up from below.
    splay_tree_t root = make_tree({5, 3, 8, 1, 4});
    const long before = vt::library_live_blocks();
    root = splay_tree_insert(root, K(8), vt::compare_ints, nullptr);
    EXPECT_EQ(splay_tree_get_key(root), K(8));
    EXPECT_EQ(splay_tree_get_size(root), 5);
    // An unchanged block count shows that inserting a duplicate keeps no extra node. The count is
    // compared only where the injector runs.
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), before);
    }
    EXPECT_TRUE(vt::parent_links_hold(root));
    splay_tree_delete(root);
}

TEST(SplayTree, RemovingARootWithoutLeftSubtreeReturnsTheRightSubtree) {
    splay_tree_t root = make_tree({3, 2, 1});  // 1 at the root, 2 and 3 on its right
    ASSERT_EQ(splay_tree_get_key(root), K(1));
    ASSERT_EQ(root->left, nullptr);
    // The pointer is saved before the removal, because the old root can't be read afterwards. The
    // subtree must come back with the same node on top, and that node's parent link must be null
    // now that its parent is gone.
    splay_tree_t right = root->right;
    root = splay_tree_remove(root, K(1), vt::compare_ints, nullptr);
    EXPECT_EQ(root, right);
    EXPECT_EQ(root->parent, nullptr);
    EXPECT_EQ(vt::inorder_keys(root, vt::plain_key), (std::vector<intptr_t>{2, 3}));
    splay_tree_delete(root);
}

TEST(SplayTree, RemovingAnAbsentKeyIsNotAnError) {
    splay_tree_t root = make_tree({5, 3, 8, 1, 4});
    vt::LogCapture log;
    // The error code is preset to a value the call has no cause to set, so finding it unchanged
    // shows that removing an absent key neither raises an error nor clears an earlier one.
    vardelo_errno = INVALID_INPUT;
    root = splay_tree_remove(root, K(6), vt::compare_ints, nullptr);
    EXPECT_EQ(vardelo_errno, INVALID_INPUT);
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(vt::inorder_keys(root, vt::plain_key), (std::vector<intptr_t>{1, 3, 4, 5, 8}));
    EXPECT_TRUE(vt::parent_links_hold(root));
    splay_tree_delete(root);
}

TEST(SplayTree, RemovingTheOnlyKeyEmptiesTheTree) {
    splay_tree_t root = splay_tree_new(K(1));
    // Null is the empty tree, so nothing is left to delete after this.
    EXPECT_EQ(splay_tree_remove(root, K(1), vt::compare_ints, nullptr), nullptr);
}

TEST(SplayTree, SearchDoesNotRestructure) {
    splay_tree_t root = make_tree({5, 3, 8, 1, 4, 7});
    // The snapshot holds node addresses taken while 7, inserted last, is at the root. A search
    // that splayed 1 to the top would change the tree, and the same list read again would show it.
    std::vector<_bt_node_t *> shape = vt::nodes_of(root);
    splay_tree_t found = splay_tree_search(root, K(1), vt::compare_ints, nullptr);
    EXPECT_EQ(splay_tree_get_key(found), K(1));
    EXPECT_EQ(vt::nodes_of(root), shape);
    splay_tree_delete(root);
}

TEST(SplayTree, Refusals) {
    splay_tree_t root = splay_tree_new(K(1));
    // The lambdas that need a valid tree capture root by reference, and all of them share the same
    // single node. A refused call must leave it alone, which the size of 1 after the loop
    // confirms.
    const std::vector<std::pair<const char *, std::function<void()>>> cases = {
        {"insert", [&] { EXPECT_EQ(splay_tree_insert(root, K(2), nullptr, nullptr), nullptr); }},
        {"remove tree",
         [] { EXPECT_EQ(splay_tree_remove(nullptr, K(2), vt::compare_ints, nullptr), nullptr); }},
        {"remove compare",
         [&] { EXPECT_EQ(splay_tree_remove(root, K(1), nullptr, nullptr), nullptr); }},
        {"get_key", [] { EXPECT_EQ(splay_tree_get_key(nullptr), nullptr); }},
        {"delete_node", [] { splay_tree_delete_node(nullptr); }},
        {"delete", [] { splay_tree_delete(nullptr); }},
    };
    for (const auto &[name, call] : cases) {
        SCOPED_TRACE(name);
        // A new capture for each case keeps its list to that call's reports, so exactly one entry
        // from kModule is expected.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(call), NULL_POINTER);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{kModule});
    }
    EXPECT_EQ(splay_tree_get_size(root), 1);
    // A null tree counts as empty and the answer is 1, yet the query still leaves four reports,
    // all from the common binary tree module instead of kModule.
    vt::LogCapture log;
    EXPECT_EQ(splay_tree_is_empty(nullptr), 1);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>(4, "src/binary_tree_common"));
    splay_tree_delete_node(root);
}

TEST(SplayTree, DeleteReportsEveryEmptyLink) {
    splay_tree_t root = make_tree({2, 1, 3});
    vt::LogCapture log;
    splay_tree_delete(root);
    // A binary tree of n nodes has n + 1 empty links whatever its shape, so three keys give four
    // reports.
    EXPECT_EQ(log.report_modules(), std::vector<std::string>(4, kModule));
}

TEST(SplayTree, InsertionAllocationFailureLeavesTheTree) {
    VT_REQUIRE_INJECTOR();
    splay_tree_t root = make_tree({2, 1, 3});
    vt::fail_nth_allocation(1);
    vardelo_errno = NOT_EXCEPTION;
    // The result is not assigned to root: a failed insertion returns null, and storing that would
    // lose the only pointer to the tree, which is still needed for the checks and the deletion.
    EXPECT_EQ(splay_tree_insert(root, K(4), vt::compare_ints, nullptr), nullptr);
    EXPECT_TRUE(vt::injected_failure_happened());
    EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
    EXPECT_EQ(vt::inorder_keys(root, vt::plain_key), (std::vector<intptr_t>{1, 2, 3}));
    EXPECT_TRUE(vt::parent_links_hold(root));
    splay_tree_delete(root);
}

TEST(SplayTree, WalksAreTheEngines) {
    splay_tree_t a = make_tree({1, 2, 3});
    splay_tree_t b = make_tree({1, 2, 3});
    using W = std::vector<intptr_t>;
    // Both trees are the left chain 3, 2, 1. On such a chain preorder, reverse inorder and level
    // order all give 3, 2, 1, while inorder and postorder both give 1, 2, 3.
    EXPECT_EQ(vt::walked([&](auto h, void *c) { splay_tree_preorder(a, h, c); }), (W{3, 2, 1}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { splay_tree_inorder(a, h, c); }), (W{1, 2, 3}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { splay_tree_reverse_inorder(a, h, c); }),
              (W{3, 2, 1}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { splay_tree_postorder(a, h, c); }), (W{1, 2, 3}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { splay_tree_level_order(a, h, c); }), (W{3, 2, 1}));
    std::vector<std::pair<void *, int>> levels;
    splay_tree_show_indented(a, vt::record_key_level, &levels);
    EXPECT_EQ(levels.front(), (std::pair<void *, int>{K(3), 0}));
    EXPECT_EQ(splay_tree_compare_trees(a, b, vt::compare_ints, nullptr), 0);
    // Height counts nodes and depth counts links from the root: the chain has height 3, and its
    // minimum, 1, lies at depth 2.
    EXPECT_EQ(splay_tree_get_height(a), 3);
    EXPECT_EQ(splay_tree_get_depth(splay_tree_get_min(a)), 2);
    EXPECT_EQ(splay_tree_get_root(splay_tree_get_min(a)), a);
    EXPECT_EQ(splay_tree_get_max(a), a);
    splay_tree_delete(a);
    splay_tree_delete(b);
}

TEST(SplayTree, RandomSequencesAgainstStdSet) {
    for (unsigned seed : {31u, 32u, 33u}) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> key(1, 400);
        std::set<intptr_t> model;
        splay_tree_t root = nullptr;
        for (int step = 0; step < 3000; ++step) {
            const intptr_t k = key(rng);
            // An empty tree forces an insertion, since removal refuses null. Otherwise about three
            // steps in five insert, and with only 400 possible keys both duplicates and removals
            // of present keys occur.
            if (root == nullptr || rng() % 5 < 3) {
                root = splay_tree_insert(root, K(k), vt::compare_ints, nullptr);
                model.insert(k);
                ASSERT_EQ(splay_tree_get_key(root), K(k));
            } else {
                // The model says whether the key was there, so the size must drop by one or stay
                // the same. When the last key goes, root becomes null and its size must read 0.
                const bool present = model.erase(k) == 1;
                const int32_t before = splay_tree_get_size(root);
                root = splay_tree_remove(root, K(k), vt::compare_ints, nullptr);
                ASSERT_EQ(splay_tree_get_size(root), before - (present ? 1 : 0));
            }
            ASSERT_EQ(vt::inorder_keys(root, vt::plain_key),
                      std::vector<intptr_t>(model.begin(), model.end()));
            ASSERT_TRUE(vt::parent_links_hold(root));
            // Climbing from each node must end at the current root, which catches a stale parent
            // link left behind by a splay.
            for (_bt_node_t *n : vt::nodes_of(root)) ASSERT_EQ(splay_tree_get_root(n), root);
        }
        if (root != nullptr) {
            // Deletion reports each empty link, one more than the number of keys, so a capture is
            // in place while the tree is deleted.
            vt::LogCapture quiet;
            splay_tree_delete(root);
        }
    }
}

}  // namespace
