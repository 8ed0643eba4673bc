/** vardelo sorting: nine comparison sorts and an order test over any indexable collection, read
 * and written through the caller's accessors, plus a counting sort and a radix sort of integer
 * arrays.
 *
 * Every sort orders ascending and in place. A comparison sort moves keys only by reading them
 * with key_at and writing them back with set_key_at, so `data` may be an array, a vector, a
 * matrix row or anything else indexable from 0 to size - 1. Sorts refuse collections of fewer
 * than two elements with INVALID_INPUT; none clears vardelo_errno on success.
 * @file
 */
#ifndef VARDELO_SORT_H
#define VARDELO_SORT_H

#include "common.h"

/**
 * @defgroup vardelo_sort Sorting
 * Nine comparison sorts and an order test over any indexable collection, read and written through
 * the caller's accessors, plus a counting sort and a radix sort of integer arrays.
 *
 * Every sort orders ascending and in place. A comparison sort moves keys only by reading them with
 * `key_at` and writing them back with `set_key_at`, so `data` may be an array, a vector, a matrix
 * row or anything else indexable from 0 to size - 1; keys are never copied or released. Sorts
 * refuse collections of fewer than two elements with INVALID_INPUT (a caller sorting "whatever it
 * has" checks the size first); none clears `vardelo_errno` on success.
 *
 * | Sort | Stable | Comparisons (worst) | Extra memory |
 * |---|---|---|---|
 * | bubble_sort, cocktail_sort, gnome_sort, insertion_sort | yes | O(n^2) | O(1) |
 * | selection_sort, shell_sort | no | O(n^2) | O(1) |
 * | heap_sort | no | O(n log n) | O(1) |
 * | quick_sort | no | O(n^2), expected O(n log n) | stack, expected O(log n) |
 * | merge_sort | no (ties from the right run) | O(n log n) | O(n) |
 * | number_sort | yes | none (counting) | O(n + max_value) |
 * | radix_sort | yes | none (digits) | O(n) |
 *
 * Reports name `src/sort`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/* Accessors of an indexable collection: read or write element `index` of `data`. */
#ifndef VARDELO_KEY_AT_FN_DEFINED
#define VARDELO_KEY_AT_FN_DEFINED
/** Reads element `index` of `data` (the accessor shape shared with algorithms.h). Since: 1.0. */
typedef void *(*vardelo_key_at_fn)(void *data, int32_t index);
#endif
/** Writes `key` into element `index` of `data`. Since: 1.0. */
typedef void (*vardelo_set_key_at_fn)(void *data, int32_t index, void *key);

/**
 * Sorts ascending in place with a bubble sort. Stable: equal keys keep their input order.
 *
 * @param data        the collection, indexable from 0 to size - 1
 * @param size        number of keys, at least 2
 * @param key_at      reads element `index` of `data`
 * @param set_key_at  writes element `index` of `data`
 * @param compare     orders keys
 * @param context     handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null `data`, null `compare`, null `key_at`, null `set_key_at`);
 * INVALID_INPUT (`size` < 2), checked in the order data, compare, size, key_at, set_key_at.
 * Cost: O(n^2) comparisons and writes, O(n) on sorted input. Since: 1.0.
 */
VARDELO_API void bubble_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                             vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                             void *context);
/**
 * Sorts ascending in place with a cocktail (two-way bubble) sort. Stable.
 *
 * @param data        the collection, indexable from 0 to size - 1
 * @param size        number of keys, at least 2
 * @param key_at      reads element `index` of `data`
 * @param set_key_at  writes element `index` of `data`
 * @param compare     orders keys
 * @param context     handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null `data`, null `compare`, null `key_at`, null `set_key_at`);
 * INVALID_INPUT (`size` < 2), checked in the order data, compare, size, key_at, set_key_at.
 * Cost: O(n^2), O(n) on sorted input. Since: 1.0.
 */
VARDELO_API void cocktail_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                               vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                               void *context);
/**
 * Sorts ascending in place with a gnome sort. Stable.
 *
 * @param data        the collection, indexable from 0 to size - 1
 * @param size        number of keys, at least 2
 * @param key_at      reads element `index` of `data`
 * @param set_key_at  writes element `index` of `data`
 * @param compare     orders keys
 * @param context     handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null `data`, null `compare`, null `key_at`, null `set_key_at`);
 * INVALID_INPUT (`size` < 2), checked in the order data, compare, size, key_at, set_key_at.
 * Cost: O(n^2), O(n) on sorted input. Since: 1.0.
 */
VARDELO_API void gnome_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                            vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                            void *context);
/**
 * Sorts ascending in place with an insertion sort. Stable.
 *
 * @param data        the collection, indexable from 0 to size - 1
 * @param size        number of keys, at least 2
 * @param key_at      reads element `index` of `data`
 * @param set_key_at  writes element `index` of `data`
 * @param compare     orders keys
 * @param context     handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null `data`, null `compare`, null `key_at`, null `set_key_at`);
 * INVALID_INPUT (`size` < 2), checked in the order data, compare, size, key_at, set_key_at.
 * Cost: O(n^2), O(n) on sorted input. Since: 1.0.
 */
VARDELO_API void insertion_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                                vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                                void *context);

/**
 * Sorts ascending in place with a selection sort. Not stable: a swap may carry a key past an equal
 * one.
 *
 * @param data        the collection, indexable from 0 to size - 1
 * @param size        number of keys, at least 2
 * @param key_at      reads element `index` of `data`
 * @param set_key_at  writes element `index` of `data`
 * @param compare     orders keys
 * @param context     handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null `data`, null `compare`, null `key_at`, null `set_key_at`);
 * INVALID_INPUT (`size` < 2), checked in the order data, compare, size, key_at, set_key_at.
 * Cost: O(n^2) comparisons, O(n) swaps. Since: 1.0.
 */
VARDELO_API void selection_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                                vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                                void *context);
/**
 * Sorts ascending in place with a Shell sort: gaps size / 2, then the largest integer below gap /
 * 2.2, ending with 1. Not stable.
 *
 * @param data        the collection, indexable from 0 to size - 1
 * @param size        number of keys, at least 2
 * @param key_at      reads element `index` of `data`
 * @param set_key_at  writes element `index` of `data`
 * @param compare     orders keys
 * @param context     handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null `data`, null `compare`, null `key_at`, null `set_key_at`);
 * INVALID_INPUT (`size` < 2), checked in the order data, compare, size, key_at, set_key_at.
 * Cost: about O(n^1.3) on typical input, O(n^2) worst. Since: 1.0.
 */
VARDELO_API void shell_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                            vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                            void *context);
/**
 * Sorts ascending in place with a heap sort over the collection itself. Not stable.
 *
 * @param data        the collection, indexable from 0 to size - 1
 * @param size        number of keys, at least 2
 * @param key_at      reads element `index` of `data`
 * @param set_key_at  writes element `index` of `data`
 * @param compare     orders keys
 * @param context     handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null `data`, null `compare`, null `key_at`, null `set_key_at`);
 * INVALID_INPUT (`size` < 2), checked in the order data, compare, size, key_at, set_key_at.
 * Cost: O(n log n) worst. Since: 1.0.
 */
VARDELO_API void heap_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                           vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                           void *context);
/**
 * Sorts ascending in place with quicksort: Hoare partitions around a pivot drawn with _rand()
 * (never seeded by the library). Not stable.
 *
 * @param data        the collection, indexable from 0 to size - 1
 * @param size        number of keys, at least 2
 * @param key_at      reads element `index` of `data`
 * @param set_key_at  writes element `index` of `data`
 * @param compare     orders keys
 * @param context     handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null `data`, null `compare`, null `key_at`, null `set_key_at`);
 * INVALID_INPUT (`size` < 2), checked in the order data, compare, size, key_at, set_key_at.
 * Cost: expected O(n log n), O(n^2) worst; the left part is sorted by a nested call, so the
 * stack depth is expected O(log n), O(n) worst. Since: 1.0.
 */
VARDELO_API void quick_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                            vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                            void *context);
/**
 * Sorts ascending with top-down merges, each through a buffer of its own. Not stable: a tie takes
 * the right run's key first, so equal keys come out in reverse run order.
 *
 * @param data        the collection, indexable from 0 to size - 1
 * @param size        number of keys, at least 2
 * @param key_at      reads element `index` of `data`
 * @param set_key_at  writes element `index` of `data`
 * @param compare     orders keys
 * @param context     handed to `compare` untouched
 *
 * Errors: NULL_POINTER (null `data`, null `compare`, null `key_at`, null `set_key_at`);
 * INVALID_INPUT (`size` < 2), checked in the order data, compare, size, key_at, set_key_at.
 * MEMORY_ALLOCATION (a buffer cannot be had: the sort stops, `data` holding the same keys, partly
 * ordered).
 * Cost: O(n log n) comparisons, O(n) extra memory. Since: 1.0.
 */
VARDELO_API void merge_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                            vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                            void *context);

/**
 * Whether no adjacent pair is out of order: `compare(key i, key i + 1, context) > 0` for no i.
 *
 * @param data     the collection
 * @param size     number of keys; any size below 2 is sorted
 * @param key_at   reads element `index` of `data`
 * @param compare  orders keys
 * @param context  handed to `compare` untouched
 * @return 1 sorted, 0 not sorted, -1 when refused
 *
 * Errors: NULL_POINTER (null `data`, null `compare`, null `key_at`).
 * Cost: O(n) comparisons. Since: 1.0.
 */
VARDELO_API int8_t is_sorted(void *data, int32_t size, vardelo_key_at_fn key_at,
                             vardelo_compare_fn compare, void *context);

/**
 * Stable counting sort of integers below `max_value`.
 *
 * With a log attached it first writes "[number_sort] data %p, size %d, max_value %d", and a line
 * for an element out of range.
 *
 * @param data       the array, read and written in place
 * @param size       number of elements, at least 2
 * @param max_value  bound above every element
 *
 * Errors: NULL_POINTER (null `data`, or the scratch arrays cannot be had); INVALID_INPUT
 * (`size` < 2, or an element not below `max_value`: `data` unchanged).
 * Cost: O(n + max_value) time and memory. Since: 1.0.
 */
VARDELO_API void number_sort(uint32_t *data, int32_t size, int32_t max_value);

/**
 * Stable radix sort of non-negative integers by their lowest `max_digits` decimal digits, least
 * significant first (more than 10 digits sort as 10).
 *
 * @param data        the array, read and written in place
 * @param size        number of elements, at least 2
 * @param max_digits  digits to sort by, 0 or more
 *
 * Errors: NULL_POINTER (null `data`); INVALID_INPUT (`max_digits` < 0, `size` < 2, a negative
 * element: nothing moved); MEMORY_ALLOCATION (storage ran out: the sort stops with `data` as the
 * last complete pass left it).
 * Cost: O(max_digits * n), O(n) extra memory. Since: 1.0.
 */
VARDELO_API void radix_sort(int32_t *data, int32_t size, int32_t max_digits);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_SORT_H */
