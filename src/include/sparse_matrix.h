/** vardelo sparse matrix: a coordinate list of caller-owned keys with a capacity fixed at
 * creation.
 *
 * Entry i (0 <= i < not_null) is the cell (rows[i], columns[i]) holding keys[i]. Entries keep
 * the order in which their cells were first set and are never removed; a cell set to null stays
 * stored. Cells never set read as null. The arithmetic is the caller's: every callback must
 * treat a null key as its neutral element, and the keys it returns belong to the caller.
 * @file
 */
#ifndef VARDELO_SPARSE_MATRIX_H
#define VARDELO_SPARSE_MATRIX_H

#include "common.h"

/**
 * @defgroup vardelo_sparse_matrix Sparse matrix
 * A coordinate list of caller-owned keys with a capacity fixed at creation.
 *
 * Entry i (0 <= i < not_null) is the cell (rows[i], columns[i]) holding keys[i]. Entries keep the
 * order in which their cells were first set and are never removed; a cell set to null stays
 * stored. Cells never set read as null. A cell lookup scans the entries, O(not_null). The
 * arithmetic is the caller's: every callback must treat a null key as its neutral element, and the
 * keys it returns belong to the caller (the matrices never release keys). Reports name
 * `src/sparse_matrix`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** The sparse matrix record; callers may read its fields. Since: 1.0. */
typedef struct _sparse_matrix {
    int32_t rows_number;    /**< number of rows */
    int32_t columns_number; /**< number of columns */
    int32_t size;           /**< capacity: length of the three arrays */
    int32_t not_null;       /**< stored cells, 0 to size */
    int32_t *rows;          /**< row of each stored cell */
    int32_t *columns;       /**< column of each stored cell */
    void **keys;            /**< key of each stored cell */
} _sparse_matrix;

/** Handle of a sparse matrix. Since: 1.0. */
typedef struct _sparse_matrix *sparse_matrix;

/** Handler of sparse_matrix_iterate: a stored key with its cell. Since: 1.0. */
typedef void (*vardelo_sparse_key_handler_fn)(void *key, int32_t row, int32_t column,
                                              void *context);
/** `op(x, y)` or `sum(x, y)`: a new key combining two keys (either may be null). Since: 1.0. */
typedef void *(*vardelo_key_combine_fn)(void *x, void *y);
/** `free_key(key)`: releases a key made by the callbacks. Since: 1.0. */
typedef void (*vardelo_key_free_fn)(void *key);
/** `multiply(key, scalar)`: a new key. Since: 1.0. */
typedef void *(*vardelo_key_scale_fn)(void *key, void *scalar);

/**
 * Creates an empty `rows_number` x `columns_number` matrix with room for `size` stored cells.
 *
 * @param rows_number     0 or more
 * @param columns_number  0 or more
 * @param size            the capacity, 0 or more
 * @return the matrix (the caller's; release with sparse_matrix_delete), or null when refused
 *
 * Errors: INVALID_INPUT (a negative argument); NULL_POINTER (a capacity too large for the
 * allocator, or the record or arrays cannot be allocated).
 * Cost: O(size). Since: 1.0.
 */
VARDELO_API sparse_matrix sparse_matrix_new(int32_t rows_number, int32_t columns_number,
                                            int32_t size);
/**
 * Releases the arrays and the record; the keys are not touched.
 *
 * @param M  the matrix; invalid afterwards
 *
 * Errors: NULL_POINTER (null matrix).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void sparse_matrix_delete(sparse_matrix M);
/**
 * The key of cell (row, column); null for a cell never set.
 *
 * @param M       the matrix
 * @param row     0 to rows_number - 1
 * @param column  0 to columns_number - 1
 * @return the key, or null
 *
 * Errors: NULL_POINTER (null matrix); INVALID_INPUT (row or column out of range).
 * Cost: O(not_null). Since: 1.0.
 */
VARDELO_API void *sparse_matrix_get_key_at(sparse_matrix M, int32_t row, int32_t column);
/**
 * Replaces the key of a stored cell, or stores the cell as a new entry.
 *
 * @param M       the matrix
 * @param row     0 to rows_number - 1
 * @param column  0 to columns_number - 1
 * @param key     stored as given (null too: the entry stays)
 *
 * Errors: NULL_POINTER (null matrix); INVALID_INPUT (row or column out of range); FULL (a new
 * cell with every entry used).
 * Cost: O(not_null). Since: 1.0.
 */
VARDELO_API void sparse_matrix_set_key_at(sparse_matrix M, int32_t row, int32_t column, void *key);
/**
 * Calls `key_handler(key, row, column, context)` for every stored cell, in entry order.
 *
 * @param M            the matrix
 * @param key_handler  called once per stored cell
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null matrix, null `key_handler`).
 * Cost: O(not_null). Since: 1.0.
 */
VARDELO_API void sparse_matrix_iterate(sparse_matrix M, vardelo_sparse_key_handler_fn key_handler,
                                       void *context);
/**
 * A new matrix with every cell stored: `op(A(i, j), B(i, j))`.
 *
 * @param A   first matrix
 * @param B   second matrix, of A's shape
 * @param op  combines two keys into a new one (the caller's)
 * @return the new matrix (the caller's, capacity rows x columns), or null when refused
 *
 * Errors: NULL_POINTER (null `A`, `B` or `op`, or the result cannot be made); INVALID_INPUT
 * (shapes differ).
 * Cost: O(rows * columns * (nnz(A) + nnz(B))) lookups. Since: 1.0.
 */
VARDELO_API sparse_matrix sparse_matrix_sum(sparse_matrix A, sparse_matrix B,
                                            vardelo_key_combine_fn op);
/**
 * The product A x B with the caller's multiplication `op` and addition `sum`, every cell stored;
 * intermediate keys are released through `free_key`.
 *
 * @param A         first matrix
 * @param B         second matrix, with as many rows as A has columns
 * @param sum       adds two keys into a new one
 * @param op        multiplies two keys into a new one
 * @param free_key  releases the intermediate keys
 * @return the new matrix (the caller's), or null when refused
 *
 * Errors: NULL_POINTER (a null argument, or the result cannot be made); INVALID_INPUT (A's
 * columns differ from B's rows).
 * Cost: O(rows(A) * columns(B) * columns(A)) callback calls, each with lookups. Since: 1.0.
 */
VARDELO_API sparse_matrix sparse_matrix_multiply(sparse_matrix A, sparse_matrix B,
                                                 vardelo_key_combine_fn sum,
                                                 vardelo_key_combine_fn op,
                                                 vardelo_key_free_fn free_key);
/**
 * A copy of A whose stored keys are `multiply(key, scalar)`.
 *
 * @param A         the matrix
 * @param scalar    handed to `multiply` untouched
 * @param multiply  makes each new key
 * @return the new matrix (the caller's), or null when refused
 *
 * Errors: NULL_POINTER (null `A`, null `multiply`, or the copy cannot be made).
 * Cost: O(not_null). Since: 1.0.
 */
VARDELO_API sparse_matrix sparse_matrix_scalar_multiply(sparse_matrix A, void *scalar,
                                                        vardelo_key_scale_fn multiply);
/**
 * A new matrix, the transpose (sharing the keys).
 *
 * @param M  the matrix
 * @return the new matrix (the caller's), or null when refused
 *
 * Errors: NULL_POINTER (null matrix, or the copy cannot be made).
 * Cost: O(not_null). Since: 1.0.
 */
VARDELO_API sparse_matrix sparse_matrix_transpose(sparse_matrix M);
/**
 * A copy with the same entries (sharing the keys).
 *
 * @param M  the matrix
 * @return the copy (the caller's), or null when refused
 *
 * Errors: NULL_POINTER (null matrix, or the copy cannot be made).
 * Cost: O(size). Since: 1.0.
 */
VARDELO_API sparse_matrix sparse_matrix_clone(sparse_matrix M);
/**
 * Whether every entry is used.
 *
 * @param M  the matrix
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null matrix).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t sparse_matrix_full(sparse_matrix M);
/**
 * Whether no cell is stored.
 *
 * @param M  the matrix
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null matrix).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t sparse_matrix_empty(sparse_matrix M);
/**
 * Number of rows.
 *
 * @param M  the matrix
 * @return the count, or -1 when refused
 *
 * Errors: NULL_POINTER (null matrix).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t sparse_matrix_get_rows_number(sparse_matrix M);
/**
 * Number of columns.
 *
 * @param M  the matrix
 * @return the count, or -1 when refused
 *
 * Errors: NULL_POINTER (null matrix).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t sparse_matrix_get_columns_number(sparse_matrix M);
/**
 * The capacity: how many cells can be stored.
 *
 * @param M  the matrix
 * @return the capacity, or -1 when refused
 *
 * Errors: NULL_POINTER (null matrix).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t sparse_matrix_get_size(sparse_matrix M);
/**
 * Number of stored cells (those set to null included).
 *
 * @param M  the matrix
 * @return the count, or -1 when refused
 *
 * Errors: NULL_POINTER (null matrix).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t sparse_matrix_get_not_null_keys(sparse_matrix M);
/**
 * The entries' row array itself (not a copy).
 *
 * @param M  the matrix
 * @return the array, still the matrix's; null when refused
 *
 * Errors: NULL_POINTER (null matrix).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t *sparse_matrix_get_rows(sparse_matrix M);
/**
 * The entries' column array itself (not a copy).
 *
 * @param M  the matrix
 * @return the array, still the matrix's; null when refused
 *
 * Errors: NULL_POINTER (null matrix).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t *sparse_matrix_get_columns(sparse_matrix M);
/**
 * The entries' key array itself (not a copy).
 *
 * @param M  the matrix
 * @return the array, still the matrix's; null when refused
 *
 * Errors: NULL_POINTER (null matrix).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void **sparse_matrix_get_keys(sparse_matrix M);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_SPARSE_MATRIX_H */
