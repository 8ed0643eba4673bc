/* vardelo B-tree: a balanced multiway search tree of caller-owned keys with a chosen minimum
 * degree t. Every node keeps its keys and its children in two vectors; a node holds at most
 * 2t - 1 keys and, the root aside, at least t - 1. Insertion splits full nodes and removal
 * repairs thin ones on a single pass from the root to a leaf. Equal keys are allowed on
 * request. */
#ifndef VARDELO_B_TREE_H
#define VARDELO_B_TREE_H

#include "common.h"
#include "vector.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _b_tree_node_t {
    struct _b_tree_node_t *parent; /* null for the root */
    vector_t children;             /* child nodes in order; empty for a leaf */
    vector_t keys;                 /* the node's keys in ascending order */
} _b_tree_node_t;

typedef struct _b_tree_node_t *b_tree_node_t;

typedef struct _b_tree_t {
    b_tree_node_t root; /* null while the tree has never held a key */
    int32_t degree;     /* minimum degree t */
    int32_t size;       /* number of keys stored */
} _b_tree_t;

typedef struct _b_tree_t *b_tree_t;

/* A new empty tree, or null: a degree below 2 (or one whose node capacities 2t do not fit 32
 * bits) is refused with INVALID_INPUT; a failed allocation stores MEMORY_ALLOCATION. */
VARDELO_API b_tree_t b_tree_new(int32_t degree);
VARDELO_API void b_tree_delete(b_tree_t b_tree);

/* The leaf that received `key`, or null when it was not inserted (an equal key is present and
 * add_if_exists is 0, or a node could not be allocated). */
VARDELO_API b_tree_node_t b_tree_insert(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                        void *context, int8_t add_if_exists);
/* 1 removed, 0 not found, -1 refused. */
VARDELO_API int32_t b_tree_remove(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                  void *context);
VARDELO_API b_tree_node_t b_tree_search(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                        void *context);

VARDELO_API b_tree_node_t b_tree_get_min(b_tree_t b_tree);
VARDELO_API b_tree_node_t b_tree_get_max(b_tree_t b_tree);
VARDELO_API void *b_tree_get_min_key(b_tree_t b_tree);
VARDELO_API void *b_tree_get_max_key(b_tree_t b_tree);
VARDELO_API int32_t b_tree_get_size(b_tree_t btree);
VARDELO_API int32_t b_tree_get_height(b_tree_t b_tree);
VARDELO_API b_tree_node_t b_tree_get_root(b_tree_t b_tree);
VARDELO_API int32_t b_tree_get_degree(b_tree_t b_tree);

/* In-order over the nodes: each key goes to key_handler with its node's depth. */
VARDELO_API void b_tree_show_indented(b_tree_t b_tree, vardelo_level_handler_fn key_handler,
                                      void *context);
/* Pre-order over the nodes, one bracketed line per node written through the logger. */
VARDELO_API void b_tree_level_order(b_tree_t b_tree, vardelo_key_handler_fn key_handler,
                                    void *context);

VARDELO_API b_tree_node_t b_tree_node_get_parent(b_tree_node_t node);
VARDELO_API int32_t b_tree_node_get_depth(b_tree_node_t node);
VARDELO_API int32_t b_tree_node_get_keys_number(b_tree_node_t node);
VARDELO_API int32_t b_tree_node_get_children_number(b_tree_node_t node);
VARDELO_API void *b_tree_node_get_key(b_tree_node_t node, int32_t index);
VARDELO_API b_tree_node_t b_tree_node_get_child(b_tree_node_t node, int32_t index);

/**
 * Calls key_handler(key, context) for every stored key in ascending order (equal keys in their
 * order of insertion).
 *
 * @param b_tree      the tree
 * @param key_handler called once per key
 * @param context     handed to key_handler untouched
 * Errors: NULL_POINTER for a null tree or handler. A tree without keys visits nothing, silently.
 * Cost: O(n), recursion depth the tree's height, no allocation. Since: 1.1.
 */
VARDELO_API void b_tree_inorder(b_tree_t b_tree, vardelo_key_handler_fn key_handler, void *context);

/**
 * The in-order walk of b_tree_inorder that stops after the first key whose visitor call
 * returns non-zero.
 *
 * @param b_tree  the tree
 * @param visitor called once per key in ascending order until it returns non-zero
 * @param context handed to visitor untouched
 * @return 1 when the visitor stopped the walk, 0 when every key was visited, -1 when refused
 * Errors: NULL_POINTER for a null tree or visitor.
 * Cost: O(keys visited + height). Since: 1.1.
 */
VARDELO_API int32_t b_tree_inorder_until(b_tree_t b_tree, vardelo_key_visitor_fn visitor,
                                         void *context);

/**
 * The first stored key, in ascending order, that is not less than `key` (lower bound).
 *
 * @param b_tree  the tree
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(key, stored key, context)
 * @param context handed to compare untouched
 * @return the stored key, or null when every key sorts below `key`, the tree holds no key, or
 *         the call is refused (B-tree nodes hold many keys: the key itself is returned)
 * Errors: NULL_POINTER for a null tree or compare. Finding nothing is not an error.
 * Cost: O(t log_t n) comparisons on one descent, no allocation. Since: 1.1.
 */
VARDELO_API void *b_tree_lower_bound(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                     void *context);

/**
 * The first stored key, in ascending order, that sorts after `key` (upper bound).
 *
 * @param b_tree  the tree
 * @param key     the key bounded; compared, never stored
 * @param compare the tree's order; called as compare(key, stored key, context)
 * @param context handed to compare untouched
 * @return the stored key, or null when no key sorts after `key` or when refused
 * Errors: NULL_POINTER for a null tree or compare. Finding nothing is not an error.
 * Cost: O(t log_t n) comparisons on one descent, no allocation. Since: 1.1.
 */
VARDELO_API void *b_tree_upper_bound(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                     void *context);

/**
 * Writes the B-tree to `stream` as a Graphviz DOT digraph: one box per node with its keys in
 * order ("k0 | k1 | ..."), and an arrow to each child in order.
 *
 * @param b_tree    the tree
 * @param stream    a FILE * open for writing; not closed or flushed
 * @param key_label formats one key; null labels it with the key's address
 * @param context   handed to the formatter untouched
 * @return 0 when the whole graph was written, -1 when refused or when writing failed
 * Errors: NULL_POINTER for a null tree or stream; MEMORY_ALLOCATION when a block the writer needs
 * (a long label's block) cannot be had; INVALID_INPUT when the stream is in error afterwards.
 * Labels of any text are valid DOT: quotes, backslashes and line ends are escaped.
 * Cost: O(n), recursion depth the tree's height. Since: 1.1.
 */
VARDELO_API int32_t b_tree_write_dot(b_tree_t b_tree, void *stream, vardelo_dot_label_fn key_label,
                                     void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_B_TREE_H */
