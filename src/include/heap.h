/* vardelo heap: a binary min-heap of caller-owned keys kept in a vector.
 *
 * Slot 0 is the root; the children of slot i are slots 2i + 1 and 2i + 2. No key compares less
 * than its parent's under the `compare` that every reordering operation is given (the heap does
 * not keep it). Removal returns no key: read it with heap_get_min_key first. */
#ifndef VARDELO_HEAP_H
#define VARDELO_HEAP_H

#include "common.h"
#include "vector.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _heap_t {
    vector_t data; /* the keys in heap order */
} _heap_t;

typedef struct _heap_t *heap_t;

VARDELO_API heap_t heap_new(int32_t capacity);
/* A heap of capacity `size` holding data[0] .. data[size - 1], inserted in array order. */
VARDELO_API heap_t heap_create_heap(void **data, int32_t size, vardelo_compare_fn compare,
                                    void *context);
VARDELO_API void heap_delete(heap_t heap);
VARDELO_API void heap_insert(heap_t heap, void *key, vardelo_compare_fn compare, void *context);
VARDELO_API void *heap_get_min_key(heap_t heap);
VARDELO_API void heap_remove_min_key(heap_t heap, vardelo_compare_fn compare, void *context);
/* Replaces the key in slot `position`: sifted down when compare(old, new) < 0, else up (so a
 * key whose priority was lowered outside the heap can be passed as its own new value). */
VARDELO_API void heap_change_key_by_position(heap_t heap, int32_t position, void *new_key_value,
                                             vardelo_compare_fn compare, void *context);
/* The same for the first slot whose key k gives compare(k, key_value, context) == 0. */
VARDELO_API void heap_change_key_by_value(heap_t heap, void *key_value, void *new_key_value,
                                          vardelo_compare_fn compare, void *context);
VARDELO_API int32_t heap_is_empty(heap_t heap);
VARDELO_API int32_t heap_is_full(heap_t heap);
VARDELO_API int32_t heap_get_size(heap_t heap);
VARDELO_API int32_t heap_get_capacity(heap_t heap);
VARDELO_API int32_t heap_get_capacity_increment(heap_t heap);
/* 0 makes the heap bounded. */
VARDELO_API void heap_set_capacity_increment(heap_t heap, int32_t capacity_increment);
/* The heap's vector_t. */
VARDELO_API void *heap_get_data(heap_t heap);
/* Visits the keys in storage order (slot 0 upward), not sorted. */
VARDELO_API void heap_iterate(heap_t heap, vardelo_key_handler_fn key_handler, void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_HEAP_H */
