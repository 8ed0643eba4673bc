/* vardelo interval tree: a segment tree over a fixed range of integers chosen at creation,
 * kept as a complete binary tree in an array (the children of slot i are slots 2i + 1 and
 * 2i + 2). Every node covers a sub-range and holds one caller-owned key; assigning a key to a
 * range writes it into the nodes the range decomposes into and into every node above them. */
#ifndef VARDELO_INTERVAL_TREE_H
#define VARDELO_INTERVAL_TREE_H

#include "common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _interval_node_t {
    int32_t inf; /* first integer of the node's range */
    int32_t sup; /* last integer of the node's range (inclusive) */
    void *key;   /* key assigned to the node, null when none */
} _interval_node_t;

typedef struct _interval_node_t *interval_tree_node_t;

typedef struct _interval_tree_t {
    interval_tree_node_t *data; /* the slots; a slot outside the shape holds null */
    int32_t size;               /* number of slots in data */
} _interval_tree_t;

typedef struct _interval_tree_t *interval_tree_t;

/* A tree over [inf, sup], or null: sup below inf, or a range whose slot count does not fit a
 * 32-bit count, is refused with INVALID_INPUT; a failed allocation with NULL_POINTER. */
VARDELO_API interval_tree_t interval_tree_new(int32_t inf, int32_t sup);
VARDELO_API void interval_tree_delete(interval_tree_t interval_tree);

VARDELO_API void interval_tree_insert(interval_tree_t interval_tree, int32_t inf, int32_t sup,
                                      void *key);
VARDELO_API void interval_tree_remove(interval_tree_t interval_tree, int32_t inf, int32_t sup);
/* Hands the key of every node the range walk acts on to key_handler, children before parents. */
VARDELO_API void interval_tree_search(interval_tree_t interval_tree, int32_t inf, int32_t sup,
                                      vardelo_key_handler_fn key_handler, void *context);

VARDELO_API int32_t interval_tree_is_empty(interval_tree_t interval_tree);
VARDELO_API int32_t interval_tree_get_size(interval_tree_t interval_tree);
VARDELO_API void *interval_tree_get_data(interval_tree_t interval_tree);
VARDELO_API interval_tree_node_t interval_tree_get_node(interval_tree_t interval_tree,
                                                        int32_t index);

VARDELO_API interval_tree_node_t interval_tree_node_new(int32_t inf, int32_t sup, void *key);
VARDELO_API void interval_tree_node_delete(interval_tree_node_t interval);
VARDELO_API int32_t interval_tree_node_get_inf(interval_tree_node_t interval);
VARDELO_API int32_t interval_tree_node_get_sup(interval_tree_node_t interval);
VARDELO_API void *interval_tree_node_get_key(interval_tree_node_t interval);

VARDELO_API void interval_tree_preorder(interval_tree_t interval,
                                        vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void interval_tree_inorder(interval_tree_t interval, vardelo_key_handler_fn key_handler,
                                       void *context);
VARDELO_API void interval_tree_reverse_inorder(interval_tree_t interval,
                                               vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void interval_tree_postorder(interval_tree_t interval,
                                         vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void interval_tree_level_order(interval_tree_t interval,
                                           vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void interval_tree_show_indented(interval_tree_t interval,
                                             vardelo_level_handler_fn key_handler, void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_INTERVAL_TREE_H */
