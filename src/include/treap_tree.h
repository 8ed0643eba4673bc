/* vardelo treap: a randomised binary search tree on the engine of binary_tree_common.h. Each
 * engine node holds a priority record with the caller's key and a priority drawn once, from 1
 * to 10000, when the key enters; the tree is in search order by key and in heap order by
 * priority (no node has a child with a smaller priority), the smallest priority at the root.
 * Insertion and removal take the address of the caller's root handle; with adjust_root not 0
 * they move it up to the true root after their rotations. */
#ifndef VARDELO_TREAP_TREE_H
#define VARDELO_TREAP_TREE_H

#include "binary_tree_common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _treap_node_t {
    void *key;
    uint32_t priority; /* 1 to 10000 */
} _treap_node_t;

typedef struct _treap_node_t *treap_node_t;
typedef struct _treap_node_t *treap_node;
typedef struct _bt_node_t *treap_tree_t;

VARDELO_API treap_tree_t treap_tree_new(void *key);
/* The new node, or null (present key, empty tree, refused, no memory). */
VARDELO_API treap_tree_t treap_tree_insert(treap_tree_t *treap, void *key,
                                           vardelo_compare_fn compare, void *context,
                                           int8_t adjust_root);
/* The node that moved up into the unlinked node's place: null when that was a leaf, when the
 * tree became empty (the handle is then set to null) and when refused. */
VARDELO_API treap_tree_t treap_tree_remove(treap_tree_t *treap, void *key,
                                           vardelo_compare_fn compare, void *context,
                                           int8_t adjust_root);
VARDELO_API treap_tree_t treap_tree_search(treap_tree_t treap, void *key,
                                           vardelo_compare_fn compare, void *context);
VARDELO_API void *treap_tree_get_key(treap_tree_t treap);
VARDELO_API uint32_t treap_tree_get_priority(treap_tree_t treap);
VARDELO_API int8_t treap_tree_is_empty(treap_tree_t treap);
VARDELO_API int8_t treap_tree_is_leaf(treap_tree_t treap);
VARDELO_API int8_t treap_tree_compare_trees(treap_tree_t treap1, treap_tree_t treap2,
                                            vardelo_compare_fn compare, void *context);
VARDELO_API void treap_tree_delete_node(treap_tree_t treap);
/* Releases the subtree; a report line for every empty child link reached. */
VARDELO_API void treap_tree_delete(treap_tree_t treap);
VARDELO_API treap_tree_t treap_tree_get_max(treap_tree_t treap);
VARDELO_API treap_tree_t treap_tree_get_min(treap_tree_t treap);
VARDELO_API treap_tree_t treap_tree_get_parent(treap_tree_t treap);
VARDELO_API treap_tree_t treap_tree_get_left_child(treap_tree_t treap);
VARDELO_API treap_tree_t treap_tree_get_right_child(treap_tree_t treap);
VARDELO_API treap_tree_t treap_tree_get_root(treap_tree_t treap);
VARDELO_API int32_t treap_tree_get_depth(treap_tree_t treap);
VARDELO_API int32_t treap_tree_get_height(treap_tree_t treap);
VARDELO_API int32_t treap_tree_get_size(treap_tree_t treap);
VARDELO_API void treap_tree_preorder(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                     void *context);
VARDELO_API void treap_tree_inorder(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                    void *context);
VARDELO_API void treap_tree_reverse_inorder(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                            void *context);
VARDELO_API void treap_tree_postorder(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                      void *context);
VARDELO_API void treap_tree_level_order(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                        void *context);
VARDELO_API void treap_tree_show_indented(treap_tree_t treap, vardelo_level_handler_fn key_handler,
                                          void *context);

/**
 * Finds the first node, in key order, whose key is not less than `key` (lower bound).
 *
 * @param treap   the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(treap, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(log n) expected comparisons, no allocation. Since: 1.1.
 */
VARDELO_API treap_tree_t treap_tree_lower_bound(treap_tree_t treap, void *key,
                                                vardelo_compare_fn compare, void *context);

/**
 * Finds the first node, in key order, whose key sorts after `key` (upper bound).
 *
 * @param treap   the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(treap, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(log n) expected comparisons, no allocation. Since: 1.1.
 */
VARDELO_API treap_tree_t treap_tree_upper_bound(treap_tree_t treap, void *key,
                                                vardelo_compare_fn compare, void *context);

/**
 * Visits the keys in ascending order, like the in-order walk, until `visitor` returns
 * non-zero. The visitor receives the caller's keys directly: no module slot is used, so walks may
 * nest.
 *
 * @param treap   the root of the tree (null for an empty tree)
 * @param visitor called as visitor(key, context) once per key until it returns non-zero
 * @param context handed to visitor untouched
 * @return 1 when the visitor stopped the walk, 0 when every key was visited (an empty tree
 *         visits nothing), -1 when refused
 * Errors: NULL_POINTER for a null visitor.
 * Cost: O(keys visited + height), no allocation, no recursion. Since: 1.1.
 */
VARDELO_API int32_t treap_tree_inorder_until(treap_tree_t treap, vardelo_key_visitor_fn visitor,
                                             void *context);

/**
 * Writes the treap to `stream` as a Graphviz DOT digraph (render with `dot -Tsvg`):
 * each node labelled with its key and, on a second line, its priority
 * (p=...). An arrow goes from each node to each child, left before right.
 *
 * @param treap     the root (null: an empty digraph)
 * @param stream    a FILE * open for writing; not closed or flushed
 * @param key_label formats the caller's key of a node; null labels it with the key's address
 * @param context   handed to the formatter untouched
 * @return 0 when the whole graph was written, -1 when refused or when writing failed
 * Errors: NULL_POINTER for a null stream; MEMORY_ALLOCATION when the block for a long label
 * cannot be had (that label is left short, the rest is written); INVALID_INPUT when the stream
 * is in error afterwards. Labels of any text are valid DOT: quotes, backslashes and line ends
 * are escaped.
 * Cost: O(n) and one block per label longer than 255 bytes; no recursion per level. Since: 1.1.
 */
VARDELO_API int32_t treap_tree_write_dot(treap_tree_t treap, void *stream,
                                         vardelo_dot_label_fn key_label, void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_TREAP_TREE_H */
