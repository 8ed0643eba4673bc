/** vardelo hash map: associates caller-owned keys with caller-owned values. Despite its name it
 * computes no hash: it is an ordered map, a red-black tree whose keys are pairs (key, value),
 * ordered by the key comparison the caller passes to every keyed operation (the same one for
 * every operation on one map). Key lookups descend the tree; value lookups walk the entries in
 * key order. Iterations go through the red-black tree's handler stack, so once vardelo_init has
 * run a handler may use the map it iterates.
 * @file
 */
#ifndef VARDELO_HASH_MAP_H
#define VARDELO_HASH_MAP_H

#include "common.h"
#include "pair.h"
#include "red_black_tree.h"

/**
 * @defgroup vardelo_hash_map Ordered map (hash_map_t)
 * Associates caller-owned keys with caller-owned values. Despite its name it computes no hash: it
 * is an ordered map, a red-black tree (@ref vardelo_red_black_tree) of (key, value) pairs ordered
 * by the key comparison the caller passes to every keyed operation (pass the same one each time).
 *
 * Key lookups descend the tree in O(log n); value lookups walk the entries in key order, O(n).
 * The map owns its record, tree and entry pairs; keys and values stay the caller's and are never
 * released. Because the tree's search reports an absent key, a successful put of a new key and a
 * lookup or removal of an absent key (in a map of two or more entries) write one NULL_POINTER
 * report line and leave `vardelo_errno` at NULL_POINTER while giving their normal results. The
 * key queries, value queries and iterations refuse an empty map with INVALID_INPUT instead of
 * answering 0. Iterations go through the red-black tree's handler stack, so once vardelo_init has
 * run a handler may use the map it iterates; value searches use module-wide scratch and must not
 * nest. Reports name `src/hash_map`.
 *
 * The argument order of the key comparison: hash_map_get, hash_map_lower_bound and
 * hash_map_upper_bound call compare_keys(probe, stored key, context); put, contains_key and
 * remove_key descend the red-black tree, which calls it in both orders. Value comparisons are
 * called as compare_values(value, stored value, context).
 *
 * Since 1.2 the entries can be walked in key order, from either end or from a bound, with entry
 * handles (hash_map_first, hash_map_lower_bound, hash_map_entry_next, ...).
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** Handler of hash_map_iterate: one entry's key and value, and the caller's context. Since: 1.0. */
typedef void (*vardelo_entry_handler_fn)(void *key, void *value, void *context);

/** The map record; callers may read its fields. Since: 1.0. */
typedef struct _hash_map_t {
    red_black_tree_t root; /**< the tree of entry pairs; null when the map is empty */
    int32_t size;          /**< the number of entries */
} _hash_map_t;

/** Handle of an ordered map. Since: 1.0. */
typedef struct _hash_map_t *hash_map_t;

/**
 * Creates an empty map.
 *
 * @return the map (the caller's; release with hash_map_delete), or null when out of memory
 *
 * Errors: MEMORY_ALLOCATION (stored without a report line).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API hash_map_t hash_map_new(void);
/**
 * Empties the map (as hash_map_clear) and releases it; keys and values are not touched.
 *
 * @param hash_map  the map; invalid afterwards
 *
 * Errors: NULL_POINTER (null map; also the tree release's lines, see hash_map_clear).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void hash_map_delete(hash_map_t hash_map);
/**
 * Removes every entry; keys and values are not touched.
 *
 * Releasing the tree writes red_black_tree_delete's report lines (n + 1 NULL_POINTER lines for a
 * map of n entries).
 *
 * @param hash_map  the map
 *
 * Errors: NULL_POINTER (null map; see above).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void hash_map_clear(hash_map_t hash_map);

/**
 * Stores `value` under `key`, replacing the value of an equal key (whose stored key pointer stays).
 *
 * @param hash_map      the map
 * @param key           stored as given when new; never freed
 * @param value         stored as given; never freed
 * @param compare_keys  orders keys; not needed (nor checked) while the map is empty
 * @param context       handed to `compare_keys` untouched
 * @return the value previously stored under an equal key (back in the caller's hands), or null
 *         (new key, refused, out of memory)
 *
 * Errors: NULL_POINTER (null map, null `compare_keys` on a non-empty map, an entry pair cannot be
 * allocated; and the search's line for a new key, see the module note).
 * Cost: O(log n), two searches for a new key. Since: 1.0.
 */
VARDELO_API void *hash_map_put(hash_map_t hash_map, void *key, void *value,
                               vardelo_compare_fn compare_keys, void *context);
/**
 * Whether an entry's key compares equal to `key`.
 *
 * @param hash_map      the map
 * @param key           the key looked for
 * @param compare_keys  orders keys
 * @param context       handed to `compare_keys` untouched
 * @return 1 present, 0 absent, -1 refused (an empty map included)
 *
 * Errors: NULL_POINTER (null map, null `compare_keys`; absent key, see the module note);
 * INVALID_INPUT (empty map).
 * Cost: O(log n). Since: 1.0.
 */
VARDELO_API int32_t hash_map_contains_key(hash_map_t hash_map, void *key,
                                          vardelo_compare_fn compare_keys, void *context);
/**
 * Whether an entry's value compares equal to `value`.
 *
 * @param hash_map        the map
 * @param value           the value looked for
 * @param compare_values  equality test: `compare_values(stored, value, context) == 0`
 * @param context         handed to `compare_values` untouched
 * @return 1 present, 0 absent, -1 refused (an empty map included)
 *
 * Errors: NULL_POINTER (null map, null `compare_values`); INVALID_INPUT (empty map).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t hash_map_contains_value(hash_map_t hash_map, void *value,
                                            vardelo_compare_fn compare_values, void *context);
/**
 * Removes the entry whose key compares equal to `key`; its key and value are not released.
 *
 * @param hash_map      the map
 * @param key           the key looked for
 * @param compare_keys  orders keys
 * @param context       handed to `compare_keys` untouched
 * @return 1 removed, 0 absent, -1 refused
 *
 * Errors: NULL_POINTER (null map, null `compare_keys`; absent key, see the module note);
 * INVALID_INPUT (empty map).
 * Cost: O(log n). Since: 1.0.
 */
VARDELO_API int32_t hash_map_remove_key(hash_map_t hash_map, void *key,
                                        vardelo_compare_fn compare_keys, void *context);
/**
 * Removes the first entry in key order whose value compares equal to `value`.
 *
 * @param hash_map        the map
 * @param value           the value looked for
 * @param compare_values  equality test: `compare_values(stored, value, context) == 0`
 * @param context         handed to `compare_values` untouched
 * @return 1 when one was removed, 0 otherwise, -1 refused
 *
 * Errors: NULL_POINTER (null map, null `compare_values`); INVALID_INPUT (empty map).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API int32_t hash_map_remove_value(hash_map_t hash_map, void *value,
                                          vardelo_compare_fn compare_values, void *context);

/**
 * Calls `handler(key, value, context)` on every entry in ascending key order.
 *
 * @param hash_map  the map
 * @param handler   called once per entry
 * @param context   handed to `handler` untouched
 *
 * Errors: NULL_POINTER (null map, null `handler`); INVALID_INPUT (empty map: nothing visited).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void hash_map_iterate(hash_map_t hash_map, vardelo_entry_handler_fn handler,
                                  void *context);
/**
 * Calls `handler(key, context)` on every key in ascending order.
 *
 * @param hash_map  the map
 * @param handler   called once per entry
 * @param context   handed to `handler` untouched
 *
 * Errors: NULL_POINTER (null map, null `handler`); INVALID_INPUT (empty map: nothing visited).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void hash_map_iterate_keys(hash_map_t hash_map, vardelo_key_handler_fn handler,
                                       void *context);
/**
 * Calls `handler(value, context)` on every value, in ascending order of their keys.
 *
 * @param hash_map  the map
 * @param handler   called once per entry
 * @param context   handed to `handler` untouched
 *
 * Errors: NULL_POINTER (null map, null `handler`); INVALID_INPUT (empty map: nothing visited).
 * Cost: O(n). Since: 1.0.
 */
VARDELO_API void hash_map_iterate_values(hash_map_t hash_map, vardelo_key_handler_fn handler,
                                         void *context);

/**
 * Number of entries.
 *
 * @param hash_map  the map
 * @return the size, or -1 when refused
 *
 * Errors: NULL_POINTER (null map).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t hash_map_get_size(hash_map_t hash_map);
/**
 * Whether the map holds no entry.
 *
 * @param hash_map  the map
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null map).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t hash_map_is_empty(hash_map_t hash_map);
/**
 * The red-black tree of entry pairs itself, not a copy (null when the map is empty).
 *
 * @param hash_map  the map
 * @return the tree, still owned by the map; null when empty or refused
 *
 * Errors: NULL_POINTER (null map).
 * Cost: O(1). Since: 1.0.
 */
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

/**
 * Handle of one entry of an ordered map, for walking the entries in key order: an opaque
 * position, read with hash_map_entry_get_key and hash_map_entry_get_value.
 *
 * A handle stays valid while its entry is in the map: through puts (of new keys, and of present
 * keys, which replace the value in place) and through the removal of other entries by the map's
 * own calls (not by red-black tree calls on its internal representation). Removing its own
 * entry, hash_map_clear and hash_map_delete end it. The handle of the entry that a node of the
 * map's tree (hash_map_get_internal_representation) holds is that node's key,
 * red_black_tree_get_key(node). Since: 1.2.
 */
typedef struct _hash_map_entry_t *hash_map_entry_t;

/**
 * The entry with the smallest key.
 *
 * @param hash_map  the map
 * @return the entry, or null for an empty map (no report, no code) or when refused
 *
 * Errors: NULL_POINTER (null map).
 * Cost: O(log n), no comparison. Since: 1.2.
 */
VARDELO_API hash_map_entry_t hash_map_first(hash_map_t hash_map);
/**
 * The entry with the greatest key.
 *
 * @param hash_map  the map
 * @return the entry, or null for an empty map (no report, no code) or when refused
 *
 * Errors: NULL_POINTER (null map).
 * Cost: O(log n), no comparison. Since: 1.2.
 */
VARDELO_API hash_map_entry_t hash_map_last(hash_map_t hash_map);
/**
 * The first entry in key order whose key is not less than `key`: where a walk of the keys from
 * `key` on starts.
 *
 * @param hash_map      the map
 * @param key           the bound; compared, never stored
 * @param compare_keys  the map's key order; called as compare_keys(key, stored key, context),
 *                      the probe first as in hash_map_get (the tree kinds' bounds call
 *                      compare(stored, probe) instead), once per level of the map's tree
 * @param context       handed to compare_keys untouched
 * @return the entry, or null when every key is less than `key`, the map is empty (no report, no
 *         code) or the call is refused
 *
 * Errors: NULL_POINTER (null map, null compare_keys).
 * Cost: O(log n) comparisons, no allocation. Since: 1.2.
 */
VARDELO_API hash_map_entry_t hash_map_lower_bound(hash_map_t hash_map, void *key,
                                                  vardelo_compare_fn compare_keys, void *context);
/**
 * The first entry in key order whose key is greater than `key`.
 *
 * @param hash_map      the map
 * @param key           the bound; compared, never stored
 * @param compare_keys  called as compare_keys(key, stored key, context), as in
 *                      hash_map_lower_bound
 * @param context       handed to compare_keys untouched
 * @return the entry, or null when no key is greater than `key`, the map is empty (no report,
 *         no code) or the call is refused
 *
 * Errors: NULL_POINTER (null map, null compare_keys).
 * Cost: O(log n) comparisons, no allocation. Since: 1.2.
 */
VARDELO_API hash_map_entry_t hash_map_upper_bound(hash_map_t hash_map, void *key,
                                                  vardelo_compare_fn compare_keys, void *context);
/**
 * The entry after `entry` in key order.
 *
 * @param entry  an entry of a map
 * @return the next entry, or null after the last one (no report, no code) or when refused
 *
 * Errors: NULL_POINTER (null entry).
 * Cost: O(1) amortised over a walk, O(log n) for one step; no comparison. Since: 1.2.
 */
VARDELO_API hash_map_entry_t hash_map_entry_next(hash_map_entry_t entry);
/**
 * The entry before `entry` in key order.
 *
 * @param entry  an entry of a map
 * @return the previous entry, or null before the first one (no report, no code) or when refused
 *
 * Errors: NULL_POINTER (null entry).
 * Cost: O(1) amortised over a walk, O(log n) for one step; no comparison. Since: 1.2.
 */
VARDELO_API hash_map_entry_t hash_map_entry_prev(hash_map_entry_t entry);
/**
 * The entry's key.
 *
 * @param entry  an entry of a map
 * @return the key (the caller's, as put), or null when refused
 *
 * Errors: NULL_POINTER (null entry).
 * Cost: O(1). Since: 1.2.
 */
VARDELO_API void *hash_map_entry_get_key(hash_map_entry_t entry);
/**
 * The entry's value.
 *
 * @param entry  an entry of a map
 * @return the value (the caller's, as put), or null when refused
 *
 * Errors: NULL_POINTER (null entry).
 * Cost: O(1). Since: 1.2.
 */
VARDELO_API void *hash_map_entry_get_value(hash_map_entry_t entry);
/**
 * Replaces the entry's value in place; the old value is not released and the key and the
 * map's order are not touched.
 *
 * @param entry  an entry of a map
 * @param value  stored as given (the caller's)
 *
 * Errors: NULL_POINTER (null entry).
 * Cost: O(1). Since: 1.2.
 */
VARDELO_API void hash_map_entry_set_value(hash_map_entry_t entry, void *value);
/**
 * Adds `key` with `value` unless an equal key is there, in one descent, and hands back the
 * handle of the key's entry either way: the new one, or the one already there, whose key and
 * value stay as they were (hash_map_put would replace the value).
 *
 * Its descent is hash_map_get's, not the red-black tree's search: for a new key it writes the
 * lines hash_map_put writes without the first, its search's NULL_POINTER line, that is those of
 * the red-black insertion's rebalancing (none while quiet misses are on), and leaves the code
 * they store. A present key writes no line and stores no code.
 *
 * @param hash_map      the map
 * @param key           stored as given when new; never freed
 * @param value         stored as given when new; never freed
 * @param compare_keys  the map's key order; called as compare_keys(key, stored key, context),
 *                      the probe first as in hash_map_get, once per level of the map's tree
 * @param context       handed to compare_keys untouched
 * @param entry         receives the handle of the key's entry; untouched when refused
 * @return 1 when the key was new, 0 when it was there (nothing changed), -1 when refused or out
 *         of memory (the map then unchanged)
 *
 * Errors: NULL_POINTER (null map, null compare_keys, null entry); MEMORY_ALLOCATION (the new
 * entry cannot be allocated, after the descent).
 * Cost: O(log n): one descent with one comparison per level, the rebalancing of a red-black
 * insertion, one allocation for a new key and none for a present one. Since: 1.2.
 */
VARDELO_API int32_t hash_map_insert_entry(hash_map_t hash_map, void *key, void *value,
                                          vardelo_compare_fn compare_keys, void *context,
                                          hash_map_entry_t *entry);
/**
 * Removes the entry `entry` of the map, calling no comparison: the same tree changes, released
 * entry, report lines and result as hash_map_remove_key of the entry's key. Its key and value
 * are not released; the handle ends, and handles of the other entries stay valid.
 *
 * @param hash_map  the map
 * @param entry     an entry of `hash_map`
 * @return 1 removed, -1 refused
 *
 * Errors: NULL_POINTER (null map, null entry); INVALID_INPUT (empty map; `entry` is not in
 * `hash_map`, such as an entry of another map, found by climbing from its node to the map's
 * root; the handle of an entry already removed is not detected).
 * Cost: O(log n); no comparison. Since: 1.2.
 */
VARDELO_API int32_t hash_map_remove_entry(hash_map_t hash_map, hash_map_entry_t entry);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_HASH_MAP_H */
