/* vardelo tree walks: depth-first (pre-order) and breadth-first walks over general trees,
 * handing each node's key to a callback. */
#ifndef VARDELO_TREE_ALGORITHMS_H
#define VARDELO_TREE_ALGORITHMS_H

#include "common.h"
#include "tree.h"

#ifdef __cplusplus
extern "C" {
#endif

VARDELO_API void tree_dfs_iterate(tree_t tree, vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void tree_bfs_iterate(tree_t tree, vardelo_key_handler_fn key_handler, void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_TREE_ALGORITHMS_H */
