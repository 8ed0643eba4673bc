/* vardelo sorting: nine comparison sorts and an order test over any indexable collection, read
 * and written through the caller's accessors, plus a counting sort and a radix sort of integer
 * arrays.
 *
 * Every sort orders ascending and in place. A comparison sort moves keys only by reading them
 * with key_at and writing them back with set_key_at, so `data` may be an array, a vector, a
 * matrix row or anything else indexable from 0 to size - 1. Sorts refuse collections of fewer
 * than two elements with INVALID_INPUT; none clears vardelo_errno on success. */
#ifndef VARDELO_SORT_H
#define VARDELO_SORT_H

#include "common.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Accessors of an indexable collection: read or write element `index` of `data`. */
#ifndef VARDELO_KEY_AT_FN_DEFINED
#define VARDELO_KEY_AT_FN_DEFINED
typedef void *(*vardelo_key_at_fn)(void *data, int32_t index);
#endif
typedef void (*vardelo_set_key_at_fn)(void *data, int32_t index, void *key);

/* Stable: equal keys keep their input order. */
VARDELO_API void bubble_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                             vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                             void *context);
VARDELO_API void cocktail_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                               vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                               void *context);
VARDELO_API void gnome_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                            vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                            void *context);
VARDELO_API void insertion_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                                vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                                void *context);

/* Not stable. */
VARDELO_API void selection_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                                vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                                void *context);
VARDELO_API void shell_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                            vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                            void *context);
VARDELO_API void heap_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                           vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                           void *context);
/* Hoare partitions around a pivot drawn with _rand. */
VARDELO_API void quick_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                            vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                            void *context);
/* Top-down merges, each through a buffer of its own; a tie takes the right run's key first.
 * When a buffer cannot be had the sort stops with MEMORY_ALLOCATION, leaving `data` holding
 * the same keys, partly ordered. */
VARDELO_API void merge_sort(void *data, int32_t size, vardelo_key_at_fn key_at,
                            vardelo_set_key_at_fn set_key_at, vardelo_compare_fn compare,
                            void *context);

/* 1 when no adjacent pair is out of order (any size below 2 is sorted), 0 otherwise, -1 on a
 * failed check. */
VARDELO_API int8_t is_sorted(void *data, int32_t size, vardelo_key_at_fn key_at,
                             vardelo_compare_fn compare, void *context);

/* Stable counting sort of integers below max_value. An element not below max_value leaves
 * `data` unchanged with INVALID_INPUT. */
VARDELO_API void number_sort(uint32_t *data, int32_t size, int32_t max_value);

/* Stable radix sort of non-negative integers by their lowest max_digits decimal digits, least
 * significant first (more than 10 digits sort as 10). An array holding a negative element is
 * refused with INVALID_INPUT. When storage runs out the sort stops with MEMORY_ALLOCATION and
 * `data` as the last complete pass left it. */
VARDELO_API void radix_sort(int32_t *data, int32_t size, int32_t max_digits);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_SORT_H */
