/* vardelo splay tree: a self-adjusting binary search tree on the engine of
 * binary_tree_common.h. Insertion and removal first splay the tree around the key (top-down),
 * bringing the node with that key, or the last node met on the way to it, to the root; they
 * return the new root, which the caller keeps as its handle. Search does not restructure.
 * Keys are stored in the engine nodes directly and the module keeps no state, so its
 * operations may nest inside callbacks. Every parent link names the node's actual parent and
 * the root's parent is null after every operation. */
#ifndef VARDELO_SPLAY_TREE_H
#define VARDELO_SPLAY_TREE_H

#include "binary_tree_common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _bt_node_t *splay_tree_t;

VARDELO_API splay_tree_t splay_tree_new(void *key);
/* The new root, or null when refused (a present key leaves it splayed to the root). */
VARDELO_API splay_tree_t splay_tree_insert(splay_tree_t _splay_tree, void *key,
                                           vardelo_compare_fn compare, void *context);
/* The new root (null when the tree became empty), or null when refused. An absent key is not
 * an error: the splayed tree is returned. */
VARDELO_API splay_tree_t splay_tree_remove(splay_tree_t _splay_tree, void *key,
                                           vardelo_compare_fn compare, void *context);
VARDELO_API splay_tree_t splay_tree_search(splay_tree_t splay_tree, void *key,
                                           vardelo_compare_fn compare, void *context);
VARDELO_API void *splay_tree_get_key(splay_tree_t splay_tree);
VARDELO_API int32_t splay_tree_is_empty(splay_tree_t splay_tree);
VARDELO_API void splay_tree_delete_node(splay_tree_t splay_tree);
VARDELO_API void splay_tree_delete(splay_tree_t splay_tree);
VARDELO_API splay_tree_t splay_tree_get_max(splay_tree_t splay_tree);
VARDELO_API splay_tree_t splay_tree_get_min(splay_tree_t splay_tree);
VARDELO_API splay_tree_t splay_tree_get_parent(splay_tree_t splay_tree);
VARDELO_API splay_tree_t splay_tree_get_left_child(splay_tree_t splay_tree);
VARDELO_API splay_tree_t splay_tree_get_right_child(splay_tree_t splay_tree);
VARDELO_API splay_tree_t splay_tree_get_root(splay_tree_t splay_tree);
VARDELO_API int32_t splay_tree_get_depth(splay_tree_t splay_tree);
VARDELO_API int32_t splay_tree_get_height(splay_tree_t splay_tree);
VARDELO_API int32_t splay_tree_get_size(splay_tree_t splay_tree);
VARDELO_API int32_t splay_tree_is_leaf(splay_tree_t splay_tree);
VARDELO_API int32_t splay_tree_compare_trees(splay_tree_t splay_tree1, splay_tree_t splay_tree2,
                                             vardelo_compare_fn compare, void *context);
VARDELO_API void splay_tree_preorder(splay_tree_t splay_tree, vardelo_key_handler_fn key_handler,
                                     void *context);
VARDELO_API void splay_tree_inorder(splay_tree_t splay_tree, vardelo_key_handler_fn key_handler,
                                    void *context);
VARDELO_API void splay_tree_reverse_inorder(splay_tree_t splay_tree,
                                            vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void splay_tree_postorder(splay_tree_t splay_tree, vardelo_key_handler_fn key_handler,
                                      void *context);
VARDELO_API void splay_tree_level_order(splay_tree_t splay_tree, vardelo_key_handler_fn key_handler,
                                        void *context);
VARDELO_API void splay_tree_show_indented(splay_tree_t splay_tree,
                                          vardelo_level_handler_fn key_handler, void *context);

/**
 * Finds the first node, in key order, whose key is not less than `key` (lower bound).
 *
 * @param tree    the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(tree, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(height) comparisons: a bound does not splay, so the tree and its root
 *       stay as they were (a caller that wants the node at the root splays it with a search-
 *       and-insert of its own), no allocation. Since: 1.1.
 */
VARDELO_API splay_tree_t splay_tree_lower_bound(splay_tree_t tree, void *key,
                                                vardelo_compare_fn compare, void *context);

/**
 * Finds the first node, in key order, whose key sorts after `key` (upper bound).
 *
 * @param tree    the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(tree, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(height) comparisons: a bound does not splay, so the tree and its root
 *       stay as they were (a caller that wants the node at the root splays it with a search-
 *       and-insert of its own), no allocation. Since: 1.1.
 */
VARDELO_API splay_tree_t splay_tree_upper_bound(splay_tree_t tree, void *key,
                                                vardelo_compare_fn compare, void *context);

/**
 * Visits the keys in ascending order, like the in-order walk, until `visitor` returns
 * non-zero.
 *
 * @param tree    the root of the tree (null for an empty tree)
 * @param visitor called as visitor(key, context) once per key until it returns non-zero
 * @param context handed to visitor untouched
 * @return 1 when the visitor stopped the walk, 0 when every key was visited (an empty tree
 *         visits nothing), -1 when refused
 * Errors: NULL_POINTER for a null visitor.
 * Cost: O(keys visited + height), no allocation, no recursion. Since: 1.1.
 */
VARDELO_API int32_t splay_tree_inorder_until(splay_tree_t tree, vardelo_key_visitor_fn visitor,
                                             void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_SPLAY_TREE_H */
