/* vardelo skip list: an ordered set of caller-owned keys.
 *
 * A list is its head node: a node with a null key whose `level` is the list's maximum level.
 * Level 0 holds every node in ascending order of `compare`; each level above holds a subset of
 * the one below, in the same order. Keys that compare equal are refused. `compare` is always
 * called with a node's key first and the caller's key second. */
#ifndef VARDELO_SKIP_LIST_H
#define VARDELO_SKIP_LIST_H

#include "common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _skip_list_t {
    void *key;                  /* the caller's key; null in the head */
    int32_t level;              /* how many levels the node takes part in (at least 1) */
    struct _skip_list_t **next; /* next[i]: following node at level i, null at the level's end */
} _skip_list_t;

typedef struct _skip_list_t *skip_list_t;

/* An empty list whose nodes take part in at most `max_level` levels. */
VARDELO_API skip_list_t skip_list_new(int32_t max_level);
VARDELO_API void skip_list_delete(skip_list_t skip_list);
/* The key's new node; null without a report when an equal key is present. */
VARDELO_API skip_list_t skip_list_insert(skip_list_t skip_list, void *key,
                                         vardelo_compare_fn compare, void *context);
VARDELO_API skip_list_t skip_list_search(skip_list_t skip_list, void *key,
                                         vardelo_compare_fn compare, void *context);
/* 1 when a node was removed, 0 when there was none, -1 when refused. */
VARDELO_API int32_t skip_list_remove(skip_list_t skip_list, void *key, vardelo_compare_fn compare,
                                     void *context);
/* Every key in ascending order. */
VARDELO_API void skip_list_iterate(skip_list_t skip_list_, vardelo_key_handler_fn key_handler,
                                   void *context);
/* The keys of the nodes that take part in `level`, in ascending order. */
VARDELO_API void skip_list_iterate_level(skip_list_t skip_list_, int32_t level,
                                         vardelo_key_handler_fn key_handler, void *context);

VARDELO_API void skip_list_node_delete(skip_list_t skip_list);
VARDELO_API void *skip_list_node_get_key(skip_list_t skip_list);
VARDELO_API void skip_list_node_set_key(skip_list_t skip_list, void *key);
VARDELO_API int32_t skip_list_node_get_level(skip_list_t skip_list);
/* The node's link array (skip_list_t[level]). */
VARDELO_API void *skip_list_node_get_next(skip_list_t skip_list);
VARDELO_API void *skip_list_node_get_next_level(skip_list_t skip_list, int32_t level);

/**
 * Finds the first node whose key is not less than `key` (lower bound).
 *
 * @param skip_list the list's head
 * @param key       the key bounded; compared, never stored
 * @param compare   the list's order; called as compare(node's key, key, context)
 * @param context   handed to compare untouched
 * @return the node, or null when every key sorts below `key` or when refused; continue in
 *         order with skip_list_node_get_next_level(node, 0)
 * Errors: NULL_POINTER for a null list or compare. Finding nothing is not an error (no report).
 * Cost: O(log n) expected comparisons, no allocation. Since: 1.1.
 */
VARDELO_API skip_list_t skip_list_lower_bound(skip_list_t skip_list, void *key,
                                              vardelo_compare_fn compare, void *context);

/**
 * Finds the first node whose key sorts after `key` (upper bound).
 *
 * @param skip_list the list's head
 * @param key       the key bounded; compared, never stored
 * @param compare   the list's order; called as compare(node's key, key, context)
 * @param context   handed to compare untouched
 * @return the node, or null when no key sorts after `key` or when refused
 * Errors: NULL_POINTER for a null list or compare. Finding nothing is not an error (no report).
 * Cost: O(log n) expected comparisons, no allocation. Since: 1.1.
 */
VARDELO_API skip_list_t skip_list_upper_bound(skip_list_t skip_list, void *key,
                                              vardelo_compare_fn compare, void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_SKIP_LIST_H */
