/* Declarations of the coming C hash table, exactly as the C++ layer is written against them:
 * compiled (never linked) by cpp_layer_hash_table_declarations so that the layer's hash_table
 * section is type-checked before the C pieces exist. Removed when <vardelo/hash_table.h> lands. */
#ifndef VARDELO_HASH_TABLE_DECLARATIONS_H
#define VARDELO_HASH_TABLE_DECLARATIONS_H
#include <stdint.h>
#include <vardelo/common.h>
#ifdef __cplusplus
extern "C" {
#endif
typedef struct _hash_table_t *hash_table_t;
typedef uint64_t (*vardelo_hash64_fn)(void *key, void *context);
hash_table_t hash_table_new(vardelo_hash64_fn hash, vardelo_compare_fn compare, void *context);
void hash_table_delete(hash_table_t table);
int32_t hash_table_put(hash_table_t table, void *key, void *value);
int32_t hash_table_get(hash_table_t table, void *key, void **value);
int32_t hash_table_remove(hash_table_t table, void *key, void **value);
int32_t hash_table_contains(hash_table_t table, void *key);
int64_t hash_table_get_size(hash_table_t table);
void hash_table_clear(hash_table_t table);
int32_t hash_table_reserve(hash_table_t table, int64_t count);
typedef struct hash_table_cursor_t {
    hash_table_t table;
    int64_t position;
} hash_table_cursor_t;
void hash_table_cursor_init(hash_table_cursor_t *cursor, hash_table_t table);
int32_t hash_table_cursor_next(hash_table_cursor_t *cursor, void **key, void **value);
int32_t hash_table_cursor_find(hash_table_cursor_t *cursor, hash_table_t table, void *key);
int32_t hash_table_cursor_remove(hash_table_cursor_t *cursor);
#ifdef __cplusplus
}
#endif
#endif
