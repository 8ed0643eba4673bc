// Ordered queries over engine nodes shared by every binary-search-tree kind: the lower and upper
// bounds of a key, and an in-order walk that its visitor can stop. Each kind passes the accessor
// that reads the caller's key of one of its nodes (the node's key itself, or the key inside the
// kind's record), so the same descent serves the plain and the wrapped kinds.
//
// Both climb and descend through the nodes' links only: no allocation, no recursion, O(1) extra
// memory, whatever the tree's height.
#pragma once

#include "binary_tree_common.h"

namespace vardelo::detail {

// The first node in order whose key is not less than `key` (upper: greater than `key`), or
// null. One comparison per level, called as compare(node's key, key, context); a container
// whose comparison takes the probe first passes probe_first(its comparison).
template <typename KeyOf, typename Compare = vardelo_compare_fn>
_bt_node_t *bound_node(_bt_node_t *root, void *key, Compare compare, void *context, bool upper,
                       KeyOf key_of) {
    _bt_node_t *found = nullptr;
    for (_bt_node_t *n = root; n != nullptr;) {
        const int32_t order = compare(key_of(n), key, context);
        if (order > 0 || (order == 0 && !upper)) {
            found = n;  // a candidate; anything smaller that still qualifies lies on its left
            n = n->left;
        } else {
            n = n->right;
        }
    }
    return found;
}

// A comparison called as compare(probe, stored, context) seen as one called with the stored key
// first: the same single call, its sign turned round.
struct ProbeFirst {
    vardelo_compare_fn compare;
    int32_t operator()(void *stored, void *probe, void *context) const {
        const int32_t order = compare(probe, stored, context);
        return order > 0 ? -1 : (order < 0 ? 1 : 0);
    }
};
inline ProbeFirst probe_first(vardelo_compare_fn compare) {
    return ProbeFirst{compare};
}

inline _bt_node_t *leftmost(_bt_node_t *n) {
    while (n->left != nullptr) n = n->left;
    return n;
}

inline _bt_node_t *rightmost(_bt_node_t *n) {
    while (n->right != nullptr) n = n->right;
    return n;
}

// The in-order successor of n in its whole tree, by parent links; null after the greatest node.
// Over a walk of the tree every link is followed at most twice, so a step is O(1) amortised.
inline _bt_node_t *successor_of(_bt_node_t *n) {
    if (n->right != nullptr) return leftmost(n->right);
    while (n->parent != nullptr && n->parent->right == n) n = n->parent;
    return n->parent;
}

// The in-order predecessor of n, the mirror of successor_of; null before the smallest node.
inline _bt_node_t *predecessor_of(_bt_node_t *n) {
    if (n->left != nullptr) return rightmost(n->left);
    while (n->parent != nullptr && n->parent->left == n) n = n->parent;
    return n->parent;
}

// The in-order successor of n inside the subtree of `root`, or null after its last node. A
// parent link that does not name the node's parent (a hand-linked tree) ends the walk there
// instead of leading it out of the subtree.
inline _bt_node_t *successor_within(_bt_node_t *root, _bt_node_t *n) {
    if (n->right != nullptr) return leftmost(n->right);
    while (n != root && n->parent != nullptr && n->parent->right == n) n = n->parent;
    if (n == root || n->parent == nullptr || n->parent->left != n) return nullptr;
    return n->parent;
}

// Visits the keys of the subtree of `root` in order until `visitor` returns non-zero: 1 when it
// stopped the walk, 0 when every key was visited (also for an empty tree).
template <typename KeyOf>
int32_t inorder_until(_bt_node_t *root, vardelo_key_visitor_fn visitor, void *context,
                      KeyOf key_of) {
    if (root == nullptr) return 0;
    for (_bt_node_t *n = leftmost(root); n != nullptr; n = successor_within(root, n))
        if (visitor(key_of(n), context) != 0) return 1;
    return 0;
}

inline void *plain_key(_bt_node_t *n) {
    return n->key;
}

}  // namespace vardelo::detail
