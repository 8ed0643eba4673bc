// Dense matrix: rows x columns key pointers in one row-major block.
//
// Invariants: rows >= 1, columns >= 1, data holds rows * columns cells and that many cells fit
// one 32-bit allocation. The shape never shrinks; a failed resize keeps the old shape and cells.
#include "matrix.h"

#include <cstddef>
#include <cstring>

#include "internal/check.h"
#include "internal/memory.h"

// Keeps caller-supplied key pointers in a small record that points to one separately allocated
// block, with helpers that turn a row and column into a place in it. Creation and resizing test
// the requested shape before allocating; resizing then builds a full new block before giving up
// the old one. Accessors check their coordinates first, because the address helper does not.
// Copies, transposes and swaps move pointers only, so the objects behind the keys are shared and
// never released here.
static_assert(offsetof(_matrix_t, columns) == 0);
static_assert(offsetof(_matrix_t, rows) == 4);
static_assert(offsetof(_matrix_t, data) == 8);
// Two 4-byte counts and one 8-byte pointer make 16 bytes, so this layout holds only where pointers
// are 64-bit.
static_assert(sizeof(_matrix_t) == 16);

namespace {

constexpr const char kModule[] = "src/matrix";

using vardelo::detail::checked_bytes;
using vardelo::detail::new_array;

int64_t cell_count(int32_t rows, int32_t columns) {
    // Widening one operand first makes the product 64-bit: 65536 x 65536 gives 4294967296, which a
    // 32-bit multiplication could not represent.
    return int64_t{rows} * columns;
}

// The cell array of a rows x columns shape is within the allocator's reach.
bool shape_fits(int32_t rows, int32_t columns) {
    return checked_bytes(cell_count(rows, columns), sizeof(void *)) != vardelo::detail::kNoSize;
}

// Applies no bounds check, so callers must validate first. It uses the matrix's current column
// count as stride: with 4 columns, row 2, column 3 is at index 2 * 4 + 3 = 11.
void **cell(matrix_t matrix, int32_t row, int32_t column) {
    return matrix->data + int64_t{row} * matrix->columns + column;
}

}  // namespace

extern "C" {

VARDELO_API matrix_t matrix_new(int32_t rows, int32_t columns) {
    VD_TRACE("[matrix new] rows %d, columns %d\n", rows, columns);
    VD_REFUSE_IF(rows <= 0, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(columns <= 0, INVALID_INPUT, nullptr);
    // A shape whose cells cannot be sized for the allocator fails as an allocation would,
    // before anything is allocated.
    if (!shape_fits(rows, columns)) {
        VD_TRACE("[matrix new] memory allocation failed\n");
        vardelo_errno = MEMORY_ALLOCATION;
        return nullptr;
    }
    auto *matrix = vardelo::detail::new_record<_matrix_t>();
    // Nothing else is held yet, so there is nothing to undo here; a later failure to get the cells
    // must release this record.
    if (matrix == nullptr) return nullptr;
    const int64_t cells = cell_count(rows, columns);
    void **data = new_array<void *>(cells);
    if (data == nullptr) {
        VD_TRACE("[matrix new] memory allocation failed\n");
        _delete(matrix);
        return nullptr;
    }
    // Cells start as null keys, so reading or iterating before any key is set meets null rather
    // than leftover memory.
    std::memset(data, 0, sizeof(void *) * size_t(cells));
    matrix->columns = columns;
    matrix->rows = rows;
    matrix->data = data;
    VD_TRACE("[matrix new] succeed and returned %p, data %p\n", static_cast<void *>(matrix),
             static_cast<void *>(data));
    return matrix;
}

// The block has to go before the record, which holds the only pointer to it used here. The keys
// themselves stay with the caller.
VARDELO_API void matrix_delete(matrix_t matrix) {
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER);
    _delete(matrix->data);
    _delete(matrix);
}

VARDELO_API void matrix_resize(matrix_t matrix, int32_t rows, int32_t columns) {
    VD_TRACE("[matrix resize] matrix = %p, new_rows = %d, new_columns = %d\n",
             static_cast<void *>(matrix), rows, columns);
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER);
    // One smaller dimension is enough to ignore the whole request without an error: 3 x 3 asked to
    // become 2 x 10 stays 3 x 3. An equal shape still goes on and gets a fresh block.
    if (rows < matrix->rows || columns < matrix->columns) return;
    // A shape beyond the allocator is a cell array that could not be had.
    void **data =
        shape_fits(rows, columns) ? new_array<void *>(cell_count(rows, columns)) : nullptr;
    VD_REFUSE_IF(data == nullptr, NULL_POINTER);
    VD_TRACE("[matrix resize] clearing new allocated matrix\n");
    std::memset(data, 0, sizeof(void *) * size_t(cell_count(rows, columns)));
    VD_TRACE("[matrix resize] copying to old matrix into new matrix\n");
    // Rows are copied one at a time because the stride changes: growing 2 x 2 to 3 x 4 moves row 1
    // from index 2 to index 4. The record must keep its old shape until this loop ends, since both
    // the bound and the source address depend on it.
    for (int32_t r = 0; r < matrix->rows; ++r)
        std::memcpy(data + int64_t{r} * columns, cell(matrix, r, 0),
                    sizeof(void *) * size_t(matrix->columns));
    VD_TRACE("[matrix resize] clearing the old resized matrix\n");
    _delete(matrix->data);
    matrix->data = data;
    matrix->columns = columns;
    matrix->rows = rows;
}

// A null result is ambiguous: it comes from a refusal and also from a cell that holds a null key.
VARDELO_API void *matrix_get_key_at(matrix_t matrix, int32_t row, int32_t column) {
    VD_TRACE("[matrix get key at] matrix %p, row %d, column %d\n", static_cast<void *>(matrix), row,
             column);
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER, nullptr);
    // Each coordinate is checked separately because a bad column can still land inside the block:
    // in a 2 x 3 matrix, row 0, column 4 would reach index 4, the cell at row 1, column 1.
    VD_REFUSE_IF(row < 0 || row >= matrix->rows || column < 0 || column >= matrix->columns,
                 INVALID_INPUT, nullptr);
    return *cell(matrix, row, column);
}

VARDELO_API void matrix_set_key_at(matrix_t matrix, int32_t row, int32_t column, void *key) {
    VD_TRACE("[matrix set key at] matrix %p, row %d, column %d, key %p\n",
             static_cast<void *>(matrix), row, column, key);
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER);
    VD_REFUSE_IF(row < 0 || row >= matrix->rows || column < 0 || column >= matrix->columns,
                 INVALID_INPUT);
    *cell(matrix, row, column) = key;
}

VARDELO_API void **matrix_get_row(matrix_t matrix, int32_t row) {
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(row < 0 || row >= matrix->rows, INVALID_INPUT, nullptr);
    // The caller receives its own array and must release it; changing its entries does not alter
    // the matrix.
    void **copy = new_array<void *>(matrix->columns);
    VD_REFUSE_IF(copy == nullptr, NULL_POINTER, nullptr);
    std::memcpy(copy, cell(matrix, row, 0), sizeof(void *) * size_t(matrix->columns));
    return copy;
}

VARDELO_API void **matrix_get_column(matrix_t matrix, int32_t column) {
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(column < 0 || column >= matrix->columns, INVALID_INPUT, nullptr);
    void **copy = new_array<void *>(matrix->rows);
    VD_REFUSE_IF(copy == nullptr, NULL_POINTER, nullptr);
    // Cells of a column lie a full row apart, so they are gathered singly instead of with one
    // block copy.
    for (int32_t r = 0; r < matrix->rows; ++r) copy[r] = *cell(matrix, r, column);
    return copy;
}

VARDELO_API void matrix_swap_rows(matrix_t matrix, int32_t first_row, int32_t second_row) {
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER);
    VD_REFUSE_IF(
        first_row < 0 || first_row >= matrix->rows || second_row < 0 || second_row >= matrix->rows,
        INVALID_INPUT);
    void **a = cell(matrix, first_row, 0);
    void **b = cell(matrix, second_row, 0);
    // Rows have no pointers of their own to exchange, so the contents move cell by cell. Equal row
    // numbers leave the matrix unchanged.
    for (int32_t c = 0; c < matrix->columns; ++c) {
        void *t = a[c];
        a[c] = b[c];
        b[c] = t;
    }
}

VARDELO_API void matrix_swap_columns(matrix_t matrix, int32_t first_column, int32_t second_column) {
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER);
    VD_REFUSE_IF(first_column < 0 || first_column >= matrix->columns || second_column < 0 ||
                     second_column >= matrix->columns,
                 INVALID_INPUT);
    for (int32_t r = 0; r < matrix->rows; ++r) {
        void **a = cell(matrix, r, first_column);
        void **b = cell(matrix, r, second_column);
        void *t = *a;
        *a = *b;
        *b = t;
    }
}

VARDELO_API matrix_t matrix_transpose(matrix_t matrix) {
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER, nullptr);
    matrix_t result = matrix_new(matrix->columns, matrix->rows);
    // The error stored by the failed creation is left as it is, unlike in the clone below, which
    // stores NULL_POINTER.
    if (result == nullptr) return nullptr;
    // Tile by tile, so that both the rows read and the rows written stay in cache.
    constexpr int32_t kTile = 32;
    for (int32_t i0 = 0; i0 < matrix->rows; i0 += kTile)
        for (int32_t j0 = 0; j0 < matrix->columns; j0 += kTile) {
            // The last tile is cut at the edge: with 40 rows, the tiles cover rows 0 to 31 and 32
            // to 39.
            const int32_t i1 = i0 + kTile < matrix->rows ? i0 + kTile : matrix->rows;
            const int32_t j1 = j0 + kTile < matrix->columns ? j0 + kTile : matrix->columns;
            for (int32_t i = i0; i < i1; ++i)
                for (int32_t j = j0; j < j1; ++j) *cell(result, j, i) = *cell(matrix, i, j);
        }
    return result;
}

VARDELO_API matrix_t matrix_zeros(int32_t rows, int32_t columns) {
    matrix_t matrix = matrix_new(rows, columns);
    // A non-positive dimension is first refused as INVALID_INPUT by matrix_new, then reported here
    // as NULL_POINTER.
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER, nullptr);
    std::memset(matrix->data, 0, sizeof(void *) * size_t(cell_count(rows, columns)));
    return matrix;
}

VARDELO_API matrix_t matrix_clone(matrix_t matrix) {
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER, nullptr);
    matrix_t copy = matrix_new(matrix->rows, matrix->columns);
    VD_REFUSE_IF(copy == nullptr, NULL_POINTER, nullptr);
    // Equal shapes have identical layouts, so one copy of the whole block is enough.
    std::memcpy(copy->data, matrix->data,
                sizeof(void *) * size_t(cell_count(matrix->rows, matrix->columns)));
    return copy;
}

VARDELO_API void matrix_iterate(matrix_t matrix, vardelo_key_handler_fn key_handler,
                                void *context) {
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    const int64_t cells = cell_count(matrix->rows, matrix->columns);
    // Visits row by row, null cells included, so the handler must accept a null key. The count is
    // fixed before the first call.
    for (int64_t i = 0; i < cells; ++i) key_handler(matrix->data[i], context);
}

VARDELO_API int32_t matrix_get_rows_number(matrix_t matrix) {
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER, -1);
    return matrix->rows;
}

VARDELO_API int32_t matrix_get_columns_number(matrix_t matrix) {
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER, -1);
    return matrix->columns;
}

VARDELO_API void *matrix_get_implementation(matrix_t matrix) {
    VD_REFUSE_IF(matrix == nullptr, NULL_POINTER, nullptr);
    // This is the live block, not a copy: writes through it change the matrix, and a resize that
    // replaces the block leaves the pointer stale.
    return matrix->data;
}

}  // extern "C"
