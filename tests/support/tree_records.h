// The records of the wrapping tree kinds (AVL heights, red-black colours, treap priorities) seen
// from outside: the record of a key is one object from its insertion to its removal, whatever
// node holds it, and every allocation failure ends cleanly. Each kind's suite instantiates
// these tests with its own operations, and checks that its comparisons may use another tree of
// the kind:
//
//   INSTANTIATE_TEST_SUITE_P(Avl, WrappedKinds, ::testing::Values(vt::WrappedOps{...}));
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <vardelo/binary_tree_common.h>

#include "support.h"
#include "tree_support.h"

namespace vt {

// The operations of one wrapping kind, for the tests below.
struct WrappedOps {
    const char *name;
    _bt_node_t *(*make)(void *key);
    void (*insert)(_bt_node_t **tree, void *key);
    bool (*remove)(_bt_node_t **tree, void *key);  // false when nothing was removed
    _bt_node_t *(*search)(_bt_node_t *tree, void *key);
    void (*release)(_bt_node_t *tree);
    void (*release_node)(_bt_node_t *node);
};
}  // namespace vt

namespace {

using vt::K;
using vt::V;
using vt::WrappedOps;

class WrappedKinds : public ::testing::TestWithParam<WrappedOps> {};

// The record of a key is one object from its insertion to its removal, whatever node holds it:
// removals of keys with two children move the successor's record into the found node, and the
// record stays readable (the sanitizer build catches a record released with the node it was
// made with). Releasing the tree afterwards leaves no block behind.
TEST_P(WrappedKinds, RecordOfEveryPresentKeyStaysTheSameObjectAcrossRemovals) {
    const WrappedOps &ops = GetParam();
    const long blocks = vt::library_live_blocks();
    std::mt19937 rng(17);
    for (int round = 0; round < 4; ++round) {
        _bt_node_t *root = nullptr;
        std::map<intptr_t, void *> record;  // key -> its record, taken when it entered
        int moved = 0;
        for (int step = 0; step < 1500; ++step) {
            const intptr_t key = intptr_t(rng() % 300 + 1);
            if (root == nullptr) {
                root = ops.make(K(key));
                record[key] = root->key;
                continue;
            }
            if (rng() % 2 == 0) {
                if (record.count(key) == 0) {
                    ops.insert(&root, K(key));
                    record[key] = ops.search(root, K(key))->key;
                }
            } else if (record.count(key) != 0) {
                _bt_node_t *node = ops.search(root, K(key));
                const bool two = node->left != nullptr && node->right != nullptr;
                moved += two;
                vt::LogCapture quiet;
                ASSERT_TRUE(ops.remove(&root, K(key))) << ops.name << " key " << key;
                record.erase(key);
            }
            if (step % 50 != 0 && step < 1400) continue;
            // Every present key is found holding the very record it entered with.
            vt::LogCapture quiet;
            for (const auto &[k, r] : record) {
                _bt_node_t *n = ops.search(root, K(k));
                ASSERT_NE(n, nullptr) << ops.name << " key " << k;
                EXPECT_EQ(n->key, r) << ops.name << " key " << k;
                EXPECT_EQ(V(*static_cast<void **>(r)), k) << ops.name;
            }
            EXPECT_EQ(vt::inorder_keys(root, vt::wrapped_key).size(), record.size());
        }
        EXPECT_GT(moved, 50) << ops.name;
        if (root != nullptr) {
            vt::LogCapture quiet;
            ops.release(root);
        }
    }
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), blocks) << ops.name;
    }
}

// A node and a record held across the removal that moves the record: the node whose key was
// removed stays in place and now holds the successor's record, which is unchanged; the
// successor's former node is gone. Then every key, down to the lone root: no block is left.
TEST_P(WrappedKinds, RemovalOfANodeWithTwoChildrenHandsItTheSuccessorsRecord) {
    const WrappedOps &ops = GetParam();
    const long blocks = vt::library_live_blocks();
    _bt_node_t *root = ops.make(K(1));
    for (intptr_t k = 2; k <= 40; ++k) ops.insert(&root, K(k * 7 % 41));
    int checked = 0;
    for (int round = 0; round < 10; ++round) {
        _bt_node_t *found = nullptr;
        for (_bt_node_t *n : vt::nodes_of(root))
            if (n->left != nullptr && n->right != nullptr) found = n;
        if (found == nullptr) break;
        _bt_node_t *successor = found->right;
        while (successor->left != nullptr) successor = successor->left;
        void *successor_record = successor->key;
        const intptr_t successor_key = vt::wrapped_key(successor);
        const intptr_t removed = vt::wrapped_key(found);
        ASSERT_TRUE(ops.remove(&root, K(removed))) << ops.name;
        EXPECT_EQ(found->key, successor_record) << ops.name;
        EXPECT_EQ(ops.search(root, K(successor_key)), found) << ops.name;
        EXPECT_EQ(V(*static_cast<void **>(successor_record)), successor_key) << ops.name;
        ++checked;
    }
    EXPECT_EQ(checked, 10) << ops.name;
    for (intptr_t k : vt::inorder_keys(root, vt::wrapped_key))
        ASSERT_TRUE(ops.remove(&root, K(k))) << ops.name << " " << k;
    EXPECT_EQ(root, nullptr) << ops.name;
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), blocks) << ops.name;
    }
}

// Every allocation an operation makes, failed in turn: the operation either ends as it does
// without the failure or leaves the tree as it was, and no block is left behind either way.
inline std::string wrapped_shape(_bt_node_t *root) {
    std::string out;
    for (_bt_node_t *n : vt::nodes_of(root))
        out +=
            std::to_string(vt::wrapped_key(n)) + (n->left ? "l" : "") + (n->right ? "r" : "") + " ";
    return out;
}

TEST_P(WrappedKinds, EveryAllocationFailureEndsCleanly) {
    VT_REQUIRE_INJECTOR();
    const WrappedOps &ops = GetParam();
    auto build = [&] {
        srand(3);
        _bt_node_t *root = ops.make(K(1000));
        std::mt19937 rng(9);
        for (int i = 0; i < 150; ++i) ops.insert(&root, K(intptr_t(rng() % 400 + 1) * 2));
        return root;
    };
    std::vector<intptr_t> visited;
    const std::vector<std::pair<const char *, std::function<std::string(_bt_node_t **)>>> cases = {
        {"insert absent",
         [&](_bt_node_t **t) {
             ops.insert(t, K(401));
             return std::string();
         }},
        {"insert present",
         [&](_bt_node_t **t) {
             ops.insert(t, K(1000));
             return std::string();
         }},
        {"remove present", [&](_bt_node_t **t) { return std::to_string(ops.remove(t, K(1000))); }},
        {"remove absent", [&](_bt_node_t **t) { return std::to_string(ops.remove(t, K(3))); }},
        {"search",
         [&](_bt_node_t **t) { return std::to_string(ops.search(*t, K(1000)) != nullptr); }},
        {"level order",
         [&](_bt_node_t **t) {
             visited.clear();
             _binary_tree_level_order(*t, vt::record_key, &visited);
             return std::to_string(visited.size());
         }},
        {"compare with itself",
         [&](_bt_node_t **t) {
             return std::to_string(_binary_tree_compare_trees(*t, *t, vt::compare_ints, nullptr));
         }},
    };
    vt::LogCapture quiet;
    for (const auto &[name, op] : cases) {
        const long blocks = vt::library_live_blocks();
        _bt_node_t *root = build();
        const std::string before = wrapped_shape(root);
        const std::string expected_result = op(&root);
        const std::string expected_shape = wrapped_shape(root);
        ops.release(root);
        for (long k = 1;; ++k) {
            root = build();
            vt::fail_nth_allocation(k);
            const std::string result = op(&root);
            const bool happened = vt::injected_failure_happened();
            vt::fail_nth_allocation(0);
            const std::string shape = wrapped_shape(root);
            EXPECT_TRUE((result == expected_result && shape == expected_shape) || shape == before)
                << ops.name << " " << name << " failing allocation " << k;
            ops.release(root);
            EXPECT_EQ(vt::library_live_blocks(), blocks) << ops.name << " " << name << " " << k;
            if (!happened) break;
        }
    }
}

}  // namespace

// ----- comparisons that use another tree of the kind ----------------------------------------

namespace vt {

// A wrapping kind's operations with the comparison as an argument.
struct KindWithCompare {
    _bt_node_t *(*make)(void *key);
    void (*insert)(_bt_node_t **tree, void *key, vardelo_compare_fn compare);
    _bt_node_t *(*search)(_bt_node_t *tree, void *key, vardelo_compare_fn compare);
    void (*inorder)(_bt_node_t *tree, vardelo_key_handler_fn handler, void *context);
    void (*release)(_bt_node_t *tree);
};

namespace nesting {
inline const KindWithCompare *ops = nullptr;
inline _bt_node_t *inner = nullptr;
inline int32_t descending(void *x, void *y, void *) {
    return compare_ints(y, x, nullptr);
}
// The outer tree's order, ascending, after a search of the inner tree and an insertion into it,
// both in the inner tree's descending order.
inline int32_t ascending_through_inner(void *x, void *y, void *) {
    ops->search(inner, x, descending);
    ops->insert(&inner, x, descending);
    return compare_ints(x, y, nullptr);
}
inline void collect(void *key, void *context) {
    static_cast<std::vector<intptr_t> *>(context)->push_back(V(key));
}
}  // namespace nesting

// The outer tree ascends; its comparison searches and grows an inner tree that descends. Each
// operation carries its own comparison, so neither order leaks into the other (with the order
// kept in a per-thread slot, the outer tree of these keys walked 93 80 73 60 53 50 40 33 20 13).
inline void expect_comparisons_may_use_another_tree(const KindWithCompare &kind) {
    LogCapture quiet;  // the inner searches' misses
    nesting::ops = &kind;
    const std::vector<intptr_t> keys = {50, 20, 80, 13, 33, 60, 93, 40, 73, 53};
    std::set<intptr_t> inner_keys;
    for (intptr_t k = 1; k <= 100; k += 7) inner_keys.insert(k);
    nesting::inner = kind.make(K(1));
    for (intptr_t k : inner_keys) kind.insert(&nesting::inner, K(k), nesting::descending);
    _bt_node_t *outer = kind.make(K(keys[0]));
    for (size_t i = 1; i < keys.size(); ++i)
        kind.insert(&outer, K(keys[i]), nesting::ascending_through_inner);
    for (intptr_t k : keys) {
        EXPECT_NE(kind.search(outer, K(k), nesting::ascending_through_inner), nullptr) << k;
        inner_keys.insert(k);
    }
    std::vector<intptr_t> walked, inner_walked;
    kind.inorder(outer, nesting::collect, &walked);
    kind.inorder(nesting::inner, nesting::collect, &inner_walked);
    std::vector<intptr_t> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(walked, sorted);
    EXPECT_EQ(inner_walked, std::vector<intptr_t>(inner_keys.rbegin(), inner_keys.rend()));
    kind.release(outer);
    kind.release(nesting::inner);
}

}  // namespace vt
