/* vardelo queue: a double-ended queue of caller-owned keys on doubly linked nodes.
 *
 * The nodes link toward the front: each node's `next` is the node nearer the front and its
 * `prev` the node nearer the back, so `begin` (the front) has a null `next` and `end` (the back)
 * a null `prev`. With capacity_increment 1 (the default) the queue grows without bound and
 * capacity follows the largest size reached; with 0, pushes onto a queue whose size equals its
 * capacity store FULL. Pops return no key: read it first. */
#ifndef VARDELO_QUEUE_H
#define VARDELO_QUEUE_H

#include "common.h"
#include "iterator.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _queue_t {
    int32_t capacity;                    /* bound when capacity_increment is 0 */
    int32_t size;                        /* number of keys */
    int32_t capacity_increment;          /* 1: unbounded; 0: bounded by capacity */
    doubly_linked_list_iterator_t begin; /* the front (oldest key) */
    doubly_linked_list_iterator_t end;   /* the back (newest key) */
} _queue_t;

typedef struct _queue_t *queue_t;

VARDELO_API queue_t queue_new(int32_t capacity);
VARDELO_API void queue_delete(queue_t queue);
VARDELO_API void queue_push_back(queue_t queue, void *x);
VARDELO_API void queue_push_front(queue_t queue, void *x);
VARDELO_API void queue_pop_front(queue_t queue);
VARDELO_API void queue_pop_back(queue_t queue);
VARDELO_API void *queue_get_front(queue_t queue);
VARDELO_API void *queue_get_back(queue_t queue);
VARDELO_API int32_t queue_is_empty(queue_t queue);
VARDELO_API int32_t queue_is_full(queue_t queue);
VARDELO_API int32_t queue_get_size(queue_t queue);
VARDELO_API int32_t queue_get_capacity(queue_t queue);
VARDELO_API int32_t queue_get_capacity_increment(queue_t queue);
/* Accepts 0 or 1 only. */
VARDELO_API void queue_set_capacity_increment(queue_t queue, int32_t capacity_increment);
/* The front and back nodes (doubly_linked_list_iterator_t). */
VARDELO_API void *queue_get_begin(queue_t queue);
VARDELO_API void *queue_get_end(queue_t queue);
/* Raw writes of one field; the caller keeps the queue consistent. */
VARDELO_API void queue_set_begin(queue_t queue, void *begin);
VARDELO_API void queue_set_end(queue_t queue, void *end);
/* order 1: front to back; order -1: back to front; any other order visits nothing. */
VARDELO_API void queue_iterate(queue_t queue, vardelo_key_handler_fn key_handler, void *context,
                               int32_t order);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_QUEUE_H */
