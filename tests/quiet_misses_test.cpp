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

#include "graph_algorithms_support.h"
#include "support.h"

namespace {

using vt::K;

// Distinct keys 1..n in a shuffled order, and as many absent keys (n+1..2n) for the misses.
std::vector<intptr_t> shuffled(int n, unsigned seed) {
    // The keys come from a fixed seed, so a failing order comes back on the next run with the same
    // standard library.
    std::vector<intptr_t> keys(n);
    // Starting at 1 keeps 0 out of the keys. The trie workload turns a key into a word by repeated
    // division, and 0 would give it the empty word.
    for (int i = 0; i < n; ++i) keys[i] = i + 1;
    std::mt19937 rng(seed);
    std::shuffle(keys.begin(), keys.end(), rng);
    return keys;
}

// Visitor for the walks whose only interest is what the library reports on the way. It reads
// neither pointer, so the walks can pass nullptr as its context.
void ignore_key(void *, void *) {}

// Serves both as the number of keys and as the distance to an absent key, so the two must change
// together. With keys 1 to 300, k + kKeys runs from 301 to 600 and cannot meet a stored key.
constexpr int kKeys = 300;

// One workload per container: puts of many new keys, lookups that hit and that miss, removals
// of present keys (every one, for the trees; and of absent ones where the answer is 0 rather
// than a refusal), walks and the release. Every call in it succeeds.
struct Workload {
    // Becomes part of a GoogleTest test name through the suite's name generator, so it must be
    // unique and made only of letters, digits and underscores.
    const char *name;
    // Builds its own container, uses it and releases it, all within one call. Nothing is shared
    // between workloads, so they can run in any order.
    std::function<void(const std::vector<intptr_t> &)> run;
};

// Common course of the six search trees. Tree is a pointer to the handle where an operation may
// change the root, so that the lambdas can write the new root back, and the handle itself for the
// scapegoat tree. The operations come as lambdas because the trees' signatures differ.
template <typename Tree, typename Insert, typename Search, typename Remove, typename Walk,
          typename Release>
void tree_workload(Tree tree, const std::vector<intptr_t> &keys, Insert insert, Search search,
                   Remove remove, Walk walk, Release release) {
    // The keys are distinct and leave out the tree's first key, so no insertion here meets a
    // duplicate.
    for (intptr_t k : keys) insert(tree, k);
    // Each key is paired with one miss: for k = 1 the second search asks for 301, above the
    // largest stored key, 300.
    for (intptr_t k : keys) {
        // EXPECT rather than ASSERT: a wrong answer is recorded, yet the function still goes on to
        // the release at its end.
        EXPECT_TRUE(search(tree, k));
        EXPECT_FALSE(search(tree, k + kKeys));
    }
    // The walk comes before the removals, so it passes over all 300 keys.
    walk(tree);
    // Every key the workload put goes again (a tree made with a first key keeps that one).
    for (intptr_t k : keys) remove(tree, k);
    // By now the scapegoat tree holds no key and the other trees hold just the one they were made
    // with, so the release is measured on an almost bare tree.
    release(tree);
}

// The table is built anew on each call. The suite uses a position in it as the test parameter,
// which also picks the shuffle seed, so an entry added in the middle shifts the seeds of those
// after it.
std::vector<Workload> workloads() {
    // The lambdas capture this pointer by value because they are returned and outlive the
    // function. A capture by reference would dangle.
    auto cmp = vardelo_compare_integers;
    return {
        {"binary_search_tree",
         [cmp](const std::vector<intptr_t> &keys) {
             // The tree is made with keys[0], so only the other 299 keys go to tree_workload.
             // Passing all 300 would insert the first one twice.
             binary_search_tree_t t = binary_search_tree_new(K(keys[0]));
             tree_workload(
                 &t, std::vector<intptr_t>(keys.begin() + 1, keys.end()),
                 [cmp](binary_search_tree_t *t, intptr_t k) {
                     // Insertion takes the handle by value and so cannot replace the caller's
                     // root, while removal below takes its address because the removed node may be
                     // the root itself.
                     binary_search_tree_insert(*t, K(k), cmp, nullptr);
                 },
                 [cmp](binary_search_tree_t *t, intptr_t k) {
                     return binary_search_tree_search(*t, K(k), cmp, nullptr) != nullptr;
                 },
                 [cmp](binary_search_tree_t *t, intptr_t k) {
                     // Removal hands the detached node back here instead of freeing it, so each
                     // removal is paired with binary_search_tree_delete_node. Dropping that call
                     // would leak one node per key.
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
             // Rotations can lift another node to the root on insertion as well as on removal, so
             // both get the address of the handle. Search, walk and release only need its present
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
             // Recolouring and rotations may change the root here too, so the handle lives in this
             // local variable and the lambdas reach it through the pointer.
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
             // Insertion and removal return the new root, which the lambdas must store back
             // through the pointer. Without that, the next call would start from an outdated node.
             splay_tree_t t = splay_tree_new(K(keys[0]));
             tree_workload(
                 &t, std::vector<intptr_t>(keys.begin() + 1, keys.end()),
                 [cmp](splay_tree_t *t, intptr_t k) {
                     *t = splay_tree_insert(*t, K(k), cmp, nullptr);
                 },
                 [cmp](splay_tree_t *t, intptr_t k) {
                     // The handle goes in by value and the result is only compared with null, so a
                     // search leaves the root stored by the workload as it was.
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
             // A new node can rise to the root by its priority, hence the address of the handle in
             // insertion and removal.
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
             // This tree is made without a first key, so all 300 keys pass through tree_workload.
             // The handle is passed by value throughout, and no call here has to store a new one.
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
             // The value is ten times the key, so a lookup that handed back the key in place of
             // its value could be told apart in a debugger or a log.
             for (intptr_t k : keys) hash_map_put(map, K(k), K(k * 10), cmp, nullptr);
             for (intptr_t k : keys) {
                 void *value = nullptr;
                 EXPECT_EQ(hash_map_get(map, K(k), cmp, nullptr, &value), 1);
                 // An absent key is an answer of 0 and not a refusal. The table of stated lines
                 // below has the contrast: a null map gives -1.
                 EXPECT_EQ(hash_map_get(map, K(k + kKeys), cmp, nullptr, &value), 0);
                 EXPECT_EQ(hash_map_contains_key(map, K(k + kKeys), cmp, nullptr), 0);
             }
             hash_map_iterate_keys(map, ignore_key, nullptr);
             // Half the keys, 150, are removed twice. The first call finds the key and answers 1,
             // the second misses and answers 0. The other 150 stay for hash_map_delete to release.
             for (size_t i = 0; i < keys.size() / 2; ++i) {
                 EXPECT_EQ(hash_map_remove_key(map, K(keys[i]), cmp, nullptr), 1);
                 EXPECT_EQ(hash_map_remove_key(map, K(keys[i]), cmp, nullptr), 0);
             }
             hash_map_delete(map);
         }},
        {"hash_set",
         [cmp](const std::vector<intptr_t> &keys) {
             hash_set_t set = hash_set_new(17);
             // The modulus repeats the 17 given to hash_set_new, and the two must be changed
             // together. With 300 keys over 17 remainders, 17 or 18 keys share each one, so
             // lookups have to compare keys and not just hashes.
             auto hash = [](void *key, void *) { return int32_t(vt::V(key) % 17); };
             for (intptr_t k : keys) hash_set_put(set, K(k), hash, nullptr, cmp, nullptr);
             for (intptr_t k : keys) {
                 EXPECT_EQ(hash_set_contains(set, K(k), hash, nullptr, cmp, nullptr), 1);
                 EXPECT_EQ(hash_set_contains(set, K(k + kKeys), hash, nullptr, cmp, nullptr), 0);
             }
             for (size_t i = 0; i < keys.size() / 2; ++i) {
                 // The second removal of the same key is a miss. Neither result is checked here,
                 // so the log and the stored code are what would show a difference.
                 hash_set_remove(set, K(keys[i]), hash, nullptr, cmp, nullptr);
                 hash_set_remove(set, K(keys[i]), hash, nullptr, cmp, nullptr);
             }
             hash_set_iterate(set, ignore_key, nullptr);
             hash_set_delete(set);
         }},
        {"skip_list",
         [cmp](const std::vector<intptr_t> &keys) {
             skip_list_t list = skip_list_new(12);
             for (intptr_t k : keys) skip_list_insert(list, K(k), cmp, nullptr);
             for (intptr_t k : keys) {
                 EXPECT_NE(skip_list_search(list, K(k), cmp, nullptr), nullptr);
                 EXPECT_EQ(skip_list_search(list, K(k + kKeys), cmp, nullptr), nullptr);
                 // The lower bound of a stored key is at worst the key itself, so it cannot be
                 // null. Asking for k + kKeys would find nothing, as no stored key is that large.
                 EXPECT_NE(skip_list_lower_bound(list, K(k), cmp, nullptr), nullptr);
             }
             for (size_t i = 0; i < keys.size() / 2; ++i) {
                 // Again a removal that finds its key, followed by one that misses. Only the first
                 // half of the keys is treated so, and the list is still populated for the walk
                 // and the release.
                 skip_list_remove(list, K(keys[i]), cmp, nullptr);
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
             for (intptr_t k : keys) {
                 // The miss comes before the hit in each round, so absent keys are looked for in
                 // the tree at every size from 300 keys down to one. A miss answers 0 here, unlike
                 // the AVL tree, which refuses.
                 EXPECT_EQ(b_tree_remove(tree, K(k + kKeys), cmp, nullptr), 0);
                 EXPECT_EQ(b_tree_remove(tree, K(k), cmp, nullptr), 1);
             }
             // Emptied by removals: an insertion still finds nothing to look through.
             for (intptr_t k : keys) b_tree_insert(tree, K(k), cmp, nullptr, 0);
             // The keys have been put a second time by now, so the release works on a full tree
             // and not on the emptied one.
             b_tree_delete(tree);
         }},
        {"linked_list",
         [cmp](const std::vector<intptr_t> &keys) {
             linked_list_t list = linked_list_new();
             for (intptr_t k : keys) linked_list_push_back(list, K(k));
             for (intptr_t k : keys) {
                 EXPECT_NE(linked_list_search_key(list, K(k), cmp, nullptr), nullptr);
                 EXPECT_EQ(linked_list_search_key(list, K(k + kKeys), cmp, nullptr), nullptr);
             }
             // The list is walked in both directions, since going backwards is a path of its own:
             // the table of stated lines counts a report for it when the switch is off.
             linked_list_iterate(list, ignore_key, nullptr, 1);
             linked_list_iterate(list, ignore_key, nullptr, -1);
             // Reversing first means the removals below look for their keys in a list linked the
             // other way round from the insertions.
             linked_list_reverse(list);
             for (size_t i = 0; i < keys.size() / 2; ++i)
                 linked_list_remove_key(list, K(keys[i]), cmp, nullptr, 1);
             linked_list_delete(list);
         }},
        {"doubly_linked_list",
         [cmp](const std::vector<intptr_t> &keys) {
             doubly_linked_list_t list = doubly_linked_list_new();
             for (intptr_t k : keys) doubly_linked_list_push_back(list, K(k));
             for (intptr_t k : keys) {
                 EXPECT_NE(doubly_linked_list_search_key(list, K(k), cmp, nullptr), nullptr);
                 EXPECT_EQ(doubly_linked_list_search_key(list, K(k + kKeys), cmp, nullptr),
                           nullptr);
             }
             doubly_linked_list_iterate(list, ignore_key, nullptr, 1);
             doubly_linked_list_iterate(list, ignore_key, nullptr, -1);
             // As with the single list, the reversal precedes the removals, so these have to work
             // on links that have just been turned round.
             doubly_linked_list_reverse(list);
             for (size_t i = 0; i < keys.size() / 2; ++i)
                 doubly_linked_list_remove_key(list, K(keys[i]), cmp, nullptr, 1);
             doubly_linked_list_delete(list);
         }},
        {"trie",
         [](const std::vector<intptr_t> &keys) {
             // Spells a key in base 26 with the lowest digit first: 1 gives "b", 26 gives "ab" and
             // 300 gives "ol". The last letter stands for a digit other than zero, so distinct
             // keys give distinct words.
             auto word = [](intptr_t k) {
                 std::string w;
                 for (; k > 0; k /= 26) w += char('a' + k % 26);
                 return w;
             };
             trie_tree_t trie = trie_new(nullptr);
             for (intptr_t k : keys) trie_insert(trie, word(k).c_str(), K(k));
             for (intptr_t k : keys) {
                 EXPECT_EQ(trie_search(trie, word(k).c_str()), K(k));
                 // Keys up to 300 give words of one or two letters, so a word with "zz" added has
                 // three or four and cannot be stored. The search follows the stored word to its
                 // end before it misses.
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
                 // Gives each node three children in order of creation. With one to three nodes
                 // present the index is 0, with four it becomes 1, and the 300th child goes under
                 // node 99. The index must be taken before push_back, which changes the size.
                 tree_add_child(nodes[(nodes.size() - 1) / 3], child);
                 nodes.push_back(child);
             }
             tree_dfs_iterate(root, ignore_key, nullptr);
             tree_delete(root);
         }},
    };
}

// The parameter is a position in workloads(). Only TEST_P uses this fixture; the plain TEST of the
// same name further down does not run its TearDown and has to restore the switch by itself.
class QuietMisses : public ::testing::TestWithParam<int> {
protected:
    // Runs even when a test body is left early. GoogleTest runs the tests on one thread, so a
    // switch left on would carry over into the next test.
    void TearDown() override { vardelo_set_quiet_misses(0); }
};

TEST(QuietMissesSwitch, IsOffByDefaultAndPerThread) {
    // Holds only as long as every earlier test on this thread has put the switch back to 0.
    EXPECT_EQ(vardelo_get_quiet_misses(), 0);
    // The argument is a truth value: 7 turns the switch on and reads back as 1.
    vardelo_set_quiet_misses(7);
    EXPECT_EQ(vardelo_get_quiet_misses(), 1);
    // Starts at a value the switch cannot have, so a thread that failed to write it would not pass
    // for one that read 0.
    int other = -1;
    // The new thread starts with the switch off although it is on here at that moment. The join in
    // the same statement makes the later read of other safe from a race.
    std::thread([&other] { other = vardelo_get_quiet_misses(); }).join();
    EXPECT_EQ(other, 0);
    vardelo_set_quiet_misses(0);
    EXPECT_EQ(vardelo_get_quiet_misses(), 0);
}

TEST_P(QuietMisses, SuccessfulCallsWriteNothingAndStoreNothing) {
    // A copy, not a reference: the vector returned by workloads() is a temporary and is gone at
    // the end of this statement.
    const Workload w = workloads()[size_t(GetParam())];
    SCOPED_TRACE(w.name);
    vt::LogCapture log;
    vardelo_set_quiet_misses(1);
    // The code is cleared first, because one left by an earlier test would otherwise be taken for
    // this workload's.
    vardelo_errno = NOT_EXCEPTION;
    // The seed differs per container: position 0 uses 1234, position 6, the hash map, uses 1240.
    w.run(shuffled(kKeys, 1234u + unsigned(GetParam())));
    // Read at once, before the switch is touched or an expectation evaluated, so it is the code
    // the workload left.
    const int code = vardelo_errno;
    vardelo_set_quiet_misses(0);
    // Trace lines (the AVL tree's, the general tree's) are not reports and stay.
    EXPECT_EQ(log.reports(), 0);
    // Compared as a list so that a failure prints which modules reported, where the count above
    // gives only a number.
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{});
    EXPECT_EQ(code, NOT_EXCEPTION);
}

// Range leaves out its end, so the parameters are 0 to size - 1 and a new entry in workloads()
// gets its test without a change here.
INSTANTIATE_TEST_SUITE_P(EveryContainer, QuietMisses, ::testing::Range(0, int(workloads().size())),
                         [](const auto &info) {
                             // Names the test after the container, so that a single one can be
                             // picked with a filter instead of a bare number.
                             return std::string(workloads()[size_t(info.param)].name);
                         });

}  // namespace

namespace {

// A step measured once with the switch off and once with it on, on fresh structures each time.
struct Measured {
    // The defaults look like a silent success. A scenario that forgot to call its step would still
    // be caught, because every row expects at least one report with the switch off.
    int reports = 0;
    int code = NOT_EXCEPTION;
};
using Measure = std::function<void(const std::function<void()> &step)>;

// A scenario receives the measuring function as an argument and calls it around one step. That way
// setup and cleanup can use the library freely without their reports being counted.
struct StatedLines {
    // Only shown in failure traces, so unlike Workload::name it may contain spaces.
    const char *name;
    std::function<void(const Measure &)> scenario;  // sets up, measures one step, cleans up
    int loud_reports;                               // with the switch off
    int quiet_reports;                              // with it on: 0 unless a real refusal
    // The code expected with the switch on. The code of the loud run is not listed, only required
    // to differ from NOT_EXCEPTION.
    int quiet_code;
};

// Runs the whole scenario once with the given switch setting and returns what its step reported.
// Each call builds fresh structures, so the loud and the quiet run start from the same state.
Measured measure(const StatedLines &c, bool quiet) {
    Measured out;
    // Captures out, c and quiet by reference, which is sound because the scenario calls the lambda
    // before it returns.
    c.scenario([&](const std::function<void()> &step) {
        // The capture lives only inside this lambda, so the count covers the step and nothing of
        // what the scenario does before or after it.
        vt::LogCapture log;
        vardelo_set_quiet_misses(quiet ? 1 : 0);
        vardelo_errno = NOT_EXCEPTION;
        step();
        out.code = vardelo_errno;
        // From here on the scenario's cleanup runs with the switch off, whichever setting was
        // measured.
        vardelo_set_quiet_misses(0);
        out.reports = log.reports();
    });
    return out;
}

intptr_t probe_value(void *value) {
    return vt::V(value);
}

// Each row gives exact report counts, so a change in how many inner calls an operation makes shows
// up here even when its result stays the same.
std::vector<StatedLines> stated_lines() {
    auto cmp = vardelo_compare_integers;
    return {
        {"engine search of an absent key",
         [cmp](const Measure &m) {
             binary_search_tree_t t = binary_search_tree_new(K(2));
             binary_search_tree_insert(t, K(1), cmp, nullptr);
             // The search for 7 goes right from the root 2 and finds no child there, which is the
             // single miss behind the one stated line.
             m([&] { EXPECT_EQ(binary_search_tree_search(t, K(7), cmp, nullptr), nullptr); });
             binary_search_tree_delete(t);
         },
         1, 0, NOT_EXCEPTION},
        {"release of a tree of three nodes",
         [cmp](const Measure &m) {
             // Nodes 1 and 3 have two empty child links each, four in all, the same number as the
             // lines expected with the switch off.
             binary_search_tree_t t = binary_search_tree_new(K(2));
             binary_search_tree_insert(t, K(1), cmp, nullptr);
             binary_search_tree_insert(t, K(3), cmp, nullptr);
             m([&] { binary_search_tree_delete(t); });
         },
         4, 0, NOT_EXCEPTION},
        {"removal of a root with one child",
         [cmp](const Measure &m) {
             binary_search_tree_t t = binary_search_tree_new(K(2));
             binary_search_tree_insert(t, K(1), cmp, nullptr);
             binary_search_tree_node_t gone = nullptr;
             // Key 2 is the root and 1 its only child, so the removal has to change t itself. The
             // detached node and the remaining tree are released outside the step and add nothing
             // to the count.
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
             // A null result goes with a key that had no value before. This is a success, yet it
             // writes two lines with the switch off.
             m([&] { EXPECT_EQ(hash_map_put(map, K(3), K(30), cmp, nullptr), nullptr); });
             hash_map_delete(map);
         },
         2, 0, NOT_EXCEPTION},
        {"hash map contains of an absent key",
         [cmp](const Measure &m) {
             hash_map_t map = hash_map_new();
             hash_map_put(map, K(1), K(10), cmp, nullptr);
             hash_map_put(map, K(2), K(20), cmp, nullptr);
             m([&] { EXPECT_EQ(hash_map_contains_key(map, K(9), cmp, nullptr), 0); });
             hash_map_delete(map);
         },
         1, 0, NOT_EXCEPTION},
        {"linked list reversal",
         [](const Measure &m) {
             linked_list_t list = linked_list_new();
             for (int i = 0; i < 3; ++i) linked_list_push_back(list, K(i));
             m([&] { linked_list_reverse(list); });
             // Pushed as 0, 1, 2, the list has 2 in front once reversed. The check stands after
             // the step, so reading the front is not counted.
             EXPECT_EQ(probe_value(linked_list_get_front(list)), 2);
             linked_list_delete(list);
         },
         1, 0, NOT_EXCEPTION},
        {"linked list backward iteration",
         [](const Measure &m) {
             linked_list_t list = linked_list_new();
             for (int i = 0; i < 3; ++i) linked_list_push_back(list, K(i));
             m([&] { linked_list_iterate(list, ignore_key, nullptr, -1); });
             linked_list_delete(list);
         },
         1, 0, NOT_EXCEPTION},
        {"doubly linked list reversal of an empty list",
         [](const Measure &m) {
             doubly_linked_list_t list = doubly_linked_list_new();
             // The list has no nodes, so the reversal has nothing to do and counts as a success:
             // both lines vanish with the switch on.
             m([&] { doubly_linked_list_reverse(list); });
             doubly_linked_list_delete(list);
         },
         2, 0, NOT_EXCEPTION},
        {"trie search of an absent word",
         [](const Measure &m) {
             trie_tree_t trie = trie_new(nullptr);
             trie_insert(trie, "cat", K(1));
             // "dog" differs from "cat" in its first letter, so the search ends at the root's
             // level.
             m([&] { EXPECT_EQ(trie_search(trie, "dog"), nullptr); });
             trie_delete(trie);
         },
         2, 0, NOT_EXCEPTION},
        {"b-tree insertion into a tree emptied by removals",
         [cmp](const Measure &m) {
             b_tree_t tree = b_tree_new(2);
             b_tree_insert(tree, K(1), cmp, nullptr, 0);
             // Insertion and removal are done before the step. What is measured is only the
             // insertion into a tree that exists but holds no key.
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
             // Both roots hold 2, but one tree has a left child and the other a right one, so the
             // comparison has to meet an empty place opposite a node.
             binary_search_tree_t a = binary_search_tree_new(K(2));
             binary_search_tree_t b = binary_search_tree_new(K(2));
             binary_search_tree_insert(a, K(1), cmp, nullptr);
             binary_search_tree_insert(b, K(3), cmp, nullptr);
             m([&] { EXPECT_NE(binary_tree_compare_trees(a, b, cmp, nullptr), 0); });
             // measure has already turned the switch off at this point, so the two releases would
             // write their lines to the log. They are outside the count either way.
             vardelo_set_quiet_misses(1);
             binary_search_tree_delete(a);
             binary_search_tree_delete(b);
             // Must go back to off by hand, as this test has no fixture to restore it.
             vardelo_set_quiet_misses(0);
         },
         2, 0, NOT_EXCEPTION},
        // Real refusals stay reported with the switch on.
        {"AVL removal of an absent key (refused with ELEMENT_NOT_FOUND)",
         [cmp](const Measure &m) {
             avl_tree_t t = avl_tree_new(K(1));
             // Of the two loud lines one is the refusal itself, which stays, and the other
             // disappears. The refused call leaves the tree in place, so it is still released
             // below.
             m([&] { EXPECT_EQ(avl_tree_remove(&t, K(5), cmp, nullptr, 1), -1); });
             avl_tree_delete(t);
         },
         2, 1, ELEMENT_NOT_FOUND},
        {"hash map get with a null map",
         [cmp](const Measure &m) {
             // The answer is -1 with a stored code, where a mere miss answers 0 and under the
             // switch stores none.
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
        const Measured loud = measure(c, false);
        const Measured quiet = measure(c, true);
        EXPECT_EQ(loud.reports, c.loud_reports);
        // With the switch off even the successful steps leave a code behind, so a stored code
        // alone does not tell a failure from a miss.
        EXPECT_NE(loud.code, NOT_EXCEPTION);
        EXPECT_EQ(quiet.reports, c.quiet_reports);
        EXPECT_EQ(quiet.code, c.quiet_code);
    }
}

}  // namespace

// ----- Refusals under the quiet-misses switch: every container still reports them, and the
// inner calls of a successful one stay silent.
// Kept in a namespace of their own, apart from the helpers above.

namespace {
namespace refusals_under_the_switch {

using vt::V;

using Quiet = vt::QuietMissesOn;
using vt::refusal;

// Builds the containers with the switch off, turns it on, and then makes one refused call per
// case. The switch is on the whole time until the function ends, the releases included.
TEST(QuietMissesSwitch, RefusalsOfEveryContainerStillReportAndStoreTheirCode) {
    red_black_tree_t rb = red_black_tree_new(K(2));
    avl_tree_t avl = avl_tree_new(K(2));
    treap_tree_t treap = treap_tree_new(K(2));
    // Together with the first key, 2, the three trees hold the even keys up to 16. The absent key
    // 7 lies between 6 and 8, so its removal has to descend into the tree before it is refused.
    for (int k = 2; k <= 8; ++k) {
        red_black_tree_insert(&rb, K(k * 2), vt::compare_ints, nullptr, 1);
        avl_tree_insert(&avl, K(k * 2), vt::compare_ints, nullptr, 1);
        treap_tree_insert(&treap, K(k * 2), vt::compare_ints, nullptr, 1);
    }
    binary_search_tree_t bst = binary_search_tree_new(K(8));
    // Gives 8 the children 4 and 12, and 4 the children 2 and 6. The removal of 7 passes 8, 4 and
    // 6 before it finds nothing.
    for (int k : {4, 12, 2, 6}) binary_search_tree_insert(bst, K(k), vt::compare_ints, nullptr);
    scapegoat_tree_t sg = scapegoat_tree_new(0.7);
    for (int k = 1; k <= 8; ++k) scapegoat_tree_insert(sg, K(k), vt::compare_ints, nullptr);
    hash_map_t map = hash_map_new();
    // The map holds keys when it is called with a null comparison, so that refusal cannot come
    // from the map being empty.
    for (int k = 1; k <= 8; ++k) hash_map_put(map, K(k), K(k), vt::compare_ints, nullptr);
    b_tree_t bt = b_tree_new(2);
    for (int k = 1; k <= 8; ++k) b_tree_insert(bt, K(k), vt::compare_ints, nullptr, 0);
    skip_list_t sl = skip_list_new(4);

    Quiet quiet;
    // The calls capture the handles by reference and must therefore not outlive this function.
    struct Case {
        const char *what;
        int code;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {"rb remove absent", ELEMENT_NOT_FOUND,
         [&] { red_black_tree_remove(&rb, K(7), vt::compare_ints, nullptr, 1); }},
        {"avl remove absent", ELEMENT_NOT_FOUND,
         [&] { avl_tree_remove(&avl, K(7), vt::compare_ints, nullptr, 1); }},
        {"treap remove absent", ELEMENT_NOT_FOUND,
         [&] { treap_tree_remove(&treap, K(7), vt::compare_ints, nullptr, 1); }},
        {"bst remove absent", ELEMENT_NOT_FOUND,
         [&] {
             // No node is detached for an absent key, so nothing has to be released here, unlike
             // in the workload of this tree.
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
        // Yields the code left by the call and the number of reports it wrote. A case passes only
        // if both are there.
        const auto [code, reports] = refusal(c.call);
        EXPECT_EQ(code, c.code) << c.what;
        // Asks for at least one report and leaves the number open. Exact counts for three such
        // refusals are in the table of stated lines.
        EXPECT_GE(reports, 1) << c.what;
    }

    // The refused calls changed nothing about who owns the containers, so each one is released
    // here exactly once.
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
TEST(QuietMissesSwitch, SplayEmptinessOfANullTreeIsAnAnswer) {
    {
        // The inner scope ends the quiet setting before the second measurement, which needs the
        // switch off. Without the braces both would be taken under the switch.
        Quiet quiet;
        const auto [code, reports] = refusal([] { EXPECT_EQ(splay_tree_is_empty(nullptr), 1); });
        EXPECT_EQ(code, NOT_EXCEPTION);
        EXPECT_EQ(reports, 0);
    }
    const auto [code, reports] = refusal([] { EXPECT_EQ(splay_tree_is_empty(nullptr), 1); });
    // The answer is still 1, as checked inside the lambda, although a NULL_POINTER code is stored
    // alongside it.
    EXPECT_EQ(code, NULL_POINTER);
    EXPECT_EQ(reports, 4);
}

// The trie's removal of a word it does not hold removes nothing, like the trees' removals of an
// absent key (which stay refused under quiet misses); both its reports go under the switch
// (src/trie_tree.cpp, the miss branch of trie_remove).
TEST(QuietMissesSwitch, TrieRemovalOfAnAbsentWordStaysReported) {
    trie_tree_t trie = trie_new(nullptr);
    trie_insert(trie, "abc", K(1));
    {
        Quiet quiet;
        // "abd" shares "ab" with the stored word and parts from it at the third letter, so the
        // removal goes two letters deep before it misses.
        const auto [code, reports] = refusal([&] { trie_remove(trie, "abd"); });
        EXPECT_NE(code, NOT_EXCEPTION);
        EXPECT_GE(reports, 1);
    }
    trie_delete(trie);
}

TEST(QuietMissesSwitch, AllocationFailureOfAPutIsReportedUnderTheSwitch) {
    // Stands before the map is made, so leaving the test at this point would leave nothing to
    // release.
    VT_REQUIRE_INJECTOR();
    Quiet quiet;
    hash_map_t map = hash_map_new();
    for (int k = 1; k <= 4; ++k) hash_map_put(map, K(k), K(k), vt::compare_ints, nullptr);
    // The body has to cope with both outcomes: a pass in which the chosen allocation failed, and
    // one in which the put got through without reaching it.
    const int failures = vt::for_each_allocation_failure([&](int failing) {
        vt::LogCapture log;
        vardelo_errno = NOT_EXCEPTION;
        // Each pass uses a key of its own, 102 for failing = 2, so every put is of a new key and
        // does not just replace the value left by an earlier pass.
        hash_map_put(map, K(100 + failing), K(1), vt::compare_ints, nullptr);
        if (vt::injected_failure_happened()) {
            EXPECT_NE(vardelo_errno, NOT_EXCEPTION) << "failing allocation " << failing;
            // A failed put must not leave its key behind. The lookup comes after the check of the
            // code, so it cannot disturb what the put stored.
            EXPECT_EQ(hash_map_contains_key(map, K(100 + failing), vt::compare_ints, nullptr), 0);
        } else {
            EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
            EXPECT_EQ(log.reports(), 0);
        }
    });
    // Without this, a run in which no allocation ever failed would pass with the refusal branch
    // untested.
    EXPECT_GE(failures, 1);
    hash_map_delete(map);
}

// The switch changes reports only: results and handler sequences of random work on the map and
// the red-black tree are the same with it on and off, and with it on nothing that succeeded
// left a line or a code.
TEST(QuietMissesSwitch, SwitchChangesNoResultNorHandlerSequence) {
    // Plays 400 random steps on a map and a tree and writes every result into trace. The random
    // choices depend on the seed alone, so two runs with the same seed can be compared as text.
    auto run = [](bool quiet_on, unsigned seed, std::string &trace, int &quiet_noise) {
        vardelo_set_quiet_misses(quiet_on ? 1 : 0);
        std::mt19937 rng(seed);
        hash_map_t map = hash_map_new();
        // 1000 lies outside the random keys 1 to 40, so it is not removed and the tree keeps at
        // least one node throughout.
        red_black_tree_t rb = red_black_tree_new(K(1000));
        std::vector<void *> seen;
        for (int i = 0; i < 400; ++i) {
            // Forty keys over 400 steps repeat often, so the steps meet present and absent keys
            // alike.
            const intptr_t k = 1 + static_cast<intptr_t>(rng() % 40);
            // A new capture for each step, so that a stray line can be blamed on one operation and
            // one key.
            vt::LogCapture log;
            vardelo_errno = NOT_EXCEPTION;
            long result = 0;
            // Each step draws exactly twice, key then operation, whatever the results are. A draw
            // that depended on a result would let the loud and the quiet run drift apart.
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
                    // Packs the answer and the value into one number: a hit on 7 with its value 8
                    // gives 1008, a miss gives 0. Values stay at 41 or below, so they cannot spill
                    // into the thousands.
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
                    // The vector is shared by all the steps, and keys of an earlier walk would
                    // otherwise be counted again.
                    seen.clear();
                    red_black_tree_inorder(rb, vt::record_key, &seen);
                    for (void *s : seen) result = result * 31 + V(s);
                    break;
            }
            // The comma keeps neighbouring results apart: 1 and 12 would read the same as 11 and 2
            // without it.
            trace += std::to_string(result) + ",";
            // Under the switch, a line or a code is allowed only for a refused removal (an
            // absent key of a tree, any key of an empty map), and then both are there.
            const bool refused_removal =
                (vardelo_errno == ELEMENT_NOT_FOUND || vardelo_errno == INVALID_INPUT) &&
                log.reports() >= 1;
            // Only the quiet run is judged. With the switch off, lines and codes are expected, so
            // its noise count stays 0.
            if (quiet_on && (log.reports() != 0 || vardelo_errno != NOT_EXCEPTION) &&
                !refused_removal) {
                ++quiet_noise;
                // Records the failure and carries on, so the remaining steps still run and both
                // containers are released.
                ADD_FAILURE() << "op " << op << " key " << k << " code " << vardelo_errno << "\n"
                              << log.text();
            }
        }
        red_black_tree_delete(rb);
        hash_map_delete(map);
        // The switch is put back inside the lambda, so the next run starts from off whichever
        // setting this one had.
        vardelo_set_quiet_misses(0);
    };
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::string off, on;
        int noise_off = 0, noise_on = 0;
        run(false, seed, off, noise_off);
        run(true, seed, on, noise_on);
        // A single differing result among the 400 makes the texts differ. The walks put the
        // visited keys into them too, which covers the handler's sequence.
        EXPECT_EQ(off, on) << "seed " << seed;
        EXPECT_EQ(noise_on, 0) << "seed " << seed;
    }
}

template <class T>
std::string str(const std::vector<T> &v) {
    // Writes a comma after each element, the last one too: a vector holding 0 becomes "[0,]" and
    // an empty one "[]".
    std::string out = "[";
    for (const T &x : v) out += std::to_string(x) + ",";
    return out + "]";
}
// Overload for lists of groups, preferred to the template because it is not one. It joins the
// groups without a separator: {0, 2} and {1} give "[0,2,][1,]", and no groups at all give the
// empty string, not "[]".
std::string str(const std::vector<std::vector<uint32_t>> &groups) {
    std::string out;
    for (const auto &g : groups) out += str(g);
    return out;
}

// Under quiet misses a call given valid arguments writes no report, the reports of the library's
// own inner calls included: the components of a graph of one vertex are that vertex, found
// without a word. The component sort is handed fewer than two identifiers and refuses
// (src/sort, the size check of checked_sort), and that report reaches the caller of
// graph_strongly_connected_components even with the switch on (src/graph_connectivity.cpp,
// the quick_sort call).
TEST(QuietMissesSwitch, ComponentsOfAOneVertexGraphAreFoundSilently) {
    Quiet quiet;
    for (uint32_t vertices : {0u, 1u}) {
        graph_t g = graph_new(4, graph_list_get_implementation(), nullptr, nullptr);
        // Does not run for the graph without vertices, which is the first of the two cases.
        for (uint32_t v = 0; v < vertices; ++v) graph_add_vertex(g, "v", nullptr);
        linked_list_t l = linked_list_new();
        const auto [code, reports] = refusal([&] { graph_strongly_connected_components(g, l); });
        // Without vertices there is no group and so an empty text; with one, a single group
        // holding vertex 0.
        EXPECT_EQ(str(gt::take_groups(l)), vertices == 0 ? "" : "[0,]");
        EXPECT_EQ(code, NOT_EXCEPTION) << vertices << " vertices";
        EXPECT_EQ(reports, 0) << vertices << " vertices";
        graph_delete(g);
    }
}

}  // namespace refusals_under_the_switch
}  // namespace
