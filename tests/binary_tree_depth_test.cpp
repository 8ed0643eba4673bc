// Degenerate trees of a million nodes: every measure, walk, comparison and release of the
// engine, and the splay tree's deep splay, run without exhausting the stack.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <vardelo/binary_tree_common.h>
#include <vardelo/splay_tree.h>

#include "support.h"
#include "tree_support.h"

namespace {

using vt::K;
using vt::V;

constexpr int32_t kNodes = 1000000;

// A chain hanging always on one side (dir -1 left, 1 right); keys 0 .. n-1 from the root down.
_bt_node_t *make_chain(int32_t n, int32_t dir) {
    _bt_node_t *root = _binary_tree_new(K(0));
    _bt_node_t *last = root;
    for (int32_t i = 1; i < n; ++i)
        last = _binary_tree_create_node(last, nullptr, nullptr, K(i), dir);
    return root;
}

struct Counter {
    long count = 0;
    intptr_t first = -1, last = -1;
};
void count_key(void *key, void *context) {
    auto *c = static_cast<Counter *>(context);
    if (c->count++ == 0) c->first = V(key);
    c->last = V(key);
}
void count_level(void *key, int32_t level, void *context) {
    auto *c = static_cast<Counter *>(context);
    count_key(key, context);
    if (level != V(key)) c->count = -1 << 30;  // each key sits at its own depth
}

class DeepChain : public ::testing::TestWithParam<int32_t> {};

TEST_P(DeepChain, IsMeasuredWalkedComparedAndReleased) {
    const int32_t dir = GetParam();
    const long before = vt::library_live_blocks();
    _bt_node_t *root = make_chain(kNodes, dir);
    _bt_node_t *deepest = root;
    while (deepest->left != nullptr || deepest->right != nullptr)
        deepest = deepest->left != nullptr ? deepest->left : deepest->right;

    EXPECT_EQ(_binary_tree_get_size(root), kNodes);
    EXPECT_EQ(_binary_tree_get_height(root), kNodes);
    EXPECT_EQ(_binary_tree_get_depth(deepest), kNodes - 1);
    EXPECT_EQ(_binary_tree_get_root(deepest), root);

    using Walk = void (*)(_bt_node_t *, vardelo_key_handler_fn, void *);
    const bool left = dir == -1;
    struct Expected {
        Walk walk;
        intptr_t first, last;
    };
    // Down the chain from the root, or up from the deepest node.
    const intptr_t top = 0, bottom = kNodes - 1;
    for (const Expected &e : std::vector<Expected>{
             {_binary_tree_preorder, top, bottom},
             {_binary_tree_inorder, left ? bottom : top, left ? top : bottom},
             {_binary_tree_reverse_inorder, left ? top : bottom, left ? bottom : top},
             {_binary_tree_postorder, bottom, top},
             {_binary_tree_level_order, top, bottom},
         }) {
        Counter c;
        e.walk(root, count_key, &c);
        EXPECT_EQ(c.count, kNodes);
        EXPECT_EQ(c.first, e.first);
        EXPECT_EQ(c.last, e.last);
    }
    Counter levels;
    _binary_tree_show_indented(root, count_level, &levels, 0);
    EXPECT_EQ(levels.count, kNodes);

    _bt_node_t *copy = make_chain(kNodes, dir);
    EXPECT_EQ(_binary_tree_compare_trees(root, copy, vt::compare_ints, nullptr), 0);
    _bt_node_t *copy_deepest = copy;
    while (copy_deepest->left != nullptr || copy_deepest->right != nullptr)
        copy_deepest = copy_deepest->left != nullptr ? copy_deepest->left : copy_deepest->right;
    copy_deepest->key = K(kNodes + 5);
    EXPECT_EQ(_binary_tree_compare_trees(root, copy, vt::compare_ints, nullptr), -1);

    _binary_tree_delete(copy);
    vardelo_errno = NOT_EXCEPTION;
    _binary_tree_delete(root);
    EXPECT_EQ(vardelo_errno, NULL_POINTER);
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), before);
    }
}

// Every node of the chain linked by hand under a second parent as well, so that no parent link
// leads back up the chain: still measured, walked, compared and released without recursion.
TEST_P(DeepChain, WithEveryParentLinkNamingAnotherNode) {
    const int32_t dir = GetParam();
    const long before = vt::library_live_blocks();
    _bt_node_t *root = make_chain(kNodes, dir);
    _bt_node_t *other = _binary_tree_new(K(-1));
    for (_bt_node_t *n = root; n != nullptr; n = n->left != nullptr ? n->left : n->right)
        if (n != root) _binary_tree_set_left_child(other, n);

    EXPECT_EQ(_binary_tree_get_size(root), kNodes);
    EXPECT_EQ(_binary_tree_get_height(root), kNodes);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    Counter c;
    _binary_tree_postorder(root, count_key, &c);
    EXPECT_EQ(c.count, kNodes);
    EXPECT_EQ(c.first, kNodes - 1);
    Counter levels;
    _binary_tree_show_indented(root, count_level, &levels, 0);
    EXPECT_EQ(levels.count, kNodes);
    _bt_node_t *copy = make_chain(kNodes, dir);
    EXPECT_EQ(_binary_tree_compare_trees(root, copy, vt::compare_ints, nullptr), 0);
    EXPECT_EQ(_binary_tree_compare_trees(copy, root, vt::compare_ints, nullptr), 0);

    _binary_tree_delete(copy);
    _binary_tree_delete(root);
    other->left = nullptr;
    _binary_tree_delete_node(other);
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), before);
    }
}

// Past 64 such children the walks keep their way back in a block of their own; when it cannot
// be had, the walk ends there with its report and the measures give 0.
TEST(DeepChainWithForeignLinks, WalksEndWithTheirReportWhenMemoryFails) {
    VT_REQUIRE_INJECTOR();
    _bt_node_t *root = make_chain(200, 1);
    _bt_node_t *other = _binary_tree_new(K(-1));
    for (_bt_node_t *n = root->right; n != nullptr; n = n->right)
        _binary_tree_set_left_child(other, n);
    _bt_node_t *copy = make_chain(200, 1);
    const long before = vt::library_live_blocks();
    struct Case {
        const char *name;
        std::function<void()> call;
    };
    Counter c;
    int32_t result = -7;
    for (const Case &k : std::vector<Case>{
             {"size", [&] { result = _binary_tree_get_size(root); }},
             {"height", [&] { result = _binary_tree_get_height(root); }},
             {"inorder", [&] { _binary_tree_inorder(root, count_key, &c); }},
             {"compare",
              [&] { result = _binary_tree_compare_trees(root, copy, vt::compare_ints, nullptr); }},
         }) {
        vt::LogCapture log;
        vt::fail_nth_allocation(1);
        k.call();
        EXPECT_TRUE(vt::injected_failure_happened()) << k.name;
        EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION) << k.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/binary_tree_common"})
            << k.name;
        EXPECT_EQ(vt::library_live_blocks(), before) << k.name;
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(c.count, 65);  // the root and the 64 children walked before the block was needed
    vt::fail_nth_allocation(0);
    _binary_tree_delete(root);
    _binary_tree_delete(copy);
    other->left = nullptr;
    _binary_tree_delete_node(other);
}

INSTANTIATE_TEST_SUITE_P(BothSides, DeepChain, ::testing::Values(-1, 1),
                         [](const auto &info) { return info.param == -1 ? "Left" : "Right"; });

TEST(DeepSplayTree, AscendingInsertionBuildsAChainThatSplaysAndReleases) {
    const long before = vt::library_live_blocks();
    splay_tree_t root = nullptr;
    for (int32_t i = 0; i < kNodes; ++i)
        root = splay_tree_insert(root, K(i), vt::compare_ints, nullptr);
    EXPECT_EQ(splay_tree_get_height(root), kNodes);
    // Removing the smallest key splays the whole chain.
    root = splay_tree_remove(root, K(0), vt::compare_ints, nullptr);
    EXPECT_EQ(splay_tree_get_size(root), kNodes - 1);
    EXPECT_LT(splay_tree_get_height(root), kNodes / 2 + 2);
    EXPECT_TRUE(vt::parent_links_hold(root));
    splay_tree_delete(root);
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), before);
    }
}

}  // namespace
