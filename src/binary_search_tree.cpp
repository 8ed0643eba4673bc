// Binary search tree: the engine's search-tree operations under the family's own names; no
// state, checks or reports of its own.
#include "binary_search_tree.h"
#include "internal/binary_tree_walk.h"
#include "internal/check.h"
#include "internal/tree_bounds.h"

#include <cstdint>

extern "C" {

// The tree handle is simply its root node, so a new tree is one unlinked node holding the key
// pointer as given, or null when allocation fails. With a null key that node counts as empty, and
// binary_search_tree_insert returns null for such a root.
VARDELO_API binary_search_tree_t binary_search_tree_new(void *key) {
    return _binary_tree_new(key);
}

// Nodes are released one by one through _binary_tree_delete_node, which clears the key pointer but
// does not release what it points to; the keys stay the caller's.
VARDELO_API void binary_search_tree_delete(binary_search_tree_t bst) {
    _binary_tree_delete(bst);
}

// Releases this one record without touching its neighbours' links, so the node must already be
// unlinked, like the one a removal hands back through freed.
VARDELO_API void binary_search_tree_delete_node(binary_search_tree_node_t node) {
    _binary_tree_delete_node(node);
}

// The new node is hung as a leaf, so the root handle stays the same. Null comes back for a null
// tree or compare, an empty root, a key already present or a failed allocation.
VARDELO_API binary_search_tree_node_t binary_search_tree_insert(binary_search_tree_t bst, void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context) {
    return _binary_search_tree_insert(bst, key, compare, context);
}

// The tree goes in by address because unlinking a root with one child makes that child the new
// root. The caller releases the node stored in freed.
VARDELO_API binary_search_tree_node_t binary_search_tree_remove(binary_search_tree_t *bst,
                                                                void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context,
                                                                binary_search_tree_t *freed) {
    return _binary_search_tree_remove(bst, key, compare, context, freed);
}

// Needs no compare, but refuses a node that does not climb to *bst. With two children the node
// stays and swaps keys with its successor, which is unlinked instead: removing 5 from root 5 with
// leaves 3 and 8 leaves the same root record holding 8, and *freed is the other record, now
// holding 5.
VARDELO_API binary_search_tree_node_t binary_search_tree_remove_node(binary_search_tree_t *bst,
                                                                     binary_search_tree_node_t node,
                                                                     binary_search_tree_t *freed) {
    // The result is the child that moved up, so null also follows the successful removal of a
    // leaf. A refusal leaves *freed unwritten; set it to null beforehand to tell the two apart.
    return vardelo::detail::remove_known(bst, node, freed).replaced;
}

// The tree stores no ordering, so compare must order keys as it did during insertion.
VARDELO_API binary_search_tree_node_t binary_search_tree_search(binary_search_tree_t bst, void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context) {
    return _binary_search_tree_search(bst, key, compare, context);
}

VARDELO_API binary_search_tree_node_t binary_search_tree_get_min(binary_search_tree_t bst) {
    return _binary_search_tree_get_min(bst);
}

VARDELO_API binary_search_tree_node_t binary_search_tree_get_max(binary_search_tree_t bst) {
    return _binary_search_tree_get_max(bst);
}

// At the greatest node of bst this returns null, with INVALID_INPUT unless quiet misses are on.
// Each call first descends to that maximum.
VARDELO_API binary_search_tree_node_t binary_search_tree_next(binary_search_tree_t bst,
                                                              binary_search_tree_node_t node) {
    return _binary_search_tree_next(bst, node);
}

VARDELO_API binary_search_tree_node_t binary_search_tree_prev(binary_search_tree_t bst,
                                                              binary_search_tree_node_t node) {
    return _binary_search_tree_prev(bst, node);
}

// The parent keeps its key and loses both child links, but the halves still point up to it: the
// depth of *left is 1, not 0. Keep the parent alive while those links may be followed.
VARDELO_API void binary_search_tree_split(binary_search_tree_t parent, binary_search_tree_t *left,
                                          binary_search_tree_t *right) {
    _binary_tree_split(parent, left, right);
}

VARDELO_API binary_search_tree_node_t
binary_search_tree_get_right_child(binary_search_tree_node_t node) {
    return _binary_tree_get_right_child(node);
}

VARDELO_API binary_search_tree_node_t
binary_search_tree_get_left_child(binary_search_tree_node_t node) {
    return _binary_tree_get_left_child(node);
}

VARDELO_API binary_search_tree_node_t
binary_search_tree_get_parent(binary_search_tree_node_t node) {
    return _binary_tree_get_parent(node);
}

// Do not cache the result across removals, since removing a node with two children changes the key
// it holds.
VARDELO_API void *binary_search_tree_get_key(binary_search_tree_node_t node) {
    return _binary_tree_get_key(node);
}

VARDELO_API binary_search_tree_t binary_search_tree_get_root(binary_search_tree_node_t node) {
    return _binary_tree_get_root(node);
}

// Counted by a full walk on each call; 0 means a null tree or a walk cut short for lack of memory.
VARDELO_API int32_t binary_search_tree_get_size(binary_search_tree_t bst) {
    return _binary_tree_get_size(bst);
}

// Measured in nodes: null gives 0 and a single node 1.
VARDELO_API int32_t binary_search_tree_get_height(binary_search_tree_t tree) {
    return _binary_tree_get_height(tree);
}

// Measured in links up to the topmost node: a root gives 0, its child 1 and null -1.
VARDELO_API int32_t binary_search_tree_get_depth(binary_search_tree_node_t node) {
    return _binary_tree_get_depth(node);
}

// Null gives -1, which is true in a plain condition, so compare the result with 1.
VARDELO_API int8_t binary_search_tree_leaf(binary_search_tree_t bst) {
    return static_cast<int8_t>(_binary_tree_leaf(bst));
}

// Empty means a node with a null key and no links; a null handle gives -1 instead.
VARDELO_API int8_t binary_search_tree_empty(binary_search_tree_t bst) {
    return static_cast<int8_t>(_binary_tree_is_empty(bst));
}

VARDELO_API void binary_search_tree_preorder(binary_search_tree_t tree,
                                             vardelo_key_handler_fn key_handler, void *context) {
    _binary_tree_preorder(tree, key_handler, context);
}

// Visits the left subtree, the node, then the right one, so keys arrive in ascending order.
VARDELO_API void binary_search_tree_inorder(binary_search_tree_t tree,
                                            vardelo_key_handler_fn key_handler, void *context) {
    _binary_tree_inorder(tree, key_handler, context);
}

VARDELO_API void binary_search_tree_reverse_inorder(binary_search_tree_t tree,
                                                    vardelo_key_handler_fn key_handler,
                                                    void *context) {
    _binary_tree_reverse_inorder(tree, key_handler, context);
}

VARDELO_API void binary_search_tree_postorder(binary_search_tree_t tree,
                                              vardelo_key_handler_fn key_handler, void *context) {
    _binary_tree_postorder(tree, key_handler, context);
}

// Nodes wait in a queue, and a failed push ends the walk, so the handler may have seen only the
// upper part of the tree.
VARDELO_API void binary_search_tree_level_order(binary_search_tree_t tree,
                                                vardelo_key_handler_fn key_handler, void *context) {
    _binary_tree_level_order(tree, key_handler, context);
}

VARDELO_API void binary_search_tree_show_indented(binary_search_tree_t tree,
                                                  vardelo_level_handler_fn key_handler,
                                                  void *context) {
    // The mirrored in-order walk hands out the greatest key first; levels count from 0 at the
    // given node, which also spares the depth measurement a positive start needs.
    _binary_tree_show_indented(tree, key_handler, context, 0);
}

// ----- bounds and a walk that can stop (1.1) ----------------------------------------------------
}  // extern "C"

namespace {
constexpr const char kModule[] = "src/binary_search_tree";
}

extern "C" {

VARDELO_API binary_search_tree_t binary_search_tree_lower_bound(binary_search_tree_t bst, void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context) {
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::bound_node(bst, key, compare, context, false,
                                       vardelo::detail::plain_key);
}

VARDELO_API binary_search_tree_t binary_search_tree_upper_bound(binary_search_tree_t bst, void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context) {
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    // The true flag is all that sets this call apart from the lower bound's.
    return vardelo::detail::bound_node(bst, key, compare, context, true,
                                       vardelo::detail::plain_key);
}

VARDELO_API int32_t binary_search_tree_inorder_until(binary_search_tree_t bst,
                                                     vardelo_key_visitor_fn visitor,
                                                     void *context) {
    // A refused call returns -1 before any key is visited.
    VD_REFUSE_IF(visitor == nullptr, NULL_POINTER, -1);
    return vardelo::detail::inorder_until(bst, visitor, context, vardelo::detail::plain_key);
}

}  // extern "C"
