// vardelo::interval_tree: range assignment over the segment tree against a brute-force model of
// its nodes, the ownership of the shared interval records (every value destroyed exactly once,
// when the last node holding it is overwritten), in-order node iteration, refusals and moves.
#include <vardelo/vardelo.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <ranges>
#include <string>
#include <vector>

#include "cpp_layer_support.h"
#include "support.h"

namespace {

using namespace cpp_layer;

// Iteration has to work in both directions, since the tests walk the nodes with rbegin() as well
// as begin().
static_assert(std::bidirectional_iterator<vardelo::interval_tree<int>::iterator>);
static_assert(std::ranges::bidirectional_range<vardelo::interval_tree<std::string>>);
static_assert(std::ranges::sized_range<vardelo::interval_tree<int>>);
static_assert(std::is_nothrow_move_constructible_v<vardelo::interval_tree<std::string>>);
static_assert(std::is_nothrow_move_assignable_v<vardelo::interval_tree<std::string>>);
// Several nodes may share one interval record that is destroyed once, so a tree can be moved but
// not copied.
static_assert(!std::is_copy_constructible_v<vardelo::interval_tree<int>>);

// A closed range [inf, sup], ordered by inf and then by sup so that it can be a map key: [0, 3]
// comes before [0, 7], and that before [4, 5].
struct range {
    int32_t inf, sup;
    bool operator<(const range &o) const { return inf != o.inf ? inf < o.inf : sup < o.sup; }
    bool operator==(const range &) const = default;
};

// The nodes' ranges as the tree shows them, and what each should hold: the id of the last
// assignment whose walk reached it. A walk for [a, b] reaches a node when the node overlaps
// [a, b] and no node strictly above it lies inside [a, b].
struct model {
    std::vector<range> nodes;
    std::map<range, std::optional<int>> held;

    template <typename Tree>
    explicit model(const Tree &tree) {
        for (auto n : tree) nodes.push_back({n.inf, n.sup});
        // Each node starts without an assignment. The map is keyed by range, which works because
        // no two nodes of the tree cover the same one.
        for (auto r : nodes) held[r] = std::nullopt;
    }
    std::vector<range> reached(range q) const {
        std::vector<range> out;
        for (auto n : nodes) {
            // Both ends belong to the range, so a node that shares just one point with the query
            // still counts as overlapping.
            if (n.sup < q.inf || n.inf > q.sup) continue;
            bool cut = false;
            // Another node that contains n and lies inside q is an ancestor at which the walk
            // stopped. For [2, 5] over 0..7, [2, 2] is cut by [2, 3], and what remains is [0, 7],
            // [0, 3], [2, 3], [4, 7] and [4, 5].
            for (auto a : nodes)
                if (!(a == n) && a.inf <= n.inf && n.sup <= a.sup && q.inf <= a.inf &&
                    a.sup <= q.sup)
                    cut = true;
            if (!cut) out.push_back(n);
        }
        return out;
    }
    void assign(range q, std::optional<int> id) {
        // An empty id models an erasure, which walks the same nodes as an assignment and clears
        // them.
        for (auto n : reached(q)) held[n] = id;
    }
    // Counts the assignments still held by at least one node, which is the number of values the
    // tree should own. The sort is needed because std::unique drops only adjacent repeats.
    std::size_t distinct() const {
        std::vector<int> ids;
        for (auto &[r, id] : held)
            if (id) ids.push_back(*id);
        std::ranges::sort(ids);
        return static_cast<std::size_t>(std::unique(ids.begin(), ids.end()) - ids.begin());
    }
};

TEST(IntervalTree, ShapeAndWalkOrderOfTheExample) {
    vardelo::interval_tree<std::string> tree(0, 7);
    // Eight leaves for the points 0 to 7 and seven inner nodes above them.
    EXPECT_EQ(tree.size(), 15u);
    EXPECT_EQ(tree.c_handle()->size, 15);
    tree.insert(2, 5, "K");
    std::vector<std::pair<int, int>> reached;
    for (auto *h : tree.search(2, 5)) {
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->value, "K");
        EXPECT_EQ(h->inf, 2);
        EXPECT_EQ(h->sup, 5);
    }
    EXPECT_EQ(tree.search(2, 5).size(), 5u);
    // [6, 6], [6, 7], [4, 7], [0, 7]: the last two were written through on the way to [2, 5].
    auto six = tree.search(6);
    ASSERT_EQ(six.size(), 4u);
    EXPECT_EQ(six[0], nullptr);
    EXPECT_EQ(six[1], nullptr);
    EXPECT_EQ(six[2]->value, "K");
    EXPECT_EQ(six[3]->value, "K");
    // Five nodes hold "K", yet they share one record, so it counts once.
    EXPECT_EQ(tree.interval_count(), 1u);
    // Erasing the same range reaches the same five nodes, so the last holder goes and one value is
    // destroyed.
    EXPECT_EQ(tree.erase(2, 5), 1u);
    EXPECT_TRUE(tree.unassigned());
}

TEST(IntervalTree, IterationIsTheInOrderWalk) {
    // The bounds cover a single point, sizes that are not powers of two, and negative points,
    // where halving a range could round the wrong way.
    for (auto [lo, hi] : {std::pair{0, 0}, {0, 2}, {0, 7}, {-5, 5}, {3, 20}, {-9, -2}}) {
        vardelo::interval_tree<int> tree(lo, hi);
        std::mt19937 rng(static_cast<unsigned>(hi - lo));
        for (int i = 0; i < 10; ++i) {
            // The remainder is taken on unsigned numbers before the shift by lo: for -5..5 it lies
            // in 0..10 and the point in -5..5.
            int a = lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
            int b = lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
            tree.insert(std::min(a, b), std::max(a, b), i);
        }
        std::vector<void *> c_order, c_reverse;
        std::vector<const void *> ours, ours_reverse;
        // Without captures the lambda converts to the plain function pointer a C walk takes; the
        // vector to fill travels through the context argument.
        auto push = [](void *key, void *context) {
            static_cast<std::vector<void *> *>(context)->push_back(key);
        };
        interval_tree_inorder(tree.c_handle(), push, &c_order);
        interval_tree_reverse_inorder(tree.c_handle(), push, &c_reverse);
        for (auto n : tree) ours.push_back(n.held);
        for (auto it = tree.rbegin(); it != tree.rend(); ++it) ours_reverse.push_back((*it).held);
        // The leaves in order are the points from lo to hi.
        std::vector<int> leaves;
        for (auto n : tree)
            if (n.inf == n.sup) leaves.push_back(n.inf);
        std::vector<int> points(static_cast<std::size_t>(hi - lo + 1));
        std::iota(points.begin(), points.end(), lo);
        EXPECT_EQ(leaves, points);
        // The same nodes in the same order as the C walk: equal key words where the views hold
        // the same record, and null where they hold none.
        ASSERT_EQ(ours.size(), c_order.size());
        ASSERT_EQ(ours.size(), tree.size());
        // The C walk's keys need not be the same pointers as the views' records, so the two lists
        // are compared by pattern: wherever two nodes share a record in one, they must share it in
        // the other.
        for (std::size_t i = 0; i < ours.size(); ++i) {
            EXPECT_EQ(ours[i] == nullptr, c_order[i] == nullptr);
            for (std::size_t j = 0; j < ours.size(); ++j)
                EXPECT_EQ(ours[i] == ours[j], c_order[i] == c_order[j]);
        }
        // Translates the reverse walk's keys into record pointers by finding each key in the
        // forward walk. Taking the first match is enough, since the loop above showed that equal
        // keys stand for equal records.
        std::vector<const void *> c_reverse_views(c_reverse.size());
        for (std::size_t i = 0; i < c_reverse.size(); ++i)
            c_reverse_views[i] =
                c_reverse[i] == nullptr
                    ? nullptr
                    : ours[std::distance(c_order.begin(),
                                         std::ranges::find(c_order, c_reverse[i]))];
        EXPECT_EQ(ours_reverse, c_reverse_views);
        EXPECT_EQ(std::ranges::distance(tree), static_cast<std::ptrdiff_t>(tree.size()));
    }
}

TEST(IntervalTree, FollowsTheNodeModelAndOwnsEachValueOnce) {
    for (unsigned seed : {1u, 2u, 3u}) {
        // The live count is taken before the tree exists, so the later checks measure only the
        // values this round creates.
        const long before = tracked::live;
        {
            // The seed also picks the shape: 32 points for seed 1, 45 for seed 2 and 65, partly
            // negative, for seed 3.
            const int lo = seed == 3 ? -20 : 0, hi = seed == 1 ? 31 : 44;
            vardelo::interval_tree<tracked> tree(lo, hi);
            model m(tree);
            std::vector<range> assigned;
            std::vector<std::string> texts;
            std::mt19937 rng(seed);
            for (int step = 0; step < 600; ++step) {
                int a = lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
                int b = lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
                const range q{std::min(a, b), std::max(a, b)};
                const unsigned what = rng() % 10;
                // Out of ten draws six insert, two erase and two search.
                if (what < 6) {
                    const auto &made =
                        tree.insert(q.inf, q.sup, tracked("v" + std::to_string(step)));
                    EXPECT_EQ(made.inf, q.inf);
                    // The id is the index the range is about to get in assigned, and its text gets
                    // the same index in texts, so the model has to be updated before the two
                    // push_back calls.
                    m.assign(q, static_cast<int>(assigned.size()));
                    assigned.push_back(q);
                    texts.push_back("v" + std::to_string(step));
                } else if (what < 8) {
                    const std::size_t had = tree.interval_count();
                    const std::size_t destroyed = tree.erase(q.inf, q.sup);
                    m.assign(q, std::nullopt);
                    // The reported number of destroyed values must be exactly the difference
                    // between the old count and what the model still holds.
                    EXPECT_EQ(had - destroyed, m.distinct());
                } else {
                    // The walk reports what the model's reached nodes hold, as a multiset.
                    std::vector<std::string> got, want;
                    for (auto *h : tree.search(q.inf, q.sup))
                        got.push_back(h ? h->value.text : "-");
                    for (auto r : m.reached(q)) {
                        auto id = m.held.at(r);
                        want.push_back(id ? texts[static_cast<std::size_t>(*id)] : "-");
                    }
                    // The search reports nodes in its own walk order and the model in the order of
                    // its node list, so both are sorted before the comparison.
                    std::ranges::sort(got);
                    std::ranges::sort(want);
                    EXPECT_EQ(got, want);
                }
                ASSERT_EQ(tree.interval_count(), m.distinct());
                // One live object for each held assignment: a copy per node, a leaked value or an
                // early destruction would all change this count.
                ASSERT_EQ(tracked::live - before, static_cast<long>(tree.interval_count()));
            }
            // Node by node, against the model.
            for (auto n : tree) {
                auto id = m.held.at({n.inf, n.sup});
                ASSERT_EQ(n.held != nullptr, id.has_value()) << n.inf << ".." << n.sup;
                if (id) {
                    EXPECT_EQ(n.held->inf, assigned[static_cast<std::size_t>(*id)].inf);
                    EXPECT_EQ(n.held->sup, assigned[static_cast<std::size_t>(*id)].sup);
                }
            }
            EXPECT_TRUE(tree.check_invariants());
            tree.clear();
            EXPECT_TRUE(tree.unassigned());
            EXPECT_EQ(tracked::live, before);
            // Puts a value back after the clear so that the destructor has something to destroy
            // when the block ends.
            tree.insert(lo, hi, tracked("whole"));
        }
        EXPECT_EQ(tracked::live, before);
    }
}

TEST(IntervalTree, WideRangesAndTheirWalks) {
    vardelo::interval_tree<int> tree(-50000, 70000);
    EXPECT_EQ(tree.size(), 2u * 120001u - 1u);  // every node of a binary tree over the points
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> point(-50000, 70000);
    for (int i = 0; i < 2000; ++i) {
        int a = point(rng), b = point(rng);
        // The points are drawn independently, and a range with its ends reversed would be refused.
        if (a > b) std::swap(a, b);
        tree.insert(a, b, i);
        const auto reached = tree.search(a, b);
        // 120001 points need 17 halvings, since 2^17 is 131072, which gives 18 levels and a bound
        // of 72 nodes.
        EXPECT_LE(reached.size(), 4u * 18u);  // at most four nodes on each of 18 levels
        // The search follows the same range as the insertion just made, so each node it reports
        // must hold a value.
        for (auto *h : reached) EXPECT_NE(h, nullptr);
    }
    EXPECT_TRUE(tree.check_invariants());
    tree.clear();
    EXPECT_TRUE(tree.unassigned());
}

TEST(IntervalTree, AThrowingCopyLeavesTheTreeUnchanged) {
    vardelo::interval_tree<tracked> tree(0, 15);
    // Passed as an lvalue so that insert has to copy it, and created before the live count is
    // taken.
    const tracked v("x");
    tree.insert(0, 9, v);
    const long live = tracked::live;
    // Position 1 makes the first counted call throw, so the second insert fails while its value is
    // being made.
    countdown::arm(1);
    EXPECT_THROW(tree.insert(3, 12, v), std::runtime_error);
    countdown::disarm();
    EXPECT_EQ(tracked::live, live);
    EXPECT_EQ(tree.interval_count(), 1u);
    // Nodes reached by the first assignment must still hold it: the failed insert may not have
    // cleared any on its way.
    for (auto *h : tree.search(0, 9)) EXPECT_NE(h, nullptr);
    EXPECT_TRUE(tree.check_invariants());
}

TEST(IntervalTree, RefusalsThrowAndChangeNothing) {
    EXPECT_THROW(vardelo::interval_tree<int>(5, 4), vardelo::error);
    vardelo::interval_tree<int> tree(5, 5);
    EXPECT_EQ(tree.size(), 1u);
    tree.insert(5, 5, 1);
    // One range starts below the tree's only point, one ends above it, and one has its ends
    // reversed.
    for (auto [a, b] : {std::pair{4, 5}, {5, 6}, {6, 5}}) {
        try {
            tree.insert(a, b, 2);
            // ADD_FAILURE does not return, so erase and search are still tried with the same
            // range.
            ADD_FAILURE() << a << ".." << b;
        } catch (const vardelo::error &e) {
            EXPECT_EQ(e.code().value(), INVALID_INPUT);
        }
        EXPECT_THROW(tree.erase(a, b), vardelo::error);
        EXPECT_THROW((void)tree.search(a, b), vardelo::error);
    }
    // The value is still 1, so none of the refused inserts stored its 2.
    EXPECT_EQ(tree.search(5)[0]->value, 1);
    EXPECT_TRUE(tree.check_invariants());
}

TEST(IntervalTree, SuccessfulCallsWriteNoReportAndKeepTheCode) {
    vt::LogCapture log;
    vardelo_errno = EMPTY;
    {
        vardelo::interval_tree<std::string> tree(0, 100);
        tree.insert(3, 60, "a");
        tree.insert(10, 11, "b");
        (void)tree.search(0, 100);
        // This range overlaps [3, 60] only in part, so the erasure cuts into an assignment instead
        // of removing a whole one.
        tree.erase(0, 5);
        tree.clear();
    }
    EXPECT_EQ(vardelo_errno, EMPTY);
    vardelo_errno = NOT_EXCEPTION;
    EXPECT_EQ(log.reports(), 0) << log.text();
}

TEST(IntervalTree, MovesSelfMovesAndRelease) {
    const long before = tracked::live;
    vardelo::interval_tree<tracked> a(0, 9);
    a.insert(1, 8, tracked("a"));
    auto b = std::move(a);
    EXPECT_EQ(a.c_handle(), nullptr);  // NOLINT
    EXPECT_EQ(b.interval_count(), 1u);
    auto &alias = b;
    b = std::move(alias);
    EXPECT_EQ(b.interval_count(), 1u);
    a = vardelo::interval_tree<tracked>(0, 3);
    // The unqualified call finds the tree's own swap by argument-dependent lookup; afterwards a
    // holds the one value and b the empty tree.
    swap(a, b);
    EXPECT_EQ(a.interval_count(), 1u);
    interval_tree_t raw = a.release();
    EXPECT_EQ(a.c_handle(), nullptr);
    // After release() the object no longer looks after the values, so they are destroyed through
    // the raw tree. That must happen before interval_tree_delete, as the nodes are the way to
    // reach them.
    EXPECT_EQ(vardelo::interval_tree<tracked>::release_values(raw), 1u);
    interval_tree_delete(raw);
    EXPECT_EQ(tracked::live, before);
}

TEST(IntervalTree, AllocationFailureThrowsBadAllocAndLeavesTheTree) {
    VT_REQUIRE_INJECTOR();
    int failures = vt::for_each_allocation_failure([&](int) {
        try {
            vardelo::interval_tree<int> tree(0, 40);
            // 41 points give 2 * 41 - 1 = 81 nodes; when an allocation fails, the constructor
            // throws and this line is not reached.
            EXPECT_EQ(tree.size(), 81u);
        } catch (const std::bad_alloc &) {
        }
    });
    EXPECT_GE(failures, 1);
    // This tree lives across the rounds below, so each round must leave it holding exactly one
    // value for the next.
    vardelo::interval_tree<std::string> tree(0, 40);
    tree.insert(2, 30, "kept");
    failures = vt::for_each_allocation_failure([&](int) {
        try {
            tree.clear();
        } catch (const std::bad_alloc &) {
            // A clear that ran out of memory must have removed nothing, so the value is still
            // there and the round can end without a new insert.
            EXPECT_EQ(tree.interval_count(), 1u);
            EXPECT_TRUE(tree.check_invariants());
            return;
        }
        EXPECT_TRUE(tree.unassigned());
        // Reached only after a successful clear; it restores the starting state.
        tree.insert(2, 30, "kept");
    });
    EXPECT_GE(failures, 1);
}

}  // namespace
