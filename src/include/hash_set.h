/** vardelo hash set: a set of caller-owned keys in a fixed number of buckets chosen at creation.
 * The backbone is a vector whose element i is the singly linked list of the keys that hash to
 * i. The set computes no hash of its own: every keyed operation takes the caller's hash, which
 * maps a key straight to a bucket index, and a comparison that finds the key in its bucket.
 * Nothing rehashes.
 * @file
 */
#ifndef VARDELO_HASH_SET_H
#define VARDELO_HASH_SET_H

#include "common.h"
#include "linked_list.h"
#include "vector.h"

/**
 * @defgroup vardelo_hash_set Hash set
 * A set of caller-owned keys in a fixed number of buckets chosen at creation.
 *
 * The backbone is a vector (@ref vardelo_vector) whose element i is the singly linked list
 * (@ref vardelo_linked_list) of the keys that hash to i. The set computes no hash of its own:
 * every keyed operation takes the caller's hash, which maps a key straight to a bucket index, and
 * a comparison that finds the key in its bucket (`compare(stored, key, context) == 0`). Nothing
 * rehashes, so the cost of put, remove and contains is one hash call plus a scan of one bucket:
 * O(1 + n / buckets) when the hash spreads well, O(n) worst. The set owns its record, backbone,
 * lists and nodes; the keys stay the caller's. An index outside the buckets is refused by the
 * vector (INVALID_INPUT, naming `src/vector`) and the list operation then given no list reports
 * NULL_POINTER. Reports name `src/hash_set`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Maps a key to its bucket index, which must lie between 0 and the bucket count - 1. Since: 1.0.
 */
typedef int32_t (*vardelo_hash_fn)(void *key, void *hash_context);

/** The set record. Since: 1.0. */
typedef struct _hash_set_t {
    vector_t back_bone; /**< the buckets: element i is the linked_list_t of the keys hashing to i */
} _hash_set_t;

/** Handle of a hash set. Since: 1.0. */
typedef struct _hash_set_t *hash_set_t;

/**
 * Creates an empty set of `size` buckets.
 *
 * @param size  the bucket count, at least 1
 * @return the set (the caller's; release with hash_set_delete), or null when refused
 *
 * Errors: INVALID_INPUT (the record cannot be allocated); NULL_POINTER (the backbone or a
 * bucket list cannot be made, everything made so far released; a `size` <= 0 gives the
 * vector's INVALID_INPUT line first).
 * Cost: O(size). Since: 1.0.
 */
VARDELO_API hash_set_t hash_set_new(int32_t size);
/**
 * Releases every bucket, the backbone and the record; the keys are not touched.
 *
 * @param hash_set  the set; invalid afterwards
 *
 * Errors: NULL_POINTER (null set).
 * Cost: O(n + buckets). Since: 1.0.
 */
VARDELO_API void hash_set_delete(hash_set_t hash_set);
/**
 * Empties every bucket; the bucket count stays and the keys are not touched.
 *
 * @param hash_set  the set
 *
 * Errors: NULL_POINTER (null set).
 * Cost: O(n + buckets). Since: 1.0.
 */
VARDELO_API void hash_set_clear(hash_set_t hash_set);

/**
 * Adds `key` to its bucket unless an equal key is there.
 *
 * @param hash_set         the set
 * @param key              stored as given; never freed
 * @param hash             maps `key` to its bucket
 * @param hash_context     handed to `hash` untouched
 * @param compare          equality test within the bucket
 * @param compare_context  handed to `compare` untouched
 * @return 1 added, 0 already present, -1 refused (also when the hash falls outside the buckets or
 *         the bucket cannot take the key)
 *
 * Errors: NULL_POINTER (null set, null `hash`, null `compare`, node cannot be allocated);
 * INVALID_INPUT (hash outside the buckets, from the vector).
 * Cost: one hash call and O(bucket length) comparisons. Since: 1.0.
 */
VARDELO_API int8_t hash_set_put(hash_set_t hash_set, void *key, vardelo_hash_fn hash,
                                void *hash_context, vardelo_compare_fn compare,
                                void *compare_context);
/**
 * Removes the key equal to `key` from its bucket; the key is not released.
 *
 * @param hash_set         the set
 * @param key              the key looked for
 * @param hash             maps `key` to its bucket
 * @param hash_context     handed to `hash` untouched
 * @param compare          equality test within the bucket
 * @param compare_context  handed to `compare` untouched
 * @return 1 removed, 0 absent, -1 refused
 *
 * Errors: NULL_POINTER (null set, null `hash`, null `compare`); INVALID_INPUT (hash outside the
 * buckets).
 * Cost: one hash call and O(bucket length) comparisons. Since: 1.0.
 */
VARDELO_API int32_t hash_set_remove(hash_set_t hash_set, void *key, vardelo_hash_fn hash,
                                    void *hash_context, vardelo_compare_fn compare,
                                    void *compare_context);
/**
 * Whether a key equal to `key` is in its bucket.
 *
 * A null `compare` is refused by the list search (NULL_POINTER, naming `src/linked_list`) and
 * the answer is 0.
 *
 * @param hash_set         the set
 * @param key              the key looked for
 * @param hash             maps `key` to its bucket
 * @param hash_context     handed to `hash` untouched
 * @param compare          equality test within the bucket
 * @param compare_context  handed to `compare` untouched
 * @return 1 present, 0 absent, -1 refused
 *
 * Errors: NULL_POINTER (null set, null `hash`); ELEMENT_NOT_FOUND (no bucket at the hashed index:
 * result 0, after the vector's INVALID_INPUT line).
 * Cost: one hash call and O(bucket length) comparisons. Since: 1.0.
 */
VARDELO_API int8_t hash_set_contains(hash_set_t hash_set, void *key, vardelo_hash_fn hash,
                                     void *hash_context, vardelo_compare_fn compare,
                                     void *compare_context);
/**
 * For every bucket in index order: `key_handler(key, context)` on each key from first to last,
 * then `key_handler(NULL, context)` to mark the bucket's end.
 *
 * @param hash_set     the set
 * @param key_handler  called once per key and once more per bucket
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null set, null `key_handler`).
 * Cost: O(n + buckets). Since: 1.0.
 */
VARDELO_API void hash_set_iterate(hash_set_t hash_set, vardelo_key_handler_fn key_handler,
                                  void *context);
/**
 * Number of keys.
 *
 * @param hash_set  the set
 * @return the size, or -1 when refused
 *
 * Errors: NULL_POINTER (null set).
 * Cost: O(buckets): every bucket is visited. Since: 1.0.
 */
VARDELO_API int32_t hash_set_get_size(hash_set_t hash_set);
/**
 * Whether the set holds no key.
 *
 * @param hash_set  the set
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null set).
 * Cost: O(buckets). Since: 1.0.
 */
VARDELO_API int32_t hash_set_is_empty(hash_set_t hash_set);
/**
 * The set's own list (linked_list_t) of bucket `hash_value`, not a copy.
 *
 * @param hash_set    the set
 * @param hash_value  0 to the bucket count - 1
 * @return the list, still owned by the set; null when refused
 *
 * Errors: NULL_POINTER (null set); INVALID_INPUT (index outside the buckets).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *hash_set_get_collision_list(hash_set_t hash_set, int32_t hash_value);
/**
 * The set's vector of buckets itself, not a copy.
 *
 * @param hash_set  the set
 * @return the vector, still owned by the set; null when refused
 *
 * Errors: NULL_POINTER (null set).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *hash_set_get_backbone(hash_set_t hash_set);

/**
 * A ready `hash` for NUL-terminated string keys: FNV-1a of the string's bytes, reduced to the
 * buckets of the set passed as hash_context.
 *
 *     hash_set_put(set, word, vardelo_hash_string, set, vardelo_compare_strings, NULL);
 *
 * @param key          the string (const char *); a null key hashes like the empty string
 * @param hash_context the hash_set_t whose buckets the index is for; with null the full
 *                     31-bit hash is returned
 * @return a bucket index from 0 to the set's bucket count - 1 (or 0 to 2^31 - 1 without a set)
 * Errors: none.
 * Cost: O(length of the string). Since: 1.1.
 */
VARDELO_API int32_t vardelo_hash_string(void *key, void *hash_context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_HASH_SET_H */
