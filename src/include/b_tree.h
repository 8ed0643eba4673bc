/** vardelo B-tree: a balanced multiway search tree of caller-owned keys with a chosen minimum
 * degree t. Every node keeps its keys and its children in two vectors; a node holds at most
 * 2t - 1 keys and, the root aside, at least t - 1. Insertion splits full nodes and removal
 * repairs thin ones on a single pass from the root to a leaf. Equal keys are allowed on
 * request.
 * @file
 */
#ifndef VARDELO_B_TREE_H
#define VARDELO_B_TREE_H

#include "common.h"
#include "vector.h"

/**
 * @defgroup vardelo_b_tree B-tree
 * A balanced multiway search tree of caller-owned keys with a chosen minimum degree t.
 *
 * Every node keeps its keys and its children in two vectors (@ref vardelo_vector); a node holds
 * at most 2t - 1 keys and, the root aside, at least t - 1, and all leaves share one depth, so the
 * height is O(log_t n). Insertion splits full nodes and removal repairs thin ones on a single
 * pass from the root to a leaf: O(t log_t n) comparisons. Equal keys are allowed on request and
 * kept in their order of insertion. A cursor (since 1.2) walks on from an end or a bound in O(1)
 * amortised per step. The tree owns its nodes and vectors; keys stay the caller's. Reports name
 * `src/b_tree`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** A B-tree node; callers may read its fields. Since: 1.0. */
typedef struct _b_tree_node_t {
    struct _b_tree_node_t *parent; /**< null for the root */
    vector_t children;             /**< child nodes in order; empty for a leaf */
    vector_t keys;                 /**< the node's keys in ascending order */
} _b_tree_node_t;

/** Handle of a B-tree node. Since: 1.0. */
typedef struct _b_tree_node_t *b_tree_node_t;

/** The B-tree record; callers may read its fields. Since: 1.0. */
typedef struct _b_tree_t {
    b_tree_node_t root; /**< null while the tree has never held a key */
    int32_t degree;     /**< minimum degree t */
    int32_t size;       /**< number of keys stored */
} _b_tree_t;

/** Handle of a B-tree. Since: 1.0. */
typedef struct _b_tree_t *b_tree_t;

/**
 * Creates an empty tree of minimum degree `degree`.
 *
 * @param degree  t, at least 2 (nodes hold up to 2t - 1 keys)
 * @return the tree (the caller's; release with b_tree_delete), or null when refused
 *
 * Errors: INVALID_INPUT (a degree below 2, or one whose node capacities 2t do not fit 32 bits);
 * MEMORY_ALLOCATION (the record cannot be allocated).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API b_tree_t b_tree_new(int32_t degree);
/**
 * Releases every node, its vectors and the record; the keys are not touched.
 *
 * @param b_tree  the tree; invalid afterwards
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(n / t) nodes. Since: 1.0.
 */
VARDELO_API void b_tree_delete(b_tree_t b_tree);

/**
 * Inserts `key`, splitting the full nodes met on the way down to its leaf.
 *
 * @param b_tree         the tree
 * @param key            stored as given; never freed
 * @param compare        orders keys
 * @param context        handed to `compare` untouched
 * @param add_if_exists  non-zero to store a key equal to one present as well; it goes after
 *                       every equal key, so the walks meet equal keys in insertion order
 * @return the leaf that received `key`, or null when it was not inserted (an equal key present
 *         and `add_if_exists` 0: no report; refused; out of memory)
 *
 * Errors: NULL_POINTER (null tree, null `compare`); MEMORY_ALLOCATION (a node cannot be had:
 * the tree is unchanged).
 * Cost: O(t log_t n) comparisons and moves. Since: 1.0.
 */
VARDELO_API b_tree_node_t b_tree_insert(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                        void *context, int8_t add_if_exists);
/**
 * Removes one key equal to `key`, repairing thin nodes on the way down; the key is not released.
 *
 * @param b_tree   the tree
 * @param key      the key looked for
 * @param compare  orders keys
 * @param context  handed to `compare` untouched
 * @return 1 removed, 0 not found (no report), -1 refused
 *
 * Errors: NULL_POINTER (null tree, null `compare`); INVALID_INPUT (empty tree).
 * Cost: O(t log_t n). Since: 1.0.
 */
VARDELO_API int32_t b_tree_remove(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                  void *context);
/**
 * The node holding a key equal to `key`.
 *
 * @param b_tree   the tree
 * @param key      the key looked for
 * @param compare  orders keys
 * @param context  handed to `compare` untouched
 * @return the node, or null when absent (no report) or refused
 *
 * Errors: NULL_POINTER (null tree, null `compare`); INVALID_INPUT (empty tree).
 * Cost: O(t log_t n) comparisons. Since: 1.0.
 */
VARDELO_API b_tree_node_t b_tree_search(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                        void *context);

/**
 * The leftmost leaf, which holds the least key.
 *
 * @param b_tree  the tree
 * @return the leaf, or null when refused
 *
 * Errors: NULL_POINTER (null tree, or a tree that never held a key).
 * Cost: O(log_t n). Since: 1.0.
 */
VARDELO_API b_tree_node_t b_tree_get_min(b_tree_t b_tree);
/**
 * The rightmost leaf, which holds the greatest key.
 *
 * @param b_tree  the tree
 * @return the leaf, or null when refused
 *
 * Errors: NULL_POINTER (null tree, or a tree that never held a key).
 * Cost: O(log_t n). Since: 1.0.
 */
VARDELO_API b_tree_node_t b_tree_get_max(b_tree_t b_tree);
/**
 * The least key.
 *
 * @param b_tree  the tree
 * @return the key, or null when refused
 *
 * Errors: those of b_tree_get_min, and NULL_POINTER again for its null leaf; INVALID_INPUT (an
 * emptied tree, from the vector).
 * Cost: O(log_t n). Since: 1.0.
 */
VARDELO_API void *b_tree_get_min_key(b_tree_t b_tree);
/**
 * The greatest key.
 *
 * @param b_tree  the tree
 * @return the key, or null when refused
 *
 * Errors: those of b_tree_get_max, and NULL_POINTER again for its null leaf; INVALID_INPUT (an
 * emptied tree, from the vector).
 * Cost: O(log_t n). Since: 1.0.
 */
VARDELO_API void *b_tree_get_max_key(b_tree_t b_tree);
/**
 * Number of keys stored.
 *
 * @param btree  the tree
 * @return the size, or -1 when refused
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t b_tree_get_size(b_tree_t btree);
/**
 * Number of node levels (0 for a tree that never held a key); leaves `vardelo_errno` at
 * NOT_EXCEPTION on success.
 *
 * @param b_tree  the tree
 * @return the height, or -1 when refused
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(log_t n). Since: 1.0.
 */
VARDELO_API int32_t b_tree_get_height(b_tree_t b_tree);
/**
 * The root node (null while the tree has never held a key).
 *
 * @param b_tree  the tree
 * @return the root, or null
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API b_tree_node_t b_tree_get_root(b_tree_t b_tree);
/**
 * The minimum degree t.
 *
 * @param b_tree  the tree
 * @return t, or -1 when refused
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t b_tree_get_degree(b_tree_t b_tree);

/**
 * In order over the nodes: `key_handler(key, depth, context)` for each key with its node's depth
 * (0 at the root), ascending.
 *
 * @param b_tree       the tree
 * @param key_handler  called once per key
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null tree, a tree that never held a key, null `key_handler`).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void b_tree_show_indented(b_tree_t b_tree, vardelo_level_handler_fn key_handler,
                                      void *context);
/**
 * Pre-order over the nodes: `key_handler(key, context)` for each key of a node, left to right,
 * then its children; despite the name not level by level.
 *
 * With a log attached each node is also written as one indented, bracketed line through the
 * logger ("( ", the handler's keys separated by spaces, ")").
 *
 * @param b_tree       the tree
 * @param key_handler  called once per key
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`, a tree that never held a key).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void b_tree_level_order(b_tree_t b_tree, vardelo_key_handler_fn key_handler,
                                    void *context);

/**
 * The node's parent (null for the root).
 *
 * @param node  the node
 * @return the parent, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API b_tree_node_t b_tree_node_get_parent(b_tree_node_t node);
/**
 * Number of ancestors of the node.
 *
 * @param node  the node
 * @return the depth, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(log_t n). Since: 1.0.
 */
VARDELO_API int32_t b_tree_node_get_depth(b_tree_node_t node);
/**
 * Number of keys in the node.
 *
 * @param node  the node
 * @return the count, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t b_tree_node_get_keys_number(b_tree_node_t node);
/**
 * Number of children of the node (0 for a leaf).
 *
 * @param node  the node
 * @return the count, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t b_tree_node_get_children_number(b_tree_node_t node);
/**
 * The node's key at `index` (ascending order).
 *
 * @param node   the node
 * @param index  0 to the key count - 1
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null node); INVALID_INPUT (index out of range, from the vector).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *b_tree_node_get_key(b_tree_node_t node, int32_t index);
/**
 * The node's child at `index`.
 *
 * @param node   the node
 * @param index  0 to the child count - 1
 * @return the child, or null when refused
 *
 * Errors: NULL_POINTER (null node); INVALID_INPUT (index out of range, from the vector).
 * Cost: O(1). Since: 1.0.
 */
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

/**
 * @name Cursors (1.2)
 * A cursor stands on one key of a tree, or off every key, and steps through the keys in order
 * (equal keys in their order of insertion). It keeps the path from the root to its key, so a
 * step costs O(1) amortised over a walk and never searches from the root again.
 *
 * Mutations: a cursor survives none. After any insertion into or removal from its tree (even
 * of another key; nodes split, merge and lend keys) b_tree_cursor_next, b_tree_cursor_prev and
 * b_tree_cursor_get_key are undefined until the cursor is placed again with
 * b_tree_cursor_first, b_tree_cursor_last, b_tree_cursor_lower_bound or
 * b_tree_cursor_upper_bound, which are always defined while the tree lives. After b_tree_delete
 * only b_tree_cursor_delete is defined. Reading the tree does not disturb a cursor, and any
 * number of cursors may walk one tree.
 * @{
 */

/** Handle of a B-tree cursor; the record is private. Since: 1.2. */
typedef struct _b_tree_cursor_t *b_tree_cursor_t;

/**
 * Creates a cursor over `tree`, standing off every key until it is placed.
 *
 * @param tree  the tree walked; it must outlive every use of the cursor but b_tree_cursor_delete
 * @return the cursor (the caller's; release with b_tree_cursor_delete), or null when refused or
 *         out of memory
 * Errors: NULL_POINTER (null tree); MEMORY_ALLOCATION (the cursor cannot be allocated).
 * Cost: O(1), one allocation. Since: 1.2.
 */
VARDELO_API b_tree_cursor_t b_tree_cursor_new(b_tree_t tree);
/**
 * Releases the cursor; the tree and its keys are not touched, and the tree may already be gone.
 *
 * @param cursor  the cursor; invalid afterwards
 * Errors: NULL_POINTER (null cursor).
 * Cost: O(1). Since: 1.2.
 */
VARDELO_API void b_tree_cursor_delete(b_tree_cursor_t cursor);
/**
 * Places the cursor on the first stored key, in order, that is not less than `key`: the key
 * b_tree_lower_bound returns, reached on the same single descent.
 *
 * @param cursor   the cursor
 * @param key      the key bounded; compared, never stored
 * @param compare  the tree's order; called as compare(key, stored key, context), the probe
 *                 first, as b_tree_lower_bound calls it
 * @param context  handed to compare untouched
 * @return 1 on a key, 0 when every key sorts below `key` or the tree holds none (the cursor is
 *         off every key; no report, no code), -1 when refused
 * Errors: NULL_POINTER (null cursor, null compare).
 * Cost: O(t log_t n) comparisons, no allocation. Since: 1.2.
 */
VARDELO_API int32_t b_tree_cursor_lower_bound(b_tree_cursor_t cursor, void *key,
                                              vardelo_compare_fn compare, void *context);
/**
 * Places the cursor on the first stored key, in order, that sorts after `key`: the key
 * b_tree_upper_bound returns.
 *
 * @param cursor   the cursor
 * @param key      the key bounded; compared, never stored
 * @param compare  the tree's order; called as compare(key, stored key, context), the probe
 *                 first, as b_tree_upper_bound calls it
 * @param context  handed to compare untouched
 * @return 1 on a key, 0 when no key sorts after `key` (the cursor is off every key; no report,
 *         no code), -1 when refused
 * Errors: NULL_POINTER (null cursor, null compare).
 * Cost: O(t log_t n) comparisons, no allocation. Since: 1.2.
 */
VARDELO_API int32_t b_tree_cursor_upper_bound(b_tree_cursor_t cursor, void *key,
                                              vardelo_compare_fn compare, void *context);
/**
 * Places the cursor on the least key (the first of the leftmost leaf).
 *
 * @param cursor  the cursor
 * @return 1 on a key, 0 when the tree holds no key (no report, no code), -1 when refused
 * Errors: NULL_POINTER (null cursor).
 * Cost: O(log_t n). Since: 1.2.
 */
VARDELO_API int32_t b_tree_cursor_first(b_tree_cursor_t cursor);
/**
 * Places the cursor on the greatest key (the last of the rightmost leaf).
 *
 * @param cursor  the cursor
 * @return 1 on a key, 0 when the tree holds no key (no report, no code), -1 when refused
 * Errors: NULL_POINTER (null cursor).
 * Cost: O(log_t n). Since: 1.2.
 */
VARDELO_API int32_t b_tree_cursor_last(b_tree_cursor_t cursor);
/**
 * Steps to the next key in order.
 *
 * @param cursor  the cursor
 * @return 1 on the next key; 0 when the cursor was on the greatest key or already off every key:
 *         it is (or stays) off, with no report and no code; -1 when refused
 * Errors: NULL_POINTER (null cursor).
 * Cost: O(1) amortised over a walk (O(log_t n) for a single step). Since: 1.2.
 */
VARDELO_API int32_t b_tree_cursor_next(b_tree_cursor_t cursor);
/**
 * Steps to the previous key in order.
 *
 * @param cursor  the cursor
 * @return 1 on the previous key; 0 when the cursor was on the least key or already off every
 *         key: it is (or stays) off, with no report and no code; -1 when refused
 * Errors: NULL_POINTER (null cursor).
 * Cost: O(1) amortised over a walk (O(log_t n) for a single step). Since: 1.2.
 */
VARDELO_API int32_t b_tree_cursor_prev(b_tree_cursor_t cursor);
/**
 * The key the cursor stands on.
 *
 * @param cursor  the cursor
 * @return the key, or null when the cursor is off every key (no report, no code) or refused
 * Errors: NULL_POINTER (null cursor).
 * Cost: O(1). Since: 1.2.
 */
VARDELO_API void *b_tree_cursor_get_key(b_tree_cursor_t cursor);

/** @} */

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_B_TREE_H */
