/** vardelo pair: a record of two caller-owned pointers, a key and a value. Deleting a pair
 * releases the record only.
 * @file
 */
#ifndef VARDELO_PAIR_H
#define VARDELO_PAIR_H

#include "common.h"

/**
 * @defgroup vardelo_pair Pair
 * A record of two caller-owned pointers, a key and a value.
 *
 * Deleting a pair releases the record only. The graph algorithms return their pairs of
 * identifiers in this shape (the identifiers stored in the pointer places). Every operation is
 * O(1). Reports name `src/pair`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** The pair record; callers may read its fields. Since: 1.0. */
typedef struct _pair_t {
    void *key;   /**< first member */
    void *value; /**< second member */
} _pair_t;

/** Handle of a pair. Since: 1.0. */
typedef struct _pair_t *pair_t;

/**
 * Creates a pair of `key` and `value`.
 *
 * @param key    kept as given
 * @param value  kept as given
 * @return the pair (the caller's; release with pair_delete), or null when out of memory
 *
 * Errors: NULL_POINTER (the record cannot be allocated, after MEMORY_ALLOCATION).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API pair_t pair_new(void *key, void *value);
/**
 * Releases the record only; key and value are not touched.
 *
 * @param pair  the pair; invalid afterwards
 *
 * Errors: NULL_POINTER (null pair).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void pair_delete(pair_t pair);
/**
 * The first member.
 *
 * @param pair  the pair
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null pair).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *pair_get_key(pair_t pair);
/**
 * The second member.
 *
 * @param pair  the pair
 * @return the value, or null when refused
 *
 * Errors: NULL_POINTER (null pair).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *pair_get_value(pair_t pair);
/**
 * Overwrites the first member; the old one is not released.
 *
 * @param pair  the pair
 * @param key   kept as given
 *
 * Errors: NULL_POINTER (null pair).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void pair_set_key(pair_t pair, void *key);
/**
 * Overwrites the second member; the old one is not released.
 *
 * @param pair   the pair
 * @param value  kept as given
 *
 * Errors: NULL_POINTER (null pair).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void pair_set_value(pair_t pair, void *value);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_PAIR_H */
