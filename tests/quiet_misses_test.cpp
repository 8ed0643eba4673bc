// Quiet misses: with the switch on, successful calls of every container write no report line
// and store no code; with it off every stated line is still written; refusals always report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <vardelo/vardelo.h>

#include "support.h"

namespace {

using vt::K;

// Distinct keys 1..n in a shuffled order, and as many absent keys (n+1..2n) for the misses.
std::vector<intptr_t> shuffled(int n, unsigned seed) {
    // The seed fixes the order, so a container sees the same sequence on each run with the same
    // library. For n = 300 the keys are 1 to 300, each once.
    std::vector<intptr_t> keys(n);
    for (int i = 0; i < n; ++i) keys[i] = i + 1;
    std::mt19937 rng(seed);
    std::shuffle(keys.begin(), keys.end(), rng);
    return keys;
}

// The walks are run for the reports they might write, not for the keys, so the visitor does
// nothing.
void ignore_key(void *, void *) {}

// Serves both as the number of keys and as the offset to an absent one: k + 300 lies in 301 to
// 600, outside the keys put in. Calling shuffled with a larger n than this would turn some of the
// expected misses into hits.
constexpr int kKeys = 300;

// One workload per container: puts of many new keys, lookups that hit and that miss, removals
// of present keys (every one, for the trees; and of absent ones where the answer is 0 rather
// than a refusal), walks and the release. Every call in it succeeds.
struct Workload {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    std::function<void(const std::vector<intptr_t> &)> run;
};

// Runs the shared sequence for the search trees, with the differences between their interfaces
// hidden in the callables. Tree is passed by value: trees whose root may change pass a pointer to
// the caller's handle, so that a new root is seen by the next step, while the scapegoat tree
// passes the handle itself.
template <typename Tree, typename Insert, typename Search, typename Remove, typename Walk,
          typename Release>
void tree_workload(Tree tree, const std::vector<intptr_t> &keys, Insert insert, Search search,
                   Remove remove, Walk walk, Release release) {
    for (intptr_t k : keys) insert(tree, k);
    for (intptr_t k : keys) {
        EXPECT_TRUE(search(tree, k));
        // The result is checked here, while silence is checked by the test that runs the workload.
        // A miss has to be an ordinary answer, not a refusal.
        EXPECT_FALSE(search(tree, k + kKeys));
    }
    walk(tree);
    // Every key the workload put goes again (a tree made with a first key keeps that one).
    for (intptr_t k : keys) remove(tree, k);
    // By now a tree made with a first key holds just that one, and the scapegoat tree holds none,
    // so the release is exercised on a nearly or fully emptied tree.
    release(tree);
}

// Builds a new list on each call, and the position in it is the test parameter. Each entry creates
// and releases its own container, so entries share no state and can run in any order.
std::vector<Workload> workloads() {
    auto cmp = vardelo_compare_integers;
    return {
        {"binary_search_tree",
         [cmp](const std::vector<intptr_t> &keys) {
             // The constructor needs a first key, so keys[0] goes there and the remaining 299 to
             // the shared sequence. Passing the whole list would insert keys[0] a second time and
             // then remove it too.
             binary_search_tree_t t = binary_search_tree_new(K(keys[0]));
             tree_workload(
                 &t, std::vector<intptr_t>(keys.begin() + 1, keys.end()),
                 [cmp](binary_search_tree_t *t, intptr_t k) {
                     binary_search_tree_insert(*t, K(k), cmp, nullptr);
                 },
                 [cmp](binary_search_tree_t *t, intptr_t k) {
                     return binary_search_tree_search(*t, K(k), cmp, nullptr) != nullptr;
                 },
                 [cmp](binary_search_tree_t *t, intptr_t k) {
                     // Removal unlinks the node and hands it back through `gone`; the caller must
                     // then release it, or it would leak. The tree is passed by address because
                     // removing the root changes the handle.
                     binary_search_tree_node_t gone = nullptr;
                     binary_search_tree_remove(t, K(k), cmp, nullptr, &gone);
                     binary_search_tree_delete_node(gone);
                 },
                 [](binary_search_tree_t *t) {
                     binary_search_tree_inorder(*t, ignore_key, nullptr);
                 },
                 [](binary_search_tree_t *t) { binary_search_tree_delete(*t); });
         }},
        {"avl_tree",
         [cmp](const std::vector<intptr_t> &keys) {
             // Both insertion and removal take the address of the handle, since rebalancing can
             // put another node at the root. The walk, search and release take the current root by
             // value.
             avl_tree_t t = avl_tree_new(K(keys[0]));
             tree_workload(
                 &t, std::vector<intptr_t>(keys.begin() + 1, keys.end()),
                 [cmp](avl_tree_t *t, intptr_t k) { avl_tree_insert(t, K(k), cmp, nullptr, 1); },
                 [cmp](avl_tree_t *t, intptr_t k) {
                     return avl_tree_search(*t, K(k), cmp, nullptr) != nullptr;
                 },
                 [cmp](avl_tree_t *t, intptr_t k) { avl_tree_remove(t, K(k), cmp, nullptr, 1); },
                 [](avl_tree_t *t) { avl_tree_inorder(*t, ignore_key, nullptr); },
                 [](avl_tree_t *t) { avl_tree_delete(*t); });
         }},
        {"red_black_tree",
         [cmp](const std::vector<intptr_t> &keys) {
             // As with the AVL tree, recolouring and rotation may replace the root, so the
             // changing calls receive the handle's address.
             red_black_tree_t t = red_black_tree_new(K(keys[0]));
             tree_workload(
                 &t, std::vector<intptr_t>(keys.begin() + 1, keys.end()),
                 [cmp](red_black_tree_t *t, intptr_t k) {
                     red_black_tree_insert(t, K(k), cmp, nullptr, 1);
                 },
                 [cmp](red_black_tree_t *t, intptr_t k) {
                     return red_black_tree_search(*t, K(k), cmp, nullptr) != nullptr;
                 },
                 [cmp](red_black_tree_t *t, intptr_t k) {
                     red_black_tree_remove(t, K(k), cmp, nullptr, 1);
                 },
                 [](red_black_tree_t *t) { red_black_tree_inorder(*t, ignore_key, nullptr); },
                 [](red_black_tree_t *t) { red_black_tree_delete(*t); });
         }},
        {"splay_tree",
         [cmp](const std::vector<intptr_t> &keys) {
             // Insertion and removal return the root to use from then on, and the lambdas store it
             // through the pointer. Dropping that result would leave the handle on a node that is
             // no longer the root, or that has been released.
             splay_tree_t t = splay_tree_new(K(keys[0]));
             tree_workload(
                 &t, std::vector<intptr_t>(keys.begin() + 1, keys.end()),
                 [cmp](splay_tree_t *t, intptr_t k) {
                     *t = splay_tree_insert(*t, K(k), cmp, nullptr);
                 },
                 [cmp](splay_tree_t *t, intptr_t k) {
                     return splay_tree_search(*t, K(k), cmp, nullptr) != nullptr;
                 },
                 [cmp](splay_tree_t *t, intptr_t k) {
                     *t = splay_tree_remove(*t, K(k), cmp, nullptr);
                 },
                 [](splay_tree_t *t) { splay_tree_inorder(*t, ignore_key, nullptr); },
                 [](splay_tree_t *t) { splay_tree_delete(*t); });
         }},
        {"treap_tree",
         [cmp](const std::vector<intptr_t> &keys) {
             // Rotations driven by node priorities can move a new node up to the root, hence the
             // address in the calls that change the tree.
             treap_tree_t t = treap_tree_new(K(keys[0]));
             tree_workload(
                 &t, std::vector<intptr_t>(keys.begin() + 1, keys.end()),
                 [cmp](treap_tree_t *t, intptr_t k) {
                     treap_tree_insert(t, K(k), cmp, nullptr, 1);
                 },
                 [cmp](treap_tree_t *t, intptr_t k) {
                     return treap_tree_search(*t, K(k), cmp, nullptr) != nullptr;
                 },
                 [cmp](treap_tree_t *t, intptr_t k) {
                     treap_tree_remove(t, K(k), cmp, nullptr, 1);
                 },
                 [](treap_tree_t *t) { treap_tree_inorder(*t, ignore_key, nullptr); },
                 [](treap_tree_t *t) { treap_tree_delete(*t); });
         }},
        {"scapegoat_tree",
         [cmp](const std::vector<intptr_t> &keys) {
             // This tree starts without a key, so all 300 are inserted and all 300 removed. Its
             // handle stays the same throughout, which is why it can be passed by value.
             scapegoat_tree_t t = scapegoat_tree_new(0.7);
             tree_workload(
                 t, keys,
                 [cmp](scapegoat_tree_t t, intptr_t k) {
                     scapegoat_tree_insert(t, K(k), cmp, nullptr);
                 },
                 [cmp](scapegoat_tree_t t, intptr_t k) {
                     return scapegoat_tree_search(t, K(k), cmp, nullptr) != nullptr;
                 },
                 [cmp](scapegoat_tree_t t, intptr_t k) {
                     scapegoat_tree_remove(t, K(k), cmp, nullptr);
                 },
                 [](scapegoat_tree_t t) { scapegoat_tree_inorder(t, ignore_key, nullptr); },
                 [](scapegoat_tree_t t) { scapegoat_tree_delete(t); });
         }},
        {"hash_map",
         [cmp](const std::vector<intptr_t> &keys) {
             hash_map_t map = hash_map_new();
             // The value is ten times the key, so key and value differ for every entry.
             for (intptr_t k : keys) hash_map_put(map, K(k), K(k * 10), cmp, nullptr);
             for (intptr_t k : keys) {
                 void *value = nullptr;
                 EXPECT_EQ(hash_map_get(map, K(k), cmp, nullptr, &value), 1);
                 // An absent key gives 0, not the -1 of a refusal such as a null map, so it counts
                 // as a successful call and must be silent.
                 EXPECT_EQ(hash_map_get(map, K(k + kKeys), cmp, nullptr, &value), 0);
                 EXPECT_EQ(hash_map_contains_key(map, K(k + kKeys), cmp, nullptr), 0);
             }
             hash_map_iterate_keys(map, ignore_key, nullptr);
             // Half the keys, 150 of them, are each removed twice: the first call finds the key
             // and gives 1, the second gives 0. The other 150 stay for hash_map_delete to release.
             for (size_t i = 0; i < keys.size() / 2; ++i) {
                 EXPECT_EQ(hash_map_remove_key(map, K(keys[i]), cmp, nullptr), 1);
                 EXPECT_EQ(hash_map_remove_key(map, K(keys[i]), cmp, nullptr), 0);
             }
             hash_map_delete(map);
         }},
        {"hash_set",
         [cmp](const std::vector<intptr_t> &keys) {
             hash_set_t set = hash_set_new(17);
             // The divisor must agree with the 17 given to hash_set_new: the keys are positive, so
             // the results lie in 0 to 16. With 300 keys over 17 values many collide, so lookups
             // also have to go past keys that do not match.
             auto hash = [](void *key, void *) { return int32_t(vt::V(key) % 17); };
             for (intptr_t k : keys) hash_set_put(set, K(k), hash, nullptr, cmp, nullptr);
             for (intptr_t k : keys) {
                 EXPECT_EQ(hash_set_contains(set, K(k), hash, nullptr, cmp, nullptr), 1);
                 EXPECT_EQ(hash_set_contains(set, K(k + kKeys), hash, nullptr, cmp, nullptr), 0);
             }
             for (size_t i = 0; i < keys.size() / 2; ++i) {
                 // The first call removes the key and the second finds it gone. Neither result is
                 // looked at here; a report from the second call would fail the test through the
                 // log.
                 hash_set_remove(set, K(keys[i]), hash, nullptr, cmp, nullptr);
                 hash_set_remove(set, K(keys[i]), hash, nullptr, cmp, nullptr);
             }
             hash_set_iterate(set, ignore_key, nullptr);
             hash_set_delete(set);
         }},
        {"skip_list",
         [cmp](const std::vector<intptr_t> &keys) {
             skip_list_t list = skip_list_new(12);
             // The list is filled in shuffled order, so insertions land at the front, in the
             // middle and at the end.
             for (intptr_t k : keys) skip_list_insert(list, K(k), cmp, nullptr);
             for (intptr_t k : keys) {
                 EXPECT_NE(skip_list_search(list, K(k), cmp, nullptr), nullptr);
                 EXPECT_EQ(skip_list_search(list, K(k + kKeys), cmp, nullptr), nullptr);
                 // For a key that is present the lower bound has to exist, even for the largest,
                 // 300, which has nothing after it.
                 EXPECT_NE(skip_list_lower_bound(list, K(k), cmp, nullptr), nullptr);
             }
             for (size_t i = 0; i < keys.size() / 2; ++i) {
                 skip_list_remove(list, K(keys[i]), cmp, nullptr);
                 // The repeated removal is a miss, which must be as quiet as the removal that
                 // succeeds.
                 skip_list_remove(list, K(keys[i]), cmp, nullptr);
             }
             skip_list_iterate(list, ignore_key, nullptr);
             skip_list_delete(list);
         }},
        {"b_tree",
         [cmp](const std::vector<intptr_t> &keys) {
             b_tree_t tree = b_tree_new(3);
             for (intptr_t k : keys) b_tree_insert(tree, K(k), cmp, nullptr, 0);
             for (intptr_t k : keys) {
                 EXPECT_NE(b_tree_search(tree, K(k), cmp, nullptr), nullptr);
                 EXPECT_EQ(b_tree_search(tree, K(k + kKeys), cmp, nullptr), nullptr);
             }
             b_tree_inorder(tree, ignore_key, nullptr);
             // An absent key is tried before each real removal, so misses occur at every size from
             // 300 down to 1. The last pass leaves the tree empty, which the insertions after the
             // loop depend on.
             for (intptr_t k : keys) {
                 EXPECT_EQ(b_tree_remove(tree, K(k + kKeys), cmp, nullptr), 0);
                 EXPECT_EQ(b_tree_remove(tree, K(k), cmp, nullptr), 1);
             }
             // Emptied by removals: an insertion still finds nothing to look through.
             for (intptr_t k : keys) b_tree_insert(tree, K(k), cmp, nullptr, 0);
             b_tree_delete(tree);
         }},
        {"linked_list",
         [cmp](const std::vector<intptr_t> &keys) {
             linked_list_t list = linked_list_new();
             for (intptr_t k : keys) linked_list_push_back(list, K(k));
             for (intptr_t k : keys) {
                 EXPECT_NE(linked_list_search_key(list, K(k), cmp, nullptr), nullptr);
                 // A miss has to look at the whole list before it can answer, while the hit above
                 // can stop early.
                 EXPECT_EQ(linked_list_search_key(list, K(k + kKeys), cmp, nullptr), nullptr);
             }
             // Both directions are walked because a singly linked list has no links to follow
             // backward, so order -1 takes other work than order 1.
             linked_list_iterate(list, ignore_key, nullptr, 1);
             linked_list_iterate(list, ignore_key, nullptr, -1);
             // The removals that follow run on the reversed list, so they also depend on the links
             // and ends the reversal has left.
             linked_list_reverse(list);
             for (size_t i = 0; i < keys.size() / 2; ++i)
                 linked_list_remove_key(list, K(keys[i]), cmp, nullptr, 1);
             linked_list_delete(list);
         }},
        {"doubly_linked_list",
         [cmp](const std::vector<intptr_t> &keys) {
             // The same steps as for the singly linked list, here with two links per node to keep
             // in agreement through the reversal and the removals.
             doubly_linked_list_t list = doubly_linked_list_new();
             for (intptr_t k : keys) doubly_linked_list_push_back(list, K(k));
             for (intptr_t k : keys) {
                 EXPECT_NE(doubly_linked_list_search_key(list, K(k), cmp, nullptr), nullptr);
                 EXPECT_EQ(doubly_linked_list_search_key(list, K(k + kKeys), cmp, nullptr),
                           nullptr);
             }
             doubly_linked_list_iterate(list, ignore_key, nullptr, 1);
             doubly_linked_list_iterate(list, ignore_key, nullptr, -1);
             doubly_linked_list_reverse(list);
             for (size_t i = 0; i < keys.size() / 2; ++i)
                 doubly_linked_list_remove_key(list, K(keys[i]), cmp, nullptr, 1);
             doubly_linked_list_delete(list);
         }},
        {"trie",
         [](const std::vector<intptr_t> &keys) {
             // Writes the number in base 26, lowest digit first, with a to z as digits: 26 gives
             // "ab" and 27 gives "bb". The last letter is the highest digit and never 'a', so
             // different keys give different words. Zero would give an empty word, but the keys
             // start at 1.
             auto word = [](intptr_t k) {
                 std::string w;
                 for (; k > 0; k /= 26) w += char('a' + k % 26);
                 return w;
             };
             trie_tree_t trie = trie_new(nullptr);
             for (intptr_t k : keys) trie_insert(trie, word(k).c_str(), K(k));
             for (intptr_t k : keys) {
                 EXPECT_EQ(trie_search(trie, word(k).c_str()), K(k));
                 // Absent by length: 300 is below 26 * 26 = 676, so no stored word has more than
                 // two letters, while this one has at least three.
                 EXPECT_EQ(trie_search(trie, (word(k) + "zz").c_str()), nullptr);
             }
             trie_preorder(trie, ignore_key, nullptr);
             // Removing an absent word is a refusal, reported also under quiet misses.
             for (size_t i = 0; i < keys.size() / 2; ++i) trie_remove(trie, word(keys[i]).c_str());
             trie_delete(trie);
         }},
        {"tree",
         [](const std::vector<intptr_t> &keys) {
             tree_t root = tree_new(K(0), 1);
             std::vector<tree_t> nodes{root};
             for (intptr_t k : keys) {
                 tree_t child = tree_new(K(k), 1);
                 // Gives each node up to three children in order of creation. With 1, 2 or 3 nodes
                 // the index is 0, so the root takes the first three; with 4 nodes it is 1, and
                 // the first child becomes the next parent.
                 tree_add_child(nodes[(nodes.size() - 1) / 3], child);
                 nodes.push_back(child);
             }
             tree_dfs_iterate(root, ignore_key, nullptr);
             tree_delete(root);
         }},
    };
}

// The parameter is an index into workloads(), not the workload itself, so each test builds its own
// copy.
class QuietMisses : public ::testing::TestWithParam<int> {
protected:
    // The switch belongs to the thread and outlives a test, so it is turned off here even when the
    // body has left early. Otherwise later tests on this thread would run quiet.
    void TearDown() override { vardelo_set_quiet_misses(0); }
};

TEST(QuietMissesSwitch, IsOffByDefaultAndPerThread) {
    EXPECT_EQ(vardelo_get_quiet_misses(), 0);
    // Any setting other than zero is read back as 1: the switch keeps on or off, not the number.
    vardelo_set_quiet_misses(7);
    EXPECT_EQ(vardelo_get_quiet_misses(), 1);
    int other = -1;
    // The new thread reads 0 while this one has the switch on. The join makes the read of `other`
    // below well defined, and the starting -1 would show that the thread had not written it.
    std::thread([&other] { other = vardelo_get_quiet_misses(); }).join();
    EXPECT_EQ(other, 0);
    // This test does not use the fixture, so it has to turn the switch off itself.
    vardelo_set_quiet_misses(0);
    EXPECT_EQ(vardelo_get_quiet_misses(), 0);
}

TEST_P(QuietMisses, SuccessfulCallsWriteNothingAndStoreNothing) {
    const Workload w = workloads()[size_t(GetParam())];
    SCOPED_TRACE(w.name);
    vt::LogCapture log;
    vardelo_set_quiet_misses(1);
    // Successful calls are expected to leave the code untouched, so an older value would survive
    // the run and look like a failure. After this reset, anything else found at the end was stored
    // during the workload.
    vardelo_errno = NOT_EXCEPTION;
    // Adding the index gives each container its own insertion order, still the same from run to
    // run.
    w.run(shuffled(kKeys, 1234u + unsigned(GetParam())));
    // Read straight after the run, before another library call could change it.
    const int code = vardelo_errno;
    vardelo_set_quiet_misses(0);
    // Trace lines (the AVL tree's, the general tree's) are not reports and stay.
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{});
    EXPECT_EQ(code, NOT_EXCEPTION);
}

// The range leaves out its upper end, so with 14 workloads the indices are 0 to 13. Taking the
// size from the list means a new workload gets its test without a change here.
INSTANTIATE_TEST_SUITE_P(EveryContainer, QuietMisses, ::testing::Range(0, int(workloads().size())),
                         [](const auto &info) {
                             return std::string(workloads()[size_t(info.param)].name);
                         });

}  // namespace

namespace {

// A step measured once with the switch off and once with it on, on fresh structures each time.
struct Measured {
    // The defaults describe a step that did nothing, so a scenario that never ran its step would
    // fail the check for a code with the switch off.
    int reports = 0;
    int code = NOT_EXCEPTION;
};
using Measure = std::function<void(const std::function<void()> &step)>;

// The entries below are filled by position, so the order of these fields matters: the two counts
// are plain ints, and swapping them would still compile.
struct StatedLines {
    const char *name;
    // Has to call the Measure it is given exactly once. A second call would overwrite the result
    // of the first.
    std::function<void(const Measure &)> scenario;  // sets up, measures one step, cleans up
    int loud_reports;                               // with the switch off
    int quiet_reports;                              // with it on: 0 unless a real refusal
    int quiet_code;
};

// Turns a scenario into one result by handing it a callback that wraps its step. The scenario
// decides when the step runs; the callback sets the switch, runs the step and notes the outcome.
Measured measure(const StatedLines &c, bool quiet) {
    Measured out;
    c.scenario([&](const std::function<void()> &step) {
        // The capture lives only as long as the callback, so lines written while the scenario sets
        // up or cleans up are not counted.
        vt::LogCapture log;
        vardelo_set_quiet_misses(quiet ? 1 : 0);
        vardelo_errno = NOT_EXCEPTION;
        step();
        // The code is taken before the switch is turned off, so it belongs to the step. Turning it
        // off here also means that the cleanup runs with the usual reporting.
        out.code = vardelo_errno;
        vardelo_set_quiet_misses(0);
        out.reports = log.reports();
    });
    return out;
}

intptr_t probe_value(void *value) {
    return vt::V(value);
}

// Each entry pairs a scenario with the exact number of lines its step writes, so both a lost line
// and an extra one fail. Only the call under study goes inside m; building and releasing stay
// outside, since they may write lines of their own.
std::vector<StatedLines> stated_lines() {
    auto cmp = vardelo_compare_integers;
    return {
        {"engine search of an absent key",
         [cmp](const Measure &m) {
             binary_search_tree_t t = binary_search_tree_new(K(2));
             binary_search_tree_insert(t, K(1), cmp, nullptr);
             // The expectation sits inside the step, so the result is checked with the switch off
             // and on: quietness must not change the answer.
             m([&] { EXPECT_EQ(binary_search_tree_search(t, K(7), cmp, nullptr), nullptr); });
             binary_search_tree_delete(t);
         },
         1, 0, NOT_EXCEPTION},
        {"release of a tree of three nodes",
         [cmp](const Measure &m) {
             binary_search_tree_t t = binary_search_tree_new(K(2));
             binary_search_tree_insert(t, K(1), cmp, nullptr);
             binary_search_tree_insert(t, K(3), cmp, nullptr);
             // Here the release is itself the step. Keys 1 and 3 hang below 2, which leaves four
             // empty child links, the same number as the lines expected with the switch off.
             m([&] { binary_search_tree_delete(t); });
         },
         4, 0, NOT_EXCEPTION},
        {"removal of a root with one child",
         [cmp](const Measure &m) {
             binary_search_tree_t t = binary_search_tree_new(K(2));
             binary_search_tree_insert(t, K(1), cmp, nullptr);
             binary_search_tree_node_t gone = nullptr;
             // The removed node comes back through `gone` and is released after the step, which
             // keeps that release out of the count. The handle goes in by address because the
             // child takes over as root.
             m([&] { binary_search_tree_remove(&t, K(2), cmp, nullptr, &gone); });
             binary_search_tree_delete_node(gone);
             binary_search_tree_delete(t);
         },
         1, 0, NOT_EXCEPTION},
        {"red-black insertion reading an absent uncle",
         [cmp](const Measure &m) {
             red_black_tree_t t = red_black_tree_new(K(10));
             red_black_tree_insert(&t, K(5), cmp, nullptr, 1);
             // The search for 3 misses (one line), the uncle of 5 is absent (one more).
             m([&] { EXPECT_NE(red_black_tree_insert(&t, K(3), cmp, nullptr, 1), nullptr); });
             red_black_tree_delete(t);
         },
         1, 0, NOT_EXCEPTION},
        {"hash map put of a new key",
         [cmp](const Measure &m) {
             hash_map_t map = hash_map_new();
             hash_map_put(map, K(1), K(10), cmp, nullptr);
             hash_map_put(map, K(2), K(20), cmp, nullptr);
             // Null is the normal result for a key that was not there before, so it does not mark
             // a failure.
             m([&] { EXPECT_EQ(hash_map_put(map, K(3), K(30), cmp, nullptr), nullptr); });
             hash_map_delete(map);
         },
         2, 0, NOT_EXCEPTION},
        {"hash map contains of an absent key",
         [cmp](const Measure &m) {
             hash_map_t map = hash_map_new();
             hash_map_put(map, K(1), K(10), cmp, nullptr);
             hash_map_put(map, K(2), K(20), cmp, nullptr);
             // The map already holds two keys, so this is a miss in a filled map rather than in an
             // empty one.
             m([&] { EXPECT_EQ(hash_map_contains_key(map, K(9), cmp, nullptr), 0); });
             hash_map_delete(map);
         },
         1, 0, NOT_EXCEPTION},
        {"linked list reversal",
         [](const Measure &m) {
             linked_list_t list = linked_list_new();
             for (int i = 0; i < 3; ++i) linked_list_push_back(list, K(i));
             m([&] { linked_list_reverse(list); });
             // Checked after the step so that the getter cannot add to the count. The list was 0,
             // 1, 2, so a completed reversal has 2 at the front.
             EXPECT_EQ(probe_value(linked_list_get_front(list)), 2);
             linked_list_delete(list);
         },
         1, 0, NOT_EXCEPTION},
        {"linked list backward iteration",
         [](const Measure &m) {
             linked_list_t list = linked_list_new();
             for (int i = 0; i < 3; ++i) linked_list_push_back(list, K(i));
             // One line is expected for the whole backward walk, not one for each of the three
             // keys.
             m([&] { linked_list_iterate(list, ignore_key, nullptr, -1); });
             linked_list_delete(list);
         },
         1, 0, NOT_EXCEPTION},
        {"doubly linked list reversal of an empty list",
         [](const Measure &m) {
             doubly_linked_list_t list = doubly_linked_list_new();
             // The list is left empty on purpose: with no nodes both ends are null, and reversing
             // it is still a successful call.
             m([&] { doubly_linked_list_reverse(list); });
             doubly_linked_list_delete(list);
         },
         2, 0, NOT_EXCEPTION},
        {"trie search of an absent word",
         [](const Measure &m) {
             trie_tree_t trie = trie_new(nullptr);
             trie_insert(trie, "cat", K(1));
             // "dog" and "cat" differ in their first letter, so the search fails at the root
             // without following a stored word.
             m([&] { EXPECT_EQ(trie_search(trie, "dog"), nullptr); });
             trie_delete(trie);
         },
         2, 0, NOT_EXCEPTION},
        {"b-tree insertion into a tree emptied by removals",
         [cmp](const Measure &m) {
             b_tree_t tree = b_tree_new(2);
             b_tree_insert(tree, K(1), cmp, nullptr, 0);
             // The insertion and removal of key 1 belong to the setup. They leave a tree that
             // exists but holds no key, which is not the same as a null tree.
             b_tree_remove(tree, K(1), cmp, nullptr);
             m([&] { EXPECT_NE(b_tree_insert(tree, K(2), cmp, nullptr, 0), nullptr); });
             b_tree_delete(tree);
         },
         1, 0, NOT_EXCEPTION},
        {"splay tree asked whether the empty tree is empty",
         [](const Measure &m) { m([] { EXPECT_EQ(splay_tree_is_empty(nullptr), 1); }); }, 4, 0,
         NOT_EXCEPTION},
        {"comparison of two trees of different shapes",
         [cmp](const Measure &m) {
             binary_search_tree_t a = binary_search_tree_new(K(2));
             binary_search_tree_t b = binary_search_tree_new(K(2));
             // The trees have equal roots and equal sizes; 1 hangs to the left in one and 3 to the
             // right in the other, so the comparison meets a node on one side where the other has
             // none.
             binary_search_tree_insert(a, K(1), cmp, nullptr);
             binary_search_tree_insert(b, K(3), cmp, nullptr);
             m([&] { EXPECT_NE(binary_tree_compare_trees(a, b, cmp, nullptr), 0); });
             // Cleanup runs after the callback has turned the switch off, so it is turned on again
             // to release both trees without report lines. It must end at 0, or the next scenario
             // would do its setup quietly.
             vardelo_set_quiet_misses(1);
             binary_search_tree_delete(a);
             binary_search_tree_delete(b);
             vardelo_set_quiet_misses(0);
         },
         2, 0, NOT_EXCEPTION},
        // Real refusals stay reported with the switch on.
        {"AVL removal of an absent key (refused with ELEMENT_NOT_FOUND)",
         [cmp](const Measure &m) {
             avl_tree_t t = avl_tree_new(K(1));
             // The call fails with -1, so silence is not complete: of the two lines written with
             // the switch off, one remains with it on, and the code is stored either way.
             m([&] { EXPECT_EQ(avl_tree_remove(&t, K(5), cmp, nullptr, 1), -1); });
             avl_tree_delete(t);
         },
         2, 1, ELEMENT_NOT_FOUND},
        {"hash map get with a null map",
         [cmp](const Measure &m) {
             // A null map is refused before any lookup can miss, so the count is the same in both
             // modes.
             m([&] { EXPECT_EQ(hash_map_get(nullptr, K(1), cmp, nullptr, nullptr), -1); });
         },
         1, 1, NULL_POINTER},
        {"release of a null tree",
         [](const Measure &m) { m([&] { binary_search_tree_delete(nullptr); }); }, 1, 1,
         NULL_POINTER},
    };
}

TEST(QuietMisses, OffKeepsEveryStatedLineAndOnKeepsOnlyRefusals) {
    for (const StatedLines &c : stated_lines()) {
        SCOPED_TRACE(c.name);
        // The scenario runs twice from scratch, since a step such as a release or an insertion
        // cannot be repeated on the same structure.
        const Measured loud = measure(c, false);
        const Measured quiet = measure(c, true);
        EXPECT_EQ(loud.reports, c.loud_reports);
        // With the switch off every scenario here leaves a code, even those whose call succeeds.
        // In that mode the code alone does not tell a failure from a miss; the returned value has
        // to be read too.
        EXPECT_NE(loud.code, NOT_EXCEPTION);
        EXPECT_EQ(quiet.reports, c.quiet_reports);
        // With the switch on the code becomes meaningful by itself: it stays NOT_EXCEPTION for the
        // successful steps and is set for the three refusals at the end of the table.
        EXPECT_EQ(quiet.code, c.quiet_code);
    }
}

}  // namespace
