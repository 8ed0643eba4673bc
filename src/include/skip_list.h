/** vardelo skip list: an ordered set of caller-owned keys.
 *
 * A list is its head node: a node with a null key whose `level` is the list's maximum level.
 * Level 0 holds every node in ascending order of `compare`; each level above holds a subset of
 * the one below, in the same order. Keys that compare equal are refused. `compare` is always
 * called with a node's key first and the caller's key second.
 * @file
 */
#ifndef VARDELO_SKIP_LIST_H
#define VARDELO_SKIP_LIST_H

#include "common.h"

/**
 * @defgroup vardelo_skip_list Skip list
 * An ordered set of caller-owned keys with expected O(log n) search, insertion and removal.
 *
 * A list is its head node: a node with a null key whose `level` is the list's maximum level.
 * Level 0 holds every node in ascending order of `compare`; each level above holds a subset of the
 * one below. A new node's height starts at 1 and grows while _rand() returns an odd number (1/2,
 * 1/4, ...), capped at the maximum level, so the cost stays logarithmic while n is below about 2
 * to the maximum level and grows toward linear beyond. Keys that compare equal are refused.
 * `compare` is always called with a node's key first and the caller's key second. The list owns
 * its nodes; keys stay the caller's. Reports name `src/skip_list`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** A skip-list node (the head node is the list). Since: 1.0. */
typedef struct _skip_list_t {
    void *key;                  /**< the caller's key; null in the head */
    int32_t level;              /**< how many levels the node takes part in (at least 1) */
    struct _skip_list_t **next; /**< next[i]: following node at level i, null at the level's end */
} _skip_list_t;

/** Handle of a skip list (its head node) or of one of its nodes. Since: 1.0. */
typedef struct _skip_list_t *skip_list_t;

/**
 * Creates an empty list whose nodes take part in at most `max_level` levels.
 *
 * @param max_level  at least 1; about log2 of the largest expected size
 * @return the head (the caller's; release with skip_list_delete), or null when refused
 *
 * Errors: INVALID_INPUT (`max_level` <= 0); NULL_POINTER (the head cannot be allocated; its link
 * array failing is stored without a report line).
 * Cost: O(max_level). Since: 1.0.
 */
VARDELO_API skip_list_t skip_list_new(int32_t max_level);
/**
 * Releases every node and the head; the keys are not touched.
 *
 * @param skip_list  the head; invalid afterwards
 *
 * Errors: NULL_POINTER (null list).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void skip_list_delete(skip_list_t skip_list);
/**
 * Inserts `key` in a new node of random height.
 *
 * @param skip_list  the head
 * @param key        stored as given; never freed
 * @param compare    orders keys
 * @param context    handed to `compare` untouched
 * @return the new node, or null (an equal key present: no report; refused; out of memory)
 *
 * Errors: NULL_POINTER (null list, null `compare`, or the node or scratch cannot be allocated).
 * Cost: expected O(log n) comparisons. Since: 1.0.
 */
VARDELO_API skip_list_t skip_list_insert(skip_list_t skip_list, void *key,
                                         vardelo_compare_fn compare, void *context);
/**
 * The node holding a key equal to `key`.
 *
 * @param skip_list  the head
 * @param key        the key looked for
 * @param compare    orders keys
 * @param context    handed to `compare` untouched
 * @return the node, or null when absent (no report) or refused
 *
 * Errors: NULL_POINTER (null list, null `compare`).
 * Cost: expected O(log n) comparisons. Since: 1.0.
 */
VARDELO_API skip_list_t skip_list_search(skip_list_t skip_list, void *key,
                                         vardelo_compare_fn compare, void *context);
/**
 * Removes and releases the node holding a key equal to `key`; the key is not released.
 *
 * @param skip_list  the head
 * @param key        the key looked for
 * @param compare    orders keys
 * @param context    handed to `compare` untouched
 * @return 1 when a node was removed, 0 when there was none (no report), -1 when refused
 *
 * Errors: NULL_POINTER (null list, null `compare`, the scratch cannot be allocated).
 * Cost: expected O(log n) comparisons. Since: 1.0.
 */
VARDELO_API int32_t skip_list_remove(skip_list_t skip_list, void *key, vardelo_compare_fn compare,
                                     void *context);
/**
 * Calls `key_handler(key, context)` on every key in ascending order.
 *
 * @param skip_list_   the head
 * @param key_handler  called once per key
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null list, null `key_handler`).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void skip_list_iterate(skip_list_t skip_list_, vardelo_key_handler_fn key_handler,
                                   void *context);
/**
 * Calls `key_handler(key, context)` on the keys of the nodes taking part in `level`, ascending.
 *
 * @param skip_list_   the head
 * @param level        0 to the maximum level - 1
 * @param key_handler  called once per key of that level
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null list, null `key_handler`); INVALID_INPUT (level out of range).
 * Cost: O(nodes of that level). Since: 1.0.
 */
VARDELO_API void skip_list_iterate_level(skip_list_t skip_list_, int32_t level,
                                         vardelo_key_handler_fn key_handler, void *context);

/**
 * Releases one node and its link array (not its key, not its neighbours' links to it).
 *
 * @param skip_list  the node
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void skip_list_node_delete(skip_list_t skip_list);
/**
 * The node's key (null in the head).
 *
 * @param skip_list  the node
 * @return the key, or null
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *skip_list_node_get_key(skip_list_t skip_list);
/**
 * Overwrites the node's key; the caller keeps the order.
 *
 * @param skip_list  the node
 * @param key        stored as given
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void skip_list_node_set_key(skip_list_t skip_list, void *key);
/**
 * How many levels the node takes part in (the maximum level for the head).
 *
 * @param skip_list  the node
 * @return the level, or -1 when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t skip_list_node_get_level(skip_list_t skip_list);
/**
 * The node's link array (a skip_list_t[level]), still the node's.
 *
 * @param skip_list  the node
 * @return the array, or null when refused
 *
 * Errors: NULL_POINTER (null node).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *skip_list_node_get_next(skip_list_t skip_list);
/**
 * The following node at `level` (null at the level's end).
 *
 * @param skip_list  the node
 * @param level      0 to the node's level - 1
 * @return the node, or null
 *
 * Errors: NULL_POINTER (null node); INVALID_INPUT (level out of range).
 * Cost: O(1). Since: 1.0.
 */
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

/** @} */

#endif /* VARDELO_SKIP_LIST_H */
