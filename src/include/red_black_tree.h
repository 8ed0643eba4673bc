/* vardelo red-black tree: a self-balancing binary search tree on the engine of
 * binary_tree_common.h. Each engine node holds a colour record with the caller's key.
 *
 * Every node starts red; the root is not recoloured black after an insertion, so a red root may
 * have red children. Below the root no red node has a red child, and every path from a node
 * down to an empty subtree passes the same number of black nodes (an empty subtree is black).
 *
 * Insertion and removal take the address of the caller's root handle; with adjust_root not 0
 * they move it up to the true root after their rotations. The first key of a tree is given to
 * red_black_tree_new. The walks keep the caller's handler on the global handler stack
 * user_handling_functionss when it exists (so walks may nest), else in one module-wide slot. */
#ifndef VARDELO_RED_BLACK_TREE_H
#define VARDELO_RED_BLACK_TREE_H

#include "binary_tree_common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _red_black_tree_node_t {
    void *key;
    uint8_t color; /* 1 red, 0 black */
} _red_black_tree_node_t;

typedef struct _red_black_tree_node_t *red_black_tree_node_t;
typedef struct _bt_node_t *red_black_tree_t;

VARDELO_API red_black_tree_t red_black_tree_new(void *key);
/* Releases every node and colour record; a report line for every empty child link reached. */
VARDELO_API void red_black_tree_delete(red_black_tree_t red_black_tree);
VARDELO_API void red_black_tree_delete_node(red_black_tree_t red_black_tree);
/* The node now holding key, or null (key present, empty tree, refused, no memory). */
VARDELO_API red_black_tree_t red_black_tree_insert(red_black_tree_t *_red_black_tree, void *key,
                                                   vardelo_compare_fn compare, void *context,
                                                   int8_t adjust_root);
/* 1 when a key was removed and the tree still has nodes, 0 otherwise (the handle is set to
 * null when the last key goes). */
VARDELO_API int8_t red_black_tree_remove(red_black_tree_t *red_black_tree_, void *key,
                                         vardelo_compare_fn compare, void *context,
                                         int8_t adjust_root);
VARDELO_API red_black_tree_t red_black_tree_search(red_black_tree_t _red_black_tree, void *key,
                                                   vardelo_compare_fn compare, void *context);
VARDELO_API void *red_black_tree_get_key(red_black_tree_t red_black_tree);
VARDELO_API uint8_t red_black_tree_get_color(red_black_tree_t red_black_tree);
VARDELO_API void _red_black_tree_set_color(red_black_tree_t red_black_tree, uint8_t color);
VARDELO_API int8_t red_black_tree_is_empty(red_black_tree_t red_black_tree);
VARDELO_API int8_t red_black_tree_is_leaf(red_black_tree_t red_black_tree);
VARDELO_API int8_t red_black_tree_compare_trees(red_black_tree_t red_black_tree1,
                                                red_black_tree_t red_black_tree2,
                                                vardelo_compare_fn compare, void *context);
VARDELO_API red_black_tree_t red_black_tree_get_max(red_black_tree_t red_black_tree);
VARDELO_API red_black_tree_t red_black_tree_get_min(red_black_tree_t red_black_tree);
VARDELO_API red_black_tree_t red_black_tree_get_parent(red_black_tree_t red_black_tree);
VARDELO_API red_black_tree_t red_black_tree_get_left_child(red_black_tree_t red_black_tree);
VARDELO_API red_black_tree_t red_black_tree_get_right_child(red_black_tree_t red_black_tree);
VARDELO_API red_black_tree_t red_black_tree_get_root(red_black_tree_t red_black_tree);
VARDELO_API int32_t red_black_tree_get_depth(red_black_tree_t red_black_tree);
VARDELO_API int32_t red_black_tree_get_height(red_black_tree_t red_black_tree);
VARDELO_API int32_t red_black_tree_get_size(red_black_tree_t red_black_tree);
VARDELO_API void red_black_tree_preorder(red_black_tree_t red_black_tree,
                                         vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void red_black_tree_inorder(red_black_tree_t red_black_tree,
                                        vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void red_black_tree_reverse_inorder(red_black_tree_t red_black_tree,
                                                vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void red_black_tree_postorder(red_black_tree_t red_black_tree,
                                          vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void red_black_tree_level_order(red_black_tree_t red_black_tree,
                                            vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void red_black_tree_show_indented(red_black_tree_t red_black_tree,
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
 * Cost: O(log n) comparisons, no allocation. Since: 1.1.
 */
VARDELO_API red_black_tree_t red_black_tree_lower_bound(red_black_tree_t tree, void *key,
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
 * Cost: O(log n) comparisons, no allocation. Since: 1.1.
 */
VARDELO_API red_black_tree_t red_black_tree_upper_bound(red_black_tree_t tree, void *key,
                                                        vardelo_compare_fn compare, void *context);

/**
 * Visits the keys in ascending order, like the in-order walk, until `visitor` returns
 * non-zero. The visitor receives the caller's keys directly, without the handler stack, so walks
 * may nest.
 *
 * @param tree    the root of the tree (null for an empty tree)
 * @param visitor called as visitor(key, context) once per key until it returns non-zero
 * @param context handed to visitor untouched
 * @return 1 when the visitor stopped the walk, 0 when every key was visited (an empty tree
 *         visits nothing), -1 when refused
 * Errors: NULL_POINTER for a null visitor.
 * Cost: O(keys visited + height), no allocation, no recursion. Since: 1.1.
 */
VARDELO_API int32_t red_black_tree_inorder_until(red_black_tree_t tree,
                                                 vardelo_key_visitor_fn visitor, void *context);

/**
 * Writes the red-black tree to `stream` as a Graphviz DOT digraph (render with `dot -Tsvg`):
 * each node labelled with its key and filled with its colour. An arrow goes from each node to
 * each child, left before right.
 *
 * @param tree      the root (null: an empty digraph)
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
VARDELO_API int32_t red_black_tree_write_dot(red_black_tree_t tree, void *stream,
                                             vardelo_dot_label_fn key_label, void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_RED_BLACK_TREE_H */
