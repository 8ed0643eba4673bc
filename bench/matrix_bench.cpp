// Dense matrix cell access and transpose beside a plain array of row pointers, and sparse
// matrix writes and reads beside std::map keyed by (row, column).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include <vardelo/matrix.h>
#include <vardelo/sparse_matrix.h>

namespace {

// Measures dense matrix writes, reads and transposes against hand-built arrays of row pointers,
// and sparse matrix writes and reads against std::map. Cell values are small integers cast to
// pointers, shifted up by one so that index 0 doesn't become null and look like an empty cell.
// Inputs are prepared before the timed loop; the transposes and the sparse cases also build and
// free their result inside it, so allocation counts there on both sides.
void *key(int64_t i) {
    return reinterpret_cast<void *>(static_cast<intptr_t>(i + 1));
}

// ----- dense: set every cell, then read every cell -------------------------------------------

void BM_DenseSetGet_Vardelo(benchmark::State &state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    // One matrix serves every round, so its allocation isn't timed; each round overwrites all
    // cells before reading them.
    matrix_t m = matrix_new(n, n);
    for (auto _ : state) {
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < n; ++c) matrix_set_key_at(m, r, c, key(r ^ c));
        intptr_t sum = 0;
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < n; ++c)
                sum += reinterpret_cast<intptr_t>(matrix_get_key_at(m, r, c));
        benchmark::DoNotOptimize(sum);
    }
    // One write and one read for each of the n * n cells: 131072 for n = 256.
    state.SetItemsProcessed(state.iterations() * 2 * int64_t{n} * n);
    matrix_delete(m);
}

void BM_DenseSetGet_ArrayOfPointers(benchmark::State &state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    std::vector<void **> rows(static_cast<size_t>(n));
    // The trailing parentheses set every cell to null, so no row starts with indeterminate values.
    for (auto &row : rows) row = new void *[size_t(n)]();
    for (auto _ : state) {
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < n; ++c) rows[r][c] = key(r ^ c);
        // Makes the compiler assume that memory has been read and changed, so the stores must
        // really happen and the loads below can't be replaced by the values just written.
        benchmark::ClobberMemory();
        intptr_t sum = 0;
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < n; ++c) sum += reinterpret_cast<intptr_t>(rows[r][c]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 2 * int64_t{n} * n);
    for (auto &row : rows) delete[] row;
}

// ----- dense: transpose into a fresh matrix --------------------------------------------------

void BM_DenseTranspose_Vardelo(benchmark::State &state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    // Twice as wide as it is high, so the transpose changes the shape to 2n by n and can't be done
    // as a square swap.
    matrix_t m = matrix_new(n, 2 * n);
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < 2 * n; ++c) matrix_set_key_at(m, r, c, key(r * 2 * n + c));
    for (auto _ : state) {
        matrix_t t = matrix_transpose(m);
        benchmark::DoNotOptimize(t->data);
        matrix_delete(t);
    }
    // The 2 comes from the 2n columns, not from two passes: each cell is counted once.
    state.SetItemsProcessed(state.iterations() * 2 * int64_t{n} * n);
    matrix_delete(m);
}

void BM_DenseTranspose_ArrayOfPointers(benchmark::State &state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    std::vector<void **> rows(static_cast<size_t>(n));
    for (int32_t r = 0; r < n; ++r) {
        // No zeroing is needed, because the next loop fills the whole row.
        rows[r] = new void *[size_t(2 * n)];
        for (int32_t c = 0; c < 2 * n; ++c) rows[r][c] = key(r * 2 * n + c);
    }
    for (auto _ : state) {
        std::vector<void **> t(static_cast<size_t>(2 * n));
        for (auto &row : t) row = new void *[size_t(n)];
        // Reads each source row straight through, while every step of the inner loop writes to a
        // different target row.
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < 2 * n; ++c) t[c][r] = rows[r][c];
        benchmark::DoNotOptimize(t.data());
        for (auto &row : t) delete[] row;
    }
    state.SetItemsProcessed(state.iterations() * 2 * int64_t{n} * n);
    for (auto &row : rows) delete[] row;
}

// ----- sparse: store n distinct cells, then read each ----------------------------------------

std::vector<std::pair<int32_t, int32_t>> random_cells(int64_t n) {
    // The fixed seed gives the vardelo case and the std::map case the same cells in the same
    // order.
    std::mt19937 rng(7);
    std::map<std::pair<int32_t, int32_t>, bool> seen;
    std::vector<std::pair<int32_t, int32_t>> cells;
    // Runs until n distinct cells are found, so n must not exceed the 10^10 possible positions or
    // the loop would never end.
    while (int64_t(cells.size()) < n) {
        std::pair<int32_t, int32_t> cell{int32_t(rng() % 100000), int32_t(rng() % 100000)};
        // emplace reports false for a cell already seen, and such a draw is dropped. The vector
        // keeps the order of drawing, which the sorted map would lose.
        if (seen.emplace(cell, true).second) cells.push_back(cell);
    }
    return cells;
}

void BM_SparseSetGet_Vardelo(benchmark::State &state) {
    const auto cells = random_cells(state.range(0));
    const int32_t n = static_cast<int32_t>(cells.size());
    for (auto _ : state) {
        // Both dimensions match the modulus in random_cells, so indices run from 0 to 99999.
        // Raising one without the other would put cells out of range or leave part of the matrix
        // unused.
        sparse_matrix M = sparse_matrix_new(100000, 100000, n);
        for (int32_t i = 0; i < n; ++i)
            sparse_matrix_set_key_at(M, cells[i].first, cells[i].second, key(i));
        intptr_t sum = 0;
        for (int32_t i = 0; i < n; ++i)
            sum += reinterpret_cast<intptr_t>(
                sparse_matrix_get_key_at(M, cells[i].first, cells[i].second));
        benchmark::DoNotOptimize(sum);
        sparse_matrix_delete(M);
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

void BM_SparseSetGet_StdMap(benchmark::State &state) {
    const auto cells = random_cells(state.range(0));
    const int32_t n = static_cast<int32_t>(cells.size());
    for (auto _ : state) {
        std::map<std::pair<int32_t, int32_t>, void *> M;
        for (int32_t i = 0; i < n; ++i) M[cells[i]] = key(i);
        intptr_t sum = 0;
        // Dereferences without checking for end(), which holds because every cell was stored just
        // above. The keys are 1 to n, so 100 cells sum to 5050.
        for (int32_t i = 0; i < n; ++i) sum += reinterpret_cast<intptr_t>(M.find(cells[i])->second);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

}  // namespace

BENCHMARK(BM_DenseSetGet_Vardelo)->Arg(256)->Arg(1024);
BENCHMARK(BM_DenseSetGet_ArrayOfPointers)->Arg(256)->Arg(1024);
BENCHMARK(BM_DenseTranspose_Vardelo)->Arg(256)->Arg(1024);
BENCHMARK(BM_DenseTranspose_ArrayOfPointers)->Arg(256)->Arg(1024);
BENCHMARK(BM_SparseSetGet_Vardelo)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SparseSetGet_StdMap)->Arg(100)->Arg(1000)->Arg(10000);
