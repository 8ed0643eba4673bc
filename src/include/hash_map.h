/* vardelo hash map: associates caller-owned keys with caller-owned values. Despite its name it
 * computes no hash: it is an ordered map, a red-black tree whose keys are pairs (key, value),
 * ordered by the key comparison the caller passes to every keyed operation (the same one for
 * every operation on one map). Key lookups descend the tree; value lookups walk the entries in
 * key order. Iterations go through the red-black tree's handler stack, so once vardelo_init has
 * run a handler may use the map it iterates. */
#ifndef VARDELO_HASH_MAP_H
#define VARDELO_HASH_MAP_H

#include "common.h"
#include "pair.h"
#include "red_black_tree.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Handler of hash_map_iterate: one entry's key and value, and the caller's context. */
typedef void (*vardelo_entry_handler_fn)(void *key, void *value, void *context);

typedef struct _hash_map_t {
    red_black_tree_t root; /* the tree of entry pairs; null when the map is empty */
    int32_t size;          /* the number of entries */
} _hash_map_t;

typedef struct _hash_map_t *hash_map_t;

VARDELO_API hash_map_t hash_map_new(void);
VARDELO_API void hash_map_delete(hash_map_t hash_map);
VARDELO_API void hash_map_clear(hash_map_t hash_map);

/* The value previously stored under an equal key (whose stored key pointer stays), or null. */
VARDELO_API void *hash_map_put(hash_map_t hash_map, void *key, void *value,
                               vardelo_compare_fn compare_keys, void *context);
/* 1 present, 0 absent, -1 refused (an empty map included). */
VARDELO_API int32_t hash_map_contains_key(hash_map_t hash_map, void *key,
                                          vardelo_compare_fn compare_keys, void *context);
VARDELO_API int32_t hash_map_contains_value(hash_map_t hash_map, void *value,
                                            vardelo_compare_fn compare_values, void *context);
/* 1 removed, 0 absent, -1 refused. */
VARDELO_API int32_t hash_map_remove_key(hash_map_t hash_map, void *key,
                                        vardelo_compare_fn compare_keys, void *context);
/* Removes the first entry in key order whose value compares equal: 1 when one was removed, 0
 * otherwise, -1 refused. */
VARDELO_API int32_t hash_map_remove_value(hash_map_t hash_map, void *value,
                                          vardelo_compare_fn compare_values, void *context);

/* Every entry in ascending key order. */
VARDELO_API void hash_map_iterate(hash_map_t hash_map, vardelo_entry_handler_fn handler,
                                  void *context);
VARDELO_API void hash_map_iterate_keys(hash_map_t hash_map, vardelo_key_handler_fn handler,
                                       void *context);
VARDELO_API void hash_map_iterate_values(hash_map_t hash_map, vardelo_key_handler_fn handler,
                                         void *context);

VARDELO_API int32_t hash_map_get_size(hash_map_t hash_map);
VARDELO_API int32_t hash_map_is_empty(hash_map_t hash_map);
/* The red-black tree itself, not a copy. */
VARDELO_API void *hash_map_get_internal_representation(hash_map_t hash_map);

/**
 * Looks up the value stored under a key equal to `key`.
 *
 * @param hash_map     the map
 * @param key          the key looked for; compared, never stored
 * @param compare_keys the map's key order; called as compare_keys(key, stored key, context),
 *                     once per level of the map's tree
 * @param context      handed to compare_keys untouched
 * @param value_out    receives the stored value when the key is present, null when it is
 *                     absent; may be null when only presence matters
 * @return 1 when present, 0 when absent (an empty map answers 0), -1 when refused
 * Errors: NULL_POINTER for a null map or a null compare_keys. An absent key is not an error:
 * no report line, no code.
 * Ownership: the value stays the caller's and stays in the map.
 * Cost: O(log n) comparisons, no allocation. Since: 1.1.
 */
VARDELO_API int32_t hash_map_get(hash_map_t hash_map, void *key, vardelo_compare_fn compare_keys,
                                 void *context, void **value_out);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_HASH_MAP_H */
