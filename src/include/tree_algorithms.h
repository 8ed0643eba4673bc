/** vardelo tree walks: depth-first (pre-order) and breadth-first walks over general trees,
 * handing each node's key to a callback.
 * @file
 */
#ifndef VARDELO_TREE_ALGORITHMS_H
#define VARDELO_TREE_ALGORITHMS_H

#include "common.h"
#include "tree.h"

/**
 * @defgroup vardelo_tree_algorithms General tree walks
 * Depth-first (pre-order) and breadth-first walks over general trees (@ref vardelo_tree), handing
 * each node's key to a callback. Neither recurses per level. With a log attached both write trace
 * lines for the nodes they reach. Reports name `src/tree_algorithms`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Calls `key_handler(key, context)` in pre-order: a node, then its children's subtrees in order.
 *
 * An empty entry in a children container writes a NULL_POINTER report line.
 *
 * @param tree         the root
 * @param key_handler  called once per node
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`); MEMORY_ALLOCATION (the path cannot
 * grow).
 * Cost: O(n), O(height) extra memory. Since: 1.0.
 */
VARDELO_API void tree_dfs_iterate(tree_t tree, vardelo_key_handler_fn key_handler, void *context);
/**
 * Calls `key_handler(key, context)` level by level, each node's children in order.
 *
 * @param tree         the root
 * @param key_handler  called once per node
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null tree, null `key_handler`, the queue cannot grow).
 * Cost: O(n), a queue of at most one level and a half. Since: 1.0.
 */
VARDELO_API void tree_bfs_iterate(tree_t tree, vardelo_key_handler_fn key_handler, void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_TREE_ALGORITHMS_H */
