/** vardelo vector: a growable array of caller-owned key pointers.
 *
 * Keys occupy slots 0 to size - 1. A full vector grows by capacity_increment slots (arithmetic
 * growth); with an increment of 0 it is bounded and refuses pushes with FULL.
 * @file
 */
#ifndef VARDELO_VECTOR_H
#define VARDELO_VECTOR_H

#include "common.h"

/**
 * @defgroup vardelo_vector Vector
 * A growable array of caller-owned key pointers (`vector_t`).
 *
 * The vector owns its record and its slot array; the keys stay the caller's and are never
 * released or examined, only handed to the caller's callbacks. A key equals a searched key when
 * `compare(stored, searched, context)` returns 0. No operation writes a trace line. Growth adds
 * `capacity_increment` slots (arithmetic, not geometric), so a caller expecting many pushes raises
 * the increment; with an increment of 0 the vector is bounded.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The vector record; callers may read its fields, and the layout is part of the interface.
 * Invariants: 0 <= size <= capacity, capacity >= 1, capacity_increment >= 0. Since: 1.0.
 */
typedef struct _vector_t {
    int32_t capacity;           /**< number of slots in data */
    int32_t size;               /**< number of keys held */
    int32_t capacity_increment; /**< slots added when a push finds the vector full; 0 = bounded */
    void **data;                /**< the slots */
} _vector_t;

/**
 * Handle of a vector: a pointer to its `_vector_t` record. Since: 1.0.
 */
typedef struct _vector_t *vector_t;

/**
 * Creates an empty vector of `capacity` null slots that grows by `capacity` slots when full.
 *
 * @param capacity  number of slots; must be at least 1 (also the initial growth step)
 * @return the new vector (owned by the caller, released with vector_delete), or null when refused
 *
 * Errors: INVALID_INPUT (`capacity` <= 0); MEMORY_ALLOCATION (the record or, without a report
 * line, the slot array cannot be allocated).
 * Cost: O(capacity). Since: 1.0.
 */
VARDELO_API vector_t vector_new(int32_t capacity);
/**
 * Releases the vector's slot array and record; the keys are not touched.
 *
 * @param vector  the vector; invalid afterwards
 *
 * Errors: NULL_POINTER (null handle).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vector_delete(vector_t vector);

/**
 * Number of slots the vector has.
 *
 * @param vector  the vector
 * @return the capacity, or -1 when refused
 *
 * Errors: NULL_POINTER (null handle).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t vector_get_capacity(vector_t vector);
/**
 * Number of keys the vector holds.
 *
 * @param vector  the vector
 * @return the size, or -1 when refused
 *
 * Errors: NULL_POINTER (null handle).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t vector_get_size(vector_t vector);
/**
 * Number of slots a push adds when it finds the vector full (0: bounded).
 *
 * @param vector  the vector
 * @return the growth step, or 0 when refused
 *
 * Errors: NULL_POINTER (null handle).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t vector_get_capacity_increment(vector_t vector);
/**
 * The slot array itself (keys in slots 0 to size - 1).
 *
 * @param vector  the vector
 * @return the array, still owned by the vector and valid only until the next growing push or
 *         vector_delete; null when refused
 *
 * Errors: NULL_POINTER (null handle).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *vector_get_internal_representation(vector_t vector);
/**
 * Sets the number of keys; every slot that enters or leaves the content is set to null.
 *
 * @param vector    the vector
 * @param new_size  0 to capacity
 *
 * Errors: NULL_POINTER (null handle); INVALID_INPUT (`new_size` < 0 or > capacity).
 * Cost: O(|new_size - size|). Since: 1.0.
 */
VARDELO_API void vector_set_size(vector_t vector, int32_t new_size);
/**
 * Sets the number of slots added when a push finds the vector full; 0 makes it bounded.
 *
 * @param vector                  the vector
 * @param new_capacity_increment  0 or more
 *
 * Errors: NULL_POINTER (null handle, and also a negative increment).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vector_set_capacity_increment(vector_t vector, int32_t new_capacity_increment);

/**
 * The key in slot `position`.
 *
 * @param vector    the vector
 * @param position  0 to size - 1
 * @return the key (still the caller's), or null when refused
 *
 * Errors: INVALID_INPUT (null handle, negative position, position >= size).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *vector_get_key_at(vector_t vector, int32_t position);
/**
 * Overwrites slot `position` with `key`; the previous key is not released.
 *
 * @param vector    the vector
 * @param position  0 to size - 1
 * @param key       stored as given
 *
 * Errors: NULL_POINTER (null handle); INVALID_INPUT (position < 0 or >= size).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vector_set_key_at(vector_t vector, int32_t position, void *key);
/**
 * Exchanges the keys of two slots (equal indices allowed).
 *
 * @param vector  the vector
 * @param index1  0 to size - 1
 * @param index2  0 to size - 1
 *
 * Errors: NULL_POINTER (null handle); INVALID_INPUT (either index out of 0 to size - 1).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vector_swap(vector_t vector, int32_t index1, int32_t index2);
/**
 * Empties the vector (slots nulled, size 0); capacity and increment stay, the keys are not
 * released.
 *
 * @param vector  the vector
 *
 * Errors: NULL_POINTER (null handle).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void vector_clear(vector_t vector);

/**
 * Appends `key`, growing the vector by `capacity_increment` slots when it is full.
 *
 * @param vector  the vector
 * @param key     stored as given; the vector never frees it
 *
 * Errors: NULL_POINTER (null handle, or the larger slot array cannot be had: the vector is then
 * unchanged); FULL (full with an increment of 0).
 * Cost: O(1), O(n) when it grows (growth is arithmetic, so n pushes cost O(n^2 / increment)).
 * Since: 1.0.
 */
VARDELO_API void vector_push_back(vector_t vector, void *key);
/**
 * Inserts `key` at slot 0, moving every key one slot up; grows as vector_push_back.
 *
 * @param vector  the vector
 * @param key     stored as given
 *
 * Errors: NULL_POINTER (null handle, or growth failed); FULL (full with an increment of 0).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void vector_push_front(vector_t vector, void *key);
/**
 * Inserts `key` before the first key equal to `another_key`, or at the front when there is none.
 *
 * The search is made before the capacity test; growth and its errors are vector_push_back's.
 *
 * @param vector       the vector
 * @param key          stored as given
 * @param another_key  the reference key looked for
 * @param compare      `compare(stored, another_key, context)` returns 0 on equality
 * @param context      handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null handle, null `compare`, growth failed); FULL (full, increment 0).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void vector_push_before(vector_t vector, void *key, void *another_key,
                                    vardelo_compare_fn compare, void *context);
/**
 * Inserts `E` after the first key equal to `F`, or at the back when there is none.
 *
 * The search is made before the capacity test; growth and its errors are vector_push_back's.
 *
 * @param vector   the vector
 * @param E        the key to insert, stored as given
 * @param F        the reference key looked for
 * @param compare  `compare(stored, F, context)` returns 0 on equality
 * @param context  handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null handle, null `compare`, growth failed); FULL (full, increment 0).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void vector_push_after(vector_t vector, void *E, void *F, vardelo_compare_fn compare,
                                   void *context);

/**
 * Removes and returns the last key (the slot it leaves is not nulled).
 *
 * @param vector  the vector
 * @return the key, back in the caller's hands, or null when refused
 *
 * Errors: NULL_POINTER (null handle, and also an empty vector).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *vector_pop_back(vector_t vector);
/**
 * Removes and returns the key of slot 0, moving the others one slot down.
 *
 * @param vector  the vector
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null handle); ELEMENT_NOT_FOUND (empty vector; unlike vector_pop_back).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void *vector_pop_front(vector_t vector);
/**
 * Removes and returns the key of slot `index`, moving the later keys one slot down.
 *
 * @param vector  the vector
 * @param index   0 to size - 1
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null handle); ELEMENT_NOT_FOUND (index < 0 or >= size).
 * Cost: O(n - index). Since: 1.0.
 */
VARDELO_API void *vector_remove_key_at(vector_t vector, int32_t index);
/**
 * Removes the first key equal to `key` and returns it: vector_search then vector_remove_key_at.
 *
 * @param vector   the vector
 * @param key      the key looked for
 * @param compare  `compare(stored, key, context)` returns 0 on equality
 * @param context  handed to `compare` untouched
 * @return the stored key, or null when refused or absent
 *
 * Errors: ELEMENT_NOT_FOUND (absent key); a null handle gives two NULL_POINTER report lines, a
 * null `compare` a NULL_POINTER line followed by an ELEMENT_NOT_FOUND line.
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void *vector_remove_key(vector_t vector, void *key, vardelo_compare_fn compare,
                                    void *context);

/**
 * Index of the first key k with `compare(k, key, context) == 0`.
 *
 * @param vector   the vector
 * @param key      the key looked for
 * @param compare  equality test, called on slots 0 upward until it returns 0
 * @param context  handed to `compare` untouched
 * @return the index, or -1 when absent (no report, code untouched) or refused
 *
 * Errors: NULL_POINTER (null handle, null `compare`).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t vector_search(vector_t vector, void *key, vardelo_compare_fn compare,
                                  void *context);
/**
 * Whether the vector holds no key.
 *
 * @param vector  the vector
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null handle).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t vector_is_empty(vector_t vector);
/**
 * Whether size equals capacity, whether or not the vector could grow.
 *
 * @param vector  the vector
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null handle).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t vector_is_full(vector_t vector);
/**
 * Calls `key_handler(key, context)` on slots 0 upward.
 *
 * The size is read again before each step, so a handler that changes it changes the range.
 *
 * @param vector       the vector
 * @param key_handler  called once per key
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null handle, null `key_handler`).
 * Cost: O(n) handler calls. Since: 1.0.
 */
VARDELO_API void vector_iterate(vector_t vector, vardelo_key_handler_fn key_handler, void *context);
/**
 * The least key; of equal least keys the one in the lowest slot.
 *
 * @param vector   the vector
 * @param compare  orders keys; not called for a vector of one key
 * @param context  handed to `compare` untouched
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null handle, null `compare`); EMPTY (empty vector).
 * Cost: O(n) comparisons. Since: 1.0.
 */
VARDELO_API void *vector_min(vector_t vector, vardelo_compare_fn compare, void *context);
/**
 * The greatest key; of equal greatest keys the one in the lowest slot.
 *
 * @param vector   the vector
 * @param compare  orders keys; not called for a vector of one key
 * @param context  handed to `compare` untouched
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null handle, null `compare`); EMPTY (empty vector).
 * Cost: O(n) comparisons. Since: 1.0.
 */
VARDELO_API void *vector_max(vector_t vector, vardelo_compare_fn compare, void *context);
/**
 * Sorts the keys in ascending order of `compare`, in place, with a randomised quicksort.
 *
 * Not stable: equal keys may be exchanged. The pivot comes from _rand(), which the library
 * never seeds.
 *
 * @param vector   the vector
 * @param compare  orders keys; not called for a vector of one key
 * @param context  handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null handle, null `compare`); INVALID_INPUT (empty vector).
 * Cost: expected O(n log n) comparisons, O(n^2) worst. Since: 1.0.
 */
VARDELO_API void vector_sort(vector_t vector, vardelo_compare_fn compare, void *context);

/**
 * @name Unchecked reads and writes (1.2)
 * The record is public, so a loop that has already checked its bounds may reach the slots
 * directly, as GLib's `g_ptr_array_index` does: these compile to one load or store and check
 * nothing. A null vector or a position outside 0 to size - 1 is undefined behaviour (no report,
 * no code); use vector_get_key_at and vector_set_key_at where the bounds are not known.
 * @{
 */

/**
 * Slot `i` of vector `v` as an lvalue: read it, assign it, take its address. Unchecked: `v` must
 * be a vector and `i` a position from 0 to its size - 1; each argument is evaluated once.
 * Cost: O(1), no call. Since: 1.2.
 */
#define VARDELO_VECTOR_AT(v, i) ((v)->data[(i)])

/**
 * The key in slot `position`, without any check (see VARDELO_VECTOR_AT).
 *
 * @param vector    a vector (never null)
 * @param position  0 to size - 1; anything else is undefined
 * @return the key (still the caller's)
 * Errors: none are detected or stored.
 * Cost: O(1), inline. Since: 1.2.
 */
static inline void *vector_get_key_at_unchecked(vector_t vector, int32_t position) {
    return vector->data[position];
}

/**
 * Stores `key` in slot `position`, without any check (see VARDELO_VECTOR_AT); the size does not
 * change and the key it replaces is not touched.
 *
 * @param vector    a vector (never null)
 * @param position  0 to size - 1; anything else is undefined
 * @param key       stored as given; still the caller's
 * Errors: none are detected or stored.
 * Cost: O(1), inline. Since: 1.2.
 */
static inline void vector_set_key_at_unchecked(vector_t vector, int32_t position, void *key) {
    vector->data[position] = key;
}

/** @} */

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_VECTOR_H */
