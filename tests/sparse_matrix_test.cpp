// The sparse matrix: capacity and entry order, reads and writes, the caller's arithmetic
// (element-wise, product, scalar), transpose and clone, size limits, refusals, allocation
// failures, and random writes against std::map.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <vardelo/sparse_matrix.h>

#include "graph_support.h"
#include "support.h"

namespace {

using vt::K;
using vt::V;
using vt::graph::expect_live_blocks;

using Entries = std::vector<std::tuple<int32_t, int32_t, intptr_t>>;

// Reads the first `not_null` slots of the three parallel arrays straight from the struct, so a
// comparison checks the storage order as well as the contents. M must not be null.
Entries entries(sparse_matrix M) {
    Entries out;
    for (int32_t i = 0; i < M->not_null; ++i)
        out.emplace_back(M->rows[i], M->columns[i], V(M->keys[i]));
    return out;
}

// Writes the cells one by one, so the order of the list becomes the entry order. `size` has to
// cover the distinct cells, or the later writes are refused with FULL. The caller deletes the
// result.
sparse_matrix make(int32_t rows, int32_t columns, int32_t size, const Entries &cells) {
    sparse_matrix M = sparse_matrix_new(rows, columns, size);
    for (auto [r, c, key] : cells) sparse_matrix_set_key_at(M, r, c, K(key));
    return M;
}

// Integer arithmetic in the key pointers; null is 0.
void *add(void *x, void *y) {
    return K(V(x) + V(y));
}
// A null factor counts as 0, so the product with an unset cell is null again.
void *mul(void *x, void *y) {
    return K(V(x) * V(y));
}
void *scale(void *key, void *scalar) {
    return K(V(key) * V(scalar));
}
// These totals are shared by the whole program, so a test that checks them has to zero them first.
int free_calls = 0, free_null_calls = 0;
// Counts without releasing anything, because the keys made by `add` and `mul` are integers in
// pointer form and not heap blocks. `boxed_free` builds on it for keys that are.
void count_free(void *key) {
    ++free_calls;
    free_null_calls += key == nullptr;
}

TEST(SparseMatrixNew, RefusesNegativeNumbersAndStartsEmpty) {
    // Structured bindings are captured by name: clang 14 cannot capture them implicitly.
    for (auto [r, c, s] : {std::tuple{-1, 2, 2}, {2, -1, 2}, {2, 2, -1}}) {
        // Constructed anew for each triple, so the single expected report can only come from the
        // call under test.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(
                      [&, r = r, c = c, s = s] { EXPECT_EQ(sparse_matrix_new(r, c, s), nullptr); }),
                  INVALID_INPUT);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/sparse_matrix"});
    }
    sparse_matrix M = sparse_matrix_new(3, 4, 5);
    EXPECT_EQ(sparse_matrix_get_rows_number(M), 3);
    EXPECT_EQ(sparse_matrix_get_columns_number(M), 4);
    EXPECT_EQ(sparse_matrix_get_size(M), 5);
    EXPECT_EQ(sparse_matrix_get_not_null_keys(M), 0);
    EXPECT_EQ(sparse_matrix_empty(M), 1);
    EXPECT_EQ(sparse_matrix_full(M), 0);
    EXPECT_EQ(sparse_matrix_get_rows(M), M->rows);
    EXPECT_EQ(sparse_matrix_get_columns(M), M->columns);
    EXPECT_EQ(sparse_matrix_get_keys(M), M->keys);
    sparse_matrix_delete(M);
    // Zero dimensions are legal, unlike negative ones. With capacity 0 the count equals the
    // capacity from the start, so the matrix is full before any write.
    sparse_matrix none = sparse_matrix_new(0, 0, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(sparse_matrix_full(none), 1);
    sparse_matrix_delete(none);
}

TEST(SparseMatrixNew, CapacitiesBeyondMemoryAreRefusedAndLeaveNothing) {
    // 2^28 entries need 4 GiB of arrays, beyond the capped address space.
    VT_CAP_ADDRESS_SPACE(cap);
    const long before = vt::library_live_blocks();
    // An entry takes 16 bytes, two 32-bit coordinates and a 64-bit key, so 268435456 * 16 is
    // exactly 2^32 bytes. The second size is the largest that the parameter can hold.
    for (int32_t size : {268435456, INT32_MAX}) {
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(sparse_matrix_new(1, 1, size), nullptr); }),
                  NULL_POINTER);
    }
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(SparseMatrixNew, AllocationFailures) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    const int failures = vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        sparse_matrix M = sparse_matrix_new(2, 2, 3);
        // The run in which no failure was injected yields a real matrix, which must be deleted
        // here or the final block count would be off.
        if (!vt::injected_failure_happened()) {
            sparse_matrix_delete(M);
            return;
        }
        EXPECT_EQ(M, nullptr);
        EXPECT_EQ(vardelo_errno, NULL_POINTER);
        EXPECT_EQ(log.reports(), 1);
    });
    // Four failing runs fit one block for the matrix itself and one for each of its rows, columns
    // and keys arrays. A change in how the matrix is laid out in memory changes this number.
    EXPECT_EQ(failures, 4);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(SparseMatrixCells, CapacityTwoFillsReplacesAndThenRefusesWithFull) {
    sparse_matrix M = make(2, 2, 2, {{0, 0, 1}, {1, 1, 2}});
    EXPECT_EQ(sparse_matrix_full(M), 1);
    // The cell is already stored, so its key is replaced in its own slot. That works on a full
    // matrix and leaves the entry first in order.
    sparse_matrix_set_key_at(M, 0, 0, K(3));
    EXPECT_EQ(entries(M), (Entries{{0, 0, 3}, {1, 1, 2}}));
    vt::LogCapture log;
    // Cell (0, 1) is not stored yet and would need a third slot where the capacity is 2.
    EXPECT_EQ(vt::errno_after([&] { sparse_matrix_set_key_at(M, 0, 1, K(4)); }), FULL);
    EXPECT_EQ(log.reports(), 1);
    EXPECT_EQ(entries(M), (Entries{{0, 0, 3}, {1, 1, 2}}));
    sparse_matrix_delete(M);
}

TEST(SparseMatrixCells, ANullKeyStaysStoredAndUnsetCellsReadNullSilently) {
    sparse_matrix M = make(2, 3, 4, {{1, 2, 5}});
    // Overwriting with null does not drop the entry, and the next write gives a null key a slot of
    // its own. The count therefore goes 1, 1, 2, and despite its name it counts stored entries,
    // not keys that differ from null.
    sparse_matrix_set_key_at(M, 1, 2, nullptr);
    sparse_matrix_set_key_at(M, 0, 0, nullptr);
    EXPECT_EQ(sparse_matrix_get_not_null_keys(M), 2);
    EXPECT_EQ(sparse_matrix_empty(M), 0);
    vt::LogCapture log;
    // Null is the result for an unset cell and for a refused position alike. Only the error code
    // separates them: this read leaves NOT_EXCEPTION, while row 2 of a two-row matrix below gives
    // INVALID_INPUT.
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(sparse_matrix_get_key_at(M, 0, 1), nullptr); }),
              NOT_EXCEPTION);
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(sparse_matrix_get_key_at(M, 2, 0), nullptr); }),
              INVALID_INPUT);
    sparse_matrix_delete(M);
}

// `context` must point to an `Entries`. The refusal cases further down may pass null for it only
// because the handler is never reached there.
void record_entry(void *key, int32_t row, int32_t column, void *context) {
    static_cast<Entries *>(context)->emplace_back(row, column, V(key));
}

TEST(SparseMatrixIterate, VisitsStoredCellsInEntryOrder) {
    // The cells are deliberately out of row order. A walk by coordinates would give (0, 1), (1,
    // 0), (2, 2) and fail the comparison.
    sparse_matrix M = make(3, 3, 5, {{2, 2, 1}, {0, 1, 2}, {1, 0, 3}});
    Entries seen;
    sparse_matrix_iterate(M, record_entry, &seen);
    EXPECT_EQ(seen, (Entries{{2, 2, 1}, {0, 1, 2}, {1, 0, 3}}));
    sparse_matrix_delete(M);
}

TEST(SparseMatrixTranspose, ExchangesCoordinatesKeepingEntryOrder) {
    sparse_matrix M = make(2, 3, 4, {{0, 2, 7}, {1, 0, 8}});
    sparse_matrix T = sparse_matrix_transpose(M);
    EXPECT_EQ(sparse_matrix_get_rows_number(T), 3);
    EXPECT_EQ(sparse_matrix_get_columns_number(T), 2);
    // Entry (0, 2, 7) becomes (2, 0, 7) and stays first. A transpose that sorted its result by row
    // would put (0, 1, 8) ahead of it.
    EXPECT_EQ(entries(T), (Entries{{2, 0, 7}, {0, 1, 8}}));
    EXPECT_EQ(entries(M), (Entries{{0, 2, 7}, {1, 0, 8}}));
    sparse_matrix_delete(M);
    sparse_matrix_delete(T);
}

TEST(SparseMatrixClone, CopiesEveryArrayElementAndTheCount) {
    sparse_matrix M = make(2, 2, 4, {{1, 0, 7}, {0, 1, 8}});
    sparse_matrix C = sparse_matrix_clone(M);
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->size, 4);
    EXPECT_EQ(entries(C), entries(M));
    // Runs to the capacity of 4 and not to the count of 2, so the two slots that hold no entry
    // have to match as well.
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(C->rows[i], M->rows[i]);
        EXPECT_EQ(C->columns[i], M->columns[i]);
        EXPECT_EQ(C->keys[i], M->keys[i]);
    }
    // Fills a third slot in the clone only. The source still counting 2 shows that the two
    // matrices do not share their count.
    sparse_matrix_set_key_at(C, 1, 1, K(9));
    EXPECT_EQ(sparse_matrix_get_not_null_keys(M), 2);
    sparse_matrix_delete(M);
    sparse_matrix_delete(C);
}

TEST(SparseMatrixArithmetic, ElementWiseStoresEveryCell) {
    sparse_matrix A = make(2, 2, 2, {{0, 0, 1}, {1, 0, 2}});
    sparse_matrix B = make(2, 2, 2, {{1, 0, 10}, {1, 1, 20}});
    sparse_matrix S = sparse_matrix_sum(A, B, add);
    ASSERT_NE(S, nullptr);
    // The result has room for all 2 * 2 cells, whatever the capacities of the operands. Cell (0,
    // 1) is in neither operand, yet it is stored with add(null, null) = 0, while (1, 0) combines 2
    // and 10 into 12.
    EXPECT_EQ(S->size, 4);
    EXPECT_EQ(entries(S), (Entries{{0, 0, 1}, {0, 1, 0}, {1, 0, 12}, {1, 1, 20}}));
    sparse_matrix wide = sparse_matrix_new(2, 3, 0);
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(sparse_matrix_sum(A, wide, add), nullptr); }),
              INVALID_INPUT);
    for (sparse_matrix M : {A, B, S, wide}) sparse_matrix_delete(M);
}

// Boxed integers, so that every key the callbacks make is a distinct block: null then only
// ever means "no key yet".
int boxes_alive = 0;
// Null has to read as 0, because both an unset cell and the partial sum before a cell's first term
// reach the callbacks as null.
int unbox(void *key) {
    return key == nullptr ? 0 : *static_cast<int *>(key);
}
void *box(int value) {
    ++boxes_alive;
    return new int(value);
}
// Allocates a new box and leaves both operands alone, so whoever calls it still has to release the
// old partial sum and the term.
void *boxed_add(void *x, void *y) {
    return box(unbox(x) + unbox(y));
}
void *boxed_mul(void *x, void *y) {
    return box(unbox(x) * unbox(y));
}
// Null is counted but must not lower `boxes_alive`, since no box was ever made for it.
void boxed_free(void *key) {
    count_free(key);
    if (key != nullptr) {
        --boxes_alive;
        delete static_cast<int *>(key);
    }
}

TEST(SparseMatrixArithmetic, ProductAgreesWithTheTextbookAndReleasesEveryIntermediate) {
    // The operand keys point into these local arrays, not at heap blocks. The product may release
    // only what its callbacks made; passing one of these to `boxed_free` would delete stack
    // memory.
    int a[] = {1, 2, 3}, b[] = {4, 5, 6, 7};
    sparse_matrix A = make(2, 3, 6, {});
    sparse_matrix_set_key_at(A, 0, 0, &a[0]);
    sparse_matrix_set_key_at(A, 0, 2, &a[1]);
    sparse_matrix_set_key_at(A, 1, 1, &a[2]);
    sparse_matrix B = make(3, 2, 6, {});
    sparse_matrix_set_key_at(B, 0, 1, &b[0]);
    sparse_matrix_set_key_at(B, 1, 0, &b[1]);
    sparse_matrix_set_key_at(B, 2, 0, &b[2]);
    sparse_matrix_set_key_at(B, 2, 1, &b[3]);
    free_calls = free_null_calls = boxes_alive = 0;
    sparse_matrix P = sparse_matrix_multiply(A, B, boxed_add, boxed_mul, boxed_free);
    ASSERT_NE(P, nullptr);
    // [1 0 2; 0 3 0] x [0 4; 5 0; 6 7] = [12 18; 15 0], every cell stored.
    ASSERT_EQ(P->not_null, 4);
    std::vector<std::tuple<int32_t, int32_t, int>> cells;
    for (int32_t i = 0; i < 4; ++i)
        cells.emplace_back(P->rows[i], P->columns[i], unbox(P->keys[i]));
    EXPECT_EQ(cells, (std::vector<std::tuple<int32_t, int32_t, int>>{
                         {0, 0, 12}, {0, 1, 18}, {1, 0, 15}, {1, 1, 0}}));
    // Two releases per term, one of them of the still-null partial key at each cell's first term;
    // only the four results remain.
    EXPECT_EQ(free_calls, 2 * 3 * 4);
    EXPECT_EQ(free_null_calls, 4);
    // Twelve terms make 12 products and 12 sums, 24 boxes in all. Of the 24 releases 4 are of
    // null, so 20 boxes go and 4 stay.
    EXPECT_EQ(boxes_alive, 4);
    // Deleting a matrix takes no release function, so the boxes it refers to have to be freed
    // before the handle is gone.
    for (int32_t i = 0; i < 4; ++i) boxed_free(P->keys[i]);
    sparse_matrix C = make(2, 2, 0, {});
    // A has 3 columns and C has 2 rows, so the inner dimensions do not match.
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(sparse_matrix_multiply(A, C, boxed_add, boxed_mul, boxed_free),
                            nullptr);
              }),
              INVALID_INPUT);
    for (sparse_matrix M : {A, B, P, C}) sparse_matrix_delete(M);
}

TEST(SparseMatrixArithmetic, ScalarMultipleKeepsUnstoredCellsUnstored) {
    sparse_matrix A = make(2, 2, 3, {{1, 1, 3}, {0, 1, 4}});
    sparse_matrix M = sparse_matrix_scalar_multiply(A, K(5), scale);
    EXPECT_EQ(entries(M), (Entries{{1, 1, 15}, {0, 1, 20}}));
    EXPECT_EQ(entries(A), (Entries{{1, 1, 3}, {0, 1, 4}}));
    sparse_matrix empty = sparse_matrix_new(2, 2, 2);
    // Static so that the lambda can count without a capture; a capturing lambda would not convert
    // to the plain function pointer that the call takes.
    static int calls = 0;
    sparse_matrix E = sparse_matrix_scalar_multiply(empty, K(5), [](void *k, void *) {
        ++calls;
        return k;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sparse_matrix_empty(E), 1);
    for (sparse_matrix X : {A, M, empty, E}) sparse_matrix_delete(X);
}

TEST(SparseMatrixArithmetic, ResultsWithMoreCellsThanACapacityCanHoldAreRefused) {
    // 65536 x 65536 cells overflow 32 bits; 20000 x 20000 cells fit the count but their arrays
    // (6.4 GB) are beyond the capped address space.
    VT_CAP_ADDRESS_SPACE(cap);
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits, so an unchecked multiplication would
    // look like a request for no cells. 20000 * 20000 is 400000000, below INT32_MAX, so there the
    // allocation itself has to fail.
    for (int32_t n : {65536, 20000}) {
        // Capacity 0 keeps the operand tiny; only the dense result is large. The block count is
        // taken after this line so that it includes the operand.
        sparse_matrix A = sparse_matrix_new(n, n, 0);
        const long blocks = vt::library_live_blocks();
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(sparse_matrix_sum(A, A, add), nullptr); }),
                  NULL_POINTER);
        EXPECT_EQ(vt::errno_after([&] {
                      EXPECT_EQ(sparse_matrix_multiply(A, A, add, mul, count_free), nullptr);
                  }),
                  NULL_POINTER);
        expect_live_blocks(blocks);
        sparse_matrix_delete(A);
    }
}

TEST(SparseMatrixAllocation, DerivedMatricesFailCleanly) {
    VT_REQUIRE_INJECTOR();
    // Square, so that the matrix can also be multiplied by itself in the cases below.
    sparse_matrix A = make(2, 2, 3, {{0, 0, 1}, {1, 1, 2}});
    const long before = vt::library_live_blocks();
    const std::vector<std::pair<const char *, std::function<sparse_matrix()>>> cases = {
        {"clone", [&] { return sparse_matrix_clone(A); }},
        {"transpose", [&] { return sparse_matrix_transpose(A); }},
        {"scalar", [&] { return sparse_matrix_scalar_multiply(A, K(2), scale); }},
        {"sum", [&] { return sparse_matrix_sum(A, A, add); }},
        {"multiply", [&] { return sparse_matrix_multiply(A, A, add, mul, count_free); }},
    };
    for (const auto &[name, make_one] : cases) {
        const int failures =
            vt::for_each_allocation_failure([&, &name = name, &make_one = make_one](int) {
                sparse_matrix M = make_one();
                if (!vt::injected_failure_happened()) {
                    sparse_matrix_delete(M);
                    return;
                }
                EXPECT_EQ(M, nullptr) << name;
                EXPECT_EQ(vardelo_errno, NULL_POINTER) << name;
            });
        // The same four allocations as for a plain new matrix, so each operation allocates nothing
        // beyond its result. The callbacks used here allocate nothing either, which keeps the
        // count exact.
        EXPECT_EQ(failures, 4) << name;
        EXPECT_EQ(vt::library_live_blocks(), before) << name;
    }
    EXPECT_EQ(entries(A), (Entries{{0, 0, 1}, {1, 1, 2}}));
    sparse_matrix_delete(A);
}

TEST(SparseMatrixModel, RandomWritesAgreeWithAStdMap) {
    // The fixed seed makes each run draw the same sequence, so a failure can be repeated.
    std::mt19937 rng(6021);
    for (int round = 0; round < 10; ++round) {
        const int32_t rows = 1 + int32_t(rng() % 6), columns = 1 + int32_t(rng() % 6);
        // The + 1 makes the upper bound inclusive: a 2 x 3 matrix draws a capacity from 0 to 6,
        // which covers both no room at all and room for every cell.
        const int32_t size = int32_t(rng() % uint32_t(rows * columns + 1));
        sparse_matrix M = sparse_matrix_new(rows, columns, size);
        // The map holds what each cell should contain, and `order` holds the same entries in the
        // sequence in which they were first written.
        std::map<std::pair<int32_t, int32_t>, intptr_t> model;
        Entries order;
        for (int step = 0; step < 200; ++step) {
            const int32_t r = int32_t(rng() % uint32_t(rows)),
                          c = int32_t(rng() % uint32_t(columns));
            if (rng() % 2) {
                const intptr_t key = intptr_t(rng() % 50);
                // Must be looked up before the model is updated, since it decides whether the
                // write needs a new slot.
                const bool stored = model.count({r, c}) == 1;
                const int code =
                    vt::errno_after([&] { sparse_matrix_set_key_at(M, r, c, K(key)); });
                // Only a new cell in a full matrix is refused. The `continue` leaves the model
                // untouched, so if the refused write had altered the matrix, the comparison in the
                // next step that reaches it would fail.
                if (!stored && int32_t(model.size()) == size) {
                    EXPECT_EQ(code, FULL);
                    continue;
                }
                EXPECT_EQ(code, NOT_EXCEPTION);
                model[{r, c}] = key;
                bool found = false;
                // A rewritten cell keeps its place and only its key changes; only a cell seen for
                // the first time goes to the end.
                for (auto &[er, ec, ek] : order)
                    if (er == r && ec == c) {
                        ek = key;
                        found = true;
                    }
                if (!found) order.emplace_back(r, c, key);
            } else {
                auto it = model.find({r, c});
                // A missing cell is expected to read as 0, the same as a cell stored with key 0,
                // so this check alone cannot tell them apart. The comparison of entries below
                // does.
                EXPECT_EQ(V(sparse_matrix_get_key_at(M, r, c)), it == model.end() ? 0 : it->second);
            }
            ASSERT_EQ(entries(M), order);
            EXPECT_EQ(sparse_matrix_full(M), int32_t(model.size()) == size ? 1 : 0);
        }
        sparse_matrix_delete(M);
    }
}

// One row of the refusal table: `call` gets a fresh 2 x 3 matrix, which it may ignore, and must
// leave `code` as the error.
struct Refusal {
    const char *name;
    std::function<void(sparse_matrix)> call;
    int code;
};

TEST(SparseMatrixChecks, EveryRefusalReportsItsCodeAndChangesNothing) {
    const vardelo_key_combine_fn no_op = nullptr;
    const vardelo_key_free_fn no_free = nullptr;
    const vardelo_key_scale_fn no_scale = nullptr;
    const vardelo_sparse_key_handler_fn no_handler = nullptr;
    // The bad positions lie just outside the valid ranges, rows 0 to 1 and columns 0 to 2, so an
    // off-by-one in a bounds check shows up here.
    const std::vector<Refusal> refusals = {
        {"delete null", [](sparse_matrix) { sparse_matrix_delete(nullptr); }, NULL_POINTER},
        {"get null",
         [](sparse_matrix) { EXPECT_EQ(sparse_matrix_get_key_at(nullptr, 0, 0), nullptr); },
         NULL_POINTER},
        {"get row -1", [](sparse_matrix M) { sparse_matrix_get_key_at(M, -1, 0); }, INVALID_INPUT},
        {"get row 2", [](sparse_matrix M) { sparse_matrix_get_key_at(M, 2, 0); }, INVALID_INPUT},
        {"get column -1", [](sparse_matrix M) { sparse_matrix_get_key_at(M, 0, -1); },
         INVALID_INPUT},
        {"get column 3", [](sparse_matrix M) { sparse_matrix_get_key_at(M, 0, 3); }, INVALID_INPUT},
        {"set null", [](sparse_matrix) { sparse_matrix_set_key_at(nullptr, 0, 0, K(1)); },
         NULL_POINTER},
        {"set row -1", [](sparse_matrix M) { sparse_matrix_set_key_at(M, -1, 0, K(1)); },
         INVALID_INPUT},
        {"set row 2", [](sparse_matrix M) { sparse_matrix_set_key_at(M, 2, 0, K(1)); },
         INVALID_INPUT},
        {"set column -1", [](sparse_matrix M) { sparse_matrix_set_key_at(M, 0, -1, K(1)); },
         INVALID_INPUT},
        {"set column 3", [](sparse_matrix M) { sparse_matrix_set_key_at(M, 0, 3, K(1)); },
         INVALID_INPUT},
        {"iterate null",
         [](sparse_matrix) { sparse_matrix_iterate(nullptr, record_entry, nullptr); },
         NULL_POINTER},
        {"iterate no handler",
         [=](sparse_matrix M) { sparse_matrix_iterate(M, no_handler, nullptr); }, NULL_POINTER},
        {"sum A", [](sparse_matrix M) { EXPECT_EQ(sparse_matrix_sum(nullptr, M, add), nullptr); },
         NULL_POINTER},
        {"sum B", [](sparse_matrix M) { EXPECT_EQ(sparse_matrix_sum(M, nullptr, add), nullptr); },
         NULL_POINTER},
        {"sum op", [=](sparse_matrix M) { EXPECT_EQ(sparse_matrix_sum(M, M, no_op), nullptr); },
         NULL_POINTER},
        {"multiply A",
         [](sparse_matrix M) { sparse_matrix_multiply(nullptr, M, add, mul, count_free); },
         NULL_POINTER},
        {"multiply B",
         [](sparse_matrix M) { sparse_matrix_multiply(M, nullptr, add, mul, count_free); },
         NULL_POINTER},
        {"multiply sum",
         [=](sparse_matrix M) { sparse_matrix_multiply(M, M, no_op, mul, count_free); },
         NULL_POINTER},
        {"multiply op",
         [=](sparse_matrix M) { sparse_matrix_multiply(M, M, add, no_op, count_free); },
         NULL_POINTER},
        {"multiply free", [=](sparse_matrix M) { sparse_matrix_multiply(M, M, add, mul, no_free); },
         NULL_POINTER},
        {"multiply shapes",
         [](sparse_matrix M) {
             // M is 2 x 3, so M times M never has matching shapes. The cases above with a null
             // callback use the same pair and still expect NULL_POINTER, so the null checks have
             // to come before the shape check.
             EXPECT_EQ(sparse_matrix_multiply(M, M, add, mul, count_free), nullptr);
         },
         INVALID_INPUT},
        {"scalar A",
         [](sparse_matrix) {
             EXPECT_EQ(sparse_matrix_scalar_multiply(nullptr, K(1), scale), nullptr);
         },
         NULL_POINTER},
        {"scalar multiply",
         [=](sparse_matrix M) { sparse_matrix_scalar_multiply(M, K(1), no_scale); }, NULL_POINTER},
        {"transpose null",
         [](sparse_matrix) { EXPECT_EQ(sparse_matrix_transpose(nullptr), nullptr); }, NULL_POINTER},
        {"clone null", [](sparse_matrix) { EXPECT_EQ(sparse_matrix_clone(nullptr), nullptr); },
         NULL_POINTER},
        {"full null", [](sparse_matrix) { EXPECT_EQ(sparse_matrix_full(nullptr), -1); },
         NULL_POINTER},
        {"empty null", [](sparse_matrix) { EXPECT_EQ(sparse_matrix_empty(nullptr), -1); },
         NULL_POINTER},
        {"rows number null",
         [](sparse_matrix) { EXPECT_EQ(sparse_matrix_get_rows_number(nullptr), -1); },
         NULL_POINTER},
        {"columns number null",
         [](sparse_matrix) { EXPECT_EQ(sparse_matrix_get_columns_number(nullptr), -1); },
         NULL_POINTER},
        {"size null", [](sparse_matrix) { EXPECT_EQ(sparse_matrix_get_size(nullptr), -1); },
         NULL_POINTER},
        {"not null null",
         [](sparse_matrix) { EXPECT_EQ(sparse_matrix_get_not_null_keys(nullptr), -1); },
         NULL_POINTER},
        {"rows null", [](sparse_matrix) { EXPECT_EQ(sparse_matrix_get_rows(nullptr), nullptr); },
         NULL_POINTER},
        {"columns null",
         [](sparse_matrix) { EXPECT_EQ(sparse_matrix_get_columns(nullptr), nullptr); },
         NULL_POINTER},
        {"keys null", [](sparse_matrix) { EXPECT_EQ(sparse_matrix_get_keys(nullptr), nullptr); },
         NULL_POINTER},
    };
    for (const Refusal &r : refusals) {
        // Rebuilt for each case, with two of its three slots used, so a refused write cannot be
        // mistaken for one that ran out of room.
        sparse_matrix M = make(2, 3, 3, {{1, 2, 5}, {0, 0, 6}});
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { r.call(M); }), r.code) << r.name;
        // Exactly one report is expected, so a call that refuses in an inner helper and then
        // reports again would fail.
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/sparse_matrix"}) << r.name;
        EXPECT_EQ(entries(M), (Entries{{1, 2, 5}, {0, 0, 6}})) << r.name;
        sparse_matrix_delete(M);
    }
}

}  // namespace
