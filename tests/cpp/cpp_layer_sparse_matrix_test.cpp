// vardelo::sparse_matrix: cells against a std::map model with the entry order, the arithmetic
// against dense textbook loops, functions that throw at every callback position (the operands
// unchanged, nothing leaked), refusals, allocation failures and moves.
#include <vardelo/vardelo.hpp>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <ranges>
#include <string>
#include <vector>

#include "cpp_layer_support.h"
#include "support.h"

namespace {

using namespace cpp_layer;

// Random access lets the tests below index entries directly, as in m.begin()[3].
static_assert(std::random_access_iterator<vardelo::sparse_matrix<double>::iterator>);
static_assert(std::ranges::random_access_range<vardelo::sparse_matrix<std::string>>);
static_assert(std::ranges::sized_range<vardelo::sparse_matrix<double>>);
static_assert(std::is_nothrow_move_constructible_v<vardelo::sparse_matrix<std::string>>);
static_assert(!std::is_copy_constructible_v<vardelo::sparse_matrix<double>>);

using cell = std::pair<std::size_t, std::size_t>;

// Numbers fall between -2 and 4, so a stored zero occurs: k = 9 gives 9 % 7 - 2 = 0. The entry
// order must list such a cell although it reads like one that was never set.
template <typename T>
T value_for(int k) {
    if constexpr (std::is_same_v<T, tracked>)
        return tracked(std::to_string(k));
    else if constexpr (std::is_same_v<T, std::string>)
        return std::to_string(k);
    else
        return static_cast<T>(k % 7 - 2);
}

// Cells in entry order and their values: what the matrix must show.
template <typename T>
struct model {
    std::size_t rows, columns;
    // Order and values are kept apart because overwriting a cell changes its value but not its
    // place among the entries.
    std::vector<cell> order;
    std::map<cell, T> values;
    // A cell without an entry reads as T{}, the same answer that get() must give.
    T at(std::size_t r, std::size_t c) const {
        auto it = values.find({r, c});
        return it == values.end() ? T{} : it->second;
    }
};

// The size is asserted before the walk, so order[i] stays in range. The second pass reads each
// cell through get(), which also covers those without an entry.
template <typename T>
void expect_equal(const vardelo::sparse_matrix<T> &m, const model<T> &want) {
    ASSERT_EQ(m.rows(), want.rows);
    ASSERT_EQ(m.columns(), want.columns);
    ASSERT_EQ(m.size(), want.order.size());
    std::size_t i = 0;
    for (auto e : m) {
        ASSERT_EQ(cell(e.row, e.column), want.order[i]);
        EXPECT_EQ(e.value, want.values.at(want.order[i]));
        ++i;
    }
    for (std::size_t r = 0; r < want.rows; ++r)
        for (std::size_t c = 0; c < want.columns; ++c) EXPECT_EQ(m.get(r, c), want.at(r, c));
}

template <typename T>
std::pair<vardelo::sparse_matrix<T>, model<T>> random_matrix(std::size_t rows, std::size_t columns,
                                                             std::size_t capacity, unsigned seed,
                                                             int sets) {
    vardelo::sparse_matrix<T> m(rows, columns, capacity);
    model<T> want{rows, columns, {}, {}};
    std::mt19937 rng(seed);
    for (int k = 0; k < sets; ++k) {
        // Braces evaluate their elements from left to right, so the row is drawn before the column
        // and a seed gives the same cells everywhere.
        const cell at{rng() % rows, rng() % columns};
        const T v = value_for<T>(static_cast<int>(rng() % 1000));
        const bool fresh = !want.values.contains(at);
        // Capacity limits new cells only. A full matrix still accepts a new value for a cell it
        // already stores, and that case takes the normal path below.
        if (fresh && want.order.size() == capacity) {
            // The error code is needed, so the exception is caught by hand; the failure line is
            // reached only if set() returns.
            try {
                m.set(at.first, at.second, v);
                ADD_FAILURE() << "a new cell of a full matrix";
            } catch (const vardelo::error &e) {
                EXPECT_EQ(e.code().value(), FULL);
            }
            continue;
        }
        EXPECT_EQ(m.contains(at.first, at.second), !fresh);
        m.set(at.first, at.second, v);
        EXPECT_TRUE(m.contains(at.first, at.second));
        // A repeated cell keeps its first position, while insert_or_assign replaces its value,
        // where a plain insert would keep the old one.
        if (fresh) want.order.push_back(at);
        want.values.insert_or_assign(at, v);
    }
    return {std::move(m), std::move(want)};
}

template <typename T>
void cells_follow_the_model() {
    for (unsigned seed : {1u, 2u}) {
        // There are 54 cells, room for 30 and 120 attempts, so each run has to fill the matrix,
        // overwrite stored cells and go through refusals, as the full() check below requires.
        auto [m, want] = random_matrix<T>(6, 9, 30, seed, 120);
        expect_equal(m, want);
        EXPECT_TRUE(m.full());
        std::vector<std::pair<cell, T>> visited;
        m.for_each([&](std::size_t r, std::size_t c, const T &v) {
            visited.push_back({{r, c}, v});
        });
        ASSERT_EQ(visited.size(), want.order.size());
        for (std::size_t i = 0; i < visited.size(); ++i) {
            EXPECT_EQ(visited[i].first, want.order[i]);
            EXPECT_EQ(visited[i].second, want.values.at(want.order[i]));
        }
        EXPECT_EQ(std::ranges::distance(m), static_cast<std::ptrdiff_t>(m.size()));
        EXPECT_EQ(m.begin()[3].value, want.values.at(want.order[3]));
    }
}

TEST(SparseMatrix, CellsFollowTheModel) {
    cells_follow_the_model<double>();
    cells_follow_the_model<std::string>();
    // The function's matrices and models are gone when it returns, so a difference in the count is
    // a value leaked or released twice.
    const long before = tracked::live;
    cells_follow_the_model<tracked>();
    EXPECT_EQ(tracked::live, before);
}

template <typename T>
void arithmetic_matches_dense_loops() {
    // The shapes let one set of operands serve all the operations: a and b are both 4 by 5 for the
    // sum, and a times c is 4 by 5 by 5 by 3. Capacities differ, since the result may not depend
    // on them.
    auto [a, ma] = random_matrix<T>(4, 5, 12, 7, 14);
    auto [b, mb] = random_matrix<T>(4, 5, 20, 8, 14);
    auto [c, mc] = random_matrix<T>(5, 3, 9, 9, 10);
    // Element-wise: every cell of the result stored, in row-major order.
    auto s = a.sum(b);
    model<T> ms{4, 5, {}, {}};
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t k = 0; k < 5; ++k) {
            ms.order.push_back({r, k});
            ms.values[{r, k}] = ma.at(r, k) + mb.at(r, k);
        }
    expect_equal(s, ms);
    // Product: sum over k from T{} of a(r, k) * b(k, c), the caller's + and "*".
    auto times = [](const T &x, const T &y) {
        if constexpr (std::is_arithmetic_v<T>)
            return x * y;
        else
            return T(x + T("*")) + y;
    };
    auto p = a.multiply(c, std::plus<>(), times);
    model<T> mp{4, 3, {}, {}};
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t j = 0; j < 3; ++j) {
            T sum{};
            // The order of the terms matters for text, and absent cells take part as T{}: if all
            // five pairs are empty, the sum is "*****".
            for (std::size_t k = 0; k < 5; ++k) sum = sum + T(times(ma.at(r, k), mc.at(k, j)));
            mp.order.push_back({r, j});
            mp.values[{r, j}] = sum;
        }
    expect_equal(p, mp);
    // Scale: stored cells only.
    auto scaled = c.scale(std::string("2"), [](const T &x, const std::string &k) {
        if constexpr (std::is_arithmetic_v<T>)
            return x * std::stoi(k);
        else
            return x + T(k);
    });
    model<T> mscaled = mc;
    // Cells without an entry are left alone, so for text they still read as empty and not as "2".
    for (auto &[at, v] : mscaled.values) {
        if constexpr (std::is_arithmetic_v<T>)
            v = v * 2;
        else
            v = v + T("2");
    }
    expect_equal(scaled, mscaled);
    // Transpose and clone: copies, in the same entry order.
    auto t = c.transpose();
    model<T> mt{3, 5, {}, {}};
    for (auto at : mc.order) {
        mt.order.push_back({at.second, at.first});
        mt.values[{at.second, at.first}] = mc.values.at(at);
    }
    expect_equal(t, mt);
    auto copy = c.clone();
    expect_equal(copy, mc);
    // Overwriting a cell of the clone would show in the original or the transpose if they shared
    // values.
    copy.set(mc.order[0].first, mc.order[0].second, value_for<T>(555));
    expect_equal(c, mc);  // the original keeps its own values
    expect_equal(t, mt);
}

TEST(SparseMatrix, ArithmeticMatchesDenseLoops) {
    arithmetic_matches_dense_loops<double>();
    arithmetic_matches_dense_loops<std::string>();
    const long before = tracked::live;
    arithmetic_matches_dense_loops<tracked>();
    EXPECT_EQ(tracked::live, before);
}

TEST(SparseMatrix, TransposeOfTheExample) {
    vardelo::sparse_matrix<int> m(2, 3, 4);
    m.set(0, 2, 5);
    m.set(1, 0, 6);
    auto t = m.transpose();
    EXPECT_EQ(t.rows(), 3u);
    EXPECT_EQ(t.columns(), 2u);
    ASSERT_EQ(t.size(), 2u);
    // Entries keep the order in which they were set, with row and column exchanged: (0, 2) and (1,
    // 0) become (2, 0) and (0, 1), so row 2 comes before row 0.
    EXPECT_EQ(t.begin()[0].row, 2u);
    EXPECT_EQ(t.begin()[0].column, 0u);
    EXPECT_EQ(t.begin()[1].row, 0u);
    EXPECT_EQ(t.begin()[1].column, 1u);
    EXPECT_EQ(t.get(0, 1), 6);
    EXPECT_EQ(t.get(1, 1), 0);  // never set: T{}
    m.set(0, 2, 0);             // stays stored
    EXPECT_EQ(m.size(), 2u);
}

// Every callback position of each operation: the exception reaches the caller, the operands
// are unchanged and every value the partial result held is released.
TEST(SparseMatrix, ThrowingFunctionsAtEveryPosition) {
    auto [a, ma] = random_matrix<tracked>(3, 4, 8, 21, 10);
    auto [b, mb] = random_matrix<tracked>(4, 3, 8, 22, 10);
    auto [a2, ma2] = random_matrix<tracked>(3, 4, 9, 23, 10);
    // Taken once the operands and their models exist, so it includes their values, and each
    // interrupted operation must bring the count back to exactly this number.
    const long before = tracked::live;
    auto ticking_plus = [](const tracked &x, const tracked &y) {
        countdown::tick();
        return x + y;
    };
    const std::vector<std::function<void()>> operations = {
        [&] { (void)a.sum(a2, ticking_plus); },
        [&] { (void)a.multiply(b, ticking_plus, std::plus<>()); },
        [&] { (void)a.multiply(b, std::plus<>(), ticking_plus); },
        [&] { (void)a.scale(tracked("s"), ticking_plus); },
        [&] { (void)a.clone(); },      // the copies tick
        [&] { (void)a.transpose(); },  // so do these
        [&] { a.for_each([](std::size_t, std::size_t, const tracked &) { countdown::tick(); }); },
    };
    for (std::size_t which = 0; which < operations.size(); ++which) {
        countdown::arm(0);
        // The unarmed run starts its count from zero and tells how many positions there are to
        // fail.
        countdown::calls = 0;
        operations[which]();  // counts the calls one run makes
        const long calls = countdown::calls;
        // Without any counted call the loop below would be empty and the case would pass untested.
        ASSERT_GT(calls, 0) << which;
        for (long k = 1; k <= calls; ++k) {
            countdown::arm(k);
            EXPECT_THROW(operations[which](), std::runtime_error) << which << " at " << k;
            // Disarmed before the comparison, because model::at returns copies and copying a
            // tracked value ticks as well.
            countdown::disarm();
            ASSERT_EQ(tracked::live, before) << which << " at " << k;
            expect_equal(a, ma);
            expect_equal(b, mb);
        }
    }
}

TEST(SparseMatrix, RefusalsThrowAndChangeNothing) {
    vardelo::sparse_matrix<double> m(2, 2, 2);
    m.set(0, 0, 1.0);
    m.set(1, 1, 2.0);
    m.set(0, 0, 3.0);
    EXPECT_TRUE(m.full());
    // Gives the code of the error thrown, or 0 if the body finishes, so a call that is wrongly
    // accepted fails the comparison instead of ending the test.
    auto code_of = [](auto body) {
        try {
            body();
        } catch (const vardelo::error &e) {
            return e.code().value();
        }
        return 0;
    };
    {
        vt::LogCapture log;
        EXPECT_EQ(code_of([&] { m.set(0, 1, 4.0); }), FULL);
        EXPECT_EQ(log.reports(), 0) << log.text();  // refused before the C call
    }
    // The matrix is full at this point, so this also shows that the indices are checked before the
    // capacity; otherwise the code would be FULL.
    EXPECT_EQ(code_of([&] { m.set(2, 0, 4.0); }), INVALID_INPUT);
    EXPECT_EQ(code_of([&] { (void)m.get(0, 2); }), INVALID_INPUT);
    vardelo::sparse_matrix<double> other(2, 3, 1);
    EXPECT_EQ(code_of([&] { (void)m.sum(other); }), INVALID_INPUT);
    // A product needs the left columns to equal the right rows: 2 by 3 times 2 by 2 is refused,
    // while the reverse order is accepted further down.
    EXPECT_EQ(code_of([&] { (void)other.multiply(m); }), INVALID_INPUT);
    // 2147483648 rows is one more than a 32-bit int can hold. The shift is done in std::size_t
    // because in int it would overflow.
    EXPECT_EQ(code_of([&] { vardelo::sparse_matrix<double> huge(std::size_t{1} << 31, 1, 1); }),
              INVALID_INPUT);
    EXPECT_EQ(m.get(0, 0), 3.0);
    EXPECT_EQ(m.size(), 2u);
    auto product = m.multiply(other);  // 2 x 2 by 2 x 3: every cell stored
    // The result has 2 x 3 = 6 entries although one operand has none, so its capacity cannot come
    // from the operands.
    EXPECT_EQ(product.size(), 6u);
    EXPECT_EQ(product.get(0, 0), 0.0);
}

TEST(SparseMatrix, SuccessfulCallsWriteNoReportAndKeepTheCode) {
    vt::LogCapture log;
    vardelo_errno = EMPTY;
    {
        vardelo::sparse_matrix<std::string> m(3, 3, 5);
        m.set(0, 1, "a");
        m.set(0, 1, "b");
        (void)m.get(2, 2);
        // The matrix is square so that its transpose has the same shape and can be added to it.
        // The temporaries are destroyed along the way, and neither they nor the block's end may
        // touch the code or the log.
        auto s = m.sum(m.transpose());
        auto p = s.multiply(m.clone(), std::plus<>(), std::plus<>());
        (void)p.scale(std::string("x"), std::plus<>());
    }
    EXPECT_EQ(vardelo_errno, EMPTY);
    vardelo_errno = NOT_EXCEPTION;
    EXPECT_EQ(log.reports(), 0) << log.text();
}

TEST(SparseMatrix, MovesSelfMovesAndRelease) {
    vardelo::sparse_matrix<std::string> a(2, 2, 4);
    a.set(1, 0, "x");
    auto b = std::move(a);
    EXPECT_EQ(a.c_handle(), nullptr);  // NOLINT
    EXPECT_EQ(b.get(1, 0), "x");
    auto &alias = b;
    b = std::move(alias);
    EXPECT_EQ(b.get(1, 0), "x");
    // A matrix that was moved from has no handle but can still be assigned to, and the swap then
    // works on two live ones.
    a = vardelo::sparse_matrix<std::string>(1, 1, 1);
    swap(a, b);
    EXPECT_EQ(a.get(1, 0), "x");
    ::sparse_matrix raw = a.release();
    EXPECT_EQ(a.c_handle(), nullptr);
    // After release() the caller owns the stored strings as well as the matrix. The string is
    // found through the raw handle, so it must be deleted before the matrix is.
    delete static_cast<std::string *>(sparse_matrix_get_key_at(raw, 1, 0));
    sparse_matrix_delete(raw);
}

TEST(SparseMatrix, AllocationFailureThrowsBadAllocAndLeaksNothing) {
    VT_REQUIRE_INJECTOR();
    auto [a, ma] = random_matrix<tracked>(3, 3, 5, 31, 6);
    const long before = tracked::live;
    int failures = 0;
    for (int which = 0; which < 3; ++which) {
        failures += vt::for_each_allocation_failure([&](int) {
            try {
                if (which == 0) (void)a.sum(a);
                if (which == 1) (void)a.multiply(a, std::plus<>(), std::plus<>());
                if (which == 2) (void)a.transpose();
            } catch (const std::bad_alloc &) {
            }
            // Checked after successful runs too: each result is a temporary that dies inside the
            // try block, so the count must match either way.
            EXPECT_EQ(tracked::live, before);
            expect_equal(a, ma);
        });
    }
    EXPECT_GE(failures, 3);
    // The constructor is tried on its own, as a failure partway through it leaves no object whose
    // destructor could clean up.
    failures = vt::for_each_allocation_failure([&](int) {
        try {
            vardelo::sparse_matrix<double> m(10, 10, 50);
            EXPECT_EQ(m.capacity(), 50u);
        } catch (const std::bad_alloc &) {
        }
    });
    EXPECT_GE(failures, 1);
}

}  // namespace
