// Helpers shared by the binary tree tests: reading a tree's shape without the library's own
// walks, checking parent links, and building trees of plain integer keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <vardelo/binary_tree_common.h>

#include "support.h"

namespace vt {

// The caller's key of a node: the node's key itself, or the key inside a kind's record.
using KeyOf = std::function<intptr_t(_bt_node_t *)>;
inline intptr_t plain_key(_bt_node_t *n) {
    return V(n->key);
}
// For the kinds whose node key points at a record whose first field is the caller's key.
inline intptr_t wrapped_key(_bt_node_t *n) {
    return V(*static_cast<void **>(n->key));
}

// In-order keys, read with an explicit stack.
inline std::vector<intptr_t> inorder_keys(_bt_node_t *root, const KeyOf &key_of) {
    std::vector<intptr_t> out;
    std::vector<_bt_node_t *> stack;
    for (_bt_node_t *n = root; n != nullptr || !stack.empty();) {
        if (n != nullptr) {
            stack.push_back(n);
            n = n->left;
            continue;
        }
        n = stack.back();
        stack.pop_back();
        out.push_back(key_of(n));
        n = n->right;
    }
    return out;
}

// Every node of the subtree, in preorder.
inline std::vector<_bt_node_t *> nodes_of(_bt_node_t *root) {
    std::vector<_bt_node_t *> out;
    std::vector<_bt_node_t *> stack;
    if (root != nullptr) stack.push_back(root);
    while (!stack.empty()) {
        _bt_node_t *n = stack.back();
        stack.pop_back();
        out.push_back(n);
        if (n->right != nullptr) stack.push_back(n->right);
        if (n->left != nullptr) stack.push_back(n->left);
    }
    return out;
}

// The root has no parent and every child's parent link names its parent.
inline ::testing::AssertionResult parent_links_hold(_bt_node_t *root) {
    if (root == nullptr) return ::testing::AssertionSuccess();
    if (root->parent != nullptr) return ::testing::AssertionFailure() << "root has a parent";
    for (_bt_node_t *n : nodes_of(root)) {
        for (_bt_node_t *c : {n->left, n->right}) {
            if (c != nullptr && c->parent != n)
                return ::testing::AssertionFailure() << "a child's parent link is wrong";
        }
    }
    return ::testing::AssertionSuccess();
}

// Height computed from the shape (0 for an empty tree).
inline int shape_height(_bt_node_t *root) {
    int best = 0;
    std::vector<std::pair<_bt_node_t *, int>> stack;
    if (root != nullptr) stack.push_back({root, 1});
    while (!stack.empty()) {
        auto [n, depth] = stack.back();
        stack.pop_back();
        best = std::max(best, depth);
        if (n->left != nullptr) stack.push_back({n->left, depth + 1});
        if (n->right != nullptr) stack.push_back({n->right, depth + 1});
    }
    return best;
}

// "%p" of a node, as the library's trace lines print it.
inline std::string ptr(const void *p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

// The key handler that appends to a std::vector<void *>, with values() to read them back.
inline std::vector<intptr_t> walked(
    const std::function<void(vardelo_key_handler_fn, void *)> &walk) {
    std::vector<void *> keys;
    walk(record_key, &keys);
    return values(keys);
}

}  // namespace vt
