// The ordered sets of the C++ layer over the six tree kinds, against std::set on fixed-seed
// operation sequences: contents, order both ways, bounds, erase results, STL algorithms and
// std::ranges, moves, the silence of successful calls, and allocation failures.
#include <vardelo/vardelo.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <random>
#include <ranges>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cpp_layer_support.h"
#include "support.h"

namespace {

using namespace cpp_layer;

// The assertions are evaluated when the template is instantiated for a concrete set. The
// comparator is spelled out because a template template parameter does not carry over the default
// arguments of the set passed in.
template <template <typename, typename> class Set>
struct all_value_types {
    static_assert(std::ranges::bidirectional_range<Set<int, std::less<int>>>);
    static_assert(std::ranges::common_range<Set<int, std::less<int>>>);
    static_assert(std::ranges::sized_range<Set<int, std::less<int>>>);
    static_assert(std::bidirectional_iterator<typename Set<int, std::less<int>>::iterator>);
    static_assert(std::bidirectional_iterator<typename Set<std::string, std::less<std::string>>::iterator>);
    static_assert(std::ranges::bidirectional_range<Set<std::string, std::less<std::string>>>);
    static_assert(std::is_nothrow_move_constructible_v<Set<std::string, std::less<std::string>>>);
    static_assert(std::is_nothrow_move_assignable_v<Set<std::string, std::less<std::string>>>);
    // Sets can be moved but not copied, so a second set with the same elements has to be built
    // from a range.
    static_assert(!std::is_copy_constructible_v<Set<int, std::less<int>>>);
};
// An explicit instantiation is enough to evaluate the assertions; no object of the struct is
// needed. A new tree kind needs its own line here to be covered.
template struct all_value_types<vardelo::red_black_set>;
template struct all_value_types<vardelo::avl_set>;
template struct all_value_types<vardelo::treap_set>;
template struct all_value_types<vardelo::splay_set>;
template struct all_value_types<vardelo::scapegoat_set>;
template struct all_value_types<vardelo::binary_search_set>;

// A typed test receives a single type, so the set and its element type travel together and are
// read back as TypeParam::set and TypeParam::value.
template <typename Set, typename T>
struct case_of {
    using set = Set;
    using value = T;
};

template <typename Case>
class TreeSet : public ::testing::Test {};

using Cases = ::testing::Types<
    case_of<vardelo::red_black_set<int>, int>, case_of<vardelo::red_black_set<std::string>, std::string>,
    case_of<vardelo::red_black_set<int64_t>, int64_t>, case_of<vardelo::avl_set<int>, int>,
    case_of<vardelo::avl_set<std::string>, std::string>, case_of<vardelo::avl_set<int64_t>, int64_t>,
    case_of<vardelo::treap_set<int>, int>, case_of<vardelo::treap_set<double>, double>,
    case_of<vardelo::splay_set<int>, int>, case_of<vardelo::splay_set<std::string>, std::string>,
    case_of<vardelo::scapegoat_set<int>, int>, case_of<vardelo::scapegoat_set<int64_t>, int64_t>,
    case_of<vardelo::binary_search_set<int>, int>,
    case_of<vardelo::binary_search_set<std::string>, std::string>>;
TYPED_TEST_SUITE(TreeSet, Cases);

// Sizes, forward order, reverse order and the tree's own invariants are checked in turn. A failed
// ASSERT returns from this function only, so the calling test goes on after it.
template <typename Set, typename Model>
void expect_same(const Set &set, const Model &model) {
    ASSERT_EQ(set.size(), model.size());
    ASSERT_TRUE(std::ranges::equal(set, model));
    ASSERT_TRUE(std::equal(set.rbegin(), set.rend(), model.rbegin(), model.rend()));
    ASSERT_TRUE(set.check_invariants());
}

TYPED_TEST(TreeSet, FollowsStdSetOverRandomOperations) {
    using T = typename TypeParam::value;
    // Each seed starts from an empty set and model, so a failure under one seed does not depend on
    // what an earlier one left behind.
    for (unsigned seed : {1u, 2u, 3u}) {
        typename TypeParam::set set;
        std::set<T> model;
        for (const op &o : random_ops(seed, 3000, 400)) {
            const T v = make_value<T>(o.key);
            switch (o.kind) {
                case op_kind::insert: {
                    // For a duplicate, fresh is false and the iterator must point at the element
                    // already present, which is why it is dereferenced in both cases.
                    auto [it, fresh] = set.insert(v);
                    auto [mit, mfresh] = model.insert(v);
                    ASSERT_EQ(fresh, mfresh);
                    ASSERT_EQ(*it, *mit);
                    break;
                }
                case op_kind::erase: ASSERT_EQ(set.erase(v), model.erase(v)); break;
                case op_kind::find: {
                    ASSERT_EQ(set.contains(v), model.contains(v));
                    auto lb = set.lower_bound(v);
                    auto mlb = model.lower_bound(v);
                    // The end test comes first because dereferencing end() is undefined. Once both
                    // sides agree that there is an element, its value can be compared.
                    ASSERT_EQ(lb == set.end(), mlb == model.end());
                    if (mlb != model.end()) { ASSERT_EQ(*lb, *mlb); }
                    auto ub = set.upper_bound(v);
                    auto mub = model.upper_bound(v);
                    ASSERT_EQ(ub == set.end(), mub == model.end());
                    if (mub != model.end()) { ASSERT_EQ(*ub, *mub); }
                    auto [first, last] = set.equal_range(v);
                    // Keys are unique, so the range spans one element for a present key and none
                    // for an absent one, the same numbers that count() gives.
                    ASSERT_EQ(std::distance(first, last), static_cast<long>(model.count(v)));
                    break;
                }
            }
        }
        expect_same(set, model);
    }
}

TYPED_TEST(TreeSet, EraseByIteratorReturnsTheNextElement) {
    using T = typename TypeParam::value;
    typename TypeParam::set set;
    std::set<T> model;
    for (int k = 0; k < 500; ++k) {
        // 7919 and 500 share no factor, so k from 0 to 499 yields each number below 500 exactly
        // once, in scattered order: 0, 419, 338, 257 and so on.
        const T v = make_value<T>((k * 7919) % 500);
        set.insert(v);
        model.insert(v);
    }
    // Erase every third element by iterator, walking forward with erase's result.
    auto it = set.begin();
    auto mit = model.begin();
    // The counter advances for erased and kept elements alike, so it follows the original
    // positions. Positions 0, 3, 6 up to 498 go, which removes 167 of the 500 and leaves 333.
    for (int i = 0; it != set.end(); ++i) {
        ASSERT_EQ(*it, *mit);
        if (i % 3 == 0) {
            // The erased iterator can no longer be incremented, so the walk continues from the one
            // erase returns.
            it = set.erase(it);
            mit = model.erase(mit);
        } else {
            ++it;
            ++mit;
        }
    }
    expect_same(set, model);
    // A range erase, then the rest one by one from the back.
    auto from = set.lower_bound(make_value<T>(100));
    auto to = set.lower_bound(make_value<T>(200));
    set.erase(from, to);
    model.erase(model.lower_bound(make_value<T>(100)), model.lower_bound(make_value<T>(200)));
    expect_same(set, model);
    while (!set.empty()) set.erase(std::prev(set.end()));
    EXPECT_EQ(set.begin(), set.end());
    set.insert(make_value<T>(1));  // usable after emptying
    EXPECT_EQ(set.size(), 1u);
}

// The documented invalidation rule: an iterator stays on its element through insertions and
// the erasure of other elements, except that erasing an element with two children moves its
// successor's key into the erased node (the successor's iterators then go stale).
TYPED_TEST(TreeSet, IteratorsSurviveWhatTheRuleSays) {
    using T = typename TypeParam::value;
    using set_type = typename TypeParam::set;
    set_type set;
    std::mt19937 rng(77);
    // Each iterator is stored beside a copy of the value it pointed at, so a later dereference has
    // something independent to be compared with.
    std::vector<std::pair<T, typename set_type::iterator>> held;
    for (int k = 0; k < 400; ++k) {
        auto [it, fresh] = set.insert(make_value<T>(static_cast<int>(rng() % 1000)));
        // Keys repeat among the draws, and a repeated one returns the iterator of an existing
        // element; taking fresh ones alone keeps each element in the list at most once. One round
        // in five qualifies, so at most 80 are held.
        if (fresh && k % 5 == 0) held.emplace_back(*it, it);
    }
    auto check = [&] {
        for (const auto &[value, it] : held) ASSERT_EQ(*it, value);
    };
    check();
    // A second batch of insertions makes the trees grow and restructure around the held elements,
    // which must stay where their iterators point.
    for (int k = 0; k < 400; ++k) set.insert(make_value<T>(static_cast<int>(rng() % 1000)));
    check();
    // Held elements are not erased, so the loop also stops once the set is no larger than the held
    // list. Skipped rounds count towards the 150.
    for (int round = 0; round < 150 && set.size() > held.size(); ++round) {
        auto victim = set.lower_bound(make_value<T>(static_cast<int>(rng() % 1000)));
        if (victim == set.end()) continue;
        // Erasing a held element would end the life of its own iterator, which the rule does not
        // protect.
        if (std::ranges::any_of(held, [&](const auto &h) { return h.second == victim; })) continue;
        _bt_node_t *node = victim.c_node();
        if (node->left != nullptr && node->right != nullptr) {
            // The successor has to be found while the victim is still linked. If 5 is erased and
            // its children are 3 and a leaf 8, the entry for 8 is dropped, because 8 moves into
            // the node that held 5.
            const auto successor = std::next(victim);
            std::erase_if(held, [&](const auto &h) { return h.second == successor; });
        }
        set.erase(victim);
        check();
    }
    // Had each held entry been dropped along the way, check() would have compared nothing and
    // passed.
    EXPECT_FALSE(held.empty());
}

TYPED_TEST(TreeSet, WorksWithStandardAlgorithmsAndRanges) {
    using T = typename TypeParam::value;
    std::vector<T> values;
    // 37 and 301 share no factor, so the 300 values are distinct and unsorted. Of the numbers 0 to
    // 300 only 264 is missing, the one k = 300 would give, and the probe 150 is present.
    for (int k = 0; k < 300; ++k) values.push_back(make_value<T>((k * 37) % 301));
    typename TypeParam::set set(values.begin(), values.end());
    std::set<T> model(values.begin(), values.end());
    expect_same(set, model);

    std::vector<T> copied;
    std::ranges::copy(set, std::back_inserter(copied));
    EXPECT_TRUE(std::ranges::is_sorted(copied));
    EXPECT_EQ(std::ranges::distance(set), static_cast<long>(model.size()));
    const T probe = make_value<T>(150);
    EXPECT_EQ(std::ranges::find(set, probe) != set.end(), model.contains(probe));
    EXPECT_EQ(std::count_if(set.begin(), set.end(), [&](const T &v) { return v < probe; }),
              std::count_if(model.begin(), model.end(), [&](const T &v) { return v < probe; }));
    // Reversing and taking five yields the greatest elements in descending order, for the int sets
    // 300 down to 296.
    auto reversed = set | std::views::reverse | std::views::take(5);
    EXPECT_TRUE(std::ranges::equal(reversed, model | std::views::reverse | std::views::take(5)));
    EXPECT_EQ(*std::ranges::max_element(set), *model.rbegin());
    // This is the free algorithm and not the member function: it compares O(log n) times but walks
    // the bidirectional iterators one step at a time.
    EXPECT_EQ(std::ranges::lower_bound(set, probe) == set.end(),
              std::ranges::lower_bound(model, probe) == model.end());
    EXPECT_EQ(*--set.end(), *model.rbegin());
}

TYPED_TEST(TreeSet, MovesLeaveTheSourceEmptyAndUsable) {
    using T = typename TypeParam::value;
    typename TypeParam::set a{make_value<T>(3), make_value<T>(1), make_value<T>(2)};
    typename TypeParam::set b(std::move(a));
    EXPECT_EQ(b.size(), 3u);
    EXPECT_TRUE(a.empty());  // NOLINT: moved-from state is specified
    a.insert(make_value<T>(9));
    EXPECT_EQ(a.size(), 1u);
    // The target already holds 9, which the assignment must discard: the size becomes 3, not 4.
    a = std::move(b);
    EXPECT_EQ(a.size(), 3u);
    // Going through a reference makes the next line a self-move at run time without writing a =
    // std::move(a), which compilers warn about.
    auto &alias = a;
    a = std::move(alias);  // self-move keeps the elements
    EXPECT_EQ(a.size(), 3u);
    EXPECT_TRUE(a.check_invariants());
    // b was moved from two steps earlier and is empty, so the three elements have to change sides.
    swap(a, b);
    EXPECT_EQ(b.size(), 3u);
    EXPECT_TRUE(a.empty());
    std::vector<typename TypeParam::set> many;
    // There is no reserve, so the vector grows several times and must move the sets it already
    // holds. The reference from emplace_back is used before the next growth can invalidate it.
    for (int i = 0; i < 20; ++i) many.emplace_back().insert(make_value<T>(i));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(*many[i].begin(), make_value<T>(i));
}

TYPED_TEST(TreeSet, SuccessfulCallsWriteNoReportAndKeepTheCallersState) {
    using T = typename TypeParam::value;
    vt::LogCapture log;
    // A non-default code is planted so that a call which overwrites or clears it shows up at the
    // end.
    vardelo_errno = INVALID_INPUT;  // the caller's own last code
    {
        typename TypeParam::set set;
        // The loops mix hits and misses on purpose: 50 of the insertions are duplicates, half of
        // the 300 lookups are above the largest key 149, and 75 of the 150 erasures find nothing.
        // None of these may leave a report.
        for (int k = 0; k < 200; ++k) set.insert(make_value<T>(k % 150));
        for (int k = 0; k < 300; ++k) (void)set.contains(make_value<T>(k));
        for (int k = 0; k < 300; k += 2) set.erase(make_value<T>(k));
        (void)set.find(make_value<T>(-1));
        set.clear();
        set.insert(make_value<T>(5));
    }
    EXPECT_EQ(log.reports(), 0) << log.text();
    EXPECT_EQ(vardelo_errno, INVALID_INPUT);
    EXPECT_EQ(vardelo_get_quiet_misses(), 0);
    // The flag is tested at 1 as well, since code that put it back to a fixed 0 instead of the
    // previous value would pass the check above. It is reset afterwards, so that later tests do
    // not inherit it.
    vardelo_set_quiet_misses(1);
    { typename TypeParam::set set{make_value<T>(1)}; }
    EXPECT_EQ(vardelo_get_quiet_misses(), 1);
    vardelo_set_quiet_misses(0);
    vardelo_errno = NOT_EXCEPTION;
}

TYPED_TEST(TreeSet, AllocationFailureThrowsBadAllocAndChangesNothing) {
    VT_REQUIRE_INJECTOR();
    using T = typename TypeParam::value;
    typename TypeParam::set set;
    std::set<T> model;
    // The keys are the even numbers 0 to 98, so 31 is absent and is not a duplicate when it is
    // inserted below.
    for (int k = 0; k < 50; ++k) {
        set.insert(make_value<T>(k * 2));
        model.insert(make_value<T>(k * 2));
    }
    // The body can run many times on the same set, so each run has to end without 31: a failed
    // insertion must leave it out, and a successful one is undone by the erase at the bottom.
    const int failures = vt::for_each_allocation_failure([&](int) {
        try {
            set.insert(make_value<T>(31));
        } catch (const std::bad_alloc &) {
            EXPECT_FALSE(set.contains(make_value<T>(31)));
            expect_same(set, model);
            return;
        }
        set.erase(make_value<T>(31));
    });
    // With a count of 0 the catch branch would not have been exercised.
    EXPECT_GE(failures, 1);
    expect_same(set, model);
}

TYPED_TEST(TreeSet, LargeSetsLookUpThroughTheSearch) {
    // Past the size where lookups switch from the bound to the C search.
    using T = typename TypeParam::value;
    typename TypeParam::set set;
    std::set<T> model;
    // Even k times an odd factor, modulo an even number, stays even, and 7919 shares no factor
    // with 40000. The result is the 20,000 even numbers in scattered order: 0, 15838, 31676, 7514.
    for (int k = 0; k < 40000; k += 2) {
        set.insert(make_value<T>((k * 7919) % 40000));
        model.insert(make_value<T>((k * 7919) % 40000));
    }
    vt::LogCapture log;
    // A step of 7 alternates between even keys, which are present, and odd ones, which are not.
    // The erasures take multiples of 21, so they meet both cases too.
    for (int k = 0; k < 40000; k += 7) {
        const T v = make_value<T>(k);
        ASSERT_EQ(set.contains(v), model.contains(v));
        auto it = set.find(v);
        ASSERT_EQ(it == set.end(), !model.contains(v));
        if (k % 3 == 0) {
            ASSERT_EQ(set.erase(v), model.erase(v));
        }
    }
    EXPECT_EQ(log.reports(), 0) << log.text();
    expect_same(set, model);
}

TEST(TreeSetComparator, LargeSetLookupsThrowCleanly) {
    vardelo::red_black_set<int, throwing_less<int>> set;
    for (int k = 0; k < 30000; ++k) set.insert(k * 2);
    // The first lookup is meant to complete, so that the comparisons it makes can be counted and
    // then failed one by one.
    countdown::arm(0);
    (void)set.contains(2000);
    const long calls = countdown::calls;  // what one lookup of a present key costs
    for (long position = 1; position <= calls; ++position) {
        countdown::arm(position);
        EXPECT_THROW((void)set.contains(2000), std::runtime_error);
        // The countdown is armed again because the lookup above used it up. For the erase to throw
        // at each position as well, it must make at least as many comparisons as the lookup before
        // it finishes.
        countdown::arm(position);
        EXPECT_THROW((void)set.erase(2000), std::runtime_error);
        countdown::disarm();
    }
    // After all the interrupted erasures the element must still be there, so a throw may not come
    // after the tree has begun to change.
    EXPECT_EQ(set.size(), 30000u);
    EXPECT_TRUE(set.contains(2000));
    EXPECT_TRUE(set.check_invariants());
}

// Ascending insertions make a chain 300 deep in the plain and the splay tree: erasures by key
// and by position deep down.
template <typename Set>
void erase_deep_in_a_chain() {
    Set set;
    std::set<std::string> model;
    for (int k = 0; k < 300; ++k) {
        set.insert(make_value<std::string>(1000 + k));  // ascending: a path 300 deep
        model.insert(make_value<std::string>(1000 + k));
    }
    // The erased offsets run 299, 292, 285 and so on down to 5, which makes 43 erasures beginning
    // at the largest key. Each key is present, hence the fixed count of 1.
    for (int k = 299; k >= 0; k -= 7) {
        ASSERT_EQ(set.erase(make_value<std::string>(1000 + k)), 1u);
        model.erase(make_value<std::string>(1000 + k));
    }
    // Alternate elements go: erase returns the next element and the increment then steps over it.
    // The model is updated first because *it cannot be read once its element is erased.
    for (auto it = set.lower_bound(make_value<std::string>(1150)); it != set.end();) {
        model.erase(*it);
        it = set.erase(it);
        if (it != set.end()) ++it;
    }
    for (const auto &v : model) ASSERT_TRUE(set.contains(v));
    EXPECT_EQ(set.size(), model.size());
    EXPECT_TRUE(set.check_invariants());
}

TEST(TreeSetValues, ErasuresDeepInAnUnbalancedTree) {
    erase_deep_in_a_chain<vardelo::binary_search_set<std::string>>();
    erase_deep_in_a_chain<vardelo::splay_set<std::string>>();
}

// An order that could throw, as far as the layer can tell.
struct may_throw_less {
    // Comparing two ints cannot throw, but the operator is not declared noexcept, so its type does
    // not promise that.
    bool operator()(int a, int b) const { return a < b; }
};

// Writes the tree in preorder, marking each key with the children it has. The marks make the text
// unique to one shape: a root 2 with children 1 and 3 gives "2lr 1 3 ".
std::string splay_shape(_bt_node_t *root) {
    std::string out;
    std::vector<_bt_node_t *> stack;
    if (root != nullptr) stack.push_back(root);
    while (!stack.empty()) {
        _bt_node_t *n = stack.back();
        stack.pop_back();
        // The key pointer is converted to a number, not followed, so this works for sets that keep
        // the int in the pointer itself.
        out += std::to_string(reinterpret_cast<intptr_t>(n->key)) + (n->left ? "l" : "") +
               (n->right ? "r" : "") + " ";
        // The stack returns the last node pushed, so the right child goes in first and the left
        // subtree is written before it.
        if (n->right != nullptr) stack.push_back(n->right);
        if (n->left != nullptr) stack.push_back(n->left);
    }
    return out;
}

// A splay set of ints under std::less erases by key in one C call; under an order that may
// throw, it finds the element first and removes its node. Both leave the same tree when the
// key is present; a miss splays the first (as the C removal does) and leaves the second alone,
// with the same elements in both.
TEST(TreeSetValues, SplayErasureByKeyLeavesTheSameTreeEitherWay) {
    vardelo::splay_set<int> direct;
    vardelo::splay_set<int, may_throw_less> found_first;
    std::mt19937 rng(23);
    for (int step = 0; step < 3000; ++step) {
        const int k = static_cast<int>(rng() % 400);
        // Erasure is chosen for present keys alone, as a miss would leave the two trees with
        // different shapes. An absent key falls through to the insertion.
        if (rng() % 3 == 0 && found_first.contains(k)) {
            ASSERT_EQ(direct.erase(k), 1u) << step;
            ASSERT_EQ(found_first.erase(k), 1u) << step;
        } else {
            direct.insert(k);
            found_first.insert(k);
        }
        ASSERT_EQ(splay_shape(direct.c_handle()), splay_shape(found_first.c_handle())) << step;
        ASSERT_EQ(direct.size(), found_first.size()) << step;
    }
    // Keys stay below 400, so 1000 is sure to miss. From here the shapes may differ, and just the
    // elements and invariants are compared.
    EXPECT_EQ(direct.erase(1000), 0u);
    EXPECT_EQ(found_first.erase(1000), 0u);
    EXPECT_TRUE(std::ranges::equal(direct, found_first));
    EXPECT_TRUE(direct.check_invariants());
    EXPECT_TRUE(found_first.check_invariants());
}

TEST(TreeSetComparator, StatefulComparatorOrdersTheSet) {
    // The modulus is known at run time only, so the set has to store the comparator object it is
    // given; a default-constructed one would not do.
    vardelo::red_black_set<int, by_remainder> set(by_remainder{5});
    std::set<int, by_remainder> model(by_remainder{5});
    for (int k = 0; k < 100; ++k) {
        set.insert(k * 3);
        model.insert(k * 3);
    }
    EXPECT_TRUE(std::ranges::equal(set, model));
    EXPECT_EQ(set.key_comp().modulus, 5);
    vardelo::avl_set<int, by_remainder> moved(by_remainder{5});
    moved.insert(4);
    moved.insert(5);
    auto other = std::move(moved);
    EXPECT_EQ(*other.begin(), 5);  // 5 % 5 == 0 sorts first
}

TEST(TreeSetComparator, StatelessComparatorCostsNoSpace) {
    // An empty class held as an ordinary member needs at least one byte, which alignment would
    // round up to a third pointer.
    EXPECT_EQ(sizeof(vardelo::red_black_set<int>), 2 * sizeof(void *));
}

TEST(TreeSetValues, OwnedValuesLiveAsLongAsTheirElements) {
    // Reference-counted values count their live copies.
    struct counted {
        std::shared_ptr<int> token;
        int key;
        // Tokens play no part in the order, so the erasures below can look up a key with a null
        // token and leave the use count undisturbed by the probe.
        bool operator<(const counted &o) const { return key < o.key; }
    };
    auto token = std::make_shared<int>(0);
    {
        vardelo::treap_set<counted> set;
        for (int k = 0; k < 100; ++k) set.insert(counted{token, k});
        set.insert(counted{token, 5});  // present: the copy is released
        // One owner is the local variable and 100 are the elements. Erasing 50 leaves 51, and
        // destroying the set leaves 1.
        EXPECT_EQ(token.use_count(), 101);
        for (int k = 0; k < 50; ++k) set.erase(counted{nullptr, k});
        EXPECT_EQ(token.use_count(), 51);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(TreeSetValues, ReleaseHandsTheTreeOver) {
    vardelo::red_black_set<int> set{1, 2, 3};
    // Ownership passes to the caller: the set is empty from here and the tree has to be deleted
    // through the C function.
    red_black_tree_t tree = set.release();
    EXPECT_TRUE(set.empty());
    ASSERT_NE(tree, nullptr);
    vardelo_set_quiet_misses(1);
    red_black_tree_delete(tree);
    vardelo_set_quiet_misses(0);
}

}  // namespace

namespace {

// Const lookups from several threads at once on one set: the per-call records live on each
// caller's stack, so one thread's throwing comparator never disturbs another's lookups.
TEST(TreeSetThreads, ConcurrentLookupsAndAThrowingComparatorInOneThread) {
    struct picky_less {
        bool operator()(int a, int b) const {
            // No stored key is -1, so ordinary lookups do not throw, while a lookup of -1 throws
            // at its first comparison.
            if (a == -1 || b == -1) throw std::runtime_error("picky");
            return a < b;
        }
    };
    vardelo::red_black_set<int, picky_less> set;
    // The set is filled before a thread starts and is only read afterwards, so the lookups need no
    // lock.
    for (int k = 0; k < 2000; k += 2) set.insert(k);
    std::atomic<int> wrong{0}, thrown{0};
    std::vector<std::thread> threads;
    // Each thread captures its number by value, since the loop variable changes while the threads
    // run. What is captured by reference outlives them because of the join below.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (int k = 0; k < 2000; ++k) {
                    if (t == 0 && k % 100 == 0) {
                        try {
                            (void)set.contains(-1);
                        } catch (const std::runtime_error &) {
                            ++thrown;
                        }
                    }
                    // Mismatches are counted and asserted after the join. Thread 0 makes this
                    // lookup too, right after its exception, so leftovers of a failed call would
                    // show here.
                    if (set.contains(k) != (k % 2 == 0)) ++wrong;
                }
        });
    for (auto &th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    // Of the 2,000 keys in a round 20 are multiples of 100, and one thread goes through 20 rounds,
    // which makes 400 exceptions.
    EXPECT_EQ(thrown.load(), 20 * 20);
}

}  // namespace
