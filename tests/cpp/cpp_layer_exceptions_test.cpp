// Exceptions from the caller's callbacks never cross the C library: a comparator, hash or
// equality that throws at any position of a random operation sequence reaches the caller's
// catch, the operation that threw had no effect, and the container still holds exactly its
// model's elements with its invariants (leaks are the sanitizer build's to find).
#include <vardelo/vardelo.hpp>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <unordered_set>

#include "cpp_layer_support.h"
#include "support.h"

namespace {

using namespace cpp_layer;

// Applies `o` to the container and to its model; the model changes only when the container's
// call returned.
template <typename Set, typename Model, typename T>
void apply(Set &set, Model &model, const op &o) {
    const T v = make_value<T>(o.key);
    switch (o.kind) {
        case op_kind::insert: {
            // The model's insert sits after the container's call, so a throw from the container
            // leaves before the model changes. A duplicate gives false on both sides.
            const bool fresh = set.insert(v).second;
            EXPECT_EQ(fresh, model.insert(v).second);
            break;
        }
        case op_kind::erase: {
            // The outer test keeps the inner decltype from being formed for a type that cannot
            // erase by iterator. The inner one then picks containers whose iterator erase returns
            // void; the others take the plain erase below.
            if constexpr (requires { set.erase(set.begin()); }) {
                if constexpr (std::is_void_v<decltype(set.erase(set.begin()))>) {
                    // Basic guarantee (the B-tree): after a throw the element may be gone.
                    try {
                        const auto n = set.erase(v);
                        EXPECT_EQ(n, model.erase(v));
                    } catch (...) {
                        // Disarm before asking contains, which runs the caller's comparator again.
                        // The bare throw then passes the original exception on to the loop in
                        // throw_at_every_position.
                        countdown::disarm();
                        if (!set.contains(v)) model.erase(v);
                        throw;
                    }
                    break;
                }
            }
            const auto n = set.erase(v);
            EXPECT_EQ(n, model.erase(v));
            break;
        }
        case op_kind::find: EXPECT_EQ(set.contains(v), model.count(v) == 1); break;
    }
}

// Equal sizes plus every model element being found mean that the two hold the same elements; the
// separate walk checks that iteration reaches as many as size reports. A failed ASSERT returns
// from this helper but not from its caller.
template <typename Set, typename Model>
void expect_holds(const Set &set, const Model &model) {
    // The lookups below call the caller's comparator or hash, so a countdown still running could
    // throw inside the check.
    countdown::disarm();
    ASSERT_EQ(set.size(), model.size());
    for (const auto &v : model) ASSERT_TRUE(set.contains(v));
    std::size_t n = 0;
    for (auto it = set.begin(); it != set.end(); ++it) ++n;
    ASSERT_EQ(n, model.size());
}

// Runs the sequence once per failure position: the k-th callback call throws.
template <typename Set, typename Model, typename T>
void throw_at_every_position(unsigned seed, int count, int keys, int stride) {
    const auto ops = random_ops(seed, count, keys);
    long total;
    {
        Set set;
        Model model;
        // This pass counts the callback calls of the whole sequence. The armed positions below
        // start at 1, and nothing here catches a throw.
        countdown::arm(0);
        for (const op &o : ops) apply<Set, Model, T>(set, model, o);
        total = countdown::calls;
    }
    ASSERT_GT(total, 0);
    int thrown = 0;
    // With a stride of 7 the armed positions are 1, 8, 15 and so on up to total. Fresh containers
    // for each position keep one failure from affecting the next.
    for (long position = 1; position <= total; position += stride) {
        Set set;
        Model model;
        countdown::arm(position);
        // After a catch the loop goes on with the next operation on the same container, so the
        // rest of the sequence also tests that it is still usable. The operation that threw is not
        // retried.
        for (const op &o : ops) {
            try {
                apply<Set, Model, T>(set, model, o);
            } catch (const std::runtime_error &) {
                ++thrown;
                // A failed ASSERT in expect_holds ends that helper alone, so an earlier failure is
                // looked up here to stop the run.
                if (::testing::Test::HasFailure()) return;
                if constexpr (requires { set.check_invariants(); }) {
                    ASSERT_TRUE(set.check_invariants());
                }
                expect_holds(set, model);
            }
        }
        // Covers the operations after the last throw, and a run that ended without one.
        expect_holds(set, model);
        if constexpr (requires { set.check_invariants(); }) {
                    ASSERT_TRUE(set.check_invariants());
                }
    }
    // Without this, a run in which no exception got through would pass on the model checks alone.
    EXPECT_GT(thrown, 0);
}

template <typename Set>
class ThrowingComparator : public ::testing::Test {};
using SetKinds = ::testing::Types<
    vardelo::red_black_set<int, throwing_less<int>>, vardelo::avl_set<int, throwing_less<int>>,
    vardelo::treap_set<int, throwing_less<int>>, vardelo::splay_set<int, throwing_less<int>>,
    vardelo::scapegoat_set<int, throwing_less<int>>,
    vardelo::binary_search_set<int, throwing_less<int>>,
    vardelo::red_black_set<std::string, throwing_less<std::string>>,
    vardelo::splay_set<std::string, throwing_less<std::string>>,
    vardelo::avl_set<std::string, throwing_less<std::string>>,
    vardelo::skip_list_set<int, throwing_less<int>>,
    vardelo::skip_list_set<std::string, throwing_less<std::string>>,
    vardelo::b_tree_set<int, throwing_less<int>, 2>,
    vardelo::b_tree_set<std::string, throwing_less<std::string>, 3>>;
TYPED_TEST_SUITE(ThrowingComparator, SetKinds);

TYPED_TEST(ThrowingComparator, LeavesTheSetAsItsModel) {
    using T = typename TypeParam::value_type;
    // The model is a std::set with its default order, so its comparisons do not use up the
    // countdown. This short sequence tries each position; the longer one below takes every
    // seventh.
    throw_at_every_position<TypeParam, std::set<T>, T>(11, 150, 40, 1);
    throw_at_every_position<TypeParam, std::set<T>, T>(12, 400, 120, 7);
}

TYPED_TEST(ThrowingComparator, StopsCallingAfterTheFirstThrow) {
    using T = typename TypeParam::value_type;
    TypeParam set;
    for (int k = 0; k < 64; ++k) set.insert(make_value<T>(k));
    // The first comparison answers and the second throws. An insert among 64 elements needs more
    // than one comparison, so the throw comes in the middle of the descent.
    countdown::arm(2);
    EXPECT_THROW(set.insert(make_value<T>(1000)), std::runtime_error);
    EXPECT_EQ(countdown::calls, 2);  // the C side got neutral answers after the throw
    countdown::disarm();
    EXPECT_EQ(set.size(), 64u);
    EXPECT_FALSE(set.contains(make_value<T>(1000)));
}

// The map: its key order throws.
struct map_as_set {
    // Gives the map the set-like calls that apply and expect_holds use, so that the same driver
    // can run it.
    vardelo::ordered_map<int, int, throwing_less<int>> map;
    std::pair<int, bool> insert(int k) {
        // try_emplace leaves an existing value alone, so key 7 must read 14 whether it was added
        // now or was already there.
        auto [it, fresh] = map.try_emplace(k, k * 2);
        EXPECT_EQ(it->second, k * 2);
        return {k, fresh};
    }
    // Takes a key and no iterator, so apply's compile-time test fails for this type and the plain
    // erase branch is used.
    std::size_t erase(int k) { return map.erase(k); }
    bool contains(int k) const { return map.contains(k); }
    std::size_t size() const { return map.size(); }
    auto begin() const { return map.begin(); }
    auto end() const { return map.end(); }
    bool check_invariants() const { return map.check_invariants(); }
};

TEST(ThrowingMapComparator, LeavesTheMapAsItsModel) {
    throw_at_every_position<map_as_set, std::set<int>, int>(21, 150, 40, 1);
    throw_at_every_position<map_as_set, std::set<int>, int>(22, 400, 120, 5);
}

TEST(ThrowingMapComparator, KeepsEveryValueReadableThroughTheCMap) {
    using map_type = vardelo::ordered_map<int, int, throwing_less<int>>;
    map_type map;
    for (int k = 0; k < 32; ++k) map[k] = k;
    for (long position = 1; position < 40; ++position) {
        countdown::arm(position);
        try {
            // Both outcomes are accepted: a low position throws during the search, while one
            // beyond the comparisons made lets the new key in.
            map.try_emplace(100 + static_cast<int>(position), 0);
        } catch (const std::runtime_error &) {
        }
        countdown::disarm();
        // Every pair of the C map still names its own entry's value.
        for (_bt_node_t *n = vardelo::detail::tree_min(map.c_handle()->root); n != nullptr;
             n = vardelo::detail::tree_successor(n)) {
            // The node's key points to a slot that holds the pair's address, hence the extra
            // dereference. The pair's key in turn is the address of the C++ entry.
            auto *pair = static_cast<_pair_t *>(*static_cast<void **>(n->key));
            auto *entry = static_cast<map_type::value_type *>(pair->key);
            ASSERT_EQ(pair->value, &entry->second) << "entry " << entry->first;
        }
        // Erasing an absent key changes nothing, so the map is back at 32 entries whether or not
        // the insert threw.
        map.erase(100 + static_cast<int>(position));
        ASSERT_EQ(map.size(), 32u);
    }
}

// The hash set: its hash and its equality throw.
template <typename Set>
class ThrowingHash : public ::testing::Test {};
using HashKinds = ::testing::Types<
    vardelo::hash_set<int, throwing_hash<int>, std::equal_to<int>>,
    vardelo::hash_set<int, std::hash<int>, throwing_equal<int>>,
    vardelo::hash_set<std::string, throwing_hash<std::string>, throwing_equal<std::string>>>;
// The first type can throw from its hash, the second from its equality and the third from both.
TYPED_TEST_SUITE(ThrowingHash, HashKinds);

TYPED_TEST(ThrowingHash, LeavesTheSetAsItsModel) {
    using T = typename TypeParam::value_type;
    throw_at_every_position<TypeParam, std::unordered_set<T>, T>(31, 300, 200, 1);
}

}  // namespace
