// The dense matrix: shapes and their limits, cell access, resize, row and column copies and
// swaps, transpose, clone, iteration, trace lines, refusals and allocation failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <vardelo/matrix.h>

#include "graph_support.h"
#include "support.h"

namespace {

using vt::K;
using vt::V;
using vt::graph::expect_live_blocks;
using vt::graph::ptr;

using Grid = std::vector<std::vector<intptr_t>>;

// The tests call the matrix functions and compare the cells with nested vectors, read straight
// from the row-major array where cell (r, c) lies at r * columns + c and a null key reads as 0.
// Small matrices with known keys come from numbered, and log captures check the trace and report
// lines beside the stored code. Fixed examples cover each operation, then a random run keeps a
// matrix and a nested vector in step. A table of refusals and injected allocation failures check
// that a failed call leaves the cells unchanged and no block behind.
Grid contents(matrix_t m) {
    Grid out(size_t(m->rows), std::vector<intptr_t>(size_t(m->columns)));
    for (int32_t r = 0; r < m->rows; ++r)
        for (int32_t c = 0; c < m->columns; ++c) out[r][c] = V(m->data[r * m->columns + c]);
    return out;
}

// A rows x columns matrix whose cell (r, c) holds 10 * r + c + 1.
matrix_t numbered(int32_t rows, int32_t columns) {
    // Cell (1, 2) holds 13. No key is 0, so a null cell left by growth cannot pass for a copied
    // key, and up to 10 columns no two cells share a key. The caller deletes the result.
    matrix_t m = matrix_new(rows, columns);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) matrix_set_key_at(m, r, c, K(10 * r + c + 1));
    return m;
}

// Each shape has exactly one bad side, so the checks on rows and on columns are both reached, with
// zero and with negative values.
TEST(MatrixNew, RefusesNonPositiveShapesAfterItsTraceLine) {
    // Structured bindings are captured by name: clang 14 cannot capture them implicitly.
    for (auto [rows, columns] : {std::pair{0, 5}, {5, -1}, {-2, 3}}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&, rows = rows, columns = columns] {
                      EXPECT_EQ(matrix_new(rows, columns), nullptr);
                  }),
                  INVALID_INPUT);
        // A list of one module also means exactly one report.
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/matrix"});
        // The trace line is written before the shape is checked, so it shows the arguments as they
        // were passed.
        EXPECT_EQ(log.lines().front(), "[logger] [matrix new] rows " + std::to_string(rows) +
                                           ", columns " + std::to_string(columns));
    }
}

TEST(MatrixNew, StartsWithNullCellsAndTracesItsResult) {
    vt::LogCapture log;
    matrix_t m = matrix_new(2, 3);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(matrix_get_rows_number(m), 2);
    EXPECT_EQ(matrix_get_columns_number(m), 3);
    // A null key reads as 0 through contents, so this grid of zeros stands for six null cells.
    EXPECT_EQ(contents(m), Grid(2, std::vector<intptr_t>(3, 0)));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[logger] [matrix new] rows 2, columns 3",
                                                     "[logger] [matrix new] succeed and returned " +
                                                         ptr(m) + ", data " + ptr(m->data)}));
    // Hands out the cell array itself, not a copy, so there is nothing extra to free.
    EXPECT_EQ(matrix_get_implementation(m), m->data);
    matrix_delete(m);
}

TEST(MatrixNew, ShapesBeyondMemoryFailWithTheirTraceLine) {
    // 65536^2 cells overflow 32 bits and 16385^2 or 1 x 2^28 cells of 8 bytes exceed 2 GiB:
    // all beyond the capped address space. INT32_MAX^2 cells of 8 bytes exceed any object, and
    // are refused before anything is allocated.
    VT_CAP_ADDRESS_SPACE(cap);
    // 65536 * 65536 is 2^32, which leaves 0 in 32 bits, so a narrow product would look like an
    // empty block. 16385 is one more than 2^14, which puts its square just past 2^28 cells.
    for (auto [rows, columns] :
         {std::pair{65536, 65536}, {16385, 16385}, {INT32_MAX, INT32_MAX}, {1, 268435456}}) {
        const long allocations = vt::library_allocations();
        const long live = vt::library_live_blocks();
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&, rows = rows, columns = columns] {
                      EXPECT_EQ(matrix_new(rows, columns), nullptr);
                  }),
                  MEMORY_ALLOCATION);
        // Running out of memory is told in a trace line and not as a failed check, so no report is
        // expected.
        EXPECT_EQ(log.reports(), 0);
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[1], "[logger] [matrix new] memory allocation failed");
        // Wherever the attempt stops, a block already obtained for the matrix must have been given
        // back.
        EXPECT_EQ(vt::library_live_blocks(), live);
        // INT32_MAX squared is close to 2^62, and times 8 bytes that is about 2^65, more than a
        // 64-bit size can hold. The allocation counter must therefore not have moved.
        if (rows == INT32_MAX) {
            EXPECT_EQ(vt::library_allocations(), allocations);
        }
    }
}

TEST(MatrixNew, AllocationFailures) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    std::vector<std::vector<std::string>> traces;
    const int failures = vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        vardelo_errno = NOT_EXCEPTION;
        matrix_t m = matrix_new(3, 4);
        // No allocation was made to fail in this run, so the matrix exists and must be deleted for
        // the block count at the end to match.
        if (!vt::injected_failure_happened()) {
            matrix_delete(m);
            return;
        }
        EXPECT_EQ(m, nullptr);
        EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
        EXPECT_EQ(log.reports(), 0);
        traces.push_back(log.traces());
    });
    // A matrix takes two allocations, first its record and then its cells, and each is made to
    // fail once.
    EXPECT_EQ(failures, 2);
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].size(), 1u);  // the record: nothing more is said
    // When the cells fail, the record is already there. It has to be released, which the block
    // count below confirms.
    EXPECT_EQ(traces[1].back(), "[logger] [matrix new] memory allocation failed");
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(MatrixCells, ReadAndWriteAndTraceBeforeTheirChecks) {
    matrix_t m = matrix_new(2, 3);
    vt::LogCapture log;
    matrix_set_key_at(m, 1, 2, K(7));
    EXPECT_EQ(V(matrix_get_key_at(m, 1, 2)), 7);
    // A write and a read leave one trace line each. The write also shows the key as a pointer.
    EXPECT_EQ(
        log.lines(),
        (std::vector<std::string>{
            "[logger] [matrix set key at] matrix " + ptr(m) + ", row 1, column 2, key " + ptr(K(7)),
            "[logger] [matrix get key at] matrix " + ptr(m) + ", row 1, column 2"}));
    log.clear();
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(matrix_get_key_at(m, 2, 0), nullptr); }),
              INVALID_INPUT);
    // The trace line comes first and the report of the refused row second.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0],
              "[logger] [matrix get key at] matrix " + ptr(m) + ", row 2, column 0");
    log.clear();
    // The trace is written before the null check, so the null matrix is printed, in the form the C
    // library gives a null pointer.
    EXPECT_EQ(vt::errno_after([] { matrix_get_key_at(nullptr, 0, 0); }), NULL_POINTER);
    EXPECT_EQ(log.lines()[0], "[logger] [matrix get key at] matrix (nil), row 0, column 0");
    matrix_delete(m);
}

TEST(MatrixResize, SmallerShapeChangesNothingAndStoresNoCode) {
    matrix_t m = numbered(2, 2);
    void *data = m->data;
    // One smaller side is enough to turn the request down: 1 x 5 asks for more columns, but its
    // single row would lose keys.
    for (auto [rows, columns] : {std::pair{1, 2}, {2, 1}, {1, 5}, {5, 1}}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(
                      [&, rows = rows, columns = columns] { matrix_resize(m, rows, columns); }),
                  NOT_EXCEPTION);
        EXPECT_EQ(log.reports(), 0);
        // Just the opening trace line: the call returns before it clears or copies anything.
        EXPECT_EQ(log.traces().size(), 1u);
        // The same address shows that no new cell array was put in place.
        EXPECT_EQ(m->data, data);
        EXPECT_EQ(contents(m), (Grid{{1, 2}, {11, 12}}));
    }
    matrix_delete(m);
}

TEST(MatrixResize, GrowingKeepsEveryKeyAtItsCellAndTracesEachStep) {
    matrix_t m = numbered(2, 2);
    vt::LogCapture log;
    // The cells move when the column count changes: key 11 lies at index 1 * 2 + 0 = 2 before and
    // at 1 * 4 + 0 = 4 after. A plain block copy would leave it in row 0, column 2.
    matrix_resize(m, 3, 4);
    EXPECT_EQ(contents(m), (Grid{{1, 2, 0, 0}, {11, 12, 0, 0}, {0, 0, 0, 0}}));
    EXPECT_EQ(log.traces(),
              (std::vector<std::string>{
                  "[logger] [matrix resize] matrix = " + ptr(m) + ", new_rows = 3, new_columns = 4",
                  "[logger] [matrix resize] clearing new allocated matrix",
                  "[logger] [matrix resize] copying to old matrix into new matrix",
                  "[logger] [matrix resize] clearing the old resized matrix"}));
    // The current shape is carried out too: a fresh, equal copy of the cells.
    log.clear();
    // Four trace lines again show that an unchanged shape takes the full path and not the early
    // return.
    matrix_resize(m, 3, 4);
    EXPECT_EQ(log.traces().size(), 4u);
    EXPECT_EQ(contents(m), (Grid{{1, 2, 0, 0}, {11, 12, 0, 0}, {0, 0, 0, 0}}));
    matrix_delete(m);
}

TEST(MatrixResize, FailedGrowthKeepsShapeAndCells) {
    matrix_t m = numbered(2, 2);
    // Kept to show later that the old cell array is still in use after the failures.
    void *data = m->data;
    // The cap lives in this block alone, so the injected failure below is tried without it.
    if (vt::AddressSpaceCap::available()) {
        vt::AddressSpaceCap cap;  // 2^32 cells of 8 bytes are beyond it
        ASSERT_TRUE(cap.active());
        vt::LogCapture log;
        // A failed growth stores NULL_POINTER and writes a report, unlike matrix_new, which stores
        // MEMORY_ALLOCATION and writes none.
        EXPECT_EQ(vt::errno_after([&] { matrix_resize(m, 65536, 65536); }), NULL_POINTER);
        EXPECT_EQ(log.reports(), 1);
    }
    if (vt::injector_available()) {
        // The very next allocation fails, so the resize stops before it has a new array to copy
        // into.
        vt::fail_nth_allocation(1);
        EXPECT_EQ(vt::errno_after([&] { matrix_resize(m, 4, 4); }), NULL_POINTER);
        EXPECT_TRUE(vt::injected_failure_happened());
        vt::fail_nth_allocation(0);
    }
    EXPECT_EQ(m->data, data);
    EXPECT_EQ(contents(m), (Grid{{1, 2}, {11, 12}}));
    matrix_delete(m);
}

TEST(MatrixRowsAndColumns, CopiesBelongToTheCaller) {
    matrix_t m = numbered(2, 3);
    void **row = matrix_get_row(m, 1);
    void **column = matrix_get_column(m, 2);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(column, nullptr);
    // Row 1 has three entries, one for each column, and column 2 has two, one for each row, taken
    // from indices 2 and 5 of the array.
    EXPECT_EQ((std::vector<intptr_t>{V(row[0]), V(row[1]), V(row[2])}),
              (std::vector<intptr_t>{11, 12, 13}));
    EXPECT_EQ((std::vector<intptr_t>{V(column[0]), V(column[1])}), (std::vector<intptr_t>{3, 13}));
    // Writing to the copy must not reach the matrix, where the cell still holds 11.
    row[0] = K(99);
    EXPECT_EQ(V(matrix_get_key_at(m, 1, 0)), 11);
    // The copies come from the library's allocator, so they go back through _delete.
    _delete(row);
    _delete(column);
    matrix_delete(m);
}

TEST(MatrixRowsAndColumns, SwapsExchangeCellsAndSelfSwapsChangeNothing) {
    matrix_t m = numbered(2, 3);
    // Equal indices are accepted as valid calls and leave the keys as they are.
    matrix_swap_rows(m, 1, 1);
    matrix_swap_columns(m, 2, 2);
    EXPECT_EQ(contents(m), (Grid{{1, 2, 3}, {11, 12, 13}}));
    matrix_swap_rows(m, 0, 1);
    EXPECT_EQ(contents(m), (Grid{{11, 12, 13}, {1, 2, 3}}));
    // Works on the rows already exchanged above: the outer columns change places and the middle
    // one keeps 12 and 2.
    matrix_swap_columns(m, 0, 2);
    EXPECT_EQ(contents(m), (Grid{{13, 12, 11}, {3, 2, 1}}));
    matrix_delete(m);
}

TEST(MatrixTranspose, BuildsTheExchangedShapeAndLeavesTheSource) {
    // A single row is the simplest shape to turn, and its three keys end up in one column.
    matrix_t row = numbered(1, 3);
    matrix_t t = matrix_transpose(row);
    EXPECT_EQ(contents(t), (Grid{{1}, {2}, {3}}));
    matrix_t m = numbered(2, 3);
    matrix_t u = matrix_transpose(m);
    ASSERT_EQ(matrix_get_rows_number(u), 3);
    ASSERT_EQ(matrix_get_columns_number(u), 2);
    // The key at index i * 3 + j of the 2 x 3 source belongs at j * 2 + i of the 3 x 2 result.
    // Cell (1, 0), for example, moves from index 3 to index 1.
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(u->data[j * 2 + i], m->data[i * 3 + j]);
    EXPECT_EQ(contents(m), (Grid{{1, 2, 3}, {11, 12, 13}}));
    // A transpose is a matrix of its own, so sources and results are deleted separately.
    for (matrix_t x : {row, t, m, u}) matrix_delete(x);
}

TEST(MatrixClone, SharesKeysButNotCells) {
    matrix_t m = numbered(2, 2);
    matrix_t c = matrix_clone(m);
    EXPECT_NE(c->data, m->data);
    EXPECT_EQ(contents(c), contents(m));
    // Changes the clone alone. The source still holds 1 in this cell.
    matrix_set_key_at(c, 0, 0, K(5));
    EXPECT_EQ(V(matrix_get_key_at(m, 0, 0)), 1);
    // The source goes first, so the clone is read once more when it can lean on nothing but its
    // own cells.
    matrix_delete(m);
    EXPECT_EQ(contents(c), (Grid{{5, 2}, {11, 12}}));
    matrix_delete(c);
}

TEST(MatrixZeros, IsAllNullAndABadShapeReportsTwice) {
    matrix_t z = matrix_zeros(2, 2);
    EXPECT_EQ(contents(z), (Grid{{0, 0}, {0, 0}}));
    matrix_delete(z);
    vt::LogCapture log;
    // The bad shape is INVALID_INPUT to matrix_new, but matrix_zeros then refuses the null it got
    // back, and its NULL_POINTER is the code that remains.
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(matrix_zeros(0, 2), nullptr); }), NULL_POINTER);
    // One report for the shape and one for the null result.
    EXPECT_EQ(log.reports(), 2);
}

TEST(MatrixIterate, VisitsRowByRowIncludingNullCells) {
    matrix_t m = matrix_new(2, 2);
    // The two keys lie off the diagonal so that the order shows: row by row gives 0, 2, 3, 0,
    // while column by column would give 0, 3, 2, 0.
    matrix_set_key_at(m, 0, 1, K(2));
    matrix_set_key_at(m, 1, 0, K(3));
    std::vector<void *> seen;
    // The address of seen is passed through to the handler, which adds each key to it.
    matrix_iterate(m, vt::record_key, &seen);
    EXPECT_EQ(vt::values(seen), (std::vector<intptr_t>{0, 2, 3, 0}));
    matrix_delete(m);
}

TEST(MatrixModel, RandomOperationsAgreeWithANestedVector) {
    // A fixed seed repeats the same operations on each run, so the round and step of a failure can
    // be found again.
    std::mt19937 rng(20261221);
    for (int round = 0; round < 20; ++round) {
        int32_t rows = 1 + int32_t(rng() % 4), columns = 1 + int32_t(rng() % 4);
        matrix_t m = matrix_new(rows, columns);
        // The model starts with zeros because a new matrix starts with null cells.
        Grid model(size_t(rows), std::vector<intptr_t>(size_t(columns), 0));
        for (int step = 0; step < 300; ++step) {
            // Drawn from the current shape at each step, since resizes and transposes change it.
            // Both indices are therefore in range.
            const int32_t r = int32_t(rng() % uint32_t(rows)),
                          c = int32_t(rng() % uint32_t(columns));
            // Of the eight outcomes three write a key and one reads a cell. The rest swap rows,
            // swap columns, resize or transpose.
            switch (rng() % 8) {
                case 0:
                case 1:
                case 2: {
                    // The key can be 0, which stores a null in a cell that may have held a key.
                    const intptr_t key = intptr_t(rng() % 1000);
                    matrix_set_key_at(m, r, c, K(key));
                    model[r][c] = key;
                    break;
                }
                case 3: {
                    // May equal r, so swaps of a row with itself turn up as well.
                    const int32_t other = int32_t(rng() % uint32_t(rows));
                    matrix_swap_rows(m, r, other);
                    std::swap(model[r], model[other]);
                    break;
                }
                case 4: {
                    const int32_t other = int32_t(rng() % uint32_t(columns));
                    matrix_swap_columns(m, c, other);
                    // A column is not contiguous in the model, so its entries are exchanged line
                    // by line.
                    for (auto &line : model) std::swap(line[c], line[other]);
                    break;
                }
                case 5: {
                    // Keeps the matrix small: a side of 12 may still grow by one, so no side goes
                    // past 13.
                    if (rows > 12 || columns > 12) break;
                    // The new side is one less, the same or one more. From a side of 1 it can be
                    // 0, which must also leave the matrix as it is.
                    const int32_t nr = rows + int32_t(rng() % 3) - 1;
                    const int32_t nc = columns + int32_t(rng() % 3) - 1;
                    matrix_resize(m, nr, nc);
                    // The model follows the rule of matrix_resize: if either side shrinks, nothing
                    // changes, even when the other side would grow.
                    if (nr >= rows && nc >= columns) {
                        rows = nr;
                        columns = nc;
                        // Existing lines are widened with zeros first, and the lines added next
                        // are made at the new width.
                        for (auto &line : model) line.resize(size_t(columns));
                        model.resize(size_t(rows), std::vector<intptr_t>(size_t(columns), 0));
                    }
                    break;
                }
                case 6: {
                    matrix_t t = matrix_transpose(m);
                    // The transpose has its own cells, so the old matrix can go before the new one
                    // is used.
                    matrix_delete(m);
                    m = t;
                    // rows and columns still describe the old shape here. They are exchanged after
                    // the model has been rebuilt, because the copy loop reads through them.
                    Grid transposed(size_t(columns), std::vector<intptr_t>(size_t(rows), 0));
                    for (int32_t i = 0; i < rows; ++i)
                        for (int32_t j = 0; j < columns; ++j) transposed[j][i] = model[i][j];
                    model = transposed;
                    std::swap(rows, columns);
                    break;
                }
                default:
                    EXPECT_EQ(V(matrix_get_key_at(m, r, c)), model[r][c]);
            }
            // The full contents are compared after each step, so a difference is caught at the
            // operation that caused it.
            ASSERT_EQ(contents(m), model) << "round " << round << " step " << step;
        }
        matrix_delete(m);
    }
}

// The matrix is an argument and not captured, so each row can be run against a new one.
struct Refusal {
    const char *name;
    std::function<void(matrix_t)> call;
    int code;
};

TEST(MatrixChecks, EveryRefusalReportsItsCodeAndChangesNothing) {
    // Turns nullptr into a null pointer of the handler's own type before it is passed on.
    auto f = [](vardelo_key_handler_fn h) { return h; };
    // The matrix has 2 rows and 3 columns, so row 2 and column 3 are the first values past the end
    // and -1 is the last one before the start. The swaps test each index separately. Calls that
    // return something also check the result, null or -1.
    const std::vector<Refusal> refusals = {
        {"delete null", [](matrix_t) { matrix_delete(nullptr); }, NULL_POINTER},
        {"resize null", [](matrix_t) { matrix_resize(nullptr, 3, 3); }, NULL_POINTER},
        {"get null", [](matrix_t) { EXPECT_EQ(matrix_get_key_at(nullptr, 0, 0), nullptr); },
         NULL_POINTER},
        {"get row -1", [](matrix_t m) { EXPECT_EQ(matrix_get_key_at(m, -1, 0), nullptr); },
         INVALID_INPUT},
        {"get row 2", [](matrix_t m) { EXPECT_EQ(matrix_get_key_at(m, 2, 0), nullptr); },
         INVALID_INPUT},
        {"get column -1", [](matrix_t m) { EXPECT_EQ(matrix_get_key_at(m, 0, -1), nullptr); },
         INVALID_INPUT},
        {"get column 3", [](matrix_t m) { EXPECT_EQ(matrix_get_key_at(m, 0, 3), nullptr); },
         INVALID_INPUT},
        {"set null", [](matrix_t) { matrix_set_key_at(nullptr, 0, 0, K(1)); }, NULL_POINTER},
        {"set row 2", [](matrix_t m) { matrix_set_key_at(m, 2, 0, K(1)); }, INVALID_INPUT},
        {"set column -1", [](matrix_t m) { matrix_set_key_at(m, 0, -1, K(1)); }, INVALID_INPUT},
        {"row null", [](matrix_t) { EXPECT_EQ(matrix_get_row(nullptr, 0), nullptr); },
         NULL_POINTER},
        {"row -1", [](matrix_t m) { EXPECT_EQ(matrix_get_row(m, -1), nullptr); }, INVALID_INPUT},
        {"row 2", [](matrix_t m) { EXPECT_EQ(matrix_get_row(m, 2), nullptr); }, INVALID_INPUT},
        {"column null", [](matrix_t) { EXPECT_EQ(matrix_get_column(nullptr, 0), nullptr); },
         NULL_POINTER},
        {"column 3", [](matrix_t m) { EXPECT_EQ(matrix_get_column(m, 3), nullptr); },
         INVALID_INPUT},
        {"swap rows null", [](matrix_t) { matrix_swap_rows(nullptr, 0, 1); }, NULL_POINTER},
        {"swap rows first", [](matrix_t m) { matrix_swap_rows(m, 2, 0); }, INVALID_INPUT},
        {"swap rows second", [](matrix_t m) { matrix_swap_rows(m, 0, -1); }, INVALID_INPUT},
        {"swap columns null", [](matrix_t) { matrix_swap_columns(nullptr, 0, 1); }, NULL_POINTER},
        {"swap columns first", [](matrix_t m) { matrix_swap_columns(m, -1, 0); }, INVALID_INPUT},
        {"swap columns second", [](matrix_t m) { matrix_swap_columns(m, 0, 3); }, INVALID_INPUT},
        {"transpose null", [](matrix_t) { EXPECT_EQ(matrix_transpose(nullptr), nullptr); },
         NULL_POINTER},
        {"clone null", [](matrix_t) { EXPECT_EQ(matrix_clone(nullptr), nullptr); }, NULL_POINTER},
        {"iterate null", [](matrix_t) { matrix_iterate(nullptr, vt::record_key, nullptr); },
         NULL_POINTER},
        {"iterate no handler", [f](matrix_t m) { matrix_iterate(m, f(nullptr), nullptr); },
         NULL_POINTER},
        {"rows null", [](matrix_t) { EXPECT_EQ(matrix_get_rows_number(nullptr), -1); },
         NULL_POINTER},
        {"columns null", [](matrix_t) { EXPECT_EQ(matrix_get_columns_number(nullptr), -1); },
         NULL_POINTER},
        {"implementation null",
         [](matrix_t) { EXPECT_EQ(matrix_get_implementation(nullptr), nullptr); }, NULL_POINTER},
    };
    for (const Refusal &r : refusals) {
        // Built before the capture starts, so its own trace lines stay out of the log.
        matrix_t m = numbered(2, 3);
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { r.call(m); }), r.code) << r.name;
        // Expects a single entry, so a second report from an inner call would fail here as well.
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/matrix"}) << r.name;
        // Compared even for the calls on a null matrix, which must not touch this one either.
        EXPECT_EQ(contents(m), (Grid{{1, 2, 3}, {11, 12, 13}})) << r.name;
        matrix_delete(m);
    }
}

TEST(MatrixAllocation, DerivedMatricesAndCopiesFailCleanly) {
    VT_REQUIRE_INJECTOR();
    matrix_t m = numbered(2, 3);
    // Taken after m is built, so m is part of the baseline and each case has to return to it.
    const long before = vt::library_live_blocks();
    struct Case {
        const char *name;
        std::function<void *()> make;
        // The number of allocations the call makes, each of which is failed in turn.
        int failures;
        int code;
    };
    // A row or column copy is one block, while a derived matrix takes two, its record and its
    // cells. The transpose ends with the MEMORY_ALLOCATION code, but clone and zeros end with
    // NULL_POINTER.
    const std::vector<Case> cases = {
        {"row", [&] { return static_cast<void *>(matrix_get_row(m, 0)); }, 1, NULL_POINTER},
        {"column", [&] { return static_cast<void *>(matrix_get_column(m, 0)); }, 1, NULL_POINTER},
        {"transpose", [&] { return static_cast<void *>(matrix_transpose(m)); }, 2,
         MEMORY_ALLOCATION},
        {"clone", [&] { return static_cast<void *>(matrix_clone(m)); }, 2, NULL_POINTER},
        {"zeros", [] { return static_cast<void *>(matrix_zeros(2, 2)); }, 2, NULL_POINTER},
    };
    for (const Case &c : cases) {
        const int failures = vt::for_each_allocation_failure([&](int) {
            // The code outlives a call, so without this reset the code of the previous run could
            // pass for that of the present one.
            vardelo_errno = NOT_EXCEPTION;
            void *made = c.make();
            if (!vt::injected_failure_happened()) {
                // The copies are plain blocks for _delete, while a matrix has cells of its own and
                // needs matrix_delete. Making a string of the literal compares the text and not
                // two addresses.
                if (c.name == std::string("row") || c.name == std::string("column"))
                    _delete(made);
                else
                    matrix_delete(static_cast<matrix_t>(made));
                return;
            }
            EXPECT_EQ(made, nullptr) << c.name;
            EXPECT_EQ(vardelo_errno, c.code) << c.name;
        });
        // A different count means the call now makes more or fewer allocations than the table
        // says.
        EXPECT_EQ(failures, c.failures) << c.name;
        // Covers both kinds of run: the failed ones must free what they had obtained, and the
        // successful one is deleted above.
        EXPECT_EQ(vt::library_live_blocks(), before) << c.name;
    }
    // The source must come through the failed and the successful calls unchanged.
    EXPECT_EQ(contents(m), (Grid{{1, 2, 3}, {11, 12, 13}}));
    matrix_delete(m);
}

}  // namespace
