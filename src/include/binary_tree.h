/* vardelo plain binary tree: a tree whose shape the caller builds node by node, with explicit
 * parents, sides (-1 left, 1 right) and links. Every operation is the engine's of the same
 * meaning (binary_tree_common.h), with the engine's checks and reports. */
#ifndef VARDELO_BINARY_TREE_H
#define VARDELO_BINARY_TREE_H

#include "binary_tree_common.h"

#ifdef __cplusplus
extern "C" {
#endif

VARDELO_API binary_tree_t binary_tree_new(void *key);
VARDELO_API binary_tree_t binary_tree_create_node(binary_tree_t parent, binary_tree_t left,
                                                  binary_tree_t right, void *key, int32_t dir);
VARDELO_API void binary_tree_delete(binary_tree_t tree);
VARDELO_API void binary_tree_delete_node(binary_tree_node_t node);
VARDELO_API void binary_tree_split(binary_tree_t parent, binary_tree_t *left, binary_tree_t *right);
VARDELO_API void binary_tree_join(binary_tree_t parent, binary_tree_t left, binary_tree_t right);
VARDELO_API void binary_tree_set_right_child(binary_tree_t node, binary_tree_t child);
VARDELO_API binary_tree_t binary_tree_get_right_child(binary_tree_t node);
VARDELO_API void binary_tree_set_left_child(binary_tree_t node, binary_tree_t child);
VARDELO_API binary_tree_t binary_tree_get_left_child(binary_tree_t node);
VARDELO_API void binary_tree_set_parent(binary_tree_t node, binary_tree_t parent, int32_t dir);
VARDELO_API binary_tree_t binary_tree_get_parent(binary_tree_t node);
VARDELO_API void binary_tree_set_key(binary_tree_t node, void *key);
VARDELO_API void *binary_tree_get_key(binary_tree_t node);
VARDELO_API binary_tree_t binary_tree_get_root(binary_tree_t node);
VARDELO_API int32_t binary_tree_get_size(binary_tree_t tree);
VARDELO_API int32_t binary_tree_get_height(binary_tree_t tree);
VARDELO_API int32_t binary_tree_get_depth(binary_tree_t node);
VARDELO_API int32_t binary_tree_is_leaf(binary_tree_t node);
VARDELO_API int32_t binary_tree_is_empty(binary_tree_t tree);
VARDELO_API int32_t binary_tree_compare_trees(binary_tree_t bt1, binary_tree_t bt2,
                                              vardelo_compare_fn compare, void *context);
VARDELO_API void binary_tree_preorder(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                      void *context);
VARDELO_API void binary_tree_inorder(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                     void *context);
VARDELO_API void binary_tree_reverse_inorder(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                             void *context);
VARDELO_API void binary_tree_postorder(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                       void *context);
VARDELO_API void binary_tree_level_order(binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                         void *context);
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

#endif /* VARDELO_BINARY_TREE_H */
