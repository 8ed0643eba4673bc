/* vardelo sparse matrix: a coordinate list of caller-owned keys with a capacity fixed at
 * creation.
 *
 * Entry i (0 <= i < not_null) is the cell (rows[i], columns[i]) holding keys[i]. Entries keep
 * the order in which their cells were first set and are never removed; a cell set to null stays
 * stored. Cells never set read as null. The arithmetic is the caller's: every callback must
 * treat a null key as its neutral element, and the keys it returns belong to the caller. */
#ifndef VARDELO_SPARSE_MATRIX_H
#define VARDELO_SPARSE_MATRIX_H

#include "common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _sparse_matrix {
    int32_t rows_number;    /* number of rows */
    int32_t columns_number; /* number of columns */
    int32_t size;           /* capacity: length of the three arrays */
    int32_t not_null;       /* stored cells, 0 to size */
    int32_t *rows;          /* row of each stored cell */
    int32_t *columns;       /* column of each stored cell */
    void **keys;            /* key of each stored cell */
} _sparse_matrix;

typedef struct _sparse_matrix *sparse_matrix;

/* key_handler(key, row, column, context), for sparse_matrix_iterate. */
typedef void (*vardelo_sparse_key_handler_fn)(void *key, int32_t row, int32_t column,
                                              void *context);
/* op(x, y) and sum(x, y): a new key combining two keys. */
typedef void *(*vardelo_key_combine_fn)(void *x, void *y);
/* free_key(key): releases a key made by the callbacks. */
typedef void (*vardelo_key_free_fn)(void *key);
/* multiply(key, scalar): a new key. */
typedef void *(*vardelo_key_scale_fn)(void *key, void *scalar);

VARDELO_API sparse_matrix sparse_matrix_new(int32_t rows_number, int32_t columns_number,
                                            int32_t size);
VARDELO_API void sparse_matrix_delete(sparse_matrix M);
VARDELO_API void *sparse_matrix_get_key_at(sparse_matrix M, int32_t row, int32_t column);
/* Replaces the key of a stored cell, or stores a new one; FULL when no entry is left. */
VARDELO_API void sparse_matrix_set_key_at(sparse_matrix M, int32_t row, int32_t column, void *key);
/* key_handler for every stored cell, in entry order. */
VARDELO_API void sparse_matrix_iterate(sparse_matrix M, vardelo_sparse_key_handler_fn key_handler,
                                       void *context);
/* New matrices with every cell stored: op(A(i, j), B(i, j)), and the product with the
 * caller's multiplication and addition (intermediate keys released through free_key). */
VARDELO_API sparse_matrix sparse_matrix_sum(sparse_matrix A, sparse_matrix B,
                                            vardelo_key_combine_fn op);
VARDELO_API sparse_matrix sparse_matrix_multiply(sparse_matrix A, sparse_matrix B,
                                                 vardelo_key_combine_fn sum,
                                                 vardelo_key_combine_fn op,
                                                 vardelo_key_free_fn free_key);
/* A copy of A whose stored keys are multiply(key, scalar). */
VARDELO_API sparse_matrix sparse_matrix_scalar_multiply(sparse_matrix A, void *scalar,
                                                        vardelo_key_scale_fn multiply);
VARDELO_API sparse_matrix sparse_matrix_transpose(sparse_matrix M);
VARDELO_API sparse_matrix sparse_matrix_clone(sparse_matrix M);
VARDELO_API int8_t sparse_matrix_full(sparse_matrix M);
VARDELO_API int8_t sparse_matrix_empty(sparse_matrix M);
VARDELO_API int32_t sparse_matrix_get_rows_number(sparse_matrix M);
VARDELO_API int32_t sparse_matrix_get_columns_number(sparse_matrix M);
VARDELO_API int32_t sparse_matrix_get_size(sparse_matrix M);
VARDELO_API int32_t sparse_matrix_get_not_null_keys(sparse_matrix M);
/* The entry arrays themselves (not copies). */
VARDELO_API int32_t *sparse_matrix_get_rows(sparse_matrix M);
VARDELO_API int32_t *sparse_matrix_get_columns(sparse_matrix M);
VARDELO_API void **sparse_matrix_get_keys(sparse_matrix M);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_SPARSE_MATRIX_H */
