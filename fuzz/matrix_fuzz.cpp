// Drives the dense matrix (cells, resize, rows and columns, swaps, transpose, clone) against a
// std::vector table, and the sparse matrix (cells, capacity, sum, product, scalar product,
// transpose, clone) against a std::map of stored cells with integer arithmetic, chosen by the
// input.
#include <map>
#include <utility>
#include <vector>

#include <vardelo/matrix.h>
#include <vardelo/sparse_matrix.h>

#include "fuzz_support.h"

using namespace fz;

namespace {

using Table = std::vector<std::vector<intptr_t>>;  // [row][column]

// Compares shape and contents. The model needs at least one row, because the column count is read
// from model[0].
void expect_dense(matrix_t m, const Table &model) {
    const int32_t rows = static_cast<int32_t>(model.size()),
                  columns = static_cast<int32_t>(model[0].size());
    FZ_CHECK(matrix_get_rows_number(m) == rows && matrix_get_columns_number(m) == columns);
    std::vector<intptr_t> cells, expected;
    matrix_iterate(m, record, &cells);
    // Flattens the table row by row, the order in which matrix_iterate must deliver the cells,
    // empty ones included as 0.
    for (auto &row : model) expected.insert(expected.end(), row.begin(), row.end());
    FZ_CHECK(cells == expected);
}

// Runs each operation on the matrix and on the table, then compares every cell, so a write that
// lands in the wrong place is noticed at once.
void run_dense(Input &in) {
    // Both sides start at 1 or more and never shrink, which keeps model[0] valid in expect_dense.
    int32_t rows = 1 + static_cast<int32_t>(in.below(6)),
            columns = 1 + static_cast<int32_t>(in.below(6));
    matrix_t m = matrix_new(rows, columns);
    FZ_CHECK(m != nullptr);
    // A new matrix must read as null in every cell, which the table holds as 0.
    Table model(rows, std::vector<intptr_t>(columns, 0));
    while (!in.done()) {
        const uint8_t op = in.byte() % 8;
        // indexes one beyond either side now and then
        const int32_t r = static_cast<int32_t>(in.below(static_cast<uint32_t>(rows) + 2)) - 1;
        const int32_t c = static_cast<int32_t>(in.below(static_cast<uint32_t>(columns) + 2)) - 1;
        const bool inside = r >= 0 && r < rows && c >= 0 && c < columns;
        const intptr_t key = 1 + in.below(32);
        switch (op) {
            case 0:
                // Called with outside indexes too. Such a write must change nothing, which the
                // comparison after the switch confirms.
                matrix_set_key_at(m, r, c, K(key));
                if (inside) model[r][c] = key;
                break;
            case 1:
                // An outside read must give null, the same answer as an empty cell.
                FZ_CHECK(matrix_get_key_at(m, r, c) == (inside ? K(model[r][c]) : nullptr));
                break;
            case 2: {  // grows only
                const int32_t nr = static_cast<int32_t>(in.below(9)),
                              nc = static_cast<int32_t>(in.below(9));
                matrix_resize(m, nr, nc);
                // A resize counts only if neither side shrinks and at least one grows. From 3 x 4,
                // a request for 5 x 2 must leave the matrix as it was, while 3 x 6 adds two
                // columns.
                if (nr >= rows && nc >= columns && (nr > rows || nc > columns)) {
                    rows = nr;
                    columns = nc;
                    // Rows are added first, then every row is widened, so new rows, which start
                    // with no cells, also reach full width. Old cells keep their positions.
                    model.resize(rows);
                    for (auto &row : model) row.resize(columns, 0);
                }
                break;
            }
            case 3: {
                // Outside rows are skipped rather than passed on, since the model could not be
                // indexed with them.
                if (r < 0 || r >= rows) break;
                void **row = matrix_get_row(m, r);
                FZ_CHECK(row != nullptr);
                for (int32_t j = 0; j < columns; ++j) FZ_CHECK(V(row[j]) == model[r][j]);
                // The returned array belongs to the caller and is released apart from the matrix,
                // which stays in use.
                _delete(row);
                break;
            }
            case 4: {
                if (c < 0 || c >= columns) break;
                void **column = matrix_get_column(m, c);
                FZ_CHECK(column != nullptr);
                for (int32_t i = 0; i < rows; ++i) FZ_CHECK(V(column[i]) == model[i][c]);
                _delete(column);
                break;
            }
            case 5: {
                // Always a valid row, and possibly equal to r, in which case the swap must leave
                // everything in place. Only r needs the range test.
                const int32_t other = static_cast<int32_t>(in.below(static_cast<uint32_t>(rows)));
                if (r < 0 || r >= rows) break;
                matrix_swap_rows(m, r, other);
                std::swap(model[r], model[other]);
                break;
            }
            case 6: {
                const int32_t other =
                    static_cast<int32_t>(in.below(static_cast<uint32_t>(columns)));
                if (c < 0 || c >= columns) break;
                matrix_swap_columns(m, c, other);
                // The table is stored by rows, so swapping two columns means swapping two cells in
                // each row.
                for (auto &row : model) std::swap(row[c], row[other]);
                break;
            }
            case 7: {
                // Both results are matrices of their own and are deleted here; the comparison
                // after the switch also shows that m was left unchanged.
                matrix_t t = matrix_transpose(m), copy = matrix_clone(m);
                FZ_CHECK(t != nullptr && copy != nullptr);
                // Sides are exchanged: a 2 x 3 matrix gives 3 rows of 2 cells, with cell (0, 2)
                // moving to (2, 0).
                Table transposed(columns, std::vector<intptr_t>(rows));
                for (int32_t i = 0; i < rows; ++i)
                    for (int32_t j = 0; j < columns; ++j) transposed[j][i] = model[i][j];
                expect_dense(t, transposed);
                expect_dense(copy, model);
                matrix_delete(t);
                matrix_delete(copy);
                break;
            }
        }
        expect_dense(m, model);
    }
    matrix_delete(m);
}

// Integer arithmetic in the key itself; null is 0.
void *add(void *x, void *y) {
    return K(V(x) + V(y));
}
// Like add, allocates nothing; a product with an empty cell is 0 and so becomes null again.
void *times(void *x, void *y) {
    return K(V(x) * V(y));
}
// Passed to the product as its release function. The keys are numbers, not allocations, so there
// is nothing to release.
void no_free(void *) {}

struct Sparse {
    // The capacity limits the number of stored cells and is independent of rows times columns.
    int32_t rows, columns, capacity;
    // At most one entry per position. A stored 0 counts as an entry, so it differs from an absent
    // cell in the number of stored keys.
    std::vector<std::pair<std::pair<int32_t, int32_t>, intptr_t>> entries;  // in entry order
    // An absent cell reads as 0, just like a stored 0.
    intptr_t at(int32_t r, int32_t c) const {
        for (auto &e : entries)
            if (e.first == std::make_pair(r, c)) return e.second;
        return 0;
    }
};

// Keeps position and key in visiting order; the context must be a vector of the same type as
// Sparse::entries.
void record_cell(void *key, int32_t row, int32_t column, void *context) {
    static_cast<std::vector<std::pair<std::pair<int32_t, int32_t>, intptr_t>> *>(context)
        ->push_back({{row, column}, V(key)});
}

// Entries are compared in sequence, so the matrix must agree with the model on storage order as
// well as on values.
void expect_sparse(sparse_matrix m, const Sparse &model) {
    FZ_CHECK(sparse_matrix_get_rows_number(m) == model.rows);
    FZ_CHECK(sparse_matrix_get_columns_number(m) == model.columns);
    // The size reported by the sparse matrix is its capacity; the number of stored cells is
    // checked on the next line.
    FZ_CHECK(sparse_matrix_get_size(m) == model.capacity);
    FZ_CHECK(sparse_matrix_get_not_null_keys(m) == static_cast<int32_t>(model.entries.size()));
    std::vector<std::pair<std::pair<int32_t, int32_t>, intptr_t>> cells;
    sparse_matrix_iterate(m, record_cell, &cells);
    FZ_CHECK(cells == model.entries);
}

// The model of every cell stored, row by row.
Sparse full_model(int32_t rows, int32_t columns, intptr_t (*cell)(int32_t, int32_t, const void *),
                  const void *context) {
    // The capacity equals the number of cells, and zeros are stored too. The cell callback is a
    // plain function pointer, so whatever it needs has to travel through context.
    Sparse s{rows, columns, rows * columns, {}};
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < columns; ++j) s.entries.push_back({{i, j}, cell(i, j, context)});
    return s;
}

// Builds a matrix and its model from the same input bytes. The caller owns the returned matrix and
// must delete it.
sparse_matrix random_sparse(Input &in, int32_t rows, int32_t columns, Sparse *model) {
    *model = Sparse{rows, columns, static_cast<int32_t>(in.below(12)), {}};
    // The capacity can be 0 or smaller than the number of writes that follow, so some writes may
    // meet a full matrix.
    sparse_matrix m = sparse_matrix_new(rows, columns, model->capacity);
    FZ_CHECK(m != nullptr);
    const uint32_t n = in.below(10);
    // With a zero side there is no cell to write, and below would be asked for a number under 0.
    for (uint32_t k = 0; k < n && rows > 0 && columns > 0; ++k) {
        const int32_t r = static_cast<int32_t>(in.below(static_cast<uint32_t>(rows)));
        const int32_t c = static_cast<int32_t>(in.below(static_cast<uint32_t>(columns)));
        const intptr_t key = static_cast<intptr_t>(in.below(8));
        sparse_matrix_set_key_at(m, r, c, K(key));
        // Writing a stored position replaces its key in place, even when the matrix is full; a new
        // position is dropped once capacity is reached. With capacity 2, writes to (0,0), (1,1),
        // (2,2), (0,0) leave two entries, the first holding the last key.
        bool stored = false;
        for (auto &e : model->entries)
            if (e.first == std::make_pair(r, c)) {
                e.second = key;
                stored = true;
            }
        if (!stored && static_cast<int32_t>(model->entries.size()) < model->capacity)
            model->entries.push_back({{r, c}, key});
    }
    return m;
}

void run_sparse(Input &in) {
    // Either side may be 0, so the operations below also run on matrices without cells.
    const int32_t rows = static_cast<int32_t>(in.below(5)),
                  columns = static_cast<int32_t>(in.below(5));
    Sparse a;
    sparse_matrix m = random_sparse(in, rows, columns, &a);
    expect_sparse(m, a);
    while (!in.done()) {
        switch (in.byte() % 5) {
            case 0: {  // element-wise sum with a matrix of the same shape
                Sparse b;
                sparse_matrix other = random_sparse(in, rows, columns, &b);
                sparse_matrix s = sparse_matrix_sum(m, other, add);
                FZ_CHECK(s != nullptr);
                // Must outlive the full_model call, which receives only its address.
                const std::pair<const Sparse *, const Sparse *> both{&a, &b};
                // The sum stores every cell, row by row, whatever the entry order or capacity of
                // its operands, so a pair of absent cells yields a stored 0.
                expect_sparse(
                    s,
                    full_model(
                        rows, columns,
                        [](int32_t i, int32_t j, const void *ctx) {
                            auto *p =
                                static_cast<const std::pair<const Sparse *, const Sparse *> *>(ctx);
                            return p->first->at(i, j) + p->second->at(i, j);
                        },
                        &both));
                sparse_matrix_delete(s);
                sparse_matrix_delete(other);
                break;
            }
            case 1: {  // product with a columns x k matrix
                const int32_t k = static_cast<int32_t>(in.below(5));
                Sparse b;
                // Its row count equals the column count of m, as a product requires; k may be 0,
                // giving a result without cells.
                sparse_matrix other = random_sparse(in, columns, k, &b);
                sparse_matrix p = sparse_matrix_multiply(m, other, add, times, no_free);
                FZ_CHECK(p != nullptr);
                struct Ctx {
                    const Sparse *a, *b;
                    int32_t inner;
                } ctx{&a, &b, columns};
                expect_sparse(p, full_model(
                                     rows, k,
                                     [](int32_t i, int32_t j, const void *c) {
                                         auto *x = static_cast<const Ctx *>(c);
                                         // Row i of a times column j of b: row (2, 3) and column
                                         // (4, 1) give 8 + 3 = 11. If the inner side is 0 the
                                         // total stays 0 and is still stored.
                                         intptr_t total = 0;
                                         for (int32_t l = 0; l < x->inner; ++l)
                                             total += x->a->at(i, l) * x->b->at(l, j);
                                         return total;
                                     },
                                     &ctx));
                sparse_matrix_delete(p);
                sparse_matrix_delete(other);
                break;
            }
            case 2: {
                const intptr_t scalar = static_cast<intptr_t>(in.below(4));
                sparse_matrix s = sparse_matrix_scalar_multiply(m, K(scalar), times);
                FZ_CHECK(s != nullptr);
                // The result keeps the capacity, positions and order of m. A scalar of 0 leaves
                // the entries stored with key 0 instead of dropping them.
                Sparse expected = a;
                for (auto &e : expected.entries) e.second *= scalar;
                expect_sparse(s, expected);
                sparse_matrix_delete(s);
                break;
            }
            case 3: {
                sparse_matrix t = sparse_matrix_transpose(m), c = sparse_matrix_clone(m);
                FZ_CHECK(t != nullptr && c != nullptr);
                Sparse expected = a;
                std::swap(expected.rows, expected.columns);
                // Only the coordinates change, not the order: entries (0,2), (1,0) become (2,0),
                // (0,1) in that sequence, with no sorting by row.
                for (auto &e : expected.entries) std::swap(e.first.first, e.first.second);
                expect_sparse(t, expected);
                expect_sparse(c, a);
                sparse_matrix_delete(t);
                sparse_matrix_delete(c);
                break;
            }
            case 4: {  // one cell, possibly outside
                // Reaches from -1 to rows. Adding 2 also keeps the argument of below positive when
                // there are no rows.
                const int32_t r =
                    static_cast<int32_t>(in.below(static_cast<uint32_t>(rows) + 2)) - 1;
                const int32_t c =
                    static_cast<int32_t>(in.below(static_cast<uint32_t>(columns) + 2)) - 1;
                const bool inside = r >= 0 && r < rows && c >= 0 && c < columns;
                const intptr_t key = static_cast<intptr_t>(in.below(8));
                // Read before the write below, so it must return the old key; outside and absent
                // cells both read as null.
                FZ_CHECK(V(sparse_matrix_get_key_at(m, r, c)) == (inside ? a.at(r, c) : 0));
                sparse_matrix_set_key_at(m, r, c, K(key));
                // The outside write has already been issued; leaving the model alone here makes
                // expect_sparse prove that it had no effect.
                if (!inside) break;
                // Follows the same rule as random_sparse: replace in place, append while there is
                // room, otherwise drop.
                bool stored = false;
                for (auto &e : a.entries)
                    if (e.first == std::make_pair(r, c)) {
                        e.second = key;
                        stored = true;
                    }
                if (!stored && static_cast<int32_t>(a.entries.size()) < a.capacity)
                    a.entries.push_back({{r, c}, key});
                break;
            }
        }
        expect_sparse(m, a);
        // A matrix of capacity 0 is full from the start, with no entries.
        FZ_CHECK(sparse_matrix_full(m) ==
                 (static_cast<int32_t>(a.entries.size()) == a.capacity ? 1 : 0));
    }
    sparse_matrix_delete(m);
}

}  // namespace

// Bit 0 of the first byte goes to the log and bit 1 selects the sparse or the dense run; the other
// bytes are the operations.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    const uint8_t flags = in.byte();
    Log log(flags & 1);
    if (flags & 2)
        run_sparse(in);
    else
        run_dense(in);
    return 0;
}
