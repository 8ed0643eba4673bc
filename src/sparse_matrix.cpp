// Sparse matrix: a coordinate list of at most `size` stored cells in three parallel arrays.
//
// Invariants: 0 <= not_null <= size; entries 0 to not_null - 1 name distinct cells, in the order
// in which those cells were first set; entries are never removed. The arrays are zeroed at
// creation, so a clone copies defined values beyond not_null too.
#include "sparse_matrix.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "internal/check.h"
#include "internal/memory.h"

// These offsets fix the record at 40 bytes with 8-byte pointers: four 32-bit integers fill bytes 0
// to 15, then the three array pointers follow at 16, 24 and 32. Reordering or resizing a field
// stops the build.
static_assert(offsetof(_sparse_matrix, rows_number) == 0);
static_assert(offsetof(_sparse_matrix, columns_number) == 4);
static_assert(offsetof(_sparse_matrix, size) == 8);
static_assert(offsetof(_sparse_matrix, not_null) == 12);
static_assert(offsetof(_sparse_matrix, rows) == 16);
static_assert(offsetof(_sparse_matrix, columns) == 24);
static_assert(offsetof(_sparse_matrix, keys) == 32);
static_assert(sizeof(_sparse_matrix) == 40);

namespace {

constexpr const char kModule[] = "src/sparse_matrix";

using vardelo::detail::checked_bytes;
using vardelo::detail::new_array;

// Index of the entry of cell (row, column), or -1.
int32_t find_entry(sparse_matrix M, int32_t row, int32_t column) {
    // The scan stops at not_null, not size: unused slots are zeroed and would otherwise pass for
    // cell (0, 0). Its cost grows with the number of stored entries.
    for (int32_t i = 0; i < M->not_null; ++i)
        if (M->rows[i] == row && M->columns[i] == column) return i;
    return -1;
}

// The key of a cell, with null standing both for a cell that has no entry and for one stored with
// a null key. Indices are not checked here.
void *key_at(sparse_matrix M, int32_t row, int32_t column) {
    const int32_t i = find_entry(M, row, column);
    return i < 0 ? nullptr : M->keys[i];
}

// Stores a cell known not to be stored yet (the derived matrices fill each cell once, in
// order, into room made for every cell).
void append(sparse_matrix M, int32_t row, int32_t column, void *key) {
    // Neither capacity nor duplicates are checked, so the caller must have ruled out both; a
    // repeated cell would be hidden behind its first entry in find_entry.
    const int32_t i = M->not_null++;
    M->rows[i] = row;
    M->columns[i] = column;
    M->keys[i] = key;
}

// Also takes a half-built matrix, whose missing arrays are still null. The record goes last
// because the array pointers are read from it. The keys themselves are not freed, just the array
// holding them.
void release(sparse_matrix M) {
    if (M->keys != nullptr) _delete(M->keys);
    if (M->columns != nullptr) _delete(M->columns);
    if (M->rows != nullptr) _delete(M->rows);
    _delete(M);
}

// A result with room for every one of its rows_number x columns_number cells; a cell count
// beyond the 32-bit capacity is a matrix that cannot be created.
sparse_matrix new_full(int32_t rows_number, int32_t columns_number, VD_CALLER) {
    // One factor is widened first so that the product is computed in 64 bits: 50000 x 50000 gives
    // 2500000000, which is above INT32_MAX and refused, where a 32-bit product would overflow.
    const int64_t cells = int64_t{rows_number} * columns_number;
    VD_REFUSE_IF(cells > INT32_MAX, NULL_POINTER, nullptr);
    return sparse_matrix_new(rows_number, columns_number, static_cast<int32_t>(cells));
}

}  // namespace

extern "C" {

VARDELO_API sparse_matrix sparse_matrix_new(int32_t rows_number, int32_t columns_number,
                                            int32_t size) {
    VD_REFUSE_IF(rows_number < 0, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(columns_number < 0, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(size < 0, INVALID_INPUT, nullptr);
    // Arrays that cannot be sized for the allocator cannot be obtained: refuse before allocating.
    VD_REFUSE_IF(checked_bytes(size, sizeof(void *)) == vardelo::detail::kNoSize, NULL_POINTER,
                 nullptr);
    auto *M = vardelo::detail::new_record<_sparse_matrix>();
    VD_REFUSE_IF(M == nullptr, NULL_POINTER, nullptr);
    *M = _sparse_matrix{rows_number, columns_number, size, 0, nullptr, nullptr, nullptr};
    // Each array is requested only if the one before it was obtained, so a null keys pointer
    // reveals a failure at any of the three steps and one test covers them all.
    M->rows = new_array<int32_t>(size);
    if (M->rows != nullptr) M->columns = new_array<int32_t>(size);
    if (M->columns != nullptr) M->keys = new_array<void *>(size);
    if (M->keys == nullptr) {
        release(M);
        VD_REPORT(NULL_POINTER);
        return nullptr;
    }
    std::memset(M->rows, 0, sizeof(int32_t) * size_t(size));
    std::memset(M->columns, 0, sizeof(int32_t) * size_t(size));
    std::memset(M->keys, 0, sizeof(void *) * size_t(size));
    return M;
}

VARDELO_API void sparse_matrix_delete(sparse_matrix M) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER);
    release(M);
}

VARDELO_API void *sparse_matrix_get_key_at(sparse_matrix M, int32_t row, int32_t column) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(row < 0, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(row >= M->rows_number, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(column < 0, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(column >= M->columns_number, INVALID_INPUT, nullptr);
    return key_at(M, row, column);
}

VARDELO_API void sparse_matrix_set_key_at(sparse_matrix M, int32_t row, int32_t column, void *key) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER);
    VD_REFUSE_IF(row < 0, INVALID_INPUT);
    VD_REFUSE_IF(row >= M->rows_number, INVALID_INPUT);
    VD_REFUSE_IF(column < 0, INVALID_INPUT);
    VD_REFUSE_IF(column >= M->columns_number, INVALID_INPUT);
    // The lookup comes before the capacity check, so a full matrix still accepts a new key for a
    // cell it already stores. The replaced key is not freed.
    const int32_t i = find_entry(M, row, column);
    if (i >= 0) {
        M->keys[i] = key;
        return;
    }
    VD_REFUSE_IF(M->not_null >= M->size, FULL);
    append(M, row, column, key);
}

VARDELO_API void sparse_matrix_iterate(sparse_matrix M, vardelo_sparse_key_handler_fn key_handler,
                                       void *context) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    // Entries are visited in the order their cells were first set, not by row. not_null is read
    // again at each step, so a cell added by the handler during the walk is visited too.
    for (int32_t i = 0; i < M->not_null; ++i)
        key_handler(M->keys[i], M->rows[i], M->columns[i], context);
}

VARDELO_API sparse_matrix sparse_matrix_sum(sparse_matrix A, sparse_matrix B,
                                            vardelo_key_combine_fn op) {
    VD_REFUSE_IF(A == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(B == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(op == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(A->columns_number != B->columns_number, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(A->rows_number != B->rows_number, INVALID_INPUT, nullptr);
    // The result has an entry for every cell, in row order: two 3 x 2 matrices give 6 calls of op.
    // Where A or B stores nothing, op receives null for that side and must accept it.
    sparse_matrix result = new_full(A->rows_number, A->columns_number);
    if (result == nullptr) return nullptr;
    for (int32_t i = 0; i < A->rows_number; ++i)
        for (int32_t j = 0; j < A->columns_number; ++j)
            append(result, i, j, op(key_at(A, i, j), key_at(B, i, j)));
    return result;
}

VARDELO_API sparse_matrix sparse_matrix_multiply(sparse_matrix A, sparse_matrix B,
                                                 vardelo_key_combine_fn sum,
                                                 vardelo_key_combine_fn op,
                                                 vardelo_key_free_fn free_key) {
    VD_REFUSE_IF(A == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(B == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(sum == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(op == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(free_key == nullptr, NULL_POINTER, nullptr);
    // A 2 x 3 matrix times a 3 x 4 one gives 2 x 4: 8 cells of 3 terms each, so 24 calls of op.
    VD_REFUSE_IF(A->columns_number != B->rows_number, INVALID_INPUT, nullptr);
    sparse_matrix result = new_full(A->rows_number, B->columns_number);
    if (result == nullptr) return nullptr;
    for (int32_t r = 0; r < A->rows_number; ++r)
        for (int32_t c = 0; c < B->columns_number; ++c) {
            // The running total starts as null, so the first sum of each cell gets a null first
            // argument and free_key is then called with null; both callbacks must cope with that.
            void *partial = nullptr;
            for (int32_t k = 0; k < A->columns_number; ++k) {
                void *term = op(key_at(A, r, k), key_at(B, k, c));
                void *next = sum(partial, term);
                // Both inputs of the sum are freed once next exists, so sum must return a key
                // distinct from its arguments, and op must not return a key still owned by A or B.
                // With two terms, the first total is freed after the second sum, and the second
                // total is stored.
                free_key(term);
                free_key(partial);
                partial = next;
            }
            append(result, r, c, partial);
        }
    return result;
}

VARDELO_API sparse_matrix sparse_matrix_scalar_multiply(sparse_matrix A, void *scalar,
                                                        vardelo_key_scale_fn multiply) {
    VD_REFUSE_IF(A == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(multiply == nullptr, NULL_POINTER, nullptr);
    sparse_matrix result = sparse_matrix_clone(A);
    if (result == nullptr) return nullptr;
    // The clone starts with A's own key pointers, and each stored one is replaced by what multiply
    // returns. Cells without an entry stay without one, and multiply is not called for them.
    for (int32_t i = 0; i < A->not_null; ++i) result->keys[i] = multiply(A->keys[i], scalar);
    return result;
}

VARDELO_API sparse_matrix sparse_matrix_transpose(sparse_matrix M) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER, nullptr);
    sparse_matrix result = sparse_matrix_clone(M);
    if (result == nullptr) return nullptr;
    // Exchanging the two index arrays turns every entry (r, c) into (c, r) without moving any: (0,
    // 2) of a 2 x 3 matrix becomes (2, 0) of a 3 x 2 one. Entry order is kept, and the keys are
    // shared with M.
    std::swap(result->rows, result->columns);
    std::swap(result->rows_number, result->columns_number);
    return result;
}

VARDELO_API sparse_matrix sparse_matrix_clone(sparse_matrix M) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER, nullptr);
    sparse_matrix copy = sparse_matrix_new(M->rows_number, M->columns_number, M->size);
    if (copy == nullptr) return nullptr;
    std::memcpy(copy->rows, M->rows, sizeof(int32_t) * size_t(M->size));
    std::memcpy(copy->columns, M->columns, sizeof(int32_t) * size_t(M->size));
    // Only the pointers are copied, so both matrices refer to the same keys; freeing a key through
    // one leaves the other with a dangling pointer.
    std::memcpy(copy->keys, M->keys, sizeof(void *) * size_t(M->size));
    copy->not_null = M->not_null;
    return copy;
}

VARDELO_API int8_t sparse_matrix_full(sparse_matrix M) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER, -1);
    // Full refers to the entry capacity, not the dimensions: a 2 x 2 matrix of size 3 is full
    // after three cells. With size 0 a matrix is both full and empty.
    return M->not_null == M->size;
}

VARDELO_API int8_t sparse_matrix_empty(sparse_matrix M) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER, -1);
    return M->not_null == 0;
}

VARDELO_API int32_t sparse_matrix_get_rows_number(sparse_matrix M) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER, -1);
    return M->rows_number;
}

VARDELO_API int32_t sparse_matrix_get_columns_number(sparse_matrix M) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER, -1);
    return M->columns_number;
}

VARDELO_API int32_t sparse_matrix_get_size(sparse_matrix M) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER, -1);
    return M->size;
}

VARDELO_API int32_t sparse_matrix_get_not_null_keys(sparse_matrix M) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER, -1);
    // Counts stored entries, including those whose key is null.
    return M->not_null;
}

VARDELO_API int32_t *sparse_matrix_get_rows(sparse_matrix M) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER, nullptr);
    // This is the matrix's own array, not a copy: it lasts until the matrix is deleted, and slot i
    // describes the same entry as slot i of the columns and keys. Slots from not_null on hold no
    // entry.
    return M->rows;
}

VARDELO_API int32_t *sparse_matrix_get_columns(sparse_matrix M) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER, nullptr);
    return M->columns;
}

VARDELO_API void **sparse_matrix_get_keys(sparse_matrix M) {
    VD_REFUSE_IF(M == nullptr, NULL_POINTER, nullptr);
    return M->keys;
}

}  // extern "C"
