/* vardelo hash set: a set of caller-owned keys in a fixed number of buckets chosen at creation.
 * The backbone is a vector whose element i is the singly linked list of the keys that hash to
 * i. The set computes no hash of its own: every keyed operation takes the caller's hash, which
 * maps a key straight to a bucket index, and a comparison that finds the key in its bucket.
 * Nothing rehashes. */
#ifndef VARDELO_HASH_SET_H
#define VARDELO_HASH_SET_H

#include "common.h"
#include "linked_list.h"
#include "vector.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Maps a key to its bucket index, which must lie between 0 and the bucket count - 1. */
typedef int32_t (*vardelo_hash_fn)(void *key, void *hash_context);

typedef struct _hash_set_t {
    vector_t back_bone; /* the buckets: element i is the linked_list_t of the keys hashing to i */
} _hash_set_t;

typedef struct _hash_set_t *hash_set_t;

VARDELO_API hash_set_t hash_set_new(int32_t size);
VARDELO_API void hash_set_delete(hash_set_t hash_set);
/* Empties every bucket; the bucket count stays. */
VARDELO_API void hash_set_clear(hash_set_t hash_set);

/* 1 added, 0 already present, -1 refused (also when the hash falls outside the buckets or the
 * bucket cannot take the key). */
VARDELO_API int8_t hash_set_put(hash_set_t hash_set, void *key, vardelo_hash_fn hash,
                                void *hash_context, vardelo_compare_fn compare,
                                void *compare_context);
/* 1 removed, 0 absent, -1 refused. */
VARDELO_API int32_t hash_set_remove(hash_set_t hash_set, void *key, vardelo_hash_fn hash,
                                    void *hash_context, vardelo_compare_fn compare,
                                    void *compare_context);
/* 1 present, 0 absent, -1 refused. */
VARDELO_API int8_t hash_set_contains(hash_set_t hash_set, void *key, vardelo_hash_fn hash,
                                     void *hash_context, vardelo_compare_fn compare,
                                     void *compare_context);
/* For every bucket in index order: each key from first to last, then key_handler(null). */
VARDELO_API void hash_set_iterate(hash_set_t hash_set, vardelo_key_handler_fn key_handler,
                                  void *context);
VARDELO_API int32_t hash_set_get_size(hash_set_t hash_set);
VARDELO_API int32_t hash_set_is_empty(hash_set_t hash_set);
/* The set's own list of bucket hash_value, not a copy. */
VARDELO_API void *hash_set_get_collision_list(hash_set_t hash_set, int32_t hash_value);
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

#endif /* VARDELO_HASH_SET_H */
