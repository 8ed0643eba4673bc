/* vardelo AVL tree: a height-balanced binary search tree on the engine of binary_tree_common.h.
 * Each engine node holds a height record with the caller's key and the height of its subtree.
 *
 * After every insertion and removal the heights of the two subtrees of every node differ by at
 * most one, and every stored height is exact (an absent subtree has height 0). Both operations
 * walk from the place of the change up to the root, writing a trace line for each step and
 * each rotation. Insertion and removal take the address of the caller's root handle; with
 * adjust_root not 0 they move it up to the true root. avl_tree_new(NULL) makes an empty tree
 * that the first insertion fills. */
#ifndef VARDELO_AVL_TREE_H
#define VARDELO_AVL_TREE_H

#include "binary_tree_common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _avl_tree_node_t {
    void *key;
    int32_t height; /* 1 for a node without children */
} _avl_tree_node_t;

typedef struct _avl_tree_node_t *avl_tree_node_t;
typedef struct _bt_node_t *avl_tree_t;

/* The handler of avl_tree_debug: each key with its stored height and its level. */
typedef void (*avl_tree_debug_handler_fn)(void *key, int32_t height, int32_t level, void *context);

VARDELO_API avl_tree_t avl_tree_new(void *key);
VARDELO_API void avl_tree_delete(avl_tree_t avl);
VARDELO_API void avl_tree_delete_node(avl_tree_t avl);
/* The node now holding key, or null (present key, refused, no memory). */
VARDELO_API avl_tree_t avl_tree_insert(avl_tree_t *avl, void *key, vardelo_compare_fn compare,
                                       void *context, int8_t adjust_root);
/* 0 on success (the handle becomes null when the last key goes), -1 on failure. */
VARDELO_API int8_t avl_tree_remove(avl_tree_t *avl, void *key, vardelo_compare_fn compare,
                                   void *context, int8_t adjust_root);
VARDELO_API avl_tree_t avl_tree_search(avl_tree_t avl, void *key, vardelo_compare_fn compare,
                                       void *context);
/* The node's height record (an avl_tree_node_t), not the caller's key. */
VARDELO_API void *avl_tree_get_key(avl_tree_t avl);
VARDELO_API void *avl_tree_node_get_key(avl_tree_node_t node);
VARDELO_API int32_t avl_tree_node_get_height(avl_tree_node_t node);
VARDELO_API int32_t avl_tree_get_height(avl_tree_t avl);
VARDELO_API int8_t avl_tree_is_empty(avl_tree_t avl);
VARDELO_API int8_t avl_tree_is_leaf(avl_tree_t avl);
VARDELO_API int8_t avl_tree_compare_trees(avl_tree_t avl1, avl_tree_t avl2,
                                          vardelo_compare_fn compare, void *context);
VARDELO_API avl_tree_t avl_tree_get_max(avl_tree_t avl);
VARDELO_API avl_tree_t avl_tree_get_min(avl_tree_t avl);
VARDELO_API avl_tree_t avl_tree_get_parent(avl_tree_t avl);
VARDELO_API avl_tree_t avl_tree_get_left_child(avl_tree_t avl);
VARDELO_API avl_tree_t avl_tree_get_right_child(avl_tree_t avl);
VARDELO_API avl_tree_t avl_tree_get_root(avl_tree_t avl);
VARDELO_API int32_t avl_tree_get_depth(avl_tree_t avl);
VARDELO_API int32_t avl_tree_get_size(avl_tree_t avl);
VARDELO_API void avl_tree_preorder(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                   void *context);
VARDELO_API void avl_tree_inorder(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                  void *context);
VARDELO_API void avl_tree_reverse_inorder(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                          void *context);
VARDELO_API void avl_tree_postorder(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                    void *context);
VARDELO_API void avl_tree_level_order(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                      void *context);
VARDELO_API void avl_tree_show_indented(avl_tree_t avl, vardelo_level_handler_fn key_handler,
                                        void *context);
/* Right subtree, node, left subtree from level 0, with each key's stored height. */
VARDELO_API void avl_tree_debug(avl_tree_t avl, avl_tree_debug_handler_fn key_handler,
                                void *context);

/**
 * Finds the first node, in key order, whose key is not less than `key` (lower bound).
 *
 * @param avl     the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(avl, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(log n) comparisons, no allocation. Since: 1.1.
 */
VARDELO_API avl_tree_t avl_tree_lower_bound(avl_tree_t avl, void *key, vardelo_compare_fn compare,
                                            void *context);

/**
 * Finds the first node, in key order, whose key sorts after `key` (upper bound).
 *
 * @param avl     the root of the tree (null for an empty tree)
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(node's key, key, context), once per
 *                level of one descent
 * @param context handed to compare untouched
 * @return the node, or null when there is none (an empty tree included) or when refused;
 *         continue in order with _binary_search_tree_next(avl, node) and
 *         _binary_search_tree_prev
 * Errors: NULL_POINTER for a null compare. Finding nothing is not an error: no report,
 * no code.
 * Cost: O(log n) comparisons, no allocation. Since: 1.1.
 */
VARDELO_API avl_tree_t avl_tree_upper_bound(avl_tree_t avl, void *key, vardelo_compare_fn compare,
                                            void *context);

/**
 * Visits the keys in ascending order, like the in-order walk, until `visitor` returns
 * non-zero. The visitor receives the caller's keys directly: no module slot is used, so walks may
 * nest.
 *
 * @param avl     the root of the tree (null for an empty tree)
 * @param visitor called as visitor(key, context) once per key until it returns non-zero
 * @param context handed to visitor untouched
 * @return 1 when the visitor stopped the walk, 0 when every key was visited (an empty tree
 *         visits nothing), -1 when refused
 * Errors: NULL_POINTER for a null visitor.
 * Cost: O(keys visited + height), no allocation, no recursion. Since: 1.1.
 */
VARDELO_API int32_t avl_tree_inorder_until(avl_tree_t avl, vardelo_key_visitor_fn visitor,
                                           void *context);

/**
 * Writes the AVL tree to `stream` as a Graphviz DOT digraph (render with `dot -Tsvg`):
 * each node labelled with its key and, on a second line, its height (h=...). An arrow goes
 * from each node to each child, left before right.
 *
 * @param avl       the root (null: an empty digraph)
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
VARDELO_API int32_t avl_tree_write_dot(avl_tree_t avl, void *stream, vardelo_dot_label_fn key_label,
                                       void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_AVL_TREE_H */
