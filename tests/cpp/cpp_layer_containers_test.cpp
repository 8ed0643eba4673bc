// The ordered map, the vector and the hash set of the C++ layer against std::map,
// std::vector and std::unordered_set on fixed-seed operation sequences, with STL algorithms,
// std::ranges, moves and the layer's error and silence rules.
#include <vardelo/vardelo.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <ranges>
#include <string>
#include <unordered_set>
#include <vector>

#include "cpp_layer_support.h"
#include "support.h"

namespace {

using namespace cpp_layer;

// These checks run at compile time, so a container that loses a property stops the build. A common
// range has begin and end of one type, which the classic iterator-pair algorithms need.
static_assert(std::ranges::bidirectional_range<vardelo::ordered_map<int, int>>);
static_assert(std::ranges::common_range<vardelo::ordered_map<std::string, int>>);
static_assert(std::ranges::sized_range<vardelo::ordered_map<int, int>>);
static_assert(std::bidirectional_iterator<vardelo::ordered_map<int, int>::iterator>);
static_assert(std::bidirectional_iterator<vardelo::ordered_map<int, int>::const_iterator>);
// Only this direction is asserted: a mutable iterator must be usable where a const one is
// expected.
static_assert(std::convertible_to<vardelo::ordered_map<int, int>::iterator,
                                  vardelo::ordered_map<int, int>::const_iterator>);
// Random access is what lets std::sort and nth_element work on the vector below. The hash set is
// held to forward iteration only.
static_assert(std::ranges::random_access_range<vardelo::vector<int>>);
static_assert(std::ranges::random_access_range<vardelo::vector<std::string>>);
static_assert(std::random_access_iterator<vardelo::vector<double>::iterator>);
static_assert(std::ranges::sized_range<vardelo::vector<int>>);
static_assert(std::ranges::forward_range<vardelo::hash_set<int>>);
static_assert(std::forward_iterator<vardelo::hash_set<std::string>::iterator>);
static_assert(std::ranges::common_range<vardelo::hash_set<int>>);
// std::vector moves its elements when it grows only if their move constructor cannot throw.
// Otherwise it copies them where it can, which for a container means copying its contents.
static_assert(std::is_nothrow_move_constructible_v<vardelo::ordered_map<std::string, std::string>>);
static_assert(std::is_nothrow_move_constructible_v<vardelo::vector<std::string>>);
static_assert(std::is_nothrow_move_constructible_v<vardelo::hash_set<std::string>>);
static_assert(std::is_nothrow_move_constructible_v<vardelo::graph<>>);

// ----- ordered_map -------------------------------------------------------------------------

template <typename Map, typename Model>
void expect_same_map(const Map &map, const Model &model) {
    // A failed ASSERT returns from this helper only, so the calling test goes on. The size is
    // checked first, then the entries in order, then the tree's own structure.
    ASSERT_EQ(map.size(), model.size());
    // Entries are compared member by member, so the two maps need not share an entry type.
    ASSERT_TRUE(std::ranges::equal(map, model, [](const auto &a, const auto &b) {
        return a.first == b.first && a.second == b.second;
    }));
    ASSERT_TRUE(map.check_invariants());
}

TEST(OrderedMap, FollowsStdMapOverRandomOperations) {
    for (unsigned seed : {4u, 5u}) {
        vardelo::ordered_map<std::string, int> map;
        std::map<std::string, int> model;
        // A separate generator chooses between the two ways of inserting, so that choice does not
        // disturb the operation sequence.
        std::mt19937 rng(seed);
        for (const op &o : random_ops(seed, 4000, 500)) {
            const std::string k = make_value<std::string>(o.key);
            switch (o.kind) {
                case op_kind::insert:
                    if (rng() % 2) {
                        // operator[] first creates a missing entry with 0 and then adds, while
                        // insert leaves an existing value alone. For key 7, an insert gives 7, a
                        // later += gives 14, and another insert returns false and keeps 14.
                        map[k] += o.key;
                        model[k] += o.key;
                    } else {
                        ASSERT_EQ(map.insert({k, o.key}).second, model.insert({k, o.key}).second);
                    }
                    break;
                case op_kind::erase: ASSERT_EQ(map.erase(k), model.erase(k)); break;
                case op_kind::find: {
                    auto it = map.find(k);
                    auto mit = model.find(k);
                    ASSERT_EQ(it == map.end(), mit == model.end());
                    // An end iterator must not be dereferenced, so the values are compared only
                    // when the model has the key.
                    if (mit != model.end()) { ASSERT_EQ(it->second, mit->second); }
                    ASSERT_EQ(map.get(k).has_value(), mit != model.end());
                    // upper_bound is asked for absent keys as well and must give the first key
                    // strictly greater than k.
                    auto ub = map.upper_bound(k);
                    auto mub = model.upper_bound(k);
                    ASSERT_EQ(ub == map.end(), mub == model.end());
                    if (mub != model.end()) { ASSERT_EQ(ub->first, mub->first); }
                    break;
                }
            }
        }
        expect_same_map(map, model);
    }
}

// erase(key) looks up and removes by the entry's handle in a small map, and takes the C removal
// by key in a large one: both against std::map, across the switch.
TEST(OrderedMap, EraseByKeyOnBothSidesOfTheLookupLimit) {
    vardelo::ordered_map<int, int> map;
    std::map<int, int> model;
    std::mt19937 rng(8);
    // Only even keys are stored, 20000 of them, so an odd key drawn below is a sure miss that must
    // return 0.
    for (int k = 0; k < 40000; k += 2) {
        map[k] = k;
        model[k] = k;
    }
    // The map shrinks one entry at a time from 20000 to 100, so it passes through every size in
    // between, wherever the switch lies. The sizes are compared after each call.
    while (model.size() > 100) {
        const int k = static_cast<int>(rng() % 40000);
        ASSERT_EQ(map.erase(k), model.erase(k)) << k;
        ASSERT_EQ(map.size(), model.size());
    }
    expect_same_map(map, model);
}

TEST(OrderedMap, EraseByIteratorAndReverseWalks) {
    vardelo::ordered_map<int, std::string> map;
    std::map<int, std::string> model;
    for (int k = 0; k < 400; ++k) {
        // 101 and 400 have no common factor, so k * 101 % 400 reaches every key from 0 to 399
        // once, out of order: 0, 101, 202, 303, 4 and so on.
        map.try_emplace((k * 101) % 400, std::to_string(k));
        model.try_emplace((k * 101) % 400, std::to_string(k));
    }
    // An erased iterator may not be advanced, so the loop continues from the one that erase
    // returns.
    for (auto it = map.begin(); it != map.end();)
        it = it->first % 4 == 1 ? map.erase(it) : std::next(it);
    std::erase_if(model, [](const auto &e) { return e.first % 4 == 1; });
    expect_same_map(map, model);
    EXPECT_TRUE(std::equal(map.rbegin(), map.rend(), model.rbegin(), model.rend()));
    EXPECT_EQ(map.at(8), model.at(8));
    // Key 1 went in the erasure above, since 1 % 4 is 1, while 8 and 12 stayed.
    EXPECT_THROW((void)map.at(1), std::out_of_range);
    map.insert_or_assign(8, "eight");
    EXPECT_EQ(map.at(8), "eight");
    auto [first, last] = map.equal_range(12);
    EXPECT_EQ(std::distance(first, last), 1);
    map.clear();
    EXPECT_TRUE(map.empty());
    // A cleared map must still take new entries.
    map[3] = "three";
    EXPECT_EQ(map.begin()->second, "three");
}

// Iterators stand on the C map's entry handles: erasing any other element, also the neighbour
// whose node takes over a removed node's entry, leaves them on their element.
TEST(OrderedMap, IteratorsSurviveTheErasureOfOtherElements) {
    vardelo::ordered_map<int, int> map;
    // 397 shares no factor with 600, so all 600 keys are inserted once in a scattered order.
    for (int k = 0; k < 600; ++k) map.try_emplace((k * 397) % 600, k);
    std::vector<vardelo::ordered_map<int, int>::iterator> held;
    // One iterator is held on each multiple of five, 120 in all, and the loop below never erases
    // those keys.
    for (int k = 0; k < 600; k += 5) held.push_back(map.find(k));
    std::mt19937 rng(3);
    for (int i = 0; i < 2000; ++i) {
        const int k = static_cast<int>(rng() % 600);
        if (k % 5 != 0) map.erase(k);
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
        // held[i] was taken on key 5 * i and must still stand there, with the value that a fresh
        // lookup finds.
        ASSERT_EQ(held[i]->first, static_cast<int>(5 * i));
        ASSERT_EQ(held[i]->second, map.at(static_cast<int>(5 * i)));
        if (i + 1 < held.size()) {
            // The next element may be any survivor up to the next held key. After key 0 that is
            // one of 1 to 5, and 5 itself if 1 to 4 are gone. The last held iterator is left out
            // because its successor may be the end.
            ASSERT_TRUE(std::next(held[i])->first <= held[i + 1]->first);
        }
    }
    EXPECT_TRUE(map.check_invariants());
}

// A mapped value whose construction throws: the map is as it was, the key absent.
TEST(OrderedMap, ThrowingValueConstructionAddsNothing) {
    // A mapped type that throws on demand: a negative argument makes its constructor fail.
    struct fragile {
        explicit fragile(int v) : n(v) {
            if (v < 0) throw std::runtime_error("fragile");
        }
        int n;
    };
    vardelo::ordered_map<int, fragile> map;
    for (int k = 0; k < 50; ++k) map.try_emplace(k, k);
    for (int k = 50; k < 120; ++k) EXPECT_THROW(map.try_emplace(k, -1), std::runtime_error);
    EXPECT_FALSE(map.try_emplace(3, -1).second);  // present: no value made
    // The piecewise form builds key and value in place from their own argument lists, so this
    // exception too is thrown inside the map's insertion.
    EXPECT_THROW(map.emplace(std::piecewise_construct, std::forward_as_tuple(200),
                             std::forward_as_tuple(-1)),
                 std::runtime_error);
    ASSERT_EQ(map.size(), 50u);
    for (int k = 0; k < 50; ++k) ASSERT_EQ(map.at(k).n, k);
    EXPECT_FALSE(map.contains(60));
    EXPECT_TRUE(map.check_invariants());
}

TEST(OrderedMap, MovesAndSelfMoves) {
    vardelo::ordered_map<std::string, int> a{{"x", 1}, {"y", 2}};
    auto b = std::move(a);
    EXPECT_EQ(b.size(), 2u);
    EXPECT_TRUE(a.empty());  // NOLINT
    a["z"] = 3;
    EXPECT_EQ(a.size(), 1u);
    // The self-move goes through a reference and must keep both entries.
    auto &alias = b;
    b = std::move(alias);
    EXPECT_EQ(b.size(), 2u);
    // The unqualified call finds the swap that belongs to the map's namespace. Afterwards a holds
    // the two entries and b the single "z".
    swap(a, b);
    EXPECT_EQ(a.size(), 2u);
}

TEST(OrderedMap, SuccessfulCallsWriteNoReport) {
    // The capture is opened outside the inner block, so the map's destruction is covered too.
    vt::LogCapture log;
    {
        vardelo::ordered_map<int, int> map;
        // 100 writes to 70 keys, so 30 of them overwrite. The lookups and erasures below then
        // include many absent keys, which must not be reported either.
        for (int k = 0; k < 100; ++k) map[k % 70] = k;
        for (int k = 0; k < 200; ++k) (void)map.contains(k);
        for (int k = 0; k < 200; k += 3) map.erase(k);
    }
    EXPECT_EQ(log.reports(), 0) << log.text();
}

TEST(OrderedMap, AllocationFailureChangesNothing) {
    VT_REQUIRE_INJECTOR();
    vardelo::ordered_map<int, int> map;
    for (int k = 0; k < 20; ++k) map[k * 2] = k;
    // The body runs repeatedly, so each pass must leave the map as it found it. A failed insertion
    // has to do that by itself, and a successful one is undone by erasing 7, which is never among
    // the even keys.
    const int failures = vt::for_each_allocation_failure([&](int) {
        try {
            map[7] = 1;
        } catch (const std::bad_alloc &) {
            EXPECT_FALSE(map.contains(7));
            EXPECT_EQ(map.size(), 20u);
            return;
        }
        map.erase(7);
    });
    // Without at least one injected failure the catch branch would never have been tried.
    EXPECT_GE(failures, 1);
    EXPECT_TRUE(map.check_invariants());
}

// ----- vector ------------------------------------------------------------------------------

TEST(Vector, FollowsStdVectorWithAlgorithms) {
    std::mt19937 rng(6);
    vardelo::vector<int> v;
    std::vector<int> model;
    for (int i = 0; i < 5000; ++i) {
        const int x = static_cast<int>(rng() % 10000);
        v.push_back(x);
        model.push_back(x);
    }
    EXPECT_TRUE(std::ranges::equal(v, model));
    std::sort(v.begin(), v.end());
    std::ranges::sort(model);
    EXPECT_TRUE(std::ranges::equal(v, model));
    std::ranges::reverse(v);
    std::ranges::reverse(model);
    EXPECT_TRUE(std::ranges::equal(v, model));
    EXPECT_EQ(std::accumulate(v.begin(), v.end(), 0L), std::accumulate(model.begin(), model.end(), 0L));
    // nth_element settles only which value stands at index 100 and which values lie on either side
    // of it.
    std::ranges::nth_element(v, v.begin() + 100);
    std::ranges::nth_element(model, model.begin() + 100);
    EXPECT_EQ(v[100], model[100]);
    v.erase(v.begin() + 10);
    model.erase(model.begin() + 10);
    v.pop_back();
    model.pop_back();
    // The standard does not fix the order around index 100, so this full comparison relies on both
    // calls rearranging equal input in the same way.
    EXPECT_TRUE(std::ranges::equal(v, model));
    EXPECT_EQ(v.size(), model.size());
    // The index equal to the size is the first one out of range.
    EXPECT_THROW((void)v.at(v.size()), std::out_of_range);
}

TEST(Vector, OwnsItsStrings) {
    vardelo::vector<std::string> v;
    std::vector<std::string> model;
    for (int i = 0; i < 300; ++i) {
        v.emplace_back(make_value<std::string>(i));
        model.emplace_back(make_value<std::string>(i));
    }
    // Sorting moves and swaps the strings through the vector's iterators, so each must still be
    // whole afterwards.
    std::ranges::sort(v, std::greater<>());
    std::ranges::sort(model, std::greater<>());
    EXPECT_TRUE(std::ranges::equal(v, model));
    v[3] = "changed";
    EXPECT_EQ(v[3], "changed");
    auto moved = std::move(v);
    EXPECT_EQ(moved.size(), 300u);
    // After the move the source must be empty and accept new elements, just as the ordered map
    // does.
    EXPECT_TRUE(v.empty());  // NOLINT
    v.push_back("again");
    EXPECT_EQ(v.front(), "again");
    moved.clear();
    EXPECT_TRUE(moved.empty());
}

// ----- hash_set ----------------------------------------------------------------------------

TEST(HashSet, FollowsStdUnorderedSetAndGrows) {
    for (unsigned seed : {7u, 8u}) {
        vardelo::hash_set<std::string> set(4);
        std::unordered_set<std::string> model;
        for (const op &o : random_ops(seed, 6000, 1500)) {
            const std::string k = make_value<std::string>(o.key);
            switch (o.kind) {
                case op_kind::insert: ASSERT_EQ(set.insert(k).second, model.insert(k).second); break;
                case op_kind::erase: ASSERT_EQ(set.erase(k), model.erase(k)); break;
                case op_kind::find: ASSERT_EQ(set.contains(k), model.contains(k)); break;
            }
        }
        ASSERT_EQ(set.size(), model.size());
        // The bucket count must keep up with the contents, at no more than two elements a bucket
        // on average: 1000 elements need at least 500 buckets.
        EXPECT_GE(static_cast<std::size_t>(set.bucket_count()) * 2, set.size());
        // Neither set promises an order, so both are copied out and sorted before they are
        // compared.
        std::vector<std::string> a(set.begin(), set.end()), b(model.begin(), model.end());
        std::ranges::sort(a);
        std::ranges::sort(b);
        EXPECT_EQ(a, b);
        // This counts by walking the iterators, so it can disagree with a wrong size().
        EXPECT_EQ(std::ranges::distance(set), static_cast<long>(model.size()));
    }
}

TEST(HashSet, EraseWhileIterating) {
    vardelo::hash_set<int> set;
    for (int k = 0; k < 1000; ++k) set.insert(k);
    // Erasing returns the iterator to go on from, as the erased one may not be advanced.
    for (auto it = set.begin(); it != set.end();) it = *it % 3 == 0 ? set.erase(it) : std::next(it);
    // From 0 to 999 there are 334 multiples of three, 0 and 999 included, which leaves 666.
    EXPECT_EQ(set.size(), 666u);
    EXPECT_EQ(std::ranges::count_if(set, [](int k) { return k % 3 == 0; }), 0);
    // The capture starts after the erasures, so it judges only the lookups: 666 hits and 1334
    // misses.
    vt::LogCapture log;
    for (int k = 0; k < 2000; ++k) (void)set.contains(k);
    EXPECT_EQ(log.reports(), 0) << log.text();
}

// ----- skip_list_set -----------------------------------------------------------------------

static_assert(std::ranges::forward_range<vardelo::skip_list_set<int>>);
static_assert(std::ranges::sized_range<vardelo::skip_list_set<std::string>>);

TEST(SkipListSet, FollowsStdSet) {
    vardelo::skip_list_set<std::string> set;
    std::set<std::string> model;
    for (const op &o : random_ops(9, 4000, 600)) {
        const std::string k = make_value<std::string>(o.key);
        switch (o.kind) {
            case op_kind::insert: ASSERT_EQ(set.insert(k).second, model.insert(k).second); break;
            case op_kind::erase: ASSERT_EQ(set.erase(k), model.erase(k)); break;
            case op_kind::find: {
                ASSERT_EQ(set.contains(k), model.contains(k));
                // As with the ordered map, the bound is also asked for keys that are absent and
                // must be the first strictly greater one.
                auto ub = set.upper_bound(k);
                auto mub = model.upper_bound(k);
                ASSERT_EQ(ub == set.end(), mub == model.end());
                if (mub != model.end()) { ASSERT_EQ(*ub, *mub); }
                break;
            }
        }
    }
    EXPECT_TRUE(std::ranges::equal(set, model));
    EXPECT_TRUE(set.check_invariants());
    // Removes words of odd length that end in a full stop. The && binds tighter than the ?:, so
    // both conditions decide on the erasure. The model is not updated, so from here on only the
    // structure is checked.
    for (auto it = set.begin(); it != set.end();) it = it->back() == '.' && it->size() % 2 ? set.erase(it) : std::next(it);
    auto moved = std::move(set);
    EXPECT_TRUE(moved.check_invariants());
    EXPECT_TRUE(set.empty());  // NOLINT
}

// ----- b_tree_set --------------------------------------------------------------------------

static_assert(std::ranges::bidirectional_range<vardelo::b_tree_set<int>>);
static_assert(std::bidirectional_iterator<vardelo::b_tree_set<std::string>::iterator>);

TEST(BTreeSet, FollowsStdSetAtSeveralDegrees) {
    // The generic lambda is compiled anew for each set type, and each call gets a fresh set by
    // value. A failed ASSERT leaves only the lambda, so the remaining degrees are still tried.
    auto run = [](auto set) {
        std::set<int> model;
        for (const op &o : random_ops(10, 5000, 800)) {
            switch (o.kind) {
                case op_kind::insert: ASSERT_EQ(set.insert(o.key).second, model.insert(o.key).second); break;
                case op_kind::erase: ASSERT_EQ(set.erase(o.key), model.erase(o.key)); break;
                case op_kind::find: {
                    ASSERT_EQ(set.contains(o.key), model.contains(o.key));
                    // lower_bound includes the key itself, unlike upper_bound: among 3, 5 and 8 it
                    // gives 5 for 5 and 8 for 6.
                    auto lb = set.lower_bound(o.key);
                    auto mlb = model.lower_bound(o.key);
                    ASSERT_EQ(lb == set.end(), mlb == model.end());
                    if (mlb != model.end()) { ASSERT_EQ(*lb, *mlb); }
                    break;
                }
            }
        }
        ASSERT_EQ(set.size(), model.size());
        EXPECT_TRUE(std::ranges::equal(set, model));
        // The reverse walk starts from the end and steps back through the nodes, which the forward
        // comparison does not exercise.
        EXPECT_TRUE(std::equal(set.rbegin(), set.rend(), model.rbegin(), model.rend()));
        EXPECT_TRUE(set.check_invariants());
    };
    // A small degree means small nodes, so splits and merges happen often. The last run takes the
    // default degree.
    run(vardelo::b_tree_set<int, std::less<int>, 2>());
    run(vardelo::b_tree_set<int, std::less<int>, 3>());
    run(vardelo::b_tree_set<int>());
    vardelo::b_tree_set<std::string> words{"pear", "apple", "fig"};
    EXPECT_EQ(*words.begin(), "apple");
    // Stepping back from the end must reach the greatest key, though no iterator has walked there
    // from the beginning.
    EXPECT_EQ(*--words.end(), "pear");
}

// ----- errors ------------------------------------------------------------------------------

TEST(Errors, RefusalsCarryTheirCode) {
    vardelo::graph<> g(2);
    // Both vertices exist, so the refusal below is about the source being the sink and not about
    // an unknown vertex.
    g.add_vertex();
    g.add_vertex();
    try {
        (void)g.max_flow(1, 1);  // refused by the C call: the source is the sink
        // Reached only if nothing was thrown.
        FAIL() << "a flow from a vertex to itself";
    } catch (const vardelo::error &e) {
        EXPECT_EQ(e.code().value(), INVALID_INPUT);
        // Error categories are told apart by address, so the exception must refer to the very
        // object that error_category() returns.
        EXPECT_EQ(&e.code().category(), &vardelo::error_category());
        EXPECT_STREQ(e.code().category().name(), "vardelo");
        // The library's own words for the refusal travel with the code.
        EXPECT_STRNE(vardelo_last_error(), "");
        EXPECT_NE(std::string(e.what()).find(vardelo_last_error()), std::string::npos) << e.what();
    }
    EXPECT_THROW(g.add_edge(0, 7), vardelo::error);
    // After the exception the C error variable reads NOT_EXCEPTION, so a caller of the C++ layer
    // gets the code from the exception and not from there.
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
}

}  // namespace

namespace {

// ----- trie_map ----------------------------------------------------------------------------

static_assert(std::ranges::forward_range<vardelo::trie_map<int>>);
static_assert(std::forward_iterator<vardelo::trie_map<int>::const_iterator>);

// Builds words of 1 to 5 letters from a to d. That makes 4 + 16 + 64 + 256 + 1024 = 1364 possible
// words, few enough for 5000 steps to hit the same ones again.
std::string random_word(std::mt19937 &rng) {
    std::string w(1 + rng() % 5, 'a');
    for (char &c : w) c = static_cast<char>('a' + rng() % 4);  // a small alphabet shares prefixes
    return w;
}

TEST(TrieMap, FollowsStdMapInAlphabeticalOrder) {
    std::mt19937 rng(51);
    vardelo::trie_map<int> trie;
    std::map<std::string, int> model;
    for (int step = 0; step < 5000; ++step) {
        const std::string w = random_word(rng);
        switch (rng() % 3) {
            // The key is created even when step is 0, so both containers must count an entry whose
            // value is 0.
            case 0: trie[w] += step; model[w] += step; break;
            case 1: ASSERT_EQ(trie.erase(w), model.erase(w)); break;
            case 2: ASSERT_EQ(trie.contains(w), model.contains(w)); break;
        }
    }
    ASSERT_EQ(trie.size(), model.size());
    // std::map orders its strings by byte, which for these lower-case words is alphabetical, so
    // the trie's walk must give the same sequence.
    EXPECT_TRUE(std::ranges::equal(trie, model, [](const auto &a, const auto &b) {
        return a.first == b.first && a.second == b.second;
    }));
    // Writing a key the trie cannot hold throws, while asking for the same key below just answers
    // false.
    EXPECT_THROW(trie["Upper"], vardelo::error);
    EXPECT_THROW(trie[""], vardelo::error);
    EXPECT_FALSE(trie.contains("Upper"));
    // The capture opens after the refused keys, so it covers only lookups that may miss and the
    // clearing.
    vt::LogCapture log;
    for (int i = 0; i < 200; ++i) (void)trie.contains(random_word(rng));
    trie.clear();
    EXPECT_EQ(log.reports(), 0) << log.text();
    EXPECT_TRUE(trie.empty());
    trie["again"] = 1;
    EXPECT_EQ(trie.begin()->first, "again");
}

}  // namespace
