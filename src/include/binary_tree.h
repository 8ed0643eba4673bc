/** vardelo plain binary tree: a tree whose shape the caller builds node by node, with explicit
 * parents, sides (-1 left, 1 right) and links. Every operation is the engine's of the same
 * meaning (binary_tree_common.h), with the engine's checks and reports.
 * @file
 */
#ifndef VARDELO_BINARY_TREE_H
#define VARDELO_BINARY_TREE_H

#include "binary_tree_common.h"

/**
 * @defgroup vardelo_binary_tree Plain binary tree
 * A binary tree whose shape the caller builds node by node, with explicit parents, sides (-1 left,
 * 1 right) and links.
 *
 * Every operation forwards to the engine operation of the same meaning (@ref vardelo_tree_engine)
 * with its checks, codes and reports, which name `src/binary_tree_common`. Nodes belong to the
 * tree, keys to the caller; the tree is its root node and an empty tree a null handle.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a lone node holding `key`: a tree of one node.
 *
 * Forwards to _binary_tree_new: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param key  the key (stored as given; never freed)
 * @return the node (the caller's; release the tree with binary_tree_delete), or null
 *
 * Errors: MEMORY_ALLOCATION (no report line).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API binary_tree_t binary_tree_new(void *key);
/**
 * Makes a node holding `key` with children `left` and `right`, hung under `parent` on side `dir`.
 *
 * Forwards to _binary_tree_create_node: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param parent  the parent node
 * @param left    left child, or the address receiving it
 * @param right   right child, or the address receiving it
 * @param key     the key (stored as given; never freed)
 * @param dir     -1 (left) or 1 (right)
 * @return the new node, or null when refused
 *
 * Errors: NULL_POINTER (null `parent`, allocation failed); INVALID_INPUT (bad `dir`, no report
 * line).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API binary_tree_t binary_tree_create_node(binary_tree_t parent, binary_tree_t left,
                                                  binary_tree_t right, void *key, int32_t dir);
/**
 * Releases every node of the tree (not the keys).
 *
 * Forwards to _binary_tree_delete: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree  the (sub)tree: its root node
 *
 * Errors: NULL_POINTER: one report line per empty child link reached, n + 1 in all.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void binary_tree_delete(binary_tree_t tree);
/**
 * Releases one node; its neighbours' links are not touched.
 *
 * Forwards to _binary_tree_delete_node: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void binary_tree_delete_node(binary_tree_node_t node);
/**
 * Detaches both children of `parent` into `*left` and `*right`.
 *
 * Forwards to _binary_tree_split: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param parent  the parent node
 * @param left    left child, or the address receiving it
 * @param right   right child, or the address receiving it
 *
 * Errors: NULL_POINTER (a null argument).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void binary_tree_split(binary_tree_t parent, binary_tree_t *left, binary_tree_t *right);
/**
 * Makes `left` and `right` the children of `parent`.
 *
 * Forwards to _binary_tree_join: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param parent  the parent node
 * @param left    left child, or the address receiving it
 * @param right   right child, or the address receiving it
 *
 * Errors: NULL_POINTER (a null argument).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void binary_tree_join(binary_tree_t parent, binary_tree_t left, binary_tree_t right);
/**
 * Makes `child` the right child of `node`.
 *
 * Forwards to _binary_tree_set_right_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node   the node
 * @param child  the new child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void binary_tree_set_right_child(binary_tree_t node, binary_tree_t child);
/**
 * The right child of `node`.
 *
 * Forwards to _binary_tree_get_right_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API binary_tree_t binary_tree_get_right_child(binary_tree_t node);
/**
 * Makes `child` the left child of `node`.
 *
 * Forwards to _binary_tree_set_left_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node   the node
 * @param child  the new child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void binary_tree_set_left_child(binary_tree_t node, binary_tree_t child);
/**
 * The left child of `node`.
 *
 * Forwards to _binary_tree_get_left_child: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 * @return the child, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API binary_tree_t binary_tree_get_left_child(binary_tree_t node);
/**
 * Makes `node` the child of `parent` on side `dir`.
 *
 * Forwards to _binary_tree_set_parent: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node    the node
 * @param parent  the parent node
 * @param dir     -1 (left) or 1 (right)
 *
 * Errors: NULL_POINTER (null `node` or `parent`); INVALID_INPUT (bad `dir`, no report line).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void binary_tree_set_parent(binary_tree_t node, binary_tree_t parent, int32_t dir);
/**
 * The parent of `node` (null at the root).
 *
 * Forwards to _binary_tree_get_parent: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 * @return the parent, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API binary_tree_t binary_tree_get_parent(binary_tree_t node);
/**
 * Stores `key` in `node`; the old key is not released.
 *
 * Forwards to _binary_tree_set_key: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 * @param key   the key (stored as given; never freed)
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void binary_tree_set_key(binary_tree_t node, void *key);
/**
 * The key of `node`.
 *
 * Forwards to _binary_tree_get_key: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 * @return the key, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *binary_tree_get_key(binary_tree_t node);
/**
 * The topmost ancestor of `node`.
 *
 * Forwards to _binary_tree_get_root: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 * @return the root, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API binary_tree_t binary_tree_get_root(binary_tree_t node);
/**
 * Number of nodes (0 for a null tree); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_size: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree  the (sub)tree: its root node
 * @return the size
 *
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t binary_tree_get_size(binary_tree_t tree);
/**
 * Height (0 for a null tree, 1 for a lone node); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_height: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree  the (sub)tree: its root node
 * @return the height
 *
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t binary_tree_get_height(binary_tree_t tree);
/**
 * Number of ancestors of `node` (-1 for null); leaves `vardelo_errno` at NOT_EXCEPTION.
 *
 * Forwards to _binary_tree_get_depth: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 * @return the depth
 *
 * Cost: O(depth). Since: 1.0.
 */
VARDELO_API int32_t binary_tree_get_depth(binary_tree_t node);
/**
 * Whether `node` has no children.
 *
 * Forwards to _binary_tree_leaf: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param node  the node
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t binary_tree_is_leaf(binary_tree_t node);
/**
 * Whether `tree` is an empty node (key and links all null).
 *
 * Forwards to _binary_tree_is_empty: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree  the (sub)tree: its root node
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t binary_tree_is_empty(binary_tree_t tree);
/**
 * Compares two trees by shape and keys (left subtrees, root keys, right subtrees).
 *
 * Forwards to _binary_tree_compare_trees: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param bt1      first tree
 * @param bt2      second tree
 * @param compare  orders keys
 * @param context  handed to the callbacks untouched
 * @return negative, zero or positive
 *
 * Errors: NULL_POINTER (null `compare`, and a report line per place where the shapes differ).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t binary_tree_compare_trees(binary_tree_t bt1, binary_tree_t bt2,
                                              vardelo_compare_fn compare, void *context);
/**
 * Calls `key_handler(key, context)` in preorder (node, left, right).
 *
 * Forwards to _binary_tree_preorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree         the (sub)tree: its root node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`); a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void binary_tree_preorder(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                      void *context);
/**
 * Calls `key_handler(key, context)` in order (left, node, right).
 *
 * Forwards to _binary_tree_inorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree         the (sub)tree: its root node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`); a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void binary_tree_inorder(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                     void *context);
/**
 * Calls `key_handler(key, context)` in reverse order (right, node, left).
 *
 * Forwards to _binary_tree_reverse_inorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree         the (sub)tree: its root node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`); a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void binary_tree_reverse_inorder(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                             void *context);
/**
 * Calls `key_handler(key, context)` in postorder (left, right, node).
 *
 * Forwards to _binary_tree_postorder: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree         the (sub)tree: its root node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`); a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void binary_tree_postorder(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                       void *context);
/**
 * Calls `key_handler(key, context)` level by level, each level left to right.
 *
 * Forwards to _binary_tree_level_order: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree         the (sub)tree: its root node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`, or the work queue cannot be allocated).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void binary_tree_level_order(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                         void *context);
/**
 * Calls `key_handler(key, level, context)` right subtree, node, left subtree, the root at level 0.
 *
 * Forwards to _binary_tree_show_indented: the same checks, codes and report lines (naming
 * `src/binary_tree_common`).
 *
 * @param tree         the (sub)tree: its root node
 * @param key_handler  called once per node
 * @param context      handed to the callbacks untouched
 *
 * Errors: NULL_POINTER (null `key_handler`); a completed walk leaves NOT_EXCEPTION.
 * Cost: O(n), O(1) extra memory. Since: 1.0.
 */
VARDELO_API void binary_tree_show_indented(binary_tree_t tree, vardelo_level_handler_fn key_handler,
                                           void *context);

/**
 * Visits the keys of the subtree of `tree` in order (left subtree, node, right subtree) until
 * `visitor` returns non-zero. Works on the nodes of any engine tree whose keys are the caller's
 * own (plain binary tree, binary search tree, splay and scapegoat trees); it follows the nodes'
 * parent links on the way back up, as the next/previous calls do.
 *
 * @param tree    the subtree's root (null for an empty tree)
 * @param visitor called as visitor(key, context) once per key until it returns non-zero
 * @param context handed to visitor untouched
 * @return 1 when the visitor stopped the walk, 0 when every key was visited, -1 when refused
 * Errors: NULL_POINTER for a null visitor.
 * Cost: O(keys visited + height), no allocation, no recursion. Since: 1.1.
 */
VARDELO_API int32_t binary_tree_inorder_until(binary_tree_t tree, vardelo_key_visitor_fn visitor,
                                              void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_BINARY_TREE_H */
