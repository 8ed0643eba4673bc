/* vardelo array algorithms: binary search, filter and map over any indexable collection read
 * through the caller's key_at. None of them changes the collection or allocates memory. */
#ifndef VARDELO_ALGORITHMS_H
#define VARDELO_ALGORITHMS_H

#include "common.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reads element `index` of `data` (the same shape as in sort.h). */
#ifndef VARDELO_KEY_AT_FN_DEFINED
#define VARDELO_KEY_AT_FN_DEFINED
typedef void *(*vardelo_key_at_fn)(void *data, int32_t index);
#endif
/* Non-zero when `key` passes the filter. */
typedef int32_t (*vardelo_filter_fn)(void *key, void *context);

/* The position of a key equal to `key` in a collection sorted ascending by compare, which is
 * called as compare(stored key, key, context); -1 when there is none (with vardelo_errno left
 * as it was) or on a failed check. */
VARDELO_API int32_t binary_search(void *data, int32_t size, void *key, vardelo_key_at_fn key_at,
                                  vardelo_compare_fn compare, void *context);

/* Hands each key, in position order, to then_function when filter_function passes it and to
 * else_function otherwise; a null else_function skips the keys that fail. */
VARDELO_API void filter(void *data, int32_t size, vardelo_key_at_fn key_at,
                        vardelo_filter_fn filter_function, vardelo_key_handler_fn then_function,
                        vardelo_key_handler_fn else_function, void *filter_context,
                        void *then_context, void *else_context);

/* Calls iterate_function on each key in position order. */
VARDELO_API void map(void *data, int32_t size, vardelo_key_at_fn key_at,
                     vardelo_key_handler_fn iterate_function, void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_ALGORITHMS_H */
