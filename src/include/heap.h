/** vardelo heap: a binary min-heap of caller-owned keys kept in a vector.
 *
 * Slot 0 is the root; the children of slot i are slots 2i + 1 and 2i + 2. No key compares less
 * than its parent's under the `compare` that every reordering operation is given (the heap does
 * not keep it). Removal returns no key: read it with heap_get_min_key first.
 * @file
 */
#ifndef VARDELO_HEAP_H
#define VARDELO_HEAP_H

#include "common.h"
#include "vector.h"

/**
 * @defgroup vardelo_heap Heap
 * A binary min-heap of caller-owned keys kept in a vector (slot 0 is the root).
 *
 * The children of slot i are slots 2i + 1 and 2i + 2; no key compares less than its parent's
 * under the `compare` that every reordering operation is given (the heap does not keep it, so
 * pass the same one each time). The heap owns its record and vector; the keys stay the caller's.
 * Growth and bounds are the vector's. Removal returns no key: read it with heap_get_min_key first.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The heap record. Since: 1.0.
 */
typedef struct _heap_t {
    vector_t data; /**< the keys in heap order */
} _heap_t;

/**
 * Handle of a heap. Since: 1.0.
 */
typedef struct _heap_t *heap_t;

/**
 * Creates an empty heap of `capacity` slots that grows by `capacity` slots when full.
 *
 * @param capacity  at least 1
 * @return the heap (the caller's; release with heap_delete), or null when refused
 *
 * Errors: INVALID_INPUT (`capacity` <= 0); NULL_POINTER (the record cannot be allocated); the
 * vector's MEMORY_ALLOCATION when its slots cannot be had.
 * Cost: O(capacity). Since: 1.0.
 */
VARDELO_API heap_t heap_new(int32_t capacity);
/**
 * A heap of capacity `size` holding `data[0]` to `data[size - 1]`, inserted in array order.
 *
 * @param data     the keys; the array stays the caller's, the keys are stored as given
 * @param size     number of keys, at least 1
 * @param compare  orders keys
 * @param context  handed to `compare` untouched
 * @return the heap (the caller's), or null when refused
 *
 * Errors: NULL_POINTER (null `data`, null `compare`, the record cannot be allocated);
 * INVALID_INPUT (`size` <= 0); MEMORY_ALLOCATION (the vector cannot be had).
 * Cost: O(size log size) comparisons. Since: 1.0.
 */
VARDELO_API heap_t heap_create_heap(void **data, int32_t size, vardelo_compare_fn compare,
                                    void *context);
/**
 * Releases the heap and its vector; the keys are not touched.
 *
 * @param heap  the heap; invalid afterwards
 *
 * Errors: NULL_POINTER (null heap).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void heap_delete(heap_t heap);
/**
 * Inserts `key` and sifts it up.
 *
 * @param heap     the heap
 * @param key      stored as given; the heap never frees it
 * @param compare  orders keys; may be null only for the first key
 * @param context  handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null heap, null `compare` on a non-empty heap, growth failed); FULL
 * (full with an increment of 0).
 * Cost: O(log n) comparisons, O(n) when the vector grows. Since: 1.0.
 */
VARDELO_API void heap_insert(heap_t heap, void *key, vardelo_compare_fn compare, void *context);
/**
 * The least key (slot 0), left in the heap.
 *
 * @param heap  the heap
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null heap); INVALID_INPUT (empty heap).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *heap_get_min_key(heap_t heap);
/**
 * Removes the least key (not returned: read it first) and restores the heap order.
 *
 * @param heap     the heap
 * @param compare  orders keys
 * @param context  handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null heap, null `compare`); EMPTY (empty heap).
 * Cost: O(log n) comparisons. Since: 1.0.
 */
VARDELO_API void heap_remove_min_key(heap_t heap, vardelo_compare_fn compare, void *context);
/**
 * Replaces the key in slot `position` and restores the heap order.
 *
 * The new key is sifted down when `compare(old, new, context) < 0`, else up, so a key whose
 * priority was lowered outside the heap can be passed as its own new value.
 *
 * @param heap           the heap
 * @param position       0 to size - 1
 * @param new_key_value  stored as given
 * @param compare        orders keys
 * @param context        handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null heap, null `compare`); INVALID_INPUT (position < 0, checked before
 * `compare`, or >= size).
 * Cost: O(log n) comparisons. Since: 1.0.
 */
VARDELO_API void heap_change_key_by_position(heap_t heap, int32_t position, void *new_key_value,
                                             vardelo_compare_fn compare, void *context);
/**
 * heap_change_key_by_position for the first slot whose key k gives
 * `compare(k, key_value, context) == 0`.
 *
 * @param heap           the heap
 * @param key_value      the key looked for
 * @param new_key_value  stored as given
 * @param compare        equality test and order
 * @param context        handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null heap, null `compare`); INVALID_INPUT (absent key).
 * Cost: O(n) for the search, then O(log n). Since: 1.0.
 */
VARDELO_API void heap_change_key_by_value(heap_t heap, void *key_value, void *new_key_value,
                                          vardelo_compare_fn compare, void *context);
/**
 * Whether the heap holds no key.
 *
 * @param heap  the heap
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null heap).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t heap_is_empty(heap_t heap);
/**
 * Whether size equals capacity, whether or not the heap could grow.
 *
 * @param heap  the heap
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null heap).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t heap_is_full(heap_t heap);
/**
 * Number of keys.
 *
 * @param heap  the heap
 * @return the size, or -1 when refused
 *
 * Errors: NULL_POINTER (null heap).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t heap_get_size(heap_t heap);
/**
 * Number of slots of the heap's vector.
 *
 * @param heap  the heap
 * @return the capacity, or -1 when refused
 *
 * Errors: NULL_POINTER (null heap).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t heap_get_capacity(heap_t heap);
/**
 * Number of slots added when an insertion finds the heap full (0: bounded).
 *
 * @param heap  the heap
 * @return the increment, or -1 when refused
 *
 * Errors: NULL_POINTER (null heap).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t heap_get_capacity_increment(heap_t heap);
/**
 * Sets the growth step; 0 makes the heap bounded.
 *
 * @param heap                the heap
 * @param capacity_increment  0 or more
 *
 * Errors: NULL_POINTER (null heap); INVALID_INPUT (negative increment).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void heap_set_capacity_increment(heap_t heap, int32_t capacity_increment);
/**
 * The heap's vector_t, keys in heap order.
 *
 * @param heap  the heap
 * @return the vector, still owned by the heap; null when refused
 *
 * Errors: NULL_POINTER (null heap).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *heap_get_data(heap_t heap);
/**
 * Calls `key_handler(key, context)` in storage order (slot 0 upward), not sorted.
 *
 * @param heap         the heap
 * @param key_handler  called once per key
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null heap, null `key_handler`).
 * Cost: O(n) handler calls. Since: 1.0.
 */
VARDELO_API void heap_iterate(heap_t heap, vardelo_key_handler_fn key_handler, void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_HEAP_H */
