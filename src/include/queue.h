/** vardelo queue: a double-ended queue of caller-owned keys on doubly linked nodes.
 *
 * The nodes link toward the front: each node's `next` is the node nearer the front and its
 * `prev` the node nearer the back, so `begin` (the front) has a null `next` and `end` (the back)
 * a null `prev`. With capacity_increment 1 (the default) the queue grows without bound and
 * capacity follows the largest size reached; with 0, pushes onto a queue whose size equals its
 * capacity store FULL. Pops return no key: read it first.
 * @file
 */
#ifndef VARDELO_QUEUE_H
#define VARDELO_QUEUE_H

#include "common.h"
#include "iterator.h"

/**
 * @defgroup vardelo_queue Queue
 * A double-ended queue of caller-owned keys on doubly linked nodes.
 *
 * The nodes link toward the front: `next` is the node nearer the front, `prev` the one nearer the
 * back. The queue owns its record and nodes; keys stay the caller's. With capacity_increment 1
 * (the default) it grows without bound and `capacity` follows the largest size reached; with 0 a
 * push onto a queue whose size equals its capacity is refused. Pops return no key: read it
 * first. No operation writes a trace line.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The queue record; callers may read its fields. Since: 1.0.
 */
typedef struct _queue_t {
    int32_t capacity;                    /**< bound when capacity_increment is 0 */
    int32_t size;                        /**< number of keys */
    int32_t capacity_increment;          /**< 1: unbounded; 0: bounded by capacity */
    doubly_linked_list_iterator_t begin; /**< the front (oldest key) */
    doubly_linked_list_iterator_t end;   /**< the back (newest key) */
} _queue_t;

/**
 * Handle of a queue. Since: 1.0.
 */
typedef struct _queue_t *queue_t;

/**
 * Creates an empty unbounded queue (increment 1) with the given capacity.
 *
 * @param capacity  at least 1; the bound once the increment is set to 0
 * @return the queue (the caller's; release with queue_delete), or null when refused
 *
 * Errors: INVALID_INPUT (`capacity` <= 0); NULL_POINTER (the record cannot be allocated).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API queue_t queue_new(int32_t capacity);
/**
 * Releases every node and the record; the keys are not touched.
 *
 * @param queue  the queue; invalid afterwards
 *
 * Errors: NULL_POINTER (null queue).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void queue_delete(queue_t queue);
/**
 * Adds `x` at the back.
 *
 * @param queue  the queue
 * @param x      stored as given; the queue never frees it
 *
 * Errors: NULL_POINTER (null queue, or the node cannot be allocated); FULL (bounded and full,
 * stored without a report line).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void queue_push_back(queue_t queue, void *x);
/**
 * Adds `x` at the front.
 *
 * @param queue  the queue
 * @param x      stored as given
 *
 * Errors: NULL_POINTER (null queue, or the node cannot be allocated: reported by `src/iterator`);
 * FULL (bounded and full, stored without a report line).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void queue_push_front(queue_t queue, void *x);
/**
 * Removes and releases the front node; its key is not returned.
 *
 * @param queue  the queue
 *
 * Errors: NULL_POINTER (null queue: two report lines); EMPTY (empty queue); INVALID_INPUT (a
 * one-key queue whose ends differ, left so by the raw setters).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void queue_pop_front(queue_t queue);
/**
 * Removes and releases the back node; its key is not returned.
 *
 * @param queue  the queue
 *
 * Errors: NULL_POINTER (null queue: two report lines); EMPTY (empty queue); INVALID_INPUT (a
 * one-key queue whose ends differ, left so by the raw setters).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void queue_pop_back(queue_t queue);
/**
 * The key at the front.
 *
 * @param queue  the queue
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null queue; an empty queue is refused by the node module, naming
 * `src/iterator`).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *queue_get_front(queue_t queue);
/**
 * The key at the back.
 *
 * @param queue  the queue
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null queue; an empty queue is refused by the node module, naming
 * `src/iterator`).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *queue_get_back(queue_t queue);
/**
 * Whether the queue holds no key.
 *
 * @param queue  the queue
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null queue).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t queue_is_empty(queue_t queue);
/**
 * Whether size equals capacity (always true of an unbounded queue at its largest size so far).
 *
 * @param queue  the queue
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null queue).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t queue_is_full(queue_t queue);
/**
 * Number of keys.
 *
 * @param queue  the queue
 * @return the size, or -1 when refused
 *
 * Errors: NULL_POINTER (null queue).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t queue_get_size(queue_t queue);
/**
 * The capacity: the bound of a bounded queue, the largest size reached of an unbounded one.
 *
 * @param queue  the queue
 * @return the capacity, or -1 when refused
 *
 * Errors: NULL_POINTER (null queue).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t queue_get_capacity(queue_t queue);
/**
 * 1 for an unbounded queue, 0 for a bounded one.
 *
 * @param queue  the queue
 * @return the increment, or -1 when refused
 *
 * Errors: NULL_POINTER (null queue).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t queue_get_capacity_increment(queue_t queue);
/**
 * Makes the queue unbounded (1) or bounded by its capacity (0).
 *
 * @param queue               the queue
 * @param capacity_increment  0 or 1
 *
 * Errors: NULL_POINTER (null queue); INVALID_INPUT (another value, stored without a report line).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void queue_set_capacity_increment(queue_t queue, int32_t capacity_increment);
/**
 * The front node (a doubly_linked_list_iterator_t), null when empty.
 *
 * @param queue  the queue
 * @return the node, still owned by the queue; null when empty or refused
 *
 * Errors: NULL_POINTER (null queue).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *queue_get_begin(queue_t queue);
/**
 * The back node (a doubly_linked_list_iterator_t), null when empty.
 *
 * @param queue  the queue
 * @return the node, still owned by the queue; null when empty or refused
 *
 * Errors: NULL_POINTER (null queue).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *queue_get_end(queue_t queue);
/**
 * Writes the front-node field and nothing else; the caller keeps the queue consistent.
 *
 * @param queue  the queue
 * @param begin  the new front node
 *
 * Errors: NULL_POINTER (null queue).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void queue_set_begin(queue_t queue, void *begin);
/**
 * Writes the back-node field and nothing else; the caller keeps the queue consistent.
 *
 * @param queue  the queue
 * @param end    the new back node
 *
 * Errors: NULL_POINTER (null queue).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void queue_set_end(queue_t queue, void *end);
/**
 * Calls `key_handler(key, context)` front to back (`order` 1) or back to front (`order` -1).
 *
 * Any other order visits nothing and stores no code.
 *
 * @param queue        the queue
 * @param key_handler  called once per key
 * @param context      handed to `key_handler` untouched
 * @param order        1 or -1
 *
 * Errors: NULL_POINTER (null queue, null `key_handler`).
 * Cost: O(n) handler calls. Since: 1.0.
 */
VARDELO_API void queue_iterate(queue_t queue, vardelo_key_handler_fn key_handler, void *context,
                               int32_t order);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_QUEUE_H */
