// Plain binary tree: the engine's node operations under the family's own names; no state,
// checks or reports of its own.
#include "binary_tree.h"
#include "internal/check.h"
#include "internal/tree_bounds.h"

#include <cstdint>

extern "C" {

// Lets C callers build and link binary trees by hand, then measure, compare and walk them, through
// the node functions shared with the search tree. Links run both ways: setting a child also sets
// that child's parent link, but a child pushed out of its place keeps its old parent link, and the
// caller has to deal with it. Keys are opaque pointers in no assumed order; only the comparison of
// two trees needs a compare function.
VARDELO_API binary_tree_t binary_tree_new(void *key) {
    return _binary_tree_new(key);
}

// The direction is -1 for left and 1 for right; any other value, or a null parent, gives null
// before a node is made. The new node adopts both children before it is hung under the parent, so
// passing the parent's present left child as left with -1 slips the node in between them.
VARDELO_API binary_tree_t binary_tree_create_node(binary_tree_t parent, binary_tree_t left,
                                                  binary_tree_t right, void *key, int32_t dir) {
    return _binary_tree_create_node(parent, left, right, key, dir);
}

VARDELO_API void binary_tree_delete(binary_tree_t tree) {
    _binary_tree_delete(tree);
}

VARDELO_API void binary_tree_delete_node(binary_tree_node_t node) {
    _binary_tree_delete_node(node);
}

VARDELO_API void binary_tree_split(binary_tree_t parent, binary_tree_t *left,
                                   binary_tree_t *right) {
    _binary_tree_split(parent, left, right);
}

// Both children must be non-null, and all three arguments are checked before a link changes; use
// the single setters to attach just one side.
VARDELO_API void binary_tree_join(binary_tree_t parent, binary_tree_t left, binary_tree_t right) {
    _binary_tree_join(parent, left, right);
}

VARDELO_API void binary_tree_set_right_child(binary_tree_t node, binary_tree_t child) {
    _binary_tree_set_right_child(node, child);
}

VARDELO_API binary_tree_t binary_tree_get_right_child(binary_tree_t node) {
    return _binary_tree_get_right_child(node);
}

VARDELO_API void binary_tree_set_left_child(binary_tree_t node, binary_tree_t child) {
    _binary_tree_set_left_child(node, child);
}

VARDELO_API binary_tree_t binary_tree_get_left_child(binary_tree_t node) {
    return _binary_tree_get_left_child(node);
}

// Also writes the parent's child link on the side given by the direction. A null parent is
// refused, so this cannot detach a node, and a former parent's link to the node stays as it was.
VARDELO_API void binary_tree_set_parent(binary_tree_t node, binary_tree_t parent, int32_t dir) {
    _binary_tree_set_parent(node, parent, dir);
}

VARDELO_API binary_tree_t binary_tree_get_parent(binary_tree_t node) {
    return _binary_tree_get_parent(node);
}

VARDELO_API void binary_tree_set_key(binary_tree_t node, void *key) {
    _binary_tree_set_key(node, key);
}

VARDELO_API void *binary_tree_get_key(binary_tree_t node) {
    return _binary_tree_get_key(node);
}

VARDELO_API binary_tree_t binary_tree_get_root(binary_tree_t node) {
    return _binary_tree_get_root(node);
}

VARDELO_API int32_t binary_tree_get_size(binary_tree_t tree) {
    return _binary_tree_get_size(tree);
}

VARDELO_API int32_t binary_tree_get_height(binary_tree_t tree) {
    return _binary_tree_get_height(tree);
}

VARDELO_API int32_t binary_tree_get_depth(binary_tree_t node) {
    return _binary_tree_get_depth(node);
}

VARDELO_API int32_t binary_tree_is_leaf(binary_tree_t node) {
    return _binary_tree_leaf(node);
}

VARDELO_API int32_t binary_tree_is_empty(binary_tree_t tree) {
    return _binary_tree_is_empty(tree);
}

// The left subtrees decide first, then the keys, then the right subtrees: with left children 1 and
// 2 under roots 9 and 4, the result is that of comparing 1 with 2. Where only one tree has a node,
// the compare function gets a null key for the other and must accept it.
VARDELO_API int32_t binary_tree_compare_trees(binary_tree_t bt1, binary_tree_t bt2,
                                              vardelo_compare_fn compare, void *context) {
    return _binary_tree_compare_trees(bt1, bt2, compare, context);
}

VARDELO_API void binary_tree_preorder(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                      void *context) {
    _binary_tree_preorder(tree, key_handler, context);
}

VARDELO_API void binary_tree_inorder(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                     void *context) {
    _binary_tree_inorder(tree, key_handler, context);
}

VARDELO_API void binary_tree_reverse_inorder(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                             void *context) {
    _binary_tree_reverse_inorder(tree, key_handler, context);
}

VARDELO_API void binary_tree_postorder(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                       void *context) {
    _binary_tree_postorder(tree, key_handler, context);
}

// Unlike the other walks this one needs a queue, and it ends early if a node cannot be queued, so
// the handler may have seen only part of the tree.
VARDELO_API void binary_tree_level_order(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                         void *context) {
    _binary_tree_level_order(tree, key_handler, context);
}

VARDELO_API void binary_tree_show_indented(binary_tree_t tree, vardelo_level_handler_fn key_handler,
                                           void *context) {
    _binary_tree_show_indented(tree, key_handler, context, 0);
}

// ----- a walk that can stop (1.1) ---------------------------------------------------------------
}  // extern "C"

namespace {
constexpr const char kModule[] = "src/binary_tree";
}

extern "C" {

VARDELO_API int32_t binary_tree_inorder_until(binary_tree_t tree, vardelo_key_visitor_fn visitor,
                                              void *context) {
    // The walk returns an int32_t of its own, and -1 here tells the caller that no key was visited
    // because the visitor was null.
    VD_REFUSE_IF(visitor == nullptr, NULL_POINTER, -1);
    return vardelo::detail::inorder_until(tree, visitor, context, vardelo::detail::plain_key);
}

}  // extern "C"
