/* vardelo vector: a growable array of caller-owned key pointers.
 *
 * Keys occupy slots 0 to size - 1. A full vector grows by capacity_increment slots (arithmetic
 * growth); with an increment of 0 it is bounded and refuses pushes with FULL. */
#ifndef VARDELO_VECTOR_H
#define VARDELO_VECTOR_H

#include "common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _vector_t {
    int32_t capacity;           /* number of slots in data */
    int32_t size;               /* number of keys held */
    int32_t capacity_increment; /* slots added when a push finds the vector full; 0 = bounded */
    void **data;                /* the slots */
} _vector_t;

typedef struct _vector_t *vector_t;

VARDELO_API vector_t vector_new(int32_t capacity);
VARDELO_API void vector_delete(vector_t vector);

VARDELO_API int32_t vector_get_capacity(vector_t vector);
VARDELO_API int32_t vector_get_size(vector_t vector);
VARDELO_API int32_t vector_get_capacity_increment(vector_t vector);
VARDELO_API void *vector_get_internal_representation(vector_t vector);
VARDELO_API void vector_set_size(vector_t vector, int32_t new_size);
VARDELO_API void vector_set_capacity_increment(vector_t vector, int32_t new_capacity_increment);

VARDELO_API void *vector_get_key_at(vector_t vector, int32_t position);
VARDELO_API void vector_set_key_at(vector_t vector, int32_t position, void *key);
VARDELO_API void vector_swap(vector_t vector, int32_t index1, int32_t index2);
VARDELO_API void vector_clear(vector_t vector);

VARDELO_API void vector_push_back(vector_t vector, void *key);
VARDELO_API void vector_push_front(vector_t vector, void *key);
/* Inserts `key` before the first key equal to `another_key` (at the front when there is none). */
VARDELO_API void vector_push_before(vector_t vector, void *key, void *another_key,
                                    vardelo_compare_fn compare, void *context);
/* Inserts `E` after the first key equal to `F` (at the back when there is none). */
VARDELO_API void vector_push_after(vector_t vector, void *E, void *F, vardelo_compare_fn compare,
                                   void *context);

VARDELO_API void *vector_pop_back(vector_t vector);
VARDELO_API void *vector_pop_front(vector_t vector);
VARDELO_API void *vector_remove_key_at(vector_t vector, int32_t index);
VARDELO_API void *vector_remove_key(vector_t vector, void *key, vardelo_compare_fn compare,
                                    void *context);

/* Index of the first key k with compare(k, key, context) == 0, else -1. */
VARDELO_API int32_t vector_search(vector_t vector, void *key, vardelo_compare_fn compare,
                                  void *context);
VARDELO_API int8_t vector_is_empty(vector_t vector);
VARDELO_API int8_t vector_is_full(vector_t vector);
VARDELO_API void vector_iterate(vector_t vector, vardelo_key_handler_fn key_handler, void *context);
VARDELO_API void *vector_min(vector_t vector, vardelo_compare_fn compare, void *context);
VARDELO_API void *vector_max(vector_t vector, vardelo_compare_fn compare, void *context);
VARDELO_API void vector_sort(vector_t vector, vardelo_compare_fn compare, void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_VECTOR_H */
