/* vardelo binary search tree: an unbalanced search tree ordered by the caller's compare, grown
 * by insertion and shrunk by removal. Every operation is the engine's of the same meaning
 * (binary_tree_common.h), with the engine's checks and reports; the two predicates narrow the
 * engine's 1, 0 or -1 to one byte. The first key is given to binary_search_tree_new: insertion
 * into a root holding a null key does nothing. */
#ifndef VARDELO_BINARY_SEARCH_TREE_H
#define VARDELO_BINARY_SEARCH_TREE_H

#include "binary_tree_common.h"

#ifdef __cplusplus
extern "C" {
#endif

VARDELO_API binary_search_tree_t binary_search_tree_new(void *key);
VARDELO_API void binary_search_tree_delete(binary_search_tree_t bst);
VARDELO_API void binary_search_tree_delete_node(binary_search_tree_node_t node);
VARDELO_API binary_search_tree_node_t binary_search_tree_insert(binary_search_tree_t bst, void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context);
VARDELO_API binary_search_tree_node_t binary_search_tree_remove(binary_search_tree_t *bst,
                                                                void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context,
                                                                binary_search_tree_t *freed);
VARDELO_API binary_search_tree_node_t binary_search_tree_search(binary_search_tree_t bst, void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context);
VARDELO_API binary_search_tree_node_t binary_search_tree_get_min(binary_search_tree_t bst);
VARDELO_API binary_search_tree_node_t binary_search_tree_get_max(binary_search_tree_t bst);
VARDELO_API binary_search_tree_node_t binary_search_tree_next(binary_search_tree_t bst,
                                                              binary_search_tree_node_t node);
VARDELO_API binary_search_tree_node_t binary_search_tree_prev(binary_search_tree_t bst,
                                                              binary_search_tree_node_t node);
VARDELO_API void binary_search_tree_split(binary_search_tree_t parent, binary_search_tree_t *left,
                                          binary_search_tree_t *right);
VARDELO_API binary_search_tree_node_t
binary_search_tree_get_right_child(binary_search_tree_node_t node);
VARDELO_API binary_search_tree_node_t
binary_search_tree_get_left_child(binary_search_tree_node_t node);
VARDELO_API binary_search_tree_node_t binary_search_tree_get_parent(binary_search_tree_node_t node);
VARDELO_API void *binary_search_tree_get_key(binary_search_tree_node_t node);
VARDELO_API binary_search_tree_t binary_search_tree_get_root(binary_search_tree_node_t node);
VARDELO_API int32_t binary_search_tree_get_size(binary_search_tree_t bst);
VARDELO_API int32_t binary_search_tree_get_height(binary_search_tree_t tree);
VARDELO_API int32_t binary_search_tree_get_depth(binary_search_tree_node_t node);
VARDELO_API int8_t binary_search_tree_leaf(binary_search_tree_t bst);
VARDELO_API int8_t binary_search_tree_empty(binary_search_tree_t bst);
VARDELO_API void binary_search_tree_preorder(binary_search_tree_t tree,
                                             vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void binary_search_tree_inorder(binary_search_tree_t tree,
                                            vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void binary_search_tree_reverse_inorder(binary_search_tree_t tree,
                                                    vardelo_key_handler_fn key_handler,
                                                    void *context);
VARDELO_API void binary_search_tree_postorder(binary_search_tree_t tree,
                                              vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void binary_search_tree_level_order(binary_search_tree_t tree,
                                                vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void binary_search_tree_show_indented(binary_search_tree_t tree,
                                                  vardelo_level_handler_fn key_handler,
                                                  void *context);

/**
 * Finds the first node, in key order, whose key is not less than `key` (lower bound).
 *
 * @param bst     the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with binary_search_tree_next(bst, node) and binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(height) comparisons, no allocation. Since: 1.1.
 */
VARDELO_API binary_search_tree_t binary_search_tree_lower_bound(binary_search_tree_t bst, void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context);

/**
 * Finds the first node, in key order, whose key sorts after `key` (upper bound).
 *
 * @param bst     the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with binary_search_tree_next(bst, node) and binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(height) comparisons, no allocation. Since: 1.1.
 */
VARDELO_API binary_search_tree_t binary_search_tree_upper_bound(binary_search_tree_t bst, void *key,
                                                                vardelo_compare_fn compare,
                                                                void *context);

/**
 * Visits the keys in ascending order, like the in-order walk, until `visitor` returns
 * non-zero.
 *
 * @param bst     the root of the tree (null for an empty tree)
 * @param visitor called as visitor(key, context) once per key until it returns non-zero
 * @param context handed to visitor untouched
 * @return 1 when the visitor stopped the walk, 0 when every key was visited (an empty tree
 *         visits nothing), -1 when refused
 * Errors: NULL_POINTER for a null visitor.
 * Cost: O(keys visited + height), no allocation, no recursion. Since: 1.1.
 */
VARDELO_API int32_t binary_search_tree_inorder_until(binary_search_tree_t bst,
                                                     vardelo_key_visitor_fn visitor, void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_BINARY_SEARCH_TREE_H */
