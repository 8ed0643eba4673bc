/** vardelo dense matrix: a fixed-shape table of caller-owned keys kept row by row in one block.
 *
 * Cell (row, column) lives at data[row * columns + column]; a fresh matrix holds null in every
 * cell. The shape only grows (matrix_resize). Arrays returned by matrix_get_row and
 * matrix_get_column belong to the caller, who releases them with _delete.
 * @file
 */
#ifndef VARDELO_MATRIX_H
#define VARDELO_MATRIX_H

#include "common.h"

/**
 * @defgroup vardelo_matrix Dense matrix
 * A fixed-shape table of caller-owned keys kept row by row in one block.
 *
 * Cell (row, column) lives at data[row * columns + column]; a fresh matrix holds null in every
 * cell. The shape only grows (matrix_resize). The matrix owns its record and cell array, never
 * the keys; arrays returned by matrix_get_row and matrix_get_column belong to the caller, who
 * releases them with _delete. With a log attached, creation, resizing and every cell access
 * write trace lines ("[matrix get key at] matrix %p, row %d, column %d"). The graph algorithms
 * take their distance, parent and flow tables in this shape. Reports name `src/matrix`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** The matrix record; callers may read its fields. Since: 1.0. */
typedef struct _matrix_t {
    int32_t columns; /**< number of columns, at least 1 */
    int32_t rows;    /**< number of rows, at least 1 */
    void **data;     /**< rows * columns cells, row-major */
} _matrix_t;

/** Handle of a dense matrix. Since: 1.0. */
typedef struct _matrix_t *matrix_t;

/**
 * Creates a `rows` x `columns` matrix of null cells.
 *
 * @param rows     at least 1
 * @param columns  at least 1
 * @return the matrix (the caller's; release with matrix_delete), or null when refused
 *
 * Errors: INVALID_INPUT (`rows` or `columns` <= 0); MEMORY_ALLOCATION (the record or cells
 * cannot be had, including a shape too large for the allocator: never a short array).
 * Cost: O(rows * columns). Since: 1.0.
 */
VARDELO_API matrix_t matrix_new(int32_t rows, int32_t columns);
/**
 * Releases the cell array and the record; the keys are not touched.
 *
 * @param matrix  the matrix; invalid afterwards
 *
 * Errors: NULL_POINTER (null matrix).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void matrix_delete(matrix_t matrix);
/**
 * Grows to `rows` x `columns`, keeping every key at its (row, column); new cells are null.
 *
 * A shape smaller in either dimension changes nothing.
 *
 * @param matrix   the matrix
 * @param rows     the new row count
 * @param columns  the new column count
 *
 * Errors: NULL_POINTER (null matrix, or the new cells cannot be had: the matrix is unchanged).
 * Cost: O(rows * columns). Since: 1.0.
 */
VARDELO_API void matrix_resize(matrix_t matrix, int32_t rows, int32_t columns);
/**
 * The key in cell (row, column).
 *
 * @param matrix  the matrix
 * @param row     0 to rows - 1
 * @param column  0 to columns - 1
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null matrix); INVALID_INPUT (row or column out of range).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *matrix_get_key_at(matrix_t matrix, int32_t row, int32_t column);
/**
 * Overwrites cell (row, column); the old key is not released.
 *
 * @param matrix  the matrix
 * @param row     0 to rows - 1
 * @param column  0 to columns - 1
 * @param key     stored as given
 *
 * Errors: NULL_POINTER (null matrix); INVALID_INPUT (row or column out of range).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void matrix_set_key_at(matrix_t matrix, int32_t row, int32_t column, void *key);
/**
 * A fresh copy of row `row` (`columns` keys).
 *
 * @param matrix  the matrix
 * @param row     0 to rows - 1
 * @return the array (the caller's; release with _delete), or null when refused
 *
 * Errors: NULL_POINTER (null matrix, or the copy cannot be had); INVALID_INPUT (row out of
 * range).
 * Cost: O(columns). Since: 1.0.
 */
VARDELO_API void **matrix_get_row(matrix_t matrix, int32_t row);
/**
 * A fresh copy of column `column` (`rows` keys).
 *
 * @param matrix  the matrix
 * @param column  0 to columns - 1
 * @return the array (the caller's; release with _delete), or null when refused
 *
 * Errors: NULL_POINTER (null matrix, or the copy cannot be had); INVALID_INPUT (column out of
 * range).
 * Cost: O(rows). Since: 1.0.
 */
VARDELO_API void **matrix_get_column(matrix_t matrix, int32_t column);
/**
 * Exchanges two rows.
 *
 * @param matrix      the matrix
 * @param first_row   0 to rows - 1
 * @param second_row  0 to rows - 1
 *
 * Errors: NULL_POINTER (null matrix); INVALID_INPUT (a row out of range).
 * Cost: O(columns). Since: 1.0.
 */
VARDELO_API void matrix_swap_rows(matrix_t matrix, int32_t first_row, int32_t second_row);
/**
 * Exchanges two columns.
 *
 * @param matrix         the matrix
 * @param first_column   0 to columns - 1
 * @param second_column  0 to columns - 1
 *
 * Errors: NULL_POINTER (null matrix); INVALID_INPUT (a column out of range).
 * Cost: O(rows). Since: 1.0.
 */
VARDELO_API void matrix_swap_columns(matrix_t matrix, int32_t first_column, int32_t second_column);
/**
 * A new matrix, the transpose (sharing the same keys).
 *
 * @param matrix  the matrix
 * @return the new matrix (the caller's), or null when refused
 *
 * Errors: NULL_POINTER (null matrix); MEMORY_ALLOCATION (the new matrix cannot be made).
 * Cost: O(rows * columns). Since: 1.0.
 */
VARDELO_API matrix_t matrix_transpose(matrix_t matrix);
/**
 * A new `rows` x `columns` matrix of null cells (as matrix_new).
 *
 * @param rows     at least 1
 * @param columns  at least 1
 * @return the matrix (the caller's), or null when refused
 *
 * Errors: INVALID_INPUT (a dimension <= 0, from matrix_new); NULL_POINTER (it cannot be made).
 * Cost: O(rows * columns). Since: 1.0.
 */
VARDELO_API matrix_t matrix_zeros(int32_t rows, int32_t columns);
/**
 * A new matrix with the same shape and the same keys (not copies of them).
 *
 * @param matrix  the matrix
 * @return the copy (the caller's), or null when refused
 *
 * Errors: NULL_POINTER (null matrix, or the copy cannot be made).
 * Cost: O(rows * columns). Since: 1.0.
 */
VARDELO_API matrix_t matrix_clone(matrix_t matrix);
/**
 * Calls `key_handler(key, context)` for every cell, row by row, null cells included.
 *
 * @param matrix       the matrix
 * @param key_handler  called once per cell
 * @param context      handed to `key_handler` untouched
 *
 * Errors: NULL_POINTER (null matrix, null `key_handler`).
 * Cost: O(rows * columns). Since: 1.0.
 */
VARDELO_API void matrix_iterate(matrix_t matrix, vardelo_key_handler_fn key_handler, void *context);
/**
 * Number of rows.
 *
 * @param matrix  the matrix
 * @return the count, or -1 when refused
 *
 * Errors: NULL_POINTER (null matrix).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t matrix_get_rows_number(matrix_t matrix);
/**
 * Number of columns.
 *
 * @param matrix  the matrix
 * @return the count, or -1 when refused
 *
 * Errors: NULL_POINTER (null matrix).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t matrix_get_columns_number(matrix_t matrix);
/**
 * The cell array itself (not a copy), row-major; valid until the next resize or deletion.
 *
 * @param matrix  the matrix
 * @return the array, still the matrix's; null when refused
 *
 * Errors: NULL_POINTER (null matrix).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *matrix_get_implementation(matrix_t matrix);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_MATRIX_H */
