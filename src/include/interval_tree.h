/** vardelo interval tree: a segment tree over a fixed range of integers chosen at creation,
 * kept as a complete binary tree in an array (the children of slot i are slots 2i + 1 and
 * 2i + 2). Every node covers a sub-range and holds one caller-owned key; assigning a key to a
 * range writes it into the nodes the range decomposes into and into every node above them.
 * @file
 */
#ifndef VARDELO_INTERVAL_TREE_H
#define VARDELO_INTERVAL_TREE_H

#include "common.h"

/**
 * @defgroup vardelo_interval_tree Interval (segment) tree
 * A segment tree over a fixed range of integers chosen at creation, kept as a complete binary
 * tree in an array (the children of slot i are slots 2i + 1 and 2i + 2).
 *
 * Every node covers a sub-range and holds one caller-owned key; assigning a key to a range writes
 * it into the O(log r) nodes the range decomposes into and into every node above them, r being
 * the length of the whole range. The tree owns its array and nodes; keys stay the caller's.
 * Storage is O(r). Reports name `src/interval_tree`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** A node of the interval tree: its range and key. Since: 1.0. */
typedef struct _interval_node_t {
    int32_t inf; /**< first integer of the node's range */
    int32_t sup; /**< last integer of the node's range (inclusive) */
    void *key;   /**< key assigned to the node, null when none */
} _interval_node_t;

/** Handle of an interval-tree node. Since: 1.0. */
typedef struct _interval_node_t *interval_tree_node_t;

/** The interval tree record; callers may read its fields. Since: 1.0. */
typedef struct _interval_tree_t {
    interval_tree_node_t *data; /**< the slots; a slot outside the shape holds null */
    int32_t size;               /**< number of slots in data */
} _interval_tree_t;

/** Handle of an interval tree. Since: 1.0. */
typedef struct _interval_tree_t *interval_tree_t;

/**
 * Creates a tree over [inf, sup] with no key assigned.
 *
 * @param inf  first integer of the range
 * @param sup  last integer of the range (inclusive), not below `inf`
 * @return the tree (the caller's; release with interval_tree_delete), or null when refused
 *
 * Errors: INVALID_INPUT (`sup` below `inf`, or a range whose slot count does not fit a 32-bit
 * count); NULL_POINTER (an allocation failed: what was made is released).
 * Cost: O(r). Since: 1.0.
 */
VARDELO_API interval_tree_t interval_tree_new(int32_t inf, int32_t sup);
/**
 * Releases every node, the array and the record; the keys are not touched.
 *
 * @param interval_tree  the tree; invalid afterwards
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(r). Since: 1.0.
 */
VARDELO_API void interval_tree_delete(interval_tree_t interval_tree);

/**
 * Assigns `key` to [inf, sup]: the nodes the range decomposes into and every node above them.
 *
 * The previous keys of those nodes are overwritten, not released.
 *
 * @param interval_tree  the tree
 * @param inf            first integer, within the tree's range
 * @param sup            last integer, within the tree's range
 * @param key            stored as given
 *
 * Errors: NULL_POINTER (null tree); INVALID_INPUT (`sup` above or `inf` below the tree's range).
 * Cost: O(log r). Since: 1.0.
 */
VARDELO_API void interval_tree_insert(interval_tree_t interval_tree, int32_t inf, int32_t sup,
                                      void *key);
/**
 * Assigns null to [inf, sup] (interval_tree_insert with a null key).
 *
 * @param interval_tree  the tree
 * @param inf            first integer, within the tree's range
 * @param sup            last integer, within the tree's range
 *
 * Errors: those of interval_tree_insert.
 * Cost: O(log r). Since: 1.0.
 */
VARDELO_API void interval_tree_remove(interval_tree_t interval_tree, int32_t inf, int32_t sup);
/**
 * Hands the key of every node the range walk for [inf, sup] acts on to `key_handler`, children
 * before parents.
 *
 * @param interval_tree  the tree
 * @param inf            first integer, within the tree's range
 * @param sup            last integer, within the tree's range
 * @param key_handler    called once per node acted on (null keys included)
 * @param context        handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`); INVALID_INPUT (range outside the tree's).
 * Cost: O(log r). Since: 1.0.
 */
VARDELO_API void interval_tree_search(interval_tree_t interval_tree, int32_t inf, int32_t sup,
                                      vardelo_key_handler_fn key_handler, void *context);

/**
 * Whether no node holds a key.
 *
 * @param interval_tree  the tree
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(r). Since: 1.0.
 */
VARDELO_API int32_t interval_tree_is_empty(interval_tree_t interval_tree);
/**
 * Number of slots of the array.
 *
 * @param interval_tree  the tree
 * @return the count, or -1 when refused
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t interval_tree_get_size(interval_tree_t interval_tree);
/**
 * The slot array itself (interval_tree_node_t[size]; slots outside the shape hold null).
 *
 * @param interval_tree  the tree
 * @return the array, still the tree's; null when refused
 *
 * Errors: NULL_POINTER (null tree).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *interval_tree_get_data(interval_tree_t interval_tree);
/**
 * The node in slot `index` (null for a slot outside the shape).
 *
 * @param interval_tree  the tree
 * @param index          0 to size - 1
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null tree); INVALID_INPUT (index out of range).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API interval_tree_node_t interval_tree_get_node(interval_tree_t interval_tree,
                                                        int32_t index);

/**
 * Creates a lone node over [inf, sup] holding `key`.
 *
 * @param inf  first integer
 * @param sup  last integer
 * @param key  stored as given
 * @return the node (the caller's), or null when out of memory
 *
 * Errors: NULL_POINTER (the node cannot be allocated).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API interval_tree_node_t interval_tree_node_new(int32_t inf, int32_t sup, void *key);
/**
 * Releases a node (not its key).
 *
 * @param interval  the node
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void interval_tree_node_delete(interval_tree_node_t interval);
/**
 * First integer of the node's range.
 *
 * @param interval  the node
 * @return the value, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t interval_tree_node_get_inf(interval_tree_node_t interval);
/**
 * Last integer of the node's range (inclusive).
 *
 * @param interval  the node
 * @return the value, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t interval_tree_node_get_sup(interval_tree_node_t interval);
/**
 * The key assigned to the node (null when none).
 *
 * @param interval  the node
 * @return the key, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *interval_tree_node_get_key(interval_tree_node_t interval);

/**
 * Calls `key_handler(key, context)` on every node's key in preorder (node, left, right).
 *
 * @param interval     the tree
 * @param key_handler  called once per node
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`).
 * Cost: O(r). Since: 1.0.
 */
VARDELO_API void interval_tree_preorder(interval_tree_t interval,
                                        vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` on every node's key in order (left, node, right).
 *
 * @param interval     the tree
 * @param key_handler  called once per node
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`).
 * Cost: O(r). Since: 1.0.
 */
VARDELO_API void interval_tree_inorder(interval_tree_t interval, vardelo_key_handler_fn key_handler,
                                       void *context);
/**
 * Calls `key_handler(key, context)` on every node's key in reverse order (right, node, left).
 *
 * @param interval     the tree
 * @param key_handler  called once per node
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`).
 * Cost: O(r). Since: 1.0.
 */
VARDELO_API void interval_tree_reverse_inorder(interval_tree_t interval,
                                               vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` on every node's key in postorder (left, right, node).
 *
 * @param interval     the tree
 * @param key_handler  called once per node
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`).
 * Cost: O(r). Since: 1.0.
 */
VARDELO_API void interval_tree_postorder(interval_tree_t interval,
                                         vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` on every node's key level by level, left to right.
 *
 * @param interval     the tree
 * @param key_handler  called once per node
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`, or the queue cannot be allocated).
 * Cost: O(r). Since: 1.0.
 */
VARDELO_API void interval_tree_level_order(interval_tree_t interval,
                                           vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, depth, context)` right subtree, node, left subtree, the root at depth 0.
 *
 * @param interval     the tree
 * @param key_handler  called once per node
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`).
 * Cost: O(r). Since: 1.0.
 */
VARDELO_API void interval_tree_show_indented(interval_tree_t interval,
                                             vardelo_level_handler_fn key_handler, void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_INTERVAL_TREE_H */
