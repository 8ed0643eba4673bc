/** vardelo array algorithms: binary search, filter and map over any indexable collection read
 * through the caller's key_at. None of them changes the collection or allocates memory.
 * @file
 */
#ifndef VARDELO_ALGORITHMS_H
#define VARDELO_ALGORITHMS_H

#include "common.h"

/**
 * @defgroup vardelo_algorithms Array algorithms
 * Binary search, filter and map over any indexable collection read through the caller's `key_at`.
 *
 * None of them changes the collection or allocates memory; keys stay the caller's. With a log
 * attached each first writes a trace line naming itself and its arguments ("[map] data %p, ...").
 * Reports name `src/algorithms`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/* Reads element `index` of `data` (the same shape as in sort.h). */
#ifndef VARDELO_KEY_AT_FN_DEFINED
#define VARDELO_KEY_AT_FN_DEFINED
/** Reads element `index` of `data` (the same shape as in sort.h). Since: 1.0. */
typedef void *(*vardelo_key_at_fn)(void *data, int32_t index);
#endif
/** Non-zero when `key` passes the filter. Since: 1.0. */
typedef int32_t (*vardelo_filter_fn)(void *key, void *context);

/**
 * The position of a key equal to `key` in a collection sorted ascending by `compare`.
 *
 * Among equal keys the first one the halving meets is returned, not necessarily the first in
 * position order.
 *
 * @param data     the collection
 * @param size     number of keys, at least 1
 * @param key      the key looked for
 * @param key_at   reads element `index` of `data`
 * @param compare  called as `compare(stored key, key, context)`
 * @param context  handed to `compare` untouched
 * @return the position, or -1 when there is none (no report, `vardelo_errno` left as it was) or
 *         when refused
 *
 * Errors: NULL_POINTER (null `data`, null `key_at`, null `compare`); INVALID_INPUT (`size` <= 0),
 * in the order data, size, key_at, compare.
 * Cost: O(log n) comparisons. Since: 1.0.
 */
VARDELO_API int32_t binary_search(void *data, int32_t size, void *key, vardelo_key_at_fn key_at,
                                  vardelo_compare_fn compare, void *context);

/**
 * Hands each key, in position order, to `then_function` when `filter_function` passes it and to
 * `else_function` otherwise; a null `else_function` skips the keys that fail.
 *
 * @param data             the collection
 * @param size             number of keys, at least 1
 * @param key_at           reads element `index` of `data`
 * @param filter_function  the test, `filter_function(key, filter_context)`
 * @param then_function    receives the keys that pass, `then_function(key, then_context)`
 * @param else_function    receives the others, or null
 * @param filter_context   handed to `filter_function` untouched
 * @param then_context     handed to `then_function` untouched
 * @param else_context     handed to `else_function` untouched
 *
 * Errors: NULL_POINTER (null `data`, `key_at`, `filter_function` or `then_function`);
 * INVALID_INPUT (`size` <= 0).
 * Cost: O(n) calls. Since: 1.0.
 */
VARDELO_API void filter(void *data, int32_t size, vardelo_key_at_fn key_at,
                        vardelo_filter_fn filter_function, vardelo_key_handler_fn then_function,
                        vardelo_key_handler_fn else_function, void *filter_context,
                        void *then_context, void *else_context);

/**
 * Calls `iterate_function(key, context)` on each key in position order.
 *
 * @param data              the collection
 * @param size              number of keys, at least 1
 * @param key_at            reads element `index` of `data`
 * @param iterate_function  called once per key
 * @param context           handed to `iterate_function` untouched
 *
 * Errors: NULL_POINTER (null `data`, `key_at` or `iterate_function`); INVALID_INPUT (`size` <= 0).
 * Cost: O(n) calls. Since: 1.0.
 */
VARDELO_API void map(void *data, int32_t size, vardelo_key_at_fn key_at,
                     vardelo_key_handler_fn iterate_function, void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_ALGORITHMS_H */
