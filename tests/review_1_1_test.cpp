// Conformance review of the 1.1 conveniences and the adjacency-list graph store: the quiet-misses
// switch against the refusals it must keep, the bounds of every ordered kind against std::set,
// Graphviz output for hostile labels and degenerate trees, and the list store beside the matrix
// store on random graphs with holes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "graph_algorithms_support.h"
#include "support.h"
#include <vardelo/vardelo.h>

namespace {

using vt::K;
using vt::V;

// Turns quiet misses on for one scope.
struct Quiet {
    // The destructor writes 0 instead of the value found on entry, so one scope inside another
    // would switch the setting off too early. Tests that need both states put the object in a
    // block of its own.
    Quiet() { vardelo_set_quiet_misses(1); }
    ~Quiet() { vardelo_set_quiet_misses(0); }
};

// Runs `body` under a fresh log capture and returns (code, report lines).
std::pair<int, int> refusal(const std::function<void()> &body) {
    // The capture is attached before the body runs and read before it goes out of scope. Being new
    // for each call, it counts the reports of this body alone.
    vt::LogCapture log;
    const int code = vt::errno_after(body);
    return {code, log.reports()};
}

// ----- quiet misses: refusals keep their report and code ---------------------------------------

TEST(QuietMissesReview, RefusalsOfEveryContainerStillReportAndStoreTheirCode) {
    red_black_tree_t rb = red_black_tree_new(K(2));
    avl_tree_t avl = avl_tree_new(K(2));
    treap_tree_t treap = treap_tree_new(K(2));
    // The three balanced trees hold the even keys 2 to 16, and the search tree below holds 2, 4,
    // 6, 8 and 12. The key 7 used by the removals is thus absent from all four, though inside
    // their range.
    for (int k = 2; k <= 8; ++k) {
        red_black_tree_insert(&rb, K(k * 2), vt::compare_ints, nullptr, 1);
        avl_tree_insert(&avl, K(k * 2), vt::compare_ints, nullptr, 1);
        treap_tree_insert(&treap, K(k * 2), vt::compare_ints, nullptr, 1);
    }
    binary_search_tree_t bst = binary_search_tree_new(K(8));
    for (int k : {4, 12, 2, 6}) binary_search_tree_insert(bst, K(k), vt::compare_ints, nullptr);
    scapegoat_tree_t sg = scapegoat_tree_new(0.7);
    for (int k = 1; k <= 8; ++k) scapegoat_tree_insert(sg, K(k), vt::compare_ints, nullptr);
    hash_map_t map = hash_map_new();
    for (int k = 1; k <= 8; ++k) hash_map_put(map, K(k), K(k), vt::compare_ints, nullptr);
    b_tree_t bt = b_tree_new(2);
    for (int k = 1; k <= 8; ++k) b_tree_insert(bt, K(k), vt::compare_ints, nullptr, 0);
    skip_list_t sl = skip_list_new(4);

    // The switch goes on after the containers are filled, so the table below is the first work
    // done under it. It stays on through the deletions at the end.
    Quiet quiet;
    struct Case {
        const char *what;
        int code;
        std::function<void()> call;
    };
    // The entries capture the handles by reference because the removals take their address. The
    // results of the calls are dropped: a refusal is judged by its code and its report.
    const std::vector<Case> cases = {
        {"rb remove absent", ELEMENT_NOT_FOUND,
         [&] { red_black_tree_remove(&rb, K(7), vt::compare_ints, nullptr, 1); }},
        {"avl remove absent", ELEMENT_NOT_FOUND,
         [&] { avl_tree_remove(&avl, K(7), vt::compare_ints, nullptr, 1); }},
        {"treap remove absent", ELEMENT_NOT_FOUND,
         [&] { treap_tree_remove(&treap, K(7), vt::compare_ints, nullptr, 1); }},
        {"bst remove absent", ELEMENT_NOT_FOUND,
         [&] {
             binary_search_tree_t freed = nullptr;
             binary_search_tree_remove(&bst, K(7), vt::compare_ints, nullptr, &freed);
         }},
        {"rb search null handle", NULL_POINTER,
         [&] { red_black_tree_search(nullptr, K(1), vt::compare_ints, nullptr); }},
        {"rb search null compare", NULL_POINTER,
         [&] { red_black_tree_search(rb, K(1), nullptr, nullptr); }},
        {"rb lower bound null compare", NULL_POINTER,
         [&] { red_black_tree_lower_bound(rb, K(1), nullptr, nullptr); }},
        {"bst upper bound null compare", NULL_POINTER,
         [&] { binary_search_tree_upper_bound(bst, K(1), nullptr, nullptr); }},
        {"scapegoat size null", NULL_POINTER, [&] { scapegoat_tree_get_size(nullptr); }},
        {"map get null map", NULL_POINTER,
         [&] {
             void *value = nullptr;
             hash_map_get(nullptr, K(1), vt::compare_ints, nullptr, &value);
         }},
        {"map put null compare", NULL_POINTER,
         [&] { hash_map_put(map, K(1), K(1), nullptr, nullptr); }},
        {"b-tree search null compare", NULL_POINTER,
         [&] { b_tree_search(bt, K(1), nullptr, nullptr); }},
        {"skip list search null", NULL_POINTER,
         [&] { skip_list_search(nullptr, K(1), vt::compare_ints, nullptr); }},
        {"linked list search null", NULL_POINTER,
         [&] { linked_list_search_key(nullptr, K(1), vt::compare_ints, nullptr); }},
        {"avl emptiness of a null handle", NULL_POINTER, [&] { avl_tree_is_empty(nullptr); }},
        {"rb emptiness of a null handle", NULL_POINTER, [&] { red_black_tree_is_empty(nullptr); }},
    };
    for (const Case &c : cases) {
        const auto [code, reports] = refusal(c.call);
        EXPECT_EQ(code, c.code) << c.what;
        // At least one report is asked for rather than an exact number, since the count depends on
        // the kind and on the path taken. A red-black search without a compare function, for
        // instance, reports at every comparison.
        EXPECT_GE(reports, 1) << c.what;
    }

    red_black_tree_delete(rb);
    avl_tree_delete(avl);
    treap_tree_delete(treap);
    binary_search_tree_delete(bst);
    scapegoat_tree_delete(sg);
    hash_map_delete(map);
    b_tree_delete(bt);
    skip_list_delete(sl);
}

// A null splay tree is the empty tree (the kind keeps no record of its own): asked whether it
// is empty, it answers 1, a success, so quiet misses leave out the four reports its engine
// readings write in 1.0; with the switch off they stay.
TEST(QuietMissesReview, SplayEmptinessOfANullTreeIsAnAnswer) {
    {
        // The object lives in an inner block so that the same question can be asked again below
        // with the switch off.
        Quiet quiet;
        const auto [code, reports] = refusal([] { EXPECT_EQ(splay_tree_is_empty(nullptr), 1); });
        EXPECT_EQ(code, NOT_EXCEPTION);
        EXPECT_EQ(reports, 0);
    }
    const auto [code, reports] = refusal([] { EXPECT_EQ(splay_tree_is_empty(nullptr), 1); });
    EXPECT_EQ(code, NULL_POINTER);
    EXPECT_EQ(reports, 4);
}

// The trie's removal of a word it does not hold removes nothing, like the trees' removals of an
// absent key (which stay refused under quiet misses); both its reports go under the switch
// (src/trie_tree.cpp, the miss branch of trie_remove).
TEST(QuietMissesReview, TrieRemovalOfAnAbsentWordStaysReported) {
    trie_tree_t trie = trie_new(nullptr);
    trie_insert(trie, "abc", K(1));
    {
        Quiet quiet;
        // The absent word shares its first two letters with the stored one, so the search for it
        // gets as far as the third letter before it fails.
        const auto [code, reports] = refusal([&] { trie_remove(trie, "abd"); });
        EXPECT_NE(code, NOT_EXCEPTION);
        EXPECT_GE(reports, 1);
    }
    trie_delete(trie);
}

TEST(QuietMissesReview, AllocationFailureOfAPutIsReportedUnderTheSwitch) {
    VT_REQUIRE_INJECTOR();
    Quiet quiet;
    hash_map_t map = hash_map_new();
    for (int k = 1; k <= 4; ++k) hash_map_put(map, K(k), K(k), vt::compare_ints, nullptr);
    const int failures = vt::for_each_allocation_failure([&](int failing) {
        vt::LogCapture log;
        vardelo_errno = NOT_EXCEPTION;
        // The key changes with the number of the failing allocation. With a fixed key, one that
        // had been stored in an earlier round would turn the next put into a replacement.
        hash_map_put(map, K(100 + failing), K(1), vt::compare_ints, nullptr);
        if (vt::injected_failure_happened()) {
            EXPECT_NE(vardelo_errno, NOT_EXCEPTION) << "failing allocation " << failing;
            // A put that failed must leave no trace of its key. The round without a failure takes
            // the other branch and must be silent.
            EXPECT_EQ(hash_map_contains_key(map, K(100 + failing), vt::compare_ints, nullptr), 0);
        } else {
            EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
            EXPECT_EQ(log.reports(), 0);
        }
    });
    EXPECT_GE(failures, 1);
    hash_map_delete(map);
}

// The switch changes reports only: results and handler sequences of random work on the map and
// the red-black tree are the same with it on and off, and with it on nothing that succeeded
// left a line or a code.
TEST(QuietMissesReview, SwitchChangesNoResultNorHandlerSequence) {
    auto run = [](bool quiet_on, unsigned seed, std::string &trace, int &quiet_noise) {
        vardelo_set_quiet_misses(quiet_on ? 1 : 0);
        std::mt19937 rng(seed);
        hash_map_t map = hash_map_new();
        // Key 1000 lies outside the range 1 to 40 used below, so no step removes it. The tree is
        // therefore never empty, and insertion, which refuses an empty tree, can be called without
        // a special case.
        red_black_tree_t rb = red_black_tree_new(K(1000));
        std::vector<void *> seen;
        for (int i = 0; i < 400; ++i) {
            // The key and the operation are drawn in every round, whatever the containers answer.
            // Two runs with the same seed hence perform the same steps, and their traces can be
            // compared as text.
            const intptr_t k = 1 + static_cast<intptr_t>(rng() % 40);
            vt::LogCapture log;
            vardelo_errno = NOT_EXCEPTION;
            long result = 0;
            const unsigned op = rng() % 6;
            switch (op) {
                case 0:
                    result = V(hash_map_put(map, K(k), K(k + 1), vt::compare_ints, nullptr));
                    break;
                case 1:
                    result = hash_map_remove_key(map, K(k), vt::compare_ints, nullptr);
                    break;
                case 2: {
                    void *value = nullptr;
                    // Packs the answer and the value into one number: a hit on value 8 gives 1008,
                    // a miss gives 0 because value keeps its null start.
                    result = hash_map_get(map, K(k), vt::compare_ints, nullptr, &value) * 1000 +
                             V(value);
                } break;
                case 3:
                    result =
                        red_black_tree_insert(&rb, K(k), vt::compare_ints, nullptr, 1) != nullptr;
                    break;
                case 4:
                    result = red_black_tree_remove(&rb, K(k), vt::compare_ints, nullptr, 1);
                    break;
                case 5:
                    seen.clear();
                    red_black_tree_inorder(rb, vt::record_key, &seen);
                    for (void *s : seen) result = result * 31 + V(s);
                    break;
            }
            trace += std::to_string(result) + ",";
            // Under the switch, a line or a code is allowed only for a refused removal (an
            // absent key of a tree, any key of an empty map), and then both are there.
            const bool refused_removal =
                (vardelo_errno == ELEMENT_NOT_FOUND || vardelo_errno == INVALID_INPUT) &&
                log.reports() >= 1;
            if (quiet_on && (log.reports() != 0 || vardelo_errno != NOT_EXCEPTION) &&
                !refused_removal) {
                // The step is counted and also reported on the spot with its operation, key and
                // log text, since the total checked by the caller would not say which call made
                // the noise.
                ++quiet_noise;
                ADD_FAILURE() << "op " << op << " key " << k << " code " << vardelo_errno << "\n"
                              << log.text();
            }
        }
        red_black_tree_delete(rb);
        hash_map_delete(map);
        // Puts the switch back to off, because run() sets it directly and not through the scoped
        // object.
        vardelo_set_quiet_misses(0);
    };
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::string off, on;
        int noise_off = 0, noise_on = 0;
        // Nothing is counted in noise_off, as run() looks for noise just when the switch is on.
        // This run supplies the trace to compare with.
        run(false, seed, off, noise_off);
        run(true, seed, on, noise_on);
        EXPECT_EQ(off, on) << "seed " << seed;
        EXPECT_EQ(noise_on, 0) << "seed " << seed;
    }
}

// ----- bounds against std::set -----------------------------------------------------------------

template <class Insert, class Lower, class Upper, class KeyOf>
void check_bounds(unsigned seed, const char *kind, Insert insert, Lower lower, Upper upper,
                  KeyOf key_of, bool keeps_duplicates) {
    {
        std::mt19937 rng(seed);
        std::multiset<intptr_t> model;
        // Between 50 and 349 keys are drawn from 120 possible values, so the longer runs are
        // certain to contain repeats.
        const int n = 50 + static_cast<int>(rng() % 300);
        for (int i = 0; i < n; ++i) {
            const intptr_t k = 2 * (1 + static_cast<intptr_t>(rng() % 120));  // even, repeats
            // insert tells whether the kind accepted the key. The second condition guards the
            // model when a kind without repeats answers with a node for a key it already holds: no
            // second copy may enter the multiset.
            if (insert(k) && (keeps_duplicates || model.count(k) == 0)) model.insert(k);
        }
        // Stored keys are even and lie between 2 and 240. Odd queries fall between keys, 0 lies
        // below them all, and 241 to 244 lie above, where both bounds must be null.
        for (intptr_t q = 0; q <= 244; ++q) {
            auto lo = model.lower_bound(q);
            auto up = model.upper_bound(q);
            // With keys 4 and 8, query 4 gives 4 as lower and 8 as upper bound, while query 5
            // gives 8 for both. Both calls run before the first result is read, so the node in l
            // has to survive the second search, even in a tree that restructures itself on reads.
            void *l = lower(q), *u = upper(q);
            if (lo == model.end()) {
                EXPECT_EQ(l, nullptr) << kind << " lower " << q;
            } else {
                ASSERT_NE(l, nullptr) << kind << " lower " << q;
                EXPECT_EQ(key_of(l), *lo) << kind << " lower " << q << " seed " << seed;
            }
            if (up == model.end()) {
                EXPECT_EQ(u, nullptr) << kind << " upper " << q;
            } else {
                ASSERT_NE(u, nullptr) << kind << " upper " << q;
                EXPECT_EQ(key_of(u), *up) << kind << " upper " << q << " seed " << seed;
            }
        }
    }
}

TEST(BoundsReview, EveryKindAgreesWithStdSetOnRandomKeysWithRepeats) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        {
            red_black_tree_t t = nullptr;
            check_bounds(
                seed, "red-black",
                [&](intptr_t k) {
                    // The first key creates the tree, since insertion refuses an empty one. The
                    // callbacks capture t by reference, so the bounds start from whatever root the
                    // latest insertion left.
                    if (t == nullptr) return (t = red_black_tree_new(K(k))) != nullptr;
                    return red_black_tree_insert(&t, K(k), vt::compare_ints, nullptr, 1) != nullptr;
                },
                [&](intptr_t k) -> void * {
                    return red_black_tree_lower_bound(t, K(k), vt::compare_ints, nullptr);
                },
                [&](intptr_t k) -> void * {
                    return red_black_tree_upper_bound(t, K(k), vt::compare_ints, nullptr);
                },
                [](void *n) { return V(red_black_tree_get_key(static_cast<red_black_tree_t>(n))); },
                false);
            red_black_tree_delete(t);
        }
        {
            avl_tree_t t = nullptr;
            check_bounds(
                seed, "avl",
                [&](intptr_t k) {
                    if (t == nullptr) return (t = avl_tree_new(K(k))) != nullptr;
                    return avl_tree_insert(&t, K(k), vt::compare_ints, nullptr, 1) != nullptr;
                },
                [&](intptr_t k) -> void * {
                    return avl_tree_lower_bound(t, K(k), vt::compare_ints, nullptr);
                },
                [&](intptr_t k) -> void * {
                    return avl_tree_upper_bound(t, K(k), vt::compare_ints, nullptr);
                },
                [](void *n) {
                    // Two steps are needed here: the tree's key is itself a record, and the
                    // caller's key is read from that.
                    return V(avl_tree_node_get_key(static_cast<avl_tree_node_t>(
                        avl_tree_get_key(static_cast<avl_tree_t>(n)))));
                },
                false);
            avl_tree_delete(t);
        }
        {
            treap_tree_t t = nullptr;
            check_bounds(
                seed, "treap",
                [&](intptr_t k) {
                    if (t == nullptr) return (t = treap_tree_new(K(k))) != nullptr;
                    return treap_tree_insert(&t, K(k), vt::compare_ints, nullptr, 1) != nullptr;
                },
                [&](intptr_t k) -> void * {
                    return treap_tree_lower_bound(t, K(k), vt::compare_ints, nullptr);
                },
                [&](intptr_t k) -> void * {
                    return treap_tree_upper_bound(t, K(k), vt::compare_ints, nullptr);
                },
                [](void *n) { return V(treap_tree_get_key(static_cast<treap_tree_t>(n))); }, false);
            treap_tree_delete(t);
        }
        {
            // The handle is a container that exists without keys, so the first insertion needs no
            // separate branch. Its nodes have their own type, to which key_of casts the result.
            scapegoat_tree_t t = scapegoat_tree_new(0.7);
            check_bounds(
                seed, "scapegoat",
                [&](intptr_t k) {
                    return scapegoat_tree_insert(t, K(k), vt::compare_ints, nullptr) != nullptr;
                },
                [&](intptr_t k) -> void * {
                    return scapegoat_tree_lower_bound(t, K(k), vt::compare_ints, nullptr);
                },
                [&](intptr_t k) -> void * {
                    return scapegoat_tree_upper_bound(t, K(k), vt::compare_ints, nullptr);
                },
                [](void *n) { return V(scapegoat_tree_get_key(static_cast<scapegoat_node_t>(n))); },
                false);
            scapegoat_tree_delete(t);
        }
        {
            binary_search_tree_t t = nullptr;
            check_bounds(
                seed, "bst",
                [&](intptr_t k) {
                    if (t == nullptr) return (t = binary_search_tree_new(K(k))) != nullptr;
                    // Insertion takes the handle by value: this kind does not rebalance, so the
                    // node created first stays the root.
                    return binary_search_tree_insert(t, K(k), vt::compare_ints, nullptr) != nullptr;
                },
                [&](intptr_t k) -> void * {
                    return binary_search_tree_lower_bound(t, K(k), vt::compare_ints, nullptr);
                },
                [&](intptr_t k) -> void * {
                    return binary_search_tree_upper_bound(t, K(k), vt::compare_ints, nullptr);
                },
                [](void *n) {
                    return V(binary_search_tree_get_key(static_cast<binary_search_tree_node_t>(n)));
                },
                false);
            binary_search_tree_delete(t);
        }
        {
            splay_tree_t t = nullptr;
            check_bounds(
                seed, "splay",
                [&](intptr_t k) {
                    if (t == nullptr) return (t = splay_tree_new(K(k))) != nullptr;
                    splay_tree_t r = splay_tree_insert(t, K(k), vt::compare_ints, nullptr);
                    // Splaying moves the touched node upwards, so the old handle may no longer be
                    // the root. The root is looked up again from the returned node; a null result
                    // offers no node to start from and leaves t as it is.
                    if (r != nullptr) t = splay_tree_get_root(r);
                    return r != nullptr;
                },
                [&](intptr_t k) -> void * {
                    splay_tree_t r = splay_tree_lower_bound(t, K(k), vt::compare_ints, nullptr);
                    // A bound query restructures the tree as well, so reading has to refresh the
                    // handle just as insertion does. The next query would otherwise begin below
                    // the root and could miss keys.
                    if (r != nullptr) t = splay_tree_get_root(r);
                    return r;
                },
                [&](intptr_t k) -> void * {
                    splay_tree_t r = splay_tree_upper_bound(t, K(k), vt::compare_ints, nullptr);
                    if (r != nullptr) t = splay_tree_get_root(r);
                    return r;
                },
                [](void *n) { return V(splay_tree_get_key(static_cast<splay_tree_t>(n))); }, false);
            splay_tree_delete(t);
        }
        {
            skip_list_t s = skip_list_new(8);
            // List and node share one type here, so the bound is cast back to skip_list_t and its
            // key is read with the node function.
            check_bounds(
                seed, "skip list",
                [&](intptr_t k) {
                    return skip_list_insert(s, K(k), vt::compare_ints, nullptr) != nullptr;
                },
                [&](intptr_t k) -> void * {
                    return skip_list_lower_bound(s, K(k), vt::compare_ints, nullptr);
                },
                [&](intptr_t k) -> void * {
                    return skip_list_upper_bound(s, K(k), vt::compare_ints, nullptr);
                },
                [](void *n) { return V(skip_list_node_get_key(static_cast<skip_list_t>(n))); },
                false);
            skip_list_delete(s);
        }
        // The same run is made without and with repeats. The flag goes both to the insertion and
        // to check_bounds, so that the tree and the model agree on whether second copies count.
        for (int8_t dup : {int8_t{0}, int8_t{1}}) {
            b_tree_t b = b_tree_new(3);
            check_bounds(
                seed, dup ? "b-tree with repeats" : "b-tree",
                [&](intptr_t k) {
                    return b_tree_insert(b, K(k), vt::compare_ints, nullptr, dup) != nullptr;
                },
                [&](intptr_t k) -> void * {
                    return b_tree_lower_bound(b, K(k), vt::compare_ints, nullptr);
                },
                [&](intptr_t k) -> void * {
                    return b_tree_upper_bound(b, K(k), vt::compare_ints, nullptr);
                },
                [](void *key) { return V(key); }, dup != 0);
            b_tree_delete(b);
        }
    }
}

TEST(BoundsReview, NextAndPreviousContinueFromTheBound) {
    std::mt19937 rng(11);
    std::set<intptr_t> model;
    // The starting key 500 is not a multiple of 3 as the others are, so no later draw repeats it.
    binary_search_tree_t t = binary_search_tree_new(K(500));
    model.insert(500);
    for (int i = 0; i < 300; ++i) {
        const intptr_t k = 3 * (1 + static_cast<intptr_t>(rng() % 330));
        if (binary_search_tree_insert(t, K(k), vt::compare_ints, nullptr) != nullptr)
            model.insert(k);
    }
    // The queries step by 7, out of line with the multiples of 3, so they land on keys as well as
    // between them. The last one, 994, is above the largest possible key 990 and has to give two
    // empty walks.
    for (intptr_t q = 0; q <= 1000; q += 7) {
        std::vector<intptr_t> forward, backward;
        for (auto n = binary_search_tree_lower_bound(t, K(q), vt::compare_ints, nullptr);
             n != nullptr; n = binary_search_tree_next(t, n))
            forward.push_back(V(binary_search_tree_get_key(n)));
        EXPECT_EQ(forward, std::vector<intptr_t>(model.lower_bound(q), model.end())) << q;
        for (auto n = binary_search_tree_upper_bound(t, K(q), vt::compare_ints, nullptr);
             n != nullptr; n = binary_search_tree_prev(t, n))
            backward.push_back(V(binary_search_tree_get_key(n)));
        // Back from the upper bound: it and every key below it (nothing when there is no bound).
        std::vector<intptr_t> expected;
        // With keys 3, 6 and 9, query 6 has the upper bound 9, and walking back gives 9, 6, 3.
        // Query 9 has no upper bound, so the walk does not start and the expected list stays
        // empty.
        if (model.upper_bound(q) != model.end()) {
            expected.assign(model.begin(), model.upper_bound(q));
            expected.push_back(*model.upper_bound(q));
        }
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(backward, expected) << q;
    }
    binary_search_tree_delete(t);
}

// The skip list's bound is a node of its level-0 chain: following the chain from it gives the
// rest of the order. With quiet misses off, a bound that finds nothing writes nothing either.
TEST(BoundsReview, SkipListChainContinuesFromTheBoundAndBoundsNeverReport) {
    std::mt19937 rng(21);
    std::set<intptr_t> model;
    skip_list_t s = skip_list_new(6);
    red_black_tree_t rb = red_black_tree_new(K(1));
    model.insert(1);
    skip_list_insert(s, K(1), vt::compare_ints, nullptr);
    for (int i = 0; i < 200; ++i) {
        const intptr_t k = static_cast<intptr_t>(rng() % 500);
        if (skip_list_insert(s, K(k), vt::compare_ints, nullptr) != nullptr) model.insert(k);
        red_black_tree_insert(&rb, K(k), vt::compare_ints, nullptr, 1);
    }
    vt::LogCapture log;
    vardelo_errno = NOT_EXCEPTION;
    // The queries run from -3, below the smallest key, to 505, above the largest possible 499, so
    // the bounds that find nothing are part of the silent run.
    for (intptr_t q = -3; q <= 505; q += 4) {
        std::vector<intptr_t> chain;
        // The size condition ends the loop if the chain should ever lead back into itself: the
        // list would then be too long and the comparison fails, instead of the test hanging.
        for (skip_list_t n = skip_list_lower_bound(s, K(q), vt::compare_ints, nullptr);
             n != nullptr && chain.size() <= model.size();
             n = static_cast<skip_list_t>(skip_list_node_get_next_level(n, 0)))
            chain.push_back(V(skip_list_node_get_key(n)));
        EXPECT_EQ(chain, std::vector<intptr_t>(model.lower_bound(q), model.end())) << q;
        red_black_tree_lower_bound(rb, K(q), vt::compare_ints, nullptr);
        red_black_tree_upper_bound(rb, K(q), vt::compare_ints, nullptr);
    }
    // The capture spans the whole loop, so one check covers the bounds of both kinds, hits and
    // misses alike.
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    skip_list_delete(s);
    red_black_tree_delete(rb);
}

// ----- Graphviz output -------------------------------------------------------------------------

bool dot_installed() {
    // Both programs are required because dot_accepts is called with either of them. The shell's
    // exit status is 0 when both are found.
    return std::system("command -v dot >/dev/null 2>&1 && command -v nop >/dev/null 2>&1") == 0;
}

// Graphviz's verdict on `text`: true when dot reads it without error or warning.
bool dot_accepts(const std::string &text, std::string *canon = nullptr,
                 const std::string &tool = "dot -Tcanon") {
    // mkstemp replaces the six X characters in place, so the name must be a writable array. The
    // two output names are derived from it and share its uniqueness.
    char in[] = "/tmp/vardelo_review_dot_XXXXXX";
    const int fd = mkstemp(in);
    if (fd < 0) return false;
    FILE *f = fdopen(fd, "w");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    const std::string out = std::string(in) + ".canon", err = std::string(in) + ".err";
    // Standard output and standard error go to separate files, so that a warning can be noticed
    // even when the tool ends with status 0.
    const int rc =
        std::system((tool + " '" + std::string(in) + "' >'" + out + "' 2>'" + err + "'").c_str());
    std::string errors, canon_text;
    if (FILE *e = fopen(err.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, e)) > 0) errors.append(buf, n);
        fclose(e);
    }
    if (FILE *c = fopen(out.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, c)) > 0) canon_text.append(buf, n);
        fclose(c);
    }
    // The three files are removed before the verdict is given, so a rejected text leaves nothing
    // behind in the temporary directory.
    std::remove(in);
    std::remove(out.c_str());
    std::remove(err.c_str());
    if (canon) *canon = canon_text;
    // Whatever the tool wrote to standard error is added to the test's own output, which shows the
    // reason along with the failed expectation.
    if (!errors.empty()) ADD_FAILURE() << errors;
    return rc == 0 && errors.empty();
}

std::string captured(const std::function<int32_t(FILE *)> &write) {
    char *buffer = nullptr;
    size_t length = 0;
    FILE *f = open_memstream(&buffer, &length);
    EXPECT_EQ(write(f), 0);
    // The stream has to be closed before buffer and length are read, as open_memstream sets them
    // on a flush or close. The buffer then belongs to this function, which copies it and frees it.
    fclose(f);
    std::string text(buffer, length);
    free(buffer);
    return text;
}

// Hostile labels: each key names one of these strings.
std::vector<std::string> hostile_labels() {
    // The strings aim at the quoting rules: a label that ends in a backslash would swallow the
    // closing quote, a line break would split the statement, and backslash sequences such as \n
    // and \l have a meaning of their own in DOT.
    std::vector<std::string> labels = {"\"",          "\\",        "\\\"",   "a\nb",
                                       "\r\n",        "end\\",     "\"\"\"", "{}[];->",
                                       "<b>html</b>", "tab\there", "\\n",    "\\l"};
    std::string binary;
    // Byte 0 is left out because labels are handed over as C strings and would end there. The
    // other 255 byte values are all present, including those that are not valid UTF-8 on their
    // own.
    for (int c = 1; c < 256; ++c) binary.push_back(static_cast<char>(c));
    labels.push_back(binary);
    // Puts a quote and a backslash behind 3000 plain characters, so that characters in need of
    // escaping also occur at the far end of a long label.
    labels.push_back(std::string(3000, 'x') + "\"\\");
    return labels;
}

int32_t label_of_index(void *item, char *buffer, int32_t size, void *context) {
    const auto &labels = *static_cast<std::vector<std::string> *>(context);
    // The remainder lets any non-negative item pick a label, whatever the number of labels in the
    // list.
    const std::string &s = labels[static_cast<size_t>(V(item)) % labels.size()];
    if (size > 0) {
        // Follows the convention of snprintf: at most size - 1 bytes and a terminator are written,
        // but the full length is returned. For the label of 3002 bytes and a size of 16, that is
        // 15 bytes copied and 3002 returned, which tells the caller that the text was cut.
        const size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
        memcpy(buffer, s.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int32_t>(s.size());
}

TEST(DotReview, HostileLabelsGiveValidDotForTreesAndGraphs) {
    if (!dot_installed()) GTEST_SKIP() << "Graphviz's dot is not installed here";
    std::vector<std::string> labels = hostile_labels();
    const intptr_t n = static_cast<intptr_t>(labels.size());

    red_black_tree_t rb = nullptr;
    for (intptr_t k = 0; k < n; ++k) red_black_tree_insert(&rb, K(k), vt::compare_ints, nullptr, 1);
    EXPECT_TRUE(dot_accepts(captured(
        [&](FILE *f) { return red_black_tree_write_dot(rb, f, label_of_index, &labels); })));
    red_black_tree_delete(rb);

    b_tree_t b = b_tree_new(2);
    for (intptr_t k = 0; k < n; ++k) b_tree_insert(b, K(k), vt::compare_ints, nullptr, 0);
    EXPECT_TRUE(dot_accepts(
        captured([&](FILE *f) { return b_tree_write_dot(b, f, label_of_index, &labels); })));
    b_tree_delete(b);

    tree_t root = tree_new(K(0), 1);
    // All other nodes hang directly from the root, which gives one node with many children, unlike
    // the B-tree before it.
    for (intptr_t k = 1; k < n; ++k) tree_add_child(root, tree_new(K(k), 1));
    EXPECT_TRUE(dot_accepts(
        captured([&](FILE *f) { return tree_write_dot(root, f, label_of_index, &labels); })));
    tree_delete(root);

    trie_tree_t trie = trie_new(nullptr);
    // Some words are prefixes of others, so the trie contains nodes that end a word and still have
    // children.
    const char *words[] = {"a", "ab", "abc", "b", "zz"};
    for (intptr_t k = 0; k < 5; ++k) trie_insert(trie, words[k], K(k + 1));
    EXPECT_TRUE(dot_accepts(
        captured([&](FILE *f) { return trie_write_dot(trie, f, label_of_index, &labels); })));
    trie_delete(trie);

    // The graph's default labels are the vertex and edge labels themselves.
    for (graph_implementation_t impl :
         {graph_matrix_get_implementation(), graph_list_get_implementation()}) {
        graph_t g = graph_new(static_cast<uint32_t>(n), impl, vertex_delete, edge_delete);
        for (intptr_t k = 0; k < n; ++k)
            graph_add_vertex(g, labels[static_cast<size_t>(k)].c_str(), nullptr);
        // Edge k joins vertices k - 1 and k and takes label n - k, so the labels run backwards
        // along the chain: with 14 labels the first edge gets label 13 and the last one label 1.
        for (intptr_t k = 1; k < n; ++k)
            graph_add_edge(g, static_cast<uint32_t>(k - 1), static_cast<uint32_t>(k), 1.5,
                           labels[static_cast<size_t>(n - k)].c_str(), nullptr);
        std::string canon;
        EXPECT_TRUE(dot_accepts(
            captured([&](FILE *f) { return graph_write_dot(g, f, nullptr, nullptr, nullptr); }),
            &canon));
        // The text searched is what dot printed after parsing. Finding the long run of x there
        // shows that the label got through the writer and the parser without being shortened.
        EXPECT_NE(canon.find(std::string(3000, 'x')), std::string::npos)
            << "the long label is kept whole";
        graph_delete(g);
    }
}

// Graphviz reads one quoted string of at most 16384 bytes; a longer label has to be written as
// a concatenation ("..." + "...") to stay readable. The writers put it in one quoted string,
// which dot refuses ("syntax error ... longer than 16384?"): src/internal/dot.h.
TEST(DotReview, LabelLongerThanGraphvizsStringLimitStaysReadable) {
    if (!dot_installed()) GTEST_SKIP() << "Graphviz's dot is not installed here";
    // The one label is long enough to pass the limit several times over. The graph carries it on a
    // vertex and an edge, and the red-black tree receives it through the label callback, so both
    // ways of supplying a label are covered.
    std::vector<std::string> labels = {std::string(100000, 'y')};
    graph_t g = graph_new(2, graph_list_get_implementation(), vertex_delete, edge_delete);
    graph_add_vertex(g, labels[0].c_str(), nullptr);
    graph_add_vertex(g, "b", nullptr);
    graph_add_edge(g, 0, 1, 1, labels[0].c_str(), nullptr);
    std::string canon;
    // Read back without a layout (nop), which has no limits on node or edge sizes.
    EXPECT_TRUE(dot_accepts(
        captured([&](FILE *f) { return graph_write_dot(g, f, nullptr, nullptr, nullptr); }), &canon,
        "nop"));
    graph_delete(g);
    red_black_tree_t rb = red_black_tree_new(K(0));
    EXPECT_TRUE(dot_accepts(
        captured([&](FILE *f) { return red_black_tree_write_dot(rb, f, label_of_index, &labels); }),
        nullptr, "nop"));
    red_black_tree_delete(rb);
}

TEST(DotReview, DegenerateTreeOfAMillionNodesIsWrittenWithoutRecursion) {
    constexpr intptr_t kNodes = 1000000;
    _binary_tree_t root = _binary_tree_new(K(0));
    _binary_tree_t last = root;
    for (intptr_t k = 1; k < kNodes; ++k) {
        _binary_tree_t node = _binary_tree_new(K(k));
        // Each node is hung on the same side of the one before, giving a chain a million levels
        // deep. Linking to last takes constant time, whereas inserting by search would walk the
        // whole chain for each key. One stack frame per level would be too much for a usual stack.
        _binary_tree_set_parent(node, last, 1);
        last = node;
    }
    FILE *sink = fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    // The output of the large tree is thrown away and just the return value is checked. The tree
    // of two nodes below shows that edges are really written.
    EXPECT_EQ(_binary_tree_write_dot(root, sink, nullptr, nullptr), 0);
    fclose(sink);
    const std::string small = captured([&](FILE *f) {
        _binary_tree_t a = _binary_tree_new(K(1)), b = _binary_tree_new(K(2));
        _binary_tree_set_parent(b, a, -1);
        const int32_t rc = _binary_tree_write_dot(a, f, nullptr, nullptr);
        _binary_tree_delete(a);
        return rc;
    });
    EXPECT_NE(small.find("->"), std::string::npos);
    _binary_tree_delete(root);
}

// ----- the list store beside the matrix store ---------------------------------------------------

struct Deletions {
    std::vector<std::string> order;
};
// The delete callbacks take no context argument, so the list to write to is passed through this
// global. While it is null the callbacks release their argument without recording anything.
Deletions *g_deletions = nullptr;
void note_vertex_delete(vertex_t v) {
    // The identifier is read before the vertex is released.
    if (g_deletions) g_deletions->order.push_back("v" + std::to_string(vertex_get_identifier(v)));
    vertex_delete(v);
}
void note_edge_delete(edge_t e) {
    // The entry is composed from the two end vertices, so these must still exist when an edge is
    // released. A store that freed the vertices first would make this callback read freed memory.
    if (g_deletions)
        g_deletions->order.push_back(
            "e" + std::to_string(vertex_get_identifier(edge_get_vertex1(e))) + "-" +
            std::to_string(vertex_get_identifier(edge_get_vertex2(e))));
    edge_delete(e);
}
void note_edge(edge_t e, void *context) {
    auto *out = static_cast<std::string *>(context);
    *out += std::to_string(vertex_get_identifier(edge_get_vertex1(e))) + ">" +
            std::to_string(vertex_get_identifier(edge_get_vertex2(e))) + ":" +
            std::to_string(edge_get_cost(e)) + " ";
}
void note_vertex(vertex_t v, void *context) {
    *static_cast<std::string *>(context) += std::to_string(vertex_get_identifier(v)) + " ";
}
void note_key(void *key, void *context) {
    *static_cast<std::string *>(context) += std::to_string(V(key)) + " ";
}

// Everything a caller reads back from a graph: vertices, edges, degrees, and the results of the
// traversals and algorithms that leave them in vertex fields or lists.
std::string observe(graph_t g, uint32_t max) {
    std::string s;
    // The order of the sections matters. The traversals and algorithms further down write to
    // vertex and edge fields, so the plain contents are written out first, and the fields are
    // recorded again after most of the steps.
    graph_iterate_vertices(g, note_vertex, &s);
    s += "| ";
    graph_iterate_edges(g, note_edge, &s);
    s += "| " + std::to_string(graph_get_size(g)) + " " + std::to_string(graph_get_dimension(g)) +
         " " + std::to_string(graph_is_undirected(g)) + " |";
    for (uint32_t v = 0; v < max; ++v) {
        // Removed vertices leave gaps in the numbering, so the loop runs over all slots and skips
        // the empty ones.
        if (graph_is_vertex(g, v) != 1) continue;
        s += " " + std::to_string(graph_vertex_degree(g, v)) + "/" +
             std::to_string(graph_vertex_in_degree(g, v)) + "/" +
             std::to_string(graph_vertex_out_degree(g, v));
        for (uint32_t w = 0; w < max; ++w)
            if (graph_is_edge(g, v, w) == 1) s += "," + std::to_string(w);
    }
    // The table's neighbour and edge enumerations of every vertex, in the order they come.
    s += " nbrs:";
    for (uint32_t v = 0; v < max; ++v) {
        if (graph_is_vertex(g, v) != 1) continue;
        // ctx carries the position of the running enumeration between the first and next calls.
        // The edge loop reuses the variable once the neighbour loop has ended; two enumerations at
        // the same time would each need their own.
        void *ctx = nullptr;
        s += " [" + std::to_string(v) + "]";
        for (vertex_t w = g->implementation->first_vertex(g->graph, v, &ctx); w != nullptr;
             w = g->implementation->next_vertex(g->graph, v, &ctx))
            s += std::to_string(vertex_get_identifier(w)) + ",";
        s += "/";
        for (edge_t e = g->implementation->first_edge(g->graph, v, &ctx); e != nullptr;
             e = g->implementation->next_edge(g->graph, v, &ctx))
            note_edge(e, &s);
    }
    auto vertex_fields = [&](const char *what) {
        s += std::string(" ") + what + ":";
        for (uint32_t v = 0; v < max; ++v) {
            vertex_t x = graph_get_vertex(g, v);
            if (x == nullptr) continue;
            s += " " + std::to_string(vertex_get_parent_identifier(x)) + "@" +
                 std::to_string(vertex_get_time_start(x)) + "-" +
                 std::to_string(vertex_get_time_stop(x)) + "c" +
                 std::to_string(vertex_get_color(x)) + "v" + std::to_string(vertex_get_visited(x)) +
                 "$" + std::to_string(vertex_get_cost(x));
        }
    };
    // Clears what the reading functions above may have left, so the code added at the end comes
    // from the traversals and algorithms alone.
    vardelo_errno = NOT_EXCEPTION;
    for (uint32_t start = 0; start < max; ++start) {
        if (graph_is_vertex(g, start) != 1) continue;
        graph_dfs(g, start);
        vertex_fields("dfs");
        graph_bfs(g, start);
        vertex_fields("bfs");
        // One starting vertex is enough: both traversals run from the first occupied slot, and a
        // graph without vertices skips them.
        break;
    }
    graph_dfs_edges_classification(g);
    s += " types:";
    std::string types;
    graph_iterate_edges(
        g,
        [](edge_t e, void *c) {
            *static_cast<std::string *>(c) += std::to_string(edge_get_type(e));
        },
        &types);
    s += types;
    vertex_fields("after classification");
    linked_list_t topo = linked_list_new();
    s += " topo " + std::to_string(graph_topological_sort(g, topo)) + ":";
    linked_list_iterate(topo, note_key, &s, 1);
    linked_list_delete(topo);
    vertex_fields("after topo");
    linked_list_t scc = linked_list_new();
    graph_strongly_connected_components(g, scc);
    s += " scc " + std::to_string(linked_list_get_size(scc));
    vertex_fields("after scc");
    // take_groups also releases the list and its groups, so no linked_list_delete follows. Its
    // result is dropped: the number of components and the vertex fields have already been added to
    // the string.
    gt::take_groups(scc);
    linked_list_t art = linked_list_new();
    graph_articulation_points(g, art);
    s += " art:";
    linked_list_iterate(art, note_key, &s, 1);
    linked_list_delete(art);
    vertex_fields("after art");
    s += " e=" + std::to_string(vardelo_errno);
    return s;
}

TEST(GraphStoresReview, ListAndMatrixAgreeOnRandomEditsWithHolesWithAndWithoutALog) {
    // The runs are repeated with a log attached because tracing must not influence results. Within
    // one pass, both stores get the same seed and the same setting.
    for (bool with_log : {false, true}) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            const uint32_t max = 4 + seed % 9;
            std::string seen[2];
            Deletions deletions[2];
            for (int store = 0; store < 2; ++store) {
                std::unique_ptr<vt::LogCapture> log;
                if (with_log) log = std::make_unique<vt::LogCapture>();
                // Each store starts from its own generator with the same seed. The draws do not
                // depend on the answers, so both receive the same edits.
                std::mt19937 rng(seed);
                // The component sort draws its pivots from the shared generator, and ties in
                // finishing time (marks not reset) make its order depend on them.
                srand(seed);
                // Recording begins before the graph exists and ends after its deletion, so the
                // order of the final clean-up is compared too.
                g_deletions = &deletions[store];
                graph_t g = graph_new(max,
                                      store == 0 ? graph_matrix_get_implementation()
                                                 : graph_list_get_implementation(),
                                      note_vertex_delete, note_edge_delete);
                std::string &s = seen[store];
                for (int step = 0; step < 120; ++step) {
                    // The range includes max itself, one past the last valid identifier, so some
                    // edits are refused. Both stores must refuse them with the same code.
                    const uint32_t a = rng() % (max + 1), b = rng() % (max + 1);
                    vardelo_errno = NOT_EXCEPTION;
                    switch (rng() % 9) {
                        case 0:
                        case 1:
                            s += std::to_string(graph_add_vertex(g, "v", nullptr));
                            break;
                        case 2:
                        case 3:
                        case 4:
                            graph_add_edge(g, a, b, 1 + rng() % 9, "e", nullptr);
                            break;
                        case 5: {
                            edge_t e = graph_remove_edge(g, a, b);
                            s += e ? "E" : "-";
                            // A removed edge passes to the caller, who releases it with the plain
                            // function. It therefore does not appear in the recorded order, which
                            // covers what the graph releases by itself; the same goes for vertices
                            // below.
                            if (e) edge_delete(e);
                        } break;
                        case 6: {
                            vertex_t v = graph_remove_vertex(g, a);
                            s += v ? "V" : "-";
                            if (v) vertex_delete(v);
                        } break;
                        case 7:
                            // Transposing happens in a third of its draws, about one step in 27,
                            // so that most runs of edits between two transpositions are long
                            // enough to build something up.
                            if (rng() % 3 == 0) graph_transpose_graph(g);
                            break;
                        case 8:
                            s += observe(g, max);
                            break;
                    }
                    // Adding an edge gives no other sign in the string, so its success or refusal
                    // is compared through the code written here after each step.
                    s += "e" + std::to_string(vardelo_errno) + ";";
                }
                // A last look at the graph, since the random steps need not end with an
                // observation.
                s += observe(g, max);
                graph_delete(g);
                g_deletions = nullptr;
            }
            EXPECT_EQ(seen[0], seen[1]) << "seed " << seed << (with_log ? " with a log" : "");
            EXPECT_EQ(deletions[0].order, deletions[1].order) << "seed " << seed;
        }
    }
}

// Edges of one vertex enumerated while edges elsewhere change: both stores hand out the same
// records in the same order, and the table's delete_vertex_edges calls the destructor in the
// same order.
TEST(GraphStoresReview, TableEnumerationAndVertexEdgeReleaseAgree) {
    graph_implementation_t stores[2] = {graph_matrix_get_implementation(),
                                        graph_list_get_implementation()};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::string seen[2];
        Deletions deletions[2];
        for (int i = 0; i < 2; ++i) {
            std::mt19937 rng(seed);
            srand(seed);
            const uint32_t max = 9;
            graph_t g = graph_new(max, stores[i], note_vertex_delete, note_edge_delete);
            for (uint32_t v = 0; v < max; ++v) graph_add_vertex(g, "v", nullptr);
            // The order in which the arguments' draws are evaluated is up to the compiler, so a
            // seed may give another graph elsewhere. Both stores pass through this same statement,
            // and that is what the comparison needs.
            for (int k = 0; k < 40; ++k)
                graph_add_edge(g, rng() % max, rng() % max, 1 + rng() % 5, "e", nullptr);
            // The two gaps are made before the enumeration, so the walks below have to step over
            // slots that once held edges.
            for (uint32_t hole : {2u, 5u}) {
                vertex_t v = graph_remove_vertex(g, hole);
                if (v) vertex_delete(v);
            }
            void *store = g->graph;
            for (uint32_t v = 0; v < max; ++v) {
                if (graph_is_vertex(g, v) != 1) continue;
                void *ctx = nullptr;
                for (edge_t e = g->implementation->first_edge(store, v, &ctx); e != nullptr;
                     e = g->implementation->next_edge(store, v, &ctx)) {
                    note_edge(e, &seen[i]);
                    // Change an edge that is not the vertex's own while the walk is under way.
                    const uint32_t x = (v + 3) % max, y = (v + 4) % max;
                    if (graph_is_vertex(g, x) == 1 && graph_is_vertex(g, y) == 1 &&
                        graph_is_edge(g, x, y) != 1)
                        graph_add_edge(g, x, y, 7, "late", nullptr);
                }
                seen[i] += "; ";
            }
            // Recording is switched on for this one call, so the list holds the edges released for
            // vertex 3 and neither the earlier replacements nor the deletion of the graph.
            g_deletions = &deletions[i];
            ASSERT_NE(g->implementation->delete_vertex_edges, nullptr);
            // The destructor is passed explicitly because the table's functions work on the bare
            // store and do not know the one given to graph_new.
            g->implementation->delete_vertex_edges(store, 3, note_edge_delete);
            g_deletions = nullptr;
            seen[i] += observe(g, max);
            graph_delete(g);
        }
        EXPECT_EQ(seen[0], seen[1]) << "seed " << seed;
        EXPECT_EQ(deletions[0].order, deletions[1].order) << "seed " << seed;
    }
}

// The table alone: a snapshot taken with `store` and put back with `load` restores the edges pair
// for pair after further edits, `resize` keeps every edge and admits the new identifiers, and the
// two stores list the same edges in the same order throughout.
TEST(GraphStoresReview, StoreLoadResizeAndTransposeAgreeOnTheTable) {
    constexpr uint32_t kSmall = 7, kLarge = 13;
    std::vector<vertex_t> vertices;
    // The vertices are shared by both stores and all seeds. Each one's identifier equals its
    // index, so the pair given to add_edge matches the ends of the edge record.
    for (uint32_t v = 0; v < kLarge; ++v) vertices.push_back(vertex_new("v", v, nullptr));
    for (unsigned seed = 1; seed <= 10; ++seed) {
        std::string seen[2];
        // The test itself owns the edges. Replacing, removing, loading and deleting a store leave
        // the records alone, so they are released here once both stores are finished with them.
        std::vector<edge_t> made;
        for (int i = 0; i < 2; ++i) {
            graph_implementation_t t =
                i == 0 ? graph_matrix_get_implementation() : graph_list_get_implementation();
            std::mt19937 rng(seed);
            void *a = t->new_(kSmall);
            ASSERT_NE(a, nullptr);
            auto list = [&](void *store) {
                std::string out;
                t->iterate_edges(store, note_edge, &out);
                // dimension and vertex_degree may be missing from a table and are tested before
                // use. If just one of the two stores lacked them, the texts would differ.
                out += "#" + std::to_string(t->dimension ? t->dimension(store) : 0);
                for (uint32_t v = 0; v < kSmall; ++v)
                    if (t->vertex_degree) out += "," + std::to_string(t->vertex_degree(store, v));
                return out + "\n";
            };
            // n limits the identifiers: the small size before the table is enlarged, the large one
            // afterwards. The edge is noted in made before it is stored, so it is released even if
            // a later one takes its place.
            auto add = [&](uint32_t n) {
                const uint32_t x = rng() % n, y = rng() % n;
                edge_t e = edge_new(vertices[x], vertices[y], 1 + rng() % 9, "e", nullptr);
                made.push_back(e);
                t->add_edge(a, x, y, e);
            };
            for (int k = 0; k < 20; ++k) add(kSmall);
            seen[i] += list(a);
            void *snapshot = t->store(a);
            ASSERT_NE(snapshot, nullptr);
            for (int k = 0; k < 10; ++k) {
                add(kSmall);
                // The removed edge is ignored here because made still refers to it.
                t->remove_edge(a, rng() % kSmall, rng() % kSmall);
            }
            seen[i] += list(a);
            // The source comes first and the target second: the snapshot is copied over the edited
            // store. The check below compares the two directly, beyond the comparison between
            // stores.
            t->load(snapshot, a);
            seen[i] += list(a);
            EXPECT_EQ(list(a), list(snapshot)) << "seed " << seed;
            t->transpose(a);
            seen[i] += list(a);
            t->resize(a, kLarge);
            // After the enlargement, identifiers 7 to 12 are allowed too. The listing shows their
            // edges, although its degrees still cover the first seven vertices.
            for (int k = 0; k < 10; ++k) add(kLarge);
            seen[i] += list(a);
            t->delete_(snapshot);
            t->delete_(a);
        }
        EXPECT_EQ(seen[0], seen[1]) << "seed " << seed;
        for (edge_t e : made) edge_delete(e);
    }
    for (vertex_t v : vertices) vertex_delete(v);
}

// ----- every algorithm on both stores ------------------------------------------------------------

template <class T>
std::string str(const std::vector<T> &v) {
    // Leaves a comma after each element, so a group holding vertex 0 reads "[0,]" and an empty one
    // "[]". The last test in this file compares against this form.
    std::string out = "[";
    for (const T &x : v) out += std::to_string(x) + ",";
    return out + "]";
}
std::string str(const std::vector<std::vector<uint32_t>> &groups) {
    // Without any group the result is an empty string and not "[]", which is what the last test
    // expects of a graph without vertices.
    std::string out;
    for (const auto &g : groups) out += str(g);
    return out;
}
std::string str(const std::vector<std::pair<uint32_t, uint32_t>> &pairs) {
    std::string out;
    for (const auto &p : pairs)
        out += std::to_string(p.first) + ":" + std::to_string(p.second) + ",";
    return out;
}

// A graph of `slots` slots with holes at 1 and slots / 2, and the given arcs among the others.
graph_t graph_with_holes(graph_implementation_t store, uint32_t slots,
                         const std::vector<gt::Arc> &arcs) {
    graph_t g = graph_new(slots, store, nullptr, nullptr);
    for (uint32_t i = 0; i < slots; ++i) graph_add_vertex(g, "v", nullptr);
    // For the sizes used here, 5 to 10, the second hole is slot 2 to 5. It thus never coincides
    // with slot 1, nor with the first and last slots, which run_algorithm takes as source and
    // sink.
    for (uint32_t hole : {1u, slots / 2}) {
        vertex_t v = graph_remove_vertex(g, hole);
        if (v) vertex_delete(v);
    }
    // Arcs that touch a hole are dropped here, so callers can draw them over all slots without
    // knowing where the holes are.
    for (const gt::Arc &a : arcs)
        if (a.from != 1 && a.to != 1 && a.from != slots / 2 && a.to != slots / 2)
            graph_add_edge(g, a.from, a.to, a.cost, "e", nullptr);
    return g;
}

std::string marks(graph_t g) {
    std::string out;
    // Holes are skipped, and the edge types follow after the vertices, so the text covers what the
    // algorithms leave on both kinds of record.
    for (uint32_t v = 0; v < g->size; ++v) {
        vertex_t x = graph_get_vertex(g, v);
        if (x == nullptr) continue;
        out += std::to_string(vertex_get_parent_identifier(x)) + "@" +
               std::to_string(vertex_get_time_start(x)) + "-" +
               std::to_string(vertex_get_time_stop(x)) + "c" + std::to_string(vertex_get_color(x)) +
               "$" + std::to_string(vertex_get_cost(x)) + " ";
    }
    std::string types;
    graph_iterate_edges(
        g,
        [](edge_t e, void *c) {
            *static_cast<std::string *>(c) += std::to_string(edge_get_type(e));
        },
        &types);
    return out + "t" + types;
}

// Runs algorithm `which` on a fresh graph and returns what it handed back and left in the marks.
std::string run_algorithm(int which, graph_implementation_t store, uint32_t slots,
                          const std::vector<gt::Arc> &arcs) {
    // Each call builds its own graph because the algorithms leave times, colours and costs in the
    // vertices, which would otherwise carry over into the next result.
    graph_t g = graph_with_holes(store, slots, arcs);
    const uint32_t s0 = 0, s1 = slots - 1;
    std::string out = std::to_string(which) + ": ";
    // Cleared after the graph is built, so the code at the end of the text belongs to the
    // algorithm.
    vardelo_errno = NOT_EXCEPTION;
    switch (which) {
        case 0:
            graph_dfs(g, s0);
            break;
        case 1:
            graph_bfs(g, s1);
            break;
        case 2:
            graph_dfs_edges_classification(g);
            break;
        case 3:
            graph_bfs_edges_classification(g);
            break;
        case 4: {
            linked_list_t l = linked_list_new();
            out += std::to_string(graph_topological_sort(g, l));
            // ids() just reads the list, so it is deleted afterwards. Where take_groups() or
            // take_pairs() is used below, the list is released by the helper and must not be
            // deleted again.
            out += str(gt::ids(l));
            linked_list_delete(l);
        } break;
        case 5: {
            linked_list_t l = linked_list_new();
            graph_connected_components(g, l, 0);
            out += str(gt::take_groups(l));
        } break;
        case 6: {
            linked_list_t l = linked_list_new();
            graph_strongly_connected_components(g, l);
            out += str(gt::take_groups(l));
        } break;
        case 7: {
            linked_list_t a = linked_list_new(), b = linked_list_new();
            out += std::to_string(graph_bipartite(g, a, b));
            out += str(gt::ids(a)) + str(gt::ids(b));
            linked_list_delete(a);
            linked_list_delete(b);
        } break;
        case 8: {
            uint32_t x = 0, y = 0;
            out += std::to_string(graph_diameter(g, &x, &y));
            out += " " + std::to_string(x) + " " + std::to_string(y);
        } break;
        case 9:
        case 10: {
            // Both algorithms fill the same kind of tables, distances and parents. Bellman-Ford
            // also returns a value, which goes into the text; Dijkstra returns none.
            gt::OneSource r(slots);
            if (which == 9)
                graph_dijkstra(g, s0, r.distances, r.parents);
            else
                out += std::to_string(graph_bellman_ford(g, s0, r.distances, r.parents));
            out += str(r.values);
            for (uint32_t i = 0; i < slots; ++i) out += std::to_string(r.parent(i)) + ",";
        } break;
        case 11:
        case 12: {
            gt::AllPairs r(slots);
            if (which == 11)
                graph_floyd_warshall(g, r.distances, r.parents);
            else
                out += std::to_string(graph_johnson(g, r.distances, r.parents));
            out += str(r.values);
            for (uint32_t i = 0; i < slots; ++i)
                for (uint32_t j = 0; j < slots; ++j) out += std::to_string(r.parent(i, j)) + ",";
        } break;
        case 13: {
            linked_list_t l = linked_list_new();
            out += std::to_string(graph_prim(g, s0, l));
            out += str(gt::take_pairs(l));
        } break;
        case 14: {
            // This algorithm receives the address of the list and supplies it itself. The pointer
            // may still be null afterwards, so it is tested before reading and deleting.
            linked_list_t l = nullptr;
            out += std::to_string(graph_kruskal(g, s0, &l));
            if (l) {
                out += str(gt::ids(l));
                linked_list_delete(l);
            }
        } break;
        case 15:
        case 16: {
            gt::FlowTable f(slots);
            out += std::to_string(which == 15 ? graph_ford_fulkerson(g, s0, s1, f.table)
                                              : graph_edmonds_karp(g, s0, s1, f.table));
            out += str(f.values);
        } break;
        case 17: {
            linked_list_t l = linked_list_new();
            graph_articulation_points(g, l);
            out += str(gt::ids(l));
            linked_list_delete(l);
        } break;
        case 18: {
            linked_list_t l = linked_list_new();
            graph_biconex_components(g, l);
            out += str(gt::take_groups(l));
        } break;
        case 19: {
            linked_list_t l = linked_list_new();
            graph_cycles(g, l);
            out += str(gt::take_groups(l));
        } break;
        case 20: {
            linked_list_t l = linked_list_new();
            graph_bridges(g, l);
            out += str(gt::take_pairs(l));
        } break;
    }
    // The marks are read while the graph still exists, after the switch has collected the direct
    // results.
    out += " e=" + std::to_string(vardelo_errno) + " " + marks(g);
    graph_delete(g);
    return out;
}

// The report and trace lines of the graph core and the algorithms; the stores' own lines
// (the matrix and its dense matrix trace every cell) are left out.
std::vector<std::string> algorithm_lines(const vt::LogCapture &log) {
    // Addresses differ from run to run, so each is replaced by a fixed word before the lines are
    // compared. The expression is static because the function is called for every algorithm, and
    // building it is costly.
    static const std::regex address("0x[0-9a-f]+");
    std::vector<std::string> out;
    for (const std::string &line : log.lines())
        if (line.find("matrix") == std::string::npos &&
            line.find("[graph list") == std::string::npos &&
            line.find("src/graph_list") == std::string::npos)
            out.push_back(std::regex_replace(line, address, "ADDR"));
    return out;
}

TEST(GraphStoresReview, EveryAlgorithmGivesTheSameResultsOnBothStores) {
    for (bool with_log : {false, true}) {
        for (unsigned seed = 1; seed <= 10; ++seed) {
            std::mt19937 rng(seed);
            // Sizes run from 5 to 10 slots. Odd seeds give directed graphs, even seeds undirected
            // ones in which each edge is present in both directions.
            const uint32_t slots = 5 + seed % 6;
            const bool undirected = seed % 2 == 0;
            std::vector<gt::Arc> arcs =
                undirected ? gt::symmetric(gt::random_edges(rng, slots, 0.35, 1, 9))
                           : gt::random_arcs(rng, slots, 0.25, -2, 9);
            if (!undirected)
                for (gt::Arc &a : arcs) a.cost = std::abs(a.cost) + (seed % 3 == 0 ? -1 : 0);
            // The bound matches the last case of run_algorithm. A new case there is not run until
            // this number is raised.
            for (int which = 0; which <= 20; ++which) {
                std::string result[2];
                std::vector<std::string> lines[2];
                for (int i = 0; i < 2; ++i) {
                    std::unique_ptr<vt::LogCapture> log;
                    if (with_log) log = std::make_unique<vt::LogCapture>();
                    // The shared generator is reset for each store, since the component sort draws
                    // its pivots from it and a different sequence could change the order of ties.
                    srand(seed);
                    result[i] = run_algorithm(which,
                                              i == 0 ? graph_matrix_get_implementation()
                                                     : graph_list_get_implementation(),
                                              slots, arcs);
                    // The lines are copied out before the capture goes out of scope. In the pass
                    // without a log both vectors stay empty and compare equal.
                    if (log) lines[i] = algorithm_lines(*log);
                }
                EXPECT_EQ(result[0], result[1])
                    << "algorithm " << which << " seed " << seed << (with_log ? " with a log" : "");
                EXPECT_EQ(lines[0], lines[1]) << "algorithm " << which << " seed " << seed;
            }
        }
    }
}

// ----- map lookup, stoppable walks, ready callbacks, the log on standard error
// --------------------

TEST(ConveniencesReview, MapLookupAgreesWithStdMapAndAnAbsenceIsNoRefusal) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 rng(seed);
        hash_map_t map = hash_map_new();
        std::map<intptr_t, intptr_t> model;
        for (int i = 0; i < 600; ++i) {
            const intptr_t k = static_cast<intptr_t>(rng() % 60);
            switch (rng() % 3) {
                case 0:
                    // The value depends on the step as well as on the key, so a put that failed to
                    // replace an older value would be noticed by the next lookup.
                    hash_map_put(map, K(k), K(k * 7 + i), vt::compare_ints, nullptr);
                    model[k] = k * 7 + i;
                    break;
                case 1:
                    // Removing from an empty map is a refusal, unlike removing an absent key, so
                    // the call is left out while the model is empty.
                    if (!model.empty()) hash_map_remove_key(map, K(k), vt::compare_ints, nullptr);
                    model.erase(k);
                    break;
                case 2: {
                    // Stored values are not negative, so a lookup that claimed a hit without
                    // writing the value would leave -5 and fail the comparison.
                    void *value = K(-5);
                    vt::LogCapture log;
                    vardelo_errno = NOT_EXCEPTION;
                    const int32_t found =
                        hash_map_get(map, K(k), vt::compare_ints, nullptr, &value);
                    EXPECT_EQ(found, model.count(k) ? 1 : 0) << k;
                    if (found == 1) {
                        EXPECT_EQ(V(value), model[k]);
                    }
                    // Quiet misses are off here: the lookup itself never reports an absence.
                    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
                    EXPECT_EQ(log.reports(), 0);
                } break;
            }
        }
        hash_map_delete(map);
    }
    void *value = nullptr;
    EXPECT_EQ(refusal([&] {
                  // A null map answers -1, which keeps this refusal apart from 0, the answer for
                  // an absent key.
                  EXPECT_EQ(hash_map_get(nullptr, K(1), vt::compare_ints, nullptr, &value), -1);
              }).first,
              NULL_POINTER);
}

struct StopAfter {
    size_t limit;
    std::vector<intptr_t> seen;
};
int32_t stop_after(void *key, void *context) {
    auto *s = static_cast<StopAfter *>(context);
    s->seen.push_back(V(key));
    // A result other than 0 ends the walk. The current key has been noted by then, so a limit of 1
    // gives one key and not none.
    return s->seen.size() >= s->limit ? 1 : 0;
}

TEST(ConveniencesReview, StoppableWalksVisitThePrefixOfTheOrderAndSayWhetherTheyStopped) {
    std::mt19937 rng(5);
    // Two models are kept because the B-tree is filled with repeats allowed, while the other kinds
    // hold each key once.
    std::set<intptr_t> model;
    std::multiset<intptr_t> with_repeats;
    red_black_tree_t rb = red_black_tree_new(K(500));
    avl_tree_t avl = avl_tree_new(K(500));
    treap_tree_t treap = treap_tree_new(K(500));
    splay_tree_t splay = splay_tree_new(K(500));
    binary_search_tree_t bst = binary_search_tree_new(K(500));
    scapegoat_tree_t sg = scapegoat_tree_new(0.7);
    scapegoat_tree_insert(sg, K(500), vt::compare_ints, nullptr);
    b_tree_t bt = b_tree_new(3);
    b_tree_insert(bt, K(500), vt::compare_ints, nullptr, 1);
    model.insert(500);
    with_repeats.insert(500);
    for (int i = 0; i < 400; ++i) {
        const intptr_t k = static_cast<intptr_t>(rng() % 1000);
        red_black_tree_insert(&rb, K(k), vt::compare_ints, nullptr, 1);
        avl_tree_insert(&avl, K(k), vt::compare_ints, nullptr, 1);
        treap_tree_insert(&treap, K(k), vt::compare_ints, nullptr, 1);
        splay_tree_t r = splay_tree_insert(splay, K(k), vt::compare_ints, nullptr);
        // The handle follows the root that splaying has moved; the walk below has to start there
        // to reach all keys.
        if (r != nullptr) splay = splay_tree_get_root(r);
        binary_search_tree_insert(bst, K(k), vt::compare_ints, nullptr);
        scapegoat_tree_insert(sg, K(k), vt::compare_ints, nullptr);
        b_tree_insert(bt, K(k), vt::compare_ints, nullptr, 1);
        model.insert(k);
        with_repeats.insert(k);
    }
    const std::vector<intptr_t> order(model.begin(), model.end());
    const std::vector<intptr_t> order_with_repeats(with_repeats.begin(), with_repeats.end());
    struct Walk {
        const char *kind;
        std::function<int32_t(StopAfter *)> run;
        const std::vector<intptr_t> *expected;
    };
    const std::vector<Walk> walks = {
        {"red-black", [&](StopAfter *c) { return red_black_tree_inorder_until(rb, stop_after, c); },
         &order},
        {"avl", [&](StopAfter *c) { return avl_tree_inorder_until(avl, stop_after, c); }, &order},
        {"treap", [&](StopAfter *c) { return treap_tree_inorder_until(treap, stop_after, c); },
         &order},
        {"splay", [&](StopAfter *c) { return splay_tree_inorder_until(splay, stop_after, c); },
         &order},
        {"bst", [&](StopAfter *c) { return binary_search_tree_inorder_until(bst, stop_after, c); },
         &order},
        {"engine", [&](StopAfter *c) { return binary_tree_inorder_until(bst, stop_after, c); },
         &order},
        {"scapegoat", [&](StopAfter *c) { return scapegoat_tree_inorder_until(sg, stop_after, c); },
         &order},
        {"b-tree", [&](StopAfter *c) { return b_tree_inorder_until(bt, stop_after, c); },
         &order_with_repeats},
    };
    for (const Walk &w : walks) {
        // The limits cover the first keys, a place in the middle, and both sides of the end: one
        // before the last key, the last key itself, and a limit beyond the number of keys.
        for (size_t limit : {size_t{1}, size_t{2}, size_t{37}, w.expected->size() - 1,
                             w.expected->size(), w.expected->size() + 5}) {
            StopAfter c{limit, {}};
            const int32_t stopped = w.run(&c);
            const size_t n = std::min(limit, w.expected->size());
            EXPECT_EQ(c.seen, std::vector<intptr_t>(w.expected->begin(),
                                                    w.expected->begin() + static_cast<long>(n)))
                << w.kind << " limit " << limit;
            // Stopping at the very last key still counts as stopped, although nothing was left to
            // visit. With 300 keys, a limit of 300 gives 1 and a limit of 305 gives 0.
            EXPECT_EQ(stopped, limit <= w.expected->size() ? 1 : 0) << w.kind << " limit " << limit;
        }
    }
    std::vector<void *> all;
    b_tree_inorder(bt, vt::record_key, &all);
    EXPECT_EQ(vt::values(all), order_with_repeats);

    red_black_tree_delete(rb);
    avl_tree_delete(avl);
    treap_tree_delete(treap);
    splay_tree_delete(splay);
    binary_search_tree_delete(bst);
    scapegoat_tree_delete(sg);
    b_tree_delete(bt);
}

TEST(ConveniencesReview, ReadyCallbacksOrderAndHashAsTheirModels) {
    std::mt19937 rng(9);
    // strcmp promises just the sign of its result, so both sides are reduced to -1, 0 or 1 before
    // they are compared.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (int i = 0; i < 2000; ++i) {
        std::string a, b;
        // Lengths run from 0 to 5, so empty strings and prefixes occur. Bytes above 127 are
        // included because strcmp compares them as unsigned, which a comparison of plain char may
        // get wrong.
        for (unsigned n = rng() % 6; n > 0; --n) a.push_back(static_cast<char>(1 + rng() % 255));
        for (unsigned n = rng() % 6; n > 0; --n) b.push_back(static_cast<char>(1 + rng() % 255));
        // Two random strings are seldom equal, so a quarter of the pairs is made equal on purpose.
        if (rng() % 4 == 0) b = a;
        EXPECT_EQ(sign(vardelo_compare_strings(a.data(), b.data(), nullptr)),
                  sign(strcmp(a.c_str(), b.c_str())));
        const intptr_t x = static_cast<intptr_t>(rng()) - (1 << 30),
                       y = static_cast<intptr_t>(rng()) - (1 << 30);
        EXPECT_EQ(sign(vardelo_compare_integers(K(x), K(y), nullptr)), sign((x > y) - (x < y)));
        const int32_t h = vardelo_hash_string(a.data(), nullptr);
        EXPECT_GE(h, 0);
        // The copy has the same content at another address, so equal results show that the hash
        // depends on the characters and not on the pointer.
        EXPECT_EQ(h, vardelo_hash_string(std::string(a).data(), nullptr));
    }
    // The difference of these two values does not fit into the type. A comparison by subtraction
    // would overflow and could return the wrong sign.
    EXPECT_EQ(sign(vardelo_compare_integers(K(INTPTR_MIN), K(INTPTR_MAX), nullptr)), -1);
    EXPECT_EQ(sign(vardelo_compare_integers(K(INTPTR_MAX), K(INTPTR_MIN), nullptr)), 1);

    // As the set's bucket callback, with the set itself as the hash context.
    hash_set_t set = hash_set_new(13);
    std::set<std::string> model;
    std::vector<std::string> words;
    // 300 words are drawn from 150 possible ones, so at least half of the puts meet a word already
    // present, and the size must match the model without repeats. The list is complete before the
    // first put, so the pointers handed to the set stay valid.
    for (int i = 0; i < 300; ++i) words.push_back("w" + std::to_string(rng() % 150));
    for (std::string &w : words) {
        const int32_t bucket = vardelo_hash_string(w.data(), set);
        EXPECT_GE(bucket, 0);
        // With the set as context, the hash is reduced to its number of buckets, here 0 to 12.
        EXPECT_LT(bucket, 13);
        hash_set_put(set, w.data(), vardelo_hash_string, set, vardelo_compare_strings, nullptr);
        model.insert(w);
    }
    EXPECT_EQ(hash_set_get_size(set), static_cast<int32_t>(model.size()));
    for (const std::string &w : model) {
        // The lookup goes through a copy, so it can succeed only if words are compared by content
        // and not by address.
        std::string copy = w;
        EXPECT_EQ(hash_set_contains(set, copy.data(), vardelo_hash_string, set,
                                    vardelo_compare_strings, nullptr),
                  1);
    }
    hash_set_delete(set);
}

TEST(ConveniencesReview, DetachingALogOnStandardErrorLeavesStandardErrorOpen) {
    // The statement runs in a child process, so closing standard error or leaving through _exit
    // does not affect the test program. fcntl returns -1 for a closed descriptor. The pattern asks
    // for both messages in this order and lets line breaks stand between them.
    EXPECT_EXIT(
        {
            _vardelo_init(stderr);
            _vardelo_destroy();
            const bool open = fcntl(2, F_GETFD) != -1;
            fprintf(stderr, "still here\n");
            fflush(stderr);
            _exit(open && !ferror(stderr) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "destroying logger\n(.|\n)*still here");
}

// Under quiet misses a call given valid arguments writes no report, the reports of the library's
// own inner calls included: the components of a graph of one vertex are that vertex, found
// without a word. The component sort is handed fewer than two identifiers and refuses
// (src/sort, the size check of checked_sort), and that report reaches the caller of
// graph_strongly_connected_components even with the switch on (src/graph_connectivity.cpp,
// the quick_sort call).
TEST(QuietMissesReview, ComponentsOfAOneVertexGraphAreFoundSilently) {
    Quiet quiet;
    for (uint32_t vertices : {0u, 1u}) {
        graph_t g = graph_new(4, graph_list_get_implementation(), nullptr, nullptr);
        for (uint32_t v = 0; v < vertices; ++v) graph_add_vertex(g, "v", nullptr);
        linked_list_t l = linked_list_new();
        const auto [code, reports] = refusal([&] { graph_strongly_connected_components(g, l); });
        // The helper also releases the list. The expected text is empty for no vertices and a
        // single group for one, so the answer itself is checked along with the silence.
        EXPECT_EQ(str(gt::take_groups(l)), vertices == 0 ? "" : "[0,]");
        EXPECT_EQ(code, NOT_EXCEPTION) << vertices << " vertices";
        EXPECT_EQ(reports, 0) << vertices << " vertices";
        graph_delete(g);
    }
}

}  // namespace
