/* vardelo dense matrix: a fixed-shape table of caller-owned keys kept row by row in one block.
 *
 * Cell (row, column) lives at data[row * columns + column]; a fresh matrix holds null in every
 * cell. The shape only grows (matrix_resize). Arrays returned by matrix_get_row and
 * matrix_get_column belong to the caller, who releases them with _delete. */
#ifndef VARDELO_MATRIX_H
#define VARDELO_MATRIX_H

#include "common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _matrix_t {
    int32_t columns; /* number of columns, at least 1 */
    int32_t rows;    /* number of rows, at least 1 */
    void **data;     /* rows * columns cells, row-major */
} _matrix_t;

typedef struct _matrix_t *matrix_t;

/* A rows x columns matrix of null cells. A shape whose cell array cannot be sized for the
 * allocator is an allocation failure (MEMORY_ALLOCATION), never a short array. */
VARDELO_API matrix_t matrix_new(int32_t rows, int32_t columns);
VARDELO_API void matrix_delete(matrix_t matrix);
/* Grows to rows x columns keeping every key at its (row, column); a smaller shape in either
 * dimension changes nothing. */
VARDELO_API void matrix_resize(matrix_t matrix, int32_t rows, int32_t columns);
VARDELO_API void *matrix_get_key_at(matrix_t matrix, int32_t row, int32_t column);
VARDELO_API void matrix_set_key_at(matrix_t matrix, int32_t row, int32_t column, void *key);
/* Fresh copies of one row (columns keys) or one column (rows keys). */
VARDELO_API void **matrix_get_row(matrix_t matrix, int32_t row);
VARDELO_API void **matrix_get_column(matrix_t matrix, int32_t column);
VARDELO_API void matrix_swap_rows(matrix_t matrix, int32_t first_row, int32_t second_row);
VARDELO_API void matrix_swap_columns(matrix_t matrix, int32_t first_column, int32_t second_column);
/* New matrices: the transpose, an all-null one, and a copy sharing the same keys. */
VARDELO_API matrix_t matrix_transpose(matrix_t matrix);
VARDELO_API matrix_t matrix_zeros(int32_t rows, int32_t columns);
VARDELO_API matrix_t matrix_clone(matrix_t matrix);
/* key_handler(key, context) for every cell, row by row, null cells included. */
VARDELO_API void matrix_iterate(matrix_t matrix, vardelo_key_handler_fn key_handler, void *context);
VARDELO_API int32_t matrix_get_rows_number(matrix_t matrix);
VARDELO_API int32_t matrix_get_columns_number(matrix_t matrix);
/* The cell array itself (not a copy). */
VARDELO_API void *matrix_get_implementation(matrix_t matrix);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_MATRIX_H */
