/* vardelo scapegoat tree: a weight-balanced binary search tree on the engine of
 * binary_tree_common.h, held in a record with its root, its balance factor alpha (0.5 to 1.0)
 * and its size. After each insertion the walk from the new node to the root rotates wherever
 * one child's subtree holds more than alpha of its parent's subtree; removal does not
 * rebalance. Keys are stored in the engine nodes directly; the module keeps no state. */
#ifndef VARDELO_SCAPEGOAT_TREE_H
#define VARDELO_SCAPEGOAT_TREE_H

#include "binary_tree_common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _bt_node_t *scapegoat_node_t;

typedef struct _scapegoat_tree_t {
    scapegoat_node_t root; /* null when the tree is empty */
    double alpha;
    int32_t size;
    int32_t max_size; /* 0 from creation */
} _scapegoat_tree_t;

typedef struct _scapegoat_tree_t *scapegoat_tree_t;

VARDELO_API scapegoat_tree_t scapegoat_tree_new(double alpha);
VARDELO_API void scapegoat_tree_delete(scapegoat_tree_t scapegoat);
/* The new node, or null (present key, refused, no memory). */
VARDELO_API scapegoat_node_t scapegoat_tree_insert(scapegoat_tree_t scapegoat, void *key,
                                                   vardelo_compare_fn compare, void *context);
/* The node that moved up into the unlinked node's place, or null. */
VARDELO_API scapegoat_node_t scapegoat_tree_remove(scapegoat_tree_t scapegoat, void *key,
                                                   vardelo_compare_fn compare, void *context);
VARDELO_API scapegoat_node_t scapegoat_tree_search(scapegoat_tree_t scapegoat, void *key,
                                                   vardelo_compare_fn compare, void *context);
VARDELO_API scapegoat_node_t scapegoat_tree_get_root(scapegoat_tree_t scapegoat);
VARDELO_API double scapegoat_tree_get_alpha(scapegoat_tree_t scapegoat);
VARDELO_API int32_t scapegoat_tree_get_size(scapegoat_tree_t scapegoat);
VARDELO_API int32_t scapegoat_tree_is_empty(scapegoat_tree_t scapegoat);
VARDELO_API int32_t scapegoat_tree_get_height(scapegoat_tree_t scapegoat);
VARDELO_API scapegoat_node_t scapegoat_tree_get_max(scapegoat_tree_t scapegoat);
VARDELO_API scapegoat_node_t scapegoat_tree_get_min(scapegoat_tree_t scapegoat);
VARDELO_API int32_t scapegoat_tree_compare_trees(scapegoat_tree_t scapegoat1,
                                                 scapegoat_tree_t scapegoat2,
                                                 vardelo_compare_fn compare, void *context);
VARDELO_API void scapegoat_tree_preorder(scapegoat_tree_t scapegoat,
                                         vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void scapegoat_tree_inorder(scapegoat_tree_t scapegoat,
                                        vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void scapegoat_tree_reverse_inorder(scapegoat_tree_t scapegoat,
                                                vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void scapegoat_tree_postorder(scapegoat_tree_t scapegoat,
                                          vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void scapegoat_tree_level_order(scapegoat_tree_t scapegoat,
                                            vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void scapegoat_tree_show_indented(scapegoat_tree_t scapegoat,
                                              vardelo_level_handler_fn key_handler, void *context);

/* Operations on one node of a scapegoat tree. */
VARDELO_API void *scapegoat_tree_get_key(scapegoat_node_t scapegoat);
VARDELO_API scapegoat_node_t scapegoat_tree_get_parent(scapegoat_node_t scapegoat);
VARDELO_API scapegoat_node_t scapegoat_tree_get_left_child(scapegoat_node_t scapegoat);
VARDELO_API scapegoat_node_t scapegoat_tree_get_right_child(scapegoat_node_t scapegoat);
VARDELO_API scapegoat_node_t scapegoat_tree_get_node_root(scapegoat_node_t scapegoat);
VARDELO_API int32_t scapegoat_tree_get_depth(scapegoat_node_t scapegoat);
VARDELO_API int32_t scapegoat_tree_get_node_height(scapegoat_node_t scapegoat);
VARDELO_API int32_t scapegoat_tree_is_leaf(scapegoat_node_t scapegoat);
VARDELO_API void scapegoat_tree_delete_node(scapegoat_node_t scapegoat);

/**
 * Finds the first node, in key order, whose key is not less than `key` (lower bound).
 *
 * @param scapegoat the tree's record
 * @param key       the key bounded; compared, never stored
 * @param compare   the tree's order; called as compare(node's key, key, context), once per
 *                  level of one descent
 * @param context   handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(scapegoat->root, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null tree or compare. Finding nothing is not an error.
 * Cost: O(log n) comparisons (the tree's height is logarithmic), no allocation. Since: 1.1.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_lower_bound(scapegoat_tree_t scapegoat, void *key,
                                                        vardelo_compare_fn compare, void *context);

/**
 * Finds the first node, in key order, whose key sorts after `key` (upper bound).
 *
 * @param scapegoat the tree's record
 * @param key       the key bounded; compared, never stored
 * @param compare   the tree's order; called as compare(node's key, key, context), once per
 *                  level of one descent
 * @param context   handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(scapegoat->root, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null tree or compare. Finding nothing is not an error.
 * Cost: O(log n) comparisons (the tree's height is logarithmic), no allocation. Since: 1.1.
 */
VARDELO_API scapegoat_node_t scapegoat_tree_upper_bound(scapegoat_tree_t scapegoat, void *key,
                                                        vardelo_compare_fn compare, void *context);

/**
 * Visits the keys in ascending order until `visitor` returns non-zero.
 *
 * @param scapegoat the tree's record
 * @param visitor   called as visitor(key, context) once per key until it returns non-zero
 * @param context   handed to visitor untouched
 * @return 1 when the visitor stopped the walk, 0 when every key was visited, -1 when refused
 * Errors: NULL_POINTER for a null tree or visitor.
 * Cost: O(keys visited + height), no allocation, no recursion. Since: 1.1.
 */
VARDELO_API int32_t scapegoat_tree_inorder_until(scapegoat_tree_t scapegoat,
                                                 vardelo_key_visitor_fn visitor, void *context);

/**
 * Writes the scapegoat tree to `stream` as a Graphviz DOT digraph (render with `dot -Tsvg`),
 * each node labelled with its key and an arrow to each child, left before right.
 *
 * @param scapegoat the tree's record
 * @param stream    a FILE * open for writing; not closed or flushed
 * @param key_label formats a key; null labels it with the key's address
 * @param context   handed to the formatter untouched
 * @return 0 when the whole graph was written, -1 when refused or when writing failed
 * Errors: NULL_POINTER for a null stream or a null tree; MEMORY_ALLOCATION when the block for a
 * long label cannot be had (that label is left short, the rest is written); INVALID_INPUT when the
 * stream is in error afterwards. Labels of any text are valid DOT: quotes, backslashes and line
 * ends are escaped. Cost: O(n) and one block per label longer than 255 bytes; no recursion per
 * level. Since: 1.1.
 */
VARDELO_API int32_t scapegoat_tree_write_dot(scapegoat_tree_t scapegoat, void *stream,
                                             vardelo_dot_label_fn key_label, void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_SCAPEGOAT_TREE_H */
