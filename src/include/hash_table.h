/** vardelo hash table: an open-addressing table from caller-owned keys to caller-owned values,
 * with the hash and the key comparison given once at creation.
 * @file
 */
#ifndef VARDELO_HASH_TABLE_H
#define VARDELO_HASH_TABLE_H

#include "common.h"

/**
 * @defgroup vardelo_hash_table Hash table (hash_table_t)
 * An open-addressing table from caller-owned keys to caller-owned values; the hash and the key
 * comparison are given once, at creation, as GHashTable takes them.
 *
 * Slots sit in groups of 16, each group one 64-byte line of 32-bit tags (a slot's state, or the
 * mixed hash of its key) followed by the group's 16 (key, value) slots: 20 bytes per slot, or 12
 * while every key and value stored fits in 32 bits (small integers carried in the pointer, as
 * GHashTable keeps them); the first put of one that does not widens the slots once, every entry
 * staying in its slot. A
 * lookup mixes the caller's hash, starts at the group it names and compares the tags of a whole
 * group at once; the key comparison runs only where the whole 32-bit tag matches. Probing goes
 * on to further groups (a triangular sequence that reaches every group) only while a group has
 * no empty slot. The table holds at most 7/8 of its slots and grows by doubling before that; it
 * keeps the tags, so growth and the purge of removed slots call neither the hash nor the
 * comparison. Put, get, remove and contains are O(1) expected with a hash that spreads the keys
 * (1 hash call, and the comparisons of tag matches, about 1 per hit); a hash that gives many
 * keys one value makes them O(n).
 *
 * Callbacks: the hash is called once per put, get, remove, contains and cursor_find (not at all
 * on a table with no entries, except by put), never by growth, reserve, clear or a cursor walk.
 * The comparison is called as `compare(stored_key, key, context)` and 0 means equal. Neither may
 * use the table it serves. The table never frees a key or a value.
 *
 * A cursor (hash_table_cursor_t) walks the entries in slot order, which depends on the hashes
 * and the history of the table, not on the order of insertion. A walk visits every entry that is
 * in the table from its start to its end exactly once, also when it removes entries as it goes:
 * removal (hash_table_cursor_remove, hash_table_remove of any key) never moves an entry. Replacing
 * the value of a present key (hash_table_put of a key that is there) moves nothing either. A put
 * of a new key, hash_table_reserve and hash_table_clear may move every entry: after one of them a
 * cursor stays safe to step (it never reads outside the table) but what it visits from then on
 * is unspecified; start a new walk.
 *
 * Refusals (a null table, cursor or callback, a negative count) write one report line naming
 * `src/hash_table`, store their code and return -1 (or null). An absent key is no refusal: 0, no
 * report, no code stored, whatever the quiet-misses switch says.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Hashes a key for a hash table: any 64-bit value, equal for keys that compare equal. The table
 * mixes it before use, so the identity of an integer is a good hash. `context` is the one given
 * to hash_table_new. Since: 1.2.
 */
typedef uint64_t (*vardelo_hash64_fn)(void *key, void *context);

/** Handle of a hash table (the record is private). Since: 1.2. */
typedef struct _hash_table_t *hash_table_t;

/**
 * A position in a hash table, for walking its entries; a plain record that may be copied. Before
 * the first entry `position` is -1, on an entry it is that entry's slot, and past the last entry
 * it is HASH_TABLE_CURSOR_END. Since: 1.2.
 */
typedef struct hash_table_cursor_t {
    hash_table_t table; /**< the table walked */
    int64_t position;   /**< -1, a slot index, or HASH_TABLE_CURSOR_END */
} hash_table_cursor_t;

/** The position of a cursor past the last entry. Since: 1.2. */
#define HASH_TABLE_CURSOR_END INT64_MAX

/**
 * Creates an empty table; it allocates its slots at the first put (or reserve).
 *
 * @param hash     hashes a key (hash_table_hash_string, hash_table_hash_integer or the caller's)
 * @param compare  0 when two keys are equal (vardelo_compare_strings, vardelo_compare_integers or
 *                 the caller's); called as compare(stored_key, key, context)
 * @param context  handed to both callbacks untouched; may be null
 * @return the table (the caller's; release with hash_table_delete), or null when refused or out
 *         of memory
 *
 * Errors: NULL_POINTER (a null hash or compare); MEMORY_ALLOCATION (the record cannot be had).
 * Cost: O(1), one allocation. Since: 1.2.
 */
VARDELO_API hash_table_t hash_table_new(vardelo_hash64_fn hash, vardelo_compare_fn compare,
                                        void *context);
/**
 * Releases the table's slots and record; the keys and values are not touched.
 *
 * @param table  the table; invalid afterwards
 *
 * Errors: NULL_POINTER (null table).
 * Cost: O(1). Since: 1.2.
 */
VARDELO_API void hash_table_delete(hash_table_t table);
/**
 * Maps `key` to `value`: adds the entry, or replaces the value of the equal key already there.
 *
 * @param table  the table
 * @param key    stored as given when new; when an equal key is there that stored key stays
 * @param value  stored as given
 * @return 1 when the key was new, 0 when its value was replaced, -1 when refused or out of memory
 *         (the table then unchanged)
 *
 * Errors: NULL_POINTER (null table); MEMORY_ALLOCATION (the table had to grow, or to widen its
 * slots for a key or value that needs the whole pointer, and could not: nothing changed).
 * Cost: O(1) expected, amortised over growth (which doubles the slots and moves every entry
 * once, with no callback) and the one widening; 1 hash call. Since: 1.2.
 */
VARDELO_API int32_t hash_table_put(hash_table_t table, void *key, void *value);
/**
 * Looks `key` up.
 *
 * @param table  the table
 * @param key    the key looked for
 * @param value  receives the value when found; may be null to test presence only; left as it
 *               was when the key is absent
 * @return 1 when found, 0 when absent (no report, no code), -1 when refused
 *
 * Errors: NULL_POINTER (null table).
 * Cost: O(1) expected, 1 hash call. Since: 1.2.
 */
VARDELO_API int32_t hash_table_get(hash_table_t table, void *key, void **value);
/**
 * Removes the entry of `key`. The slots stay allocated (the table never shrinks), and no other
 * entry moves.
 *
 * @param table  the table
 * @param key    the key to remove
 * @param value  receives the removed entry's value; may be null; left as it was when absent
 * @return 1 when removed, 0 when absent (no report, no code), -1 when refused
 *
 * Errors: NULL_POINTER (null table).
 * Cost: O(1) expected, 1 hash call. Since: 1.2.
 */
VARDELO_API int32_t hash_table_remove(hash_table_t table, void *key, void **value);
/**
 * Tells whether `key` is in the table.
 *
 * @param table  the table
 * @param key    the key looked for
 * @return 1 when present, 0 when absent (no report, no code), -1 when refused
 *
 * Errors: NULL_POINTER (null table).
 * Cost: O(1) expected, 1 hash call. Since: 1.2.
 */
VARDELO_API int32_t hash_table_contains(hash_table_t table, void *key);
/**
 * Counts the entries.
 *
 * @param table  the table
 * @return the number of entries, or -1 when refused
 *
 * Errors: NULL_POINTER (null table).
 * Cost: O(1). Since: 1.2.
 */
VARDELO_API int64_t hash_table_get_size(hash_table_t table);
/**
 * Removes every entry; the slots stay allocated for the entries to come. Keys and values are not
 * touched.
 *
 * @param table  the table
 *
 * Errors: NULL_POINTER (null table).
 * Cost: O(slots), no allocation. Since: 1.2.
 */
VARDELO_API void hash_table_clear(hash_table_t table);
/**
 * Makes room for `count` entries, so that puts up to that many entries allocate nothing. Never
 * shrinks the table; where it has to move the entries it also purges removed slots.
 *
 * @param table  the table
 * @param count  the number of entries to make room for, 0 or more
 * @return 1 when done (also when the room was there), -1 when refused or out of memory (the
 *         table then unchanged)
 *
 * Errors: NULL_POINTER (null table); INVALID_INPUT (negative count); MEMORY_ALLOCATION (the
 * slots for `count` entries cannot be had).
 * Cost: O(slots after the call) when it moves the entries, no callback; O(1) otherwise.
 * Since: 1.2.
 */
VARDELO_API int32_t hash_table_reserve(hash_table_t table, int64_t count);

/**
 * Places a cursor before the first entry of `table`.
 *
 * @param cursor  the caller's record
 * @param table   the table to walk
 *
 * Errors: NULL_POINTER (null cursor: nothing written; null table: the cursor becomes
 * {null, -1}, which every step refuses).
 * Cost: O(1). Since: 1.2.
 */
VARDELO_API void hash_table_cursor_init(hash_table_cursor_t *cursor, hash_table_t table);
/**
 * Moves the cursor to the next entry in slot order. Past the last entry the cursor stays at
 * HASH_TABLE_CURSOR_END and every further step answers 0.
 *
 * @param cursor  a cursor from hash_table_cursor_init or hash_table_cursor_find
 * @param key     receives the entry's stored key; may be null
 * @param value   receives the entry's value; may be null
 * @return 1 on an entry, 0 past the last one (no report, no code; the outs untouched), -1 when
 *         refused
 *
 * Errors: NULL_POINTER (null cursor, or a cursor with no table); INVALID_INPUT (a position below
 * -1).
 * Cost: O(slots / entries) amortised over a walk, which costs O(slots) in all. Since: 1.2.
 */
VARDELO_API int32_t hash_table_cursor_next(hash_table_cursor_t *cursor, void **key, void **value);
/**
 * Places a cursor on the entry of `key`, so that a walk can go on from there.
 *
 * @param cursor  the caller's record; written with `table` and the entry's slot, or with
 *                HASH_TABLE_CURSOR_END when the key is absent
 * @param table   the table
 * @param key     the key looked for
 * @return 1 on the key's entry, 0 when absent (no report, no code), -1 when refused (the cursor
 *         then untouched)
 *
 * Errors: NULL_POINTER (null cursor or table).
 * Cost: O(1) expected, 1 hash call. Since: 1.2.
 */
VARDELO_API int32_t hash_table_cursor_find(hash_table_cursor_t *cursor, hash_table_t table,
                                           void *key);
/**
 * Adds `key` with `value` unless an equal key is there, and places a cursor on the key's entry
 * either way, so that the caller reaches the entry without a second lookup. A key already there
 * keeps its stored key and value (hash_table_put would replace the value).
 *
 * @param cursor  the caller's record; written with `table` and the entry's slot (untouched when
 *                refused)
 * @param table   the table
 * @param key     stored as given when new
 * @param value   stored as given when new; not stored when the key is there
 * @return 1 when the key was new, 0 when it was there (no report, no code), -1 when refused or
 *         out of memory (the table then unchanged)
 *
 * Errors: NULL_POINTER (null cursor or table); MEMORY_ALLOCATION (as for hash_table_put: the
 * table had to grow, or to widen its slots, and could not).
 * Cost: as hash_table_put: O(1) expected, amortised over growth; 1 hash call. A new key may
 * move every entry, as hash_table_put of one does: other cursors then start a new walk.
 * Since: 1.2.
 */
VARDELO_API int32_t hash_table_cursor_insert(hash_table_cursor_t *cursor, hash_table_t table,
                                             void *key, void *value);
/**
 * Removes the entry the cursor stands on, with no callback; the cursor stays where it is, and
 * the next hash_table_cursor_next goes on with the entry after it.
 *
 * @param cursor  a cursor on an entry
 * @return 1 when removed, -1 when refused
 *
 * Errors: NULL_POINTER (null cursor, or a cursor with no table); INVALID_INPUT (the cursor stands
 * on no entry: before the first, past the last, or on an entry already removed).
 * Cost: O(1). Since: 1.2.
 */
VARDELO_API int32_t hash_table_cursor_remove(hash_table_cursor_t *cursor);

/**
 * A ready hash for NUL-terminated string keys: 64-bit FNV-1a of the string's bytes. Not meant for
 * keys an adversary chooses.
 *
 * @param key      the string (const char *); a null key hashes like the empty string
 * @param context  not used
 * @return the hash
 * Errors: none.
 * Cost: O(length of the string). Since: 1.2.
 */
VARDELO_API uint64_t hash_table_hash_string(void *key, void *context);
/**
 * A ready hash for integer keys carried in the pointer (key = (void *)(intptr_t)value): the
 * integer itself, which the table mixes before use; pair it with vardelo_compare_integers.
 *
 * @param key      the key, read as intptr_t
 * @param context  not used
 * @return the integer, as uint64_t
 * Errors: none.
 * Cost: O(1). Since: 1.2.
 */
VARDELO_API uint64_t hash_table_hash_integer(void *key, void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_HASH_TABLE_H */
