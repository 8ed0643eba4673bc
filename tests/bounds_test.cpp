// Lower and upper bounds and the in-order walks that can stop, for every ordered container,
// against std::set / std::multiset on random keys with fixed seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <vardelo/vardelo.h>

#include "support.h"
#include "tree_support.h"

namespace {

using vt::K;
using vt::V;

// Used with a null context wherever the number of comparisons does not matter; counting below
// stands in for it when a probe has to be measured.
constexpr vardelo_compare_fn kCmp = vardelo_compare_integers;

// Adds one to the long behind context for each comparison made, then answers as the plain integer
// comparison does. The context must point to a live long that the caller has set to zero; it is
// not passed on, because the comparison beneath gets a null context.
int32_t counting(void *x, void *y, void *context) {
    ++*static_cast<long *>(context);
    return vardelo_compare_integers(x, y, nullptr);
}

// Distinct even keys in a random order, so that odd probes fall between them.
std::vector<intptr_t> even_keys(int n, unsigned seed) {
    std::vector<intptr_t> keys;
    // Gives 2, 4, ..., 2n, so n = 400 ends at 800. No key is 0, and a probe such as 5 lies
    // strictly between the keys 4 and 6.
    for (int i = 0; i < n; ++i) keys.push_back(2 * i + 2);
    std::mt19937 rng(seed);
    // The order depends on the seed alone, so a failing test meets the same insertions on its next
    // run with the same standard library.
    std::shuffle(keys.begin(), keys.end(), rng);
    return keys;
}

using Bound = std::function<_bt_node_t *(intptr_t key, long *comparisons)>;

// Checks both bounds of every probe from below the least key to above the greatest against the
// model, that _binary_search_tree_next continues in order from the node found, and (for the
// balanced kinds) that one descent costs at most the tree's height in comparisons.
void check_bounds(_bt_node_t *root, const std::set<intptr_t> &model, const Bound &lower,
                  const Bound &upper, const vt::KeyOf &key_of) {
    // Measured once, ahead of the probes, so the limit below also relies on the bounds leaving the
    // tree's shape as it was. It comes from the real shape and not from a formula, which is why
    // even an unbalanced tree can be held to it.
    const long height = vt::shape_height(root);
    // An empty set has no last element to read, hence the fixed end of 4. Otherwise the probes run
    // two past the greatest key: with 800 as the greatest, 801 and 802 must find nothing in either
    // direction.
    const intptr_t top = model.empty() ? 4 : *model.rbegin() + 2;
    for (intptr_t probe = -1; probe <= top; ++probe) {
        for (bool is_upper : {false, true}) {
            SCOPED_TRACE(std::string(is_upper ? "upper " : "lower ") + std::to_string(probe));
            // Starts at zero for each probe and each direction, so the limit applies to a single
            // descent and not to a running total.
            long comparisons = 0;
            // A fresh capture per probe: finding no bound is an ordinary answer, so even a null
            // result must come without a report.
            vt::LogCapture log;
            _bt_node_t *node = is_upper ? upper(probe, &comparisons) : lower(probe, &comparisons);
            EXPECT_EQ(log.reports(), 0);
            EXPECT_LE(comparisons, height);
            auto it = is_upper ? model.upper_bound(probe) : model.lower_bound(probe);
            if (it == model.end()) {
                EXPECT_EQ(node, nullptr);
                continue;
            }
            // The node is read next, so a null has to end the check here. ASSERT leaves only this
            // helper; the calling test carries on and still frees its tree.
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(key_of(node), *it);
            // The node found is where the ordered walk continues.
            _bt_node_t *max = _binary_search_tree_get_max(root);
            // Three steps are enough to show that the bound is a real position in the tree and not
            // a detached copy, and they keep the cost per probe small.
            for (int steps = 0; steps < 3 && node != max; ++steps) {
                node = _binary_search_tree_next(root, node);
                ++it;
                // The node was not the greatest, so the model must hold another key too; checking
                // that first keeps the next line from reading past the end of the set.
                ASSERT_NE(it, model.end());
                EXPECT_EQ(key_of(node), *it);
            }
        }
    }
}

// The limit is relative to the first key visited: the key is pushed before front() is read, so
// front() exists even on the first call. The vector must start out empty. With 2 as the first key,
// the walk goes on through 20 and stops at the first key that is 22 or more.
int32_t stop_at_limit(void *key, void *context) {
    auto *seen = static_cast<std::vector<intptr_t> *>(context);
    seen->push_back(V(key));
    return V(key) >= seen->front() + 20 ? 1 : 0;
}

// Records the key and lets the walk go on. Tests that walk an empty tree pass a null context,
// which works only because no key is visited; a call would write through the null pointer.
int32_t never_stop(void *key, void *context) {
    static_cast<std::vector<intptr_t> *>(context)->push_back(V(key));
    return 0;
}

using Until = std::function<int32_t(vardelo_key_visitor_fn, void *)>;

// The stoppable walk visits the keys in order and ends right after the first key the visitor
// stops at; without a stop it visits every key and answers 0.
void check_until(const std::set<intptr_t> &model, const Until &until) {
    // The full walk comes first and is compared with the whole model, so that a wrong order shows
    // up here before the stopping rule is tested.
    std::vector<intptr_t> all;
    EXPECT_EQ(until(never_stop, &all), 0);
    EXPECT_EQ(all, std::vector<intptr_t>(model.begin(), model.end()));
    std::vector<intptr_t> some;
    // The visitor's own 1 must come back as the result. This needs a model with a key at least 20
    // above its least one, otherwise the walk would end with 0.
    EXPECT_EQ(until(stop_at_limit, &some), 1);
    std::vector<intptr_t> expected;
    // The stopping key belongs to the expected list, because the visitor records it before asking
    // to stop. If the least key is 2 and 22 was removed, the list ends with 24.
    for (intptr_t k : model) {
        expected.push_back(k);
        if (k >= *model.begin() + 20) break;
    }
    EXPECT_EQ(some, expected);
    // Attached only now, so the single report counted below can come from nothing but the refused
    // null visitor, whose result of -1 differs from both a stop and a full walk.
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(until(nullptr, nullptr), -1); }), NULL_POINTER);
    EXPECT_EQ(log.reports(), 1);
}

// Keys inserted, then a third of them removed, so the shapes come from both kinds of update.
struct Plan {
    std::vector<intptr_t> inserted;
    std::vector<intptr_t> removed;
    // What the container must hold once both lists have been applied in order; every bound and
    // walk is compared with this set.
    std::set<intptr_t> model;
};

Plan plan(unsigned seed) {
    Plan p;
    p.inserted = even_keys(400, seed);
    // Takes positions 0, 3, ..., 399 of the shuffled list, which removes 134 of the 400 keys and
    // leaves 266. Position 0 is included on purpose of the step, so the key that several tests
    // create their tree with is also the first to be removed.
    for (size_t i = 0; i < p.inserted.size(); i += 3) p.removed.push_back(p.inserted[i]);
    p.model.insert(p.inserted.begin(), p.inserted.end());
    for (intptr_t k : p.removed) p.model.erase(k);
    return p;
}

TEST(Bounds, BinarySearchTree) {
    const Plan p = plan(11);
    binary_search_tree_t t = binary_search_tree_new(K(p.inserted[0]));
    // The tree already holds inserted[0] from its creation and is offered it again here. The model
    // has it once, so the full walk later fails if the tree kept a second copy.
    for (intptr_t k : p.inserted) binary_search_tree_insert(t, K(k), kCmp, nullptr);
    vardelo_set_quiet_misses(1);
    for (intptr_t k : p.removed) {
        binary_search_tree_node_t gone = nullptr;
        // The tree goes in by address because the first key removed is the one the root was
        // created with, so the root may change. The detached node comes back through gone and is
        // freed separately.
        binary_search_tree_remove(&t, K(k), kCmp, nullptr, &gone);
        binary_search_tree_delete_node(gone);
    }
    // Switched back before the probes: check_bounds asks for zero reports, and that means
    // something only while misses are not being silenced.
    vardelo_set_quiet_misses(0);
    // The handle of this tree is its root node, so it serves both as the shape to measure and as
    // the argument of the calls. The counter c travels as the comparator's context, which is how
    // counting reaches the long inside check_bounds.
    check_bounds(
        t, p.model,
        [&](intptr_t k, long *c) { return binary_search_tree_lower_bound(t, K(k), counting, c); },
        [&](intptr_t k, long *c) { return binary_search_tree_upper_bound(t, K(k), counting, c); },
        vt::plain_key);
    check_until(p.model, [&](vardelo_key_visitor_fn v, void *c) {
        return binary_search_tree_inorder_until(t, v, c);
    });
    // The same nodes go through the general binary tree's walk as well, which has to give the same
    // order, the same stop and the same refusal of a null visitor.
    check_until(p.model, [&](vardelo_key_visitor_fn v, void *c) {
        return binary_tree_inorder_until(t, v, c);
    });
    vardelo_set_quiet_misses(1);
    binary_search_tree_delete(t);
    vardelo_set_quiet_misses(0);
}

TEST(Bounds, AvlTree) {
    const Plan p = plan(12);
    avl_tree_t t = avl_tree_new(K(p.inserted[0]));
    for (intptr_t k : p.inserted) avl_tree_insert(&t, K(k), kCmp, nullptr, 1);
    for (intptr_t k : p.removed) avl_tree_remove(&t, K(k), kCmp, nullptr, 1);
    // With 266 keys left the right side is about 11.7, so the height may be 11 at most. Checking
    // it here gives the comparison limit in check_bounds real weight, since that limit is the
    // measured height.
    EXPECT_LE(vt::shape_height(t), 1.45 * std::log2(double(p.model.size()) + 2));
    // The key slot of an AVL tree node holds a record that in turn carries the caller's key, so
    // the keys are read with wrapped_key and not with plain_key.
    check_bounds(
        t, p.model, [&](intptr_t k, long *c) { return avl_tree_lower_bound(t, K(k), counting, c); },
        [&](intptr_t k, long *c) { return avl_tree_upper_bound(t, K(k), counting, c); },
        vt::wrapped_key);
    check_until(p.model,
                [&](vardelo_key_visitor_fn v, void *c) { return avl_tree_inorder_until(t, v, c); });
    avl_tree_delete(t);
}

TEST(Bounds, RedBlackTree) {
    const Plan p = plan(13);
    red_black_tree_t t = red_black_tree_new(K(p.inserted[0]));
    vardelo_set_quiet_misses(1);
    for (intptr_t k : p.inserted) red_black_tree_insert(&t, K(k), kCmp, nullptr, 1);
    for (intptr_t k : p.removed) red_black_tree_remove(&t, K(k), kCmp, nullptr, 1);
    vardelo_set_quiet_misses(0);
    // For 266 keys this is about 17.1, so at most 17 levels: the usual red-black limit of 2 log2(n
    // + 1) with one level to spare.
    EXPECT_LE(vt::shape_height(t), 2 * std::log2(double(p.model.size()) + 1) + 1);
    check_bounds(
        t, p.model,
        [&](intptr_t k, long *c) { return red_black_tree_lower_bound(t, K(k), counting, c); },
        [&](intptr_t k, long *c) { return red_black_tree_upper_bound(t, K(k), counting, c); },
        vt::wrapped_key);
    check_until(p.model, [&](vardelo_key_visitor_fn v, void *c) {
        return red_black_tree_inorder_until(t, v, c);
    });
    vardelo_set_quiet_misses(1);
    red_black_tree_delete(t);
    vardelo_set_quiet_misses(0);
}

TEST(Bounds, SplayTreeBoundsLeaveTheShapeAlone) {
    const Plan p = plan(14);
    splay_tree_t t = splay_tree_new(K(p.inserted[0]));
    // Every insertion and removal answers with the tree to use from then on. Dropping the result
    // would leave t on a node that may no longer be the root.
    for (intptr_t k : p.inserted) t = splay_tree_insert(t, K(k), kCmp, nullptr);
    for (intptr_t k : p.removed) t = splay_tree_remove(t, K(k), kCmp, nullptr);
    // Taken after the last update and before the first probe. It keeps node addresses and not
    // keys, since a rotation leaves the sorted keys exactly as they were.
    const std::vector<_bt_node_t *> before = vt::nodes_of(t);
    check_bounds(
        t, p.model,
        [&](intptr_t k, long *c) { return splay_tree_lower_bound(t, K(k), counting, c); },
        [&](intptr_t k, long *c) { return splay_tree_upper_bound(t, K(k), counting, c); },
        vt::plain_key);
    EXPECT_EQ(vt::nodes_of(t), before);  // no splaying: same nodes in the same places
    check_until(p.model, [&](vardelo_key_visitor_fn v, void *c) {
        return splay_tree_inorder_until(t, v, c);
    });
    vardelo_set_quiet_misses(1);
    splay_tree_delete(t);
    vardelo_set_quiet_misses(0);
}

TEST(Bounds, Treap) {
    // Fixes whatever is drawn from rand() during the test. The keys do not depend on it, because
    // plan has a generator of its own.
    srand(15);
    const Plan p = plan(15);
    treap_tree_t t = treap_tree_new(K(p.inserted[0]));
    vardelo_set_quiet_misses(1);
    // The tree is passed by address in both loops because an update can put another node at the
    // root; t has to follow it before the probes begin.
    for (intptr_t k : p.inserted) treap_tree_insert(&t, K(k), kCmp, nullptr, 1);
    for (intptr_t k : p.removed) treap_tree_remove(&t, K(k), kCmp, nullptr, 1);
    vardelo_set_quiet_misses(0);
    check_bounds(
        t, p.model,
        [&](intptr_t k, long *c) { return treap_tree_lower_bound(t, K(k), counting, c); },
        [&](intptr_t k, long *c) { return treap_tree_upper_bound(t, K(k), counting, c); },
        vt::wrapped_key);
    check_until(p.model, [&](vardelo_key_visitor_fn v, void *c) {
        return treap_tree_inorder_until(t, v, c);
    });
    vardelo_set_quiet_misses(1);
    treap_tree_delete(t);
    vardelo_set_quiet_misses(0);
}

TEST(Bounds, ScapegoatTree) {
    const Plan p = plan(16);
    // This kind starts as an empty tree behind a record of its own, so no first key is needed and
    // the handle stays the same through all updates.
    scapegoat_tree_t t = scapegoat_tree_new(0.6);
    vardelo_set_quiet_misses(1);
    for (intptr_t k : p.inserted) scapegoat_tree_insert(t, K(k), kCmp, nullptr);
    for (intptr_t k : p.removed) scapegoat_tree_remove(t, K(k), kCmp, nullptr);
    vardelo_set_quiet_misses(0);
    // The shape helpers work on nodes, so they get t->root, while the bound calls take the record
    // t. The root is read here, after the last update, because earlier ones may have replaced it.
    check_bounds(
        t->root, p.model,
        [&](intptr_t k, long *c) { return scapegoat_tree_lower_bound(t, K(k), counting, c); },
        [&](intptr_t k, long *c) { return scapegoat_tree_upper_bound(t, K(k), counting, c); },
        vt::plain_key);
    check_until(p.model, [&](vardelo_key_visitor_fn v, void *c) {
        return scapegoat_tree_inorder_until(t, v, c);
    });
    vardelo_set_quiet_misses(1);
    scapegoat_tree_delete(t);
    vardelo_set_quiet_misses(0);
}

TEST(Bounds, EmptyTreesFindNothingAndNullCallbacksAreRefused) {
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([] {
                  // For the kinds whose handle is the root node, a null handle is simply the empty
                  // tree: the answer is null or 0, with no code stored and no report.
                  EXPECT_EQ(red_black_tree_lower_bound(nullptr, K(1), kCmp, nullptr), nullptr);
                  EXPECT_EQ(avl_tree_upper_bound(nullptr, K(1), kCmp, nullptr), nullptr);
                  EXPECT_EQ(treap_tree_inorder_until(nullptr, never_stop, nullptr), 0);
              }),
              NOT_EXCEPTION);
    EXPECT_EQ(log.reports(), 0);
    avl_tree_t t = avl_tree_new(K(1));
    EXPECT_EQ(vt::errno_after(
                  [&] { EXPECT_EQ(avl_tree_lower_bound(t, K(1), nullptr, nullptr), nullptr); }),
              NULL_POINTER);
    // A null scapegoat handle is a missing record and not an empty tree, so the same call that is
    // harmless for the kinds above is refused here.
    EXPECT_EQ(vt::errno_after([] { scapegoat_tree_lower_bound(nullptr, K(1), kCmp, nullptr); }),
              NULL_POINTER);
    // Exactly two reports, in call order: the null comparator given to the AVL tree, then the null
    // scapegoat handle. The empty trees before them added none.
    EXPECT_EQ(log.report_modules(), (std::vector<std::string>{"src/avl_tree", "src/scapegoat"}));
    avl_tree_delete(t);
}

TEST(Bounds, SkipListAgainstStdSet) {
    srand(17);
    const Plan p = plan(17);
    skip_list_t list = skip_list_new(10);
    for (intptr_t k : p.inserted) skip_list_insert(list, K(k), kCmp, nullptr);
    for (intptr_t k : p.removed) skip_list_remove(list, K(k), kCmp, nullptr);
    // The keys lie between 2 and 800, so the probes cover both ends as well as each gap: -1 must
    // find the least key, and 801 to 804 must find nothing.
    for (intptr_t probe = -1; probe <= 804; ++probe) {
        for (bool is_upper : {false, true}) {
            skip_list_t node = is_upper ? skip_list_upper_bound(list, K(probe), kCmp, nullptr)
                                        : skip_list_lower_bound(list, K(probe), kCmp, nullptr);
            auto it = is_upper ? p.model.upper_bound(probe) : p.model.lower_bound(probe);
            if (it == p.model.end()) {
                EXPECT_EQ(node, nullptr);
                continue;
            }
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(V(skip_list_node_get_key(node)), *it);
            // Level 0 is the chain that links every node, so the next node there must carry the
            // next key of the model; on a higher level, keys could be skipped.
            auto *next = static_cast<skip_list_t>(skip_list_node_get_next_level(node, 0));
            // The greatest key has no successor in the model, and the end of a set must not be
            // read, so the comparison is made only when another key follows.
            if (std::next(it) != p.model.end()) {
                EXPECT_EQ(V(skip_list_node_get_key(next)), *std::next(it));
            }
        }
    }
    EXPECT_EQ(vt::errno_after([&] { skip_list_lower_bound(list, K(1), nullptr, nullptr); }),
              NULL_POINTER);
    skip_list_delete(list);
}

TEST(Bounds, BTreeWithDuplicatesAgainstStdMultiset) {
    for (int32_t degree : {2, 3, 5}) {
        SCOPED_TRACE(degree);
        // Each degree gets its own sequence, seeded with 102, 103 and 105, so the three trees
        // differ in their operations and not just in their layout.
        std::mt19937 rng(unsigned(100 + degree));
        b_tree_t tree = b_tree_new(degree);
        std::multiset<intptr_t> model;
        for (int i = 0; i < 600; ++i) {
            // 600 steps over the 300 values 0 to 299, so many keys come up more than once and the
            // tree really holds duplicates.
            const intptr_t k = intptr_t(rng() % 300);
            // About one step in four tries to remove. If the key is absent the step becomes an
            // insertion, so b_tree_remove is called only for keys the model holds and must answer
            // 1.
            if (rng() % 4 == 0 && model.count(k) > 0) {
                EXPECT_EQ(b_tree_remove(tree, K(k), kCmp, nullptr), 1);
                // Erases through an iterator to drop a single copy, as the tree does. Calling
                // erase(k) would drop all copies and leave the model short of keys.
                model.erase(model.find(k));
            } else {
                b_tree_insert(tree, K(k), kCmp, nullptr, 1);
                model.insert(k);
            }
        }
        std::vector<void *> walked;
        // Compares the whole content, copies included, before the bounds are probed; a mistake
        // made during the updates then shows up here and not as a puzzling bound.
        b_tree_inorder(tree, vt::record_key, &walked);
        EXPECT_EQ(vt::values(walked), std::vector<intptr_t>(model.begin(), model.end()));
        for (intptr_t probe = -1; probe <= 301; ++probe) {
            auto lower = model.lower_bound(probe);
            auto upper = model.upper_bound(probe);
            // The B-tree answers with the key itself and not with a node. Keys are integers
            // carried in pointers, so a null result reads as 0, which is the value expected when
            // the model has no bound. A stored key of 0 reads the same way.
            EXPECT_EQ(V(b_tree_lower_bound(tree, K(probe), kCmp, nullptr)),
                      lower == model.end() ? 0 : *lower);
            EXPECT_EQ(V(b_tree_upper_bound(tree, K(probe), kCmp, nullptr)),
                      upper == model.end() ? 0 : *upper);
        }
        std::set<intptr_t> distinct(model.begin(), model.end());
        std::vector<intptr_t> seen;
        EXPECT_EQ(b_tree_inorder_until(tree, stop_at_limit, &seen), 1);
        // The walk must end on the first key at least 20 above the least one: if the least is 0
        // and neither 20 nor 21 is stored, the last key seen is 22.
        EXPECT_EQ(seen.back(), *model.lower_bound(*model.begin() + 20));
        // Repeated keys sit next to each other and still count as sorted, so this allows copies
        // but not a step backwards.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        b_tree_delete(tree);
    }
}

TEST(Bounds, BTreeRefusalsAndEmptyTree) {
    b_tree_t tree = b_tree_new(2);
    vt::LogCapture log;
    EXPECT_EQ(b_tree_lower_bound(tree, K(1), kCmp, nullptr), nullptr);
    // The null context is never touched, because an empty tree gives the visitor no key. The same
    // holds for record_key in the call after this one.
    EXPECT_EQ(b_tree_inorder_until(tree, never_stop, nullptr), 0);
    b_tree_inorder(tree, vt::record_key, nullptr);
    EXPECT_EQ(log.reports(), 0);
    // Unlike the handles that are root nodes, a null B-tree is not an empty one: an empty B-tree
    // is a record made by b_tree_new, and null is refused.
    EXPECT_EQ(vt::errno_after([&] { b_tree_inorder(nullptr, vt::record_key, nullptr); }),
              NULL_POINTER);
    EXPECT_EQ(vt::errno_after([&] { b_tree_inorder(tree, nullptr, nullptr); }), NULL_POINTER);
    EXPECT_EQ(vt::errno_after([&] { b_tree_upper_bound(tree, K(1), nullptr, nullptr); }),
              NULL_POINTER);
    EXPECT_EQ(vt::errno_after([&] { b_tree_inorder_until(nullptr, never_stop, nullptr); }),
              NULL_POINTER);
    // One report for each of the four refused calls above; the calls on the empty tree were
    // already shown to add none.
    EXPECT_EQ(log.reports(), 4);
    b_tree_delete(tree);
}

TEST(Bounds, DegenerateTreeOfManyNodesIsWalkedWithoutRecursion) {
    // Ascending insertions make the plain search tree a path; build it by hand to stay fast.
    const int n = 200000;
    binary_search_tree_t root = binary_search_tree_new(K(1));
    // Remembers the end of the path so each node is attached in one step. Inserting from the root
    // would take about n * n / 2 comparisons, some 20 billion for 200000 keys.
    _bt_node_t *last = root;
    for (int i = 2; i <= n; ++i) {
        _bt_node_t *node = _binary_tree_new(K(i));
        // Keys ascend, so each new node belongs to the right of the last one. The links made by
        // hand therefore keep the search order that the bound below depends on.
        _binary_tree_set_right_child(last, node);
        last = node;
    }
    std::vector<intptr_t> seen;
    // The path is as deep as it has nodes. A walk that called itself once per level would need
    // 200000 nested frames, which could exhaust the stack.
    EXPECT_EQ(binary_search_tree_inorder_until(root, never_stop, &seen), 0);
    EXPECT_EQ(seen.size(), size_t(n));
    // The key sought is the last but one, so the descent has to follow nearly the whole path. It
    // is present, so the lower bound is that key itself.
    EXPECT_EQ(V(binary_search_tree_lower_bound(root, K(n - 1), kCmp, nullptr)->key), n - 1);
    vardelo_set_quiet_misses(1);
    binary_search_tree_delete(root);
    vardelo_set_quiet_misses(0);
}

TEST(Bounds, NewCallsAllocateNothing) {
    VT_REQUIRE_INJECTOR();
    red_black_tree_t t = red_black_tree_new(K(1));
    vardelo_set_quiet_misses(1);
    for (int i = 2; i < 100; ++i) red_black_tree_insert(&t, K(i), kCmp, nullptr, 1);
    b_tree_t b = b_tree_new(2);
    for (int i = 0; i < 100; ++i) b_tree_insert(b, K(i), kCmp, nullptr, 0);
    skip_list_t s = skip_list_new(8);
    for (int i = 0; i < 100; ++i) skip_list_insert(s, K(i), kCmp, nullptr);
    // Read after all three containers are filled, since building them does allocate; only the
    // bounds and walks may fall between this reading and the second one.
    const long before = vt::library_allocations();
    // Arms a failure for the very next library allocation, so a call that allocated would be
    // caught twice: by the flag and by the count.
    vt::fail_nth_allocation(1);
    // Grows while the failure is armed. Its memory belongs to the test and not to the library, so
    // it must not trigger the injector. It collects the keys of both walks, and only the walks'
    // results are checked.
    std::vector<intptr_t> seen;
    EXPECT_NE(red_black_tree_lower_bound(t, K(50), kCmp, nullptr), nullptr);
    EXPECT_EQ(red_black_tree_inorder_until(t, never_stop, &seen), 0);
    // The upper bound of 50 is 51, so the expected result is a key that cannot be mistaken for
    // null.
    EXPECT_NE(b_tree_upper_bound(b, K(50), kCmp, nullptr), nullptr);
    EXPECT_EQ(b_tree_inorder_until(b, never_stop, &seen), 0);
    EXPECT_NE(skip_list_lower_bound(s, K(50), kCmp, nullptr), nullptr);
    EXPECT_FALSE(vt::injected_failure_happened());
    // Disarms the injector before the containers are freed and before later tests allocate
    // anything.
    vt::fail_nth_allocation(0);
    EXPECT_EQ(vt::library_allocations(), before);
    red_black_tree_delete(t);
    b_tree_delete(b);
    skip_list_delete(s);
    vardelo_set_quiet_misses(0);
}

}  // namespace

// ----- Every ordered kind against std::set with repeated keys, and walks that go on from a bound.
// Kept in a namespace of their own, apart from the helpers above.

namespace {
namespace every_kind_against_std_set {

// Drives one kind of container through callables, so a single body serves node handles, records
// and plain keys. insert tells whether the call succeeded, lower and upper give an untyped result
// that is null when there is no bound, and key_of turns such a result into its integer. The
// callables share the container handle by reference, so an insertion that changes the root is seen
// by the later probes.
template <class Insert, class Lower, class Upper, class KeyOf>
void check_bounds(unsigned seed, const char *kind, Insert insert, Lower lower, Upper upper,
                  KeyOf key_of, bool keeps_duplicates) {
    {
        std::mt19937 rng(seed);
        std::multiset<intptr_t> model;
        // Between 50 and 349 insertions. With only 120 possible keys, the larger runs must repeat
        // some.
        const int n = 50 + static_cast<int>(rng() % 300);
        for (int i = 0; i < n; ++i) {
            // Keys are the even numbers from 2 to 240. Queries 0 and 1 lie below them all, odd
            // queries fall between keys, and 241 to 244 lie above them all.
            const intptr_t k = 2 * (1 + static_cast<intptr_t>(rng() % 120));  // even, repeats
            // The container is offered the key first, repeated or not. The model then takes a
            // repeat only if the container is meant to keep it, so for the other kinds the
            // multiset acts as a plain set whatever insert answers for a repeat.
            if (insert(k) && (keeps_duplicates || model.count(k) == 0)) model.insert(k);
        }
        for (intptr_t q = 0; q <= 244; ++q) {
            auto lo = model.lower_bound(q);
            auto up = model.upper_bound(q);
            // Both results are fetched before either is checked, lower first, so the lower result
            // must still be valid after the upper call.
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

TEST(Bounds, EveryKindAgreesWithStdSetOnRandomKeysWithRepeats) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        {
            red_black_tree_t t = nullptr;
            check_bounds(
                seed, "red-black",
                [&](intptr_t k) {
                    // A null handle is the empty tree for this kind, and there is no call to
                    // create one without a key. The first key therefore creates the tree and the
                    // later ones go through the insertion, which may move the root and so takes
                    // the address of t.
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
                    // Two steps to the integer: the tree node's key is itself an AVL node record,
                    // and the caller's key sits inside that.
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
            // The record exists before the first key, so the insertion below needs no special case
            // for an empty tree and t never changes.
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
                    // The tree goes in by value: the handle cannot change here, so the node
                    // created from the first key stays the one every later call starts from.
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
                    // The result is a node of the updated tree, so the current root is looked up
                    // from it. A null result leaves t as it was and is passed on as a failed
                    // insertion.
                    splay_tree_t r = splay_tree_insert(t, K(k), vt::compare_ints, nullptr);
                    if (r != nullptr) t = splay_tree_get_root(r);
                    return r != nullptr;
                },
                [&](intptr_t k) -> void * {
                    splay_tree_t r = splay_tree_lower_bound(t, K(k), vt::compare_ints, nullptr);
                    // Finds the root again from the node returned, so the adapter stays right
                    // whether or not the bound moves nodes. With no bound there is no node to
                    // start from and t is kept.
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
        // Runs the same seed with repeats refused and with repeats kept. The flag goes both to the
        // insertion and to keeps_duplicates, and the two must agree or the model would hold
        // different keys from the tree.
        for (int8_t dup : {int8_t{0}, int8_t{1}}) {
            b_tree_t b = b_tree_new(3);
            check_bounds(
                seed, dup ? "b-tree with repeats" : "b-tree",
                [&](intptr_t k) {
                    return b_tree_insert(b, K(k), vt::compare_ints, nullptr, dup) != nullptr;
                },
                [&](intptr_t k) -> void * {
                    // The result is the stored key and not a node, so key_of only converts it.
                    // Keys start at 2 here, which leaves null free to mean that nothing was found.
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

TEST(Bounds, NextAndPreviousContinueFromTheBound) {
    std::mt19937 rng(11);
    std::set<intptr_t> model;
    // The other keys are multiples of 3 between 3 and 990, so 500 is never drawn again and stands
    // as the one key outside their pattern.
    binary_search_tree_t t = binary_search_tree_new(K(500));
    model.insert(500);
    for (int i = 0; i < 300; ++i) {
        const intptr_t k = 3 * (1 + static_cast<intptr_t>(rng() % 330));
        if (binary_search_tree_insert(t, K(k), vt::compare_ints, nullptr) != nullptr)
            model.insert(k);
    }
    // Steps of 7 mix hits and gaps: 21 can be a stored key, 7 cannot. The last query, 994, lies
    // above every key, so both walks must come out empty.
    for (intptr_t q = 0; q <= 1000; q += 7) {
        std::vector<intptr_t> forward, backward;
        // Here the walk runs until the successor is null, so it also checks how
        // binary_search_tree_next answers after the greatest key.
        for (auto n = binary_search_tree_lower_bound(t, K(q), vt::compare_ints, nullptr);
             n != nullptr; n = binary_search_tree_next(t, n))
            forward.push_back(V(binary_search_tree_get_key(n)));
        EXPECT_EQ(forward, std::vector<intptr_t>(model.lower_bound(q), model.end())) << q;
        for (auto n = binary_search_tree_upper_bound(t, K(q), vt::compare_ints, nullptr);
             n != nullptr; n = binary_search_tree_prev(t, n))
            backward.push_back(V(binary_search_tree_get_key(n)));
        // Back from the upper bound: it and every key below it (nothing when there is no bound).
        std::vector<intptr_t> expected;
        if (model.upper_bound(q) != model.end()) {
            // The range ends before the upper bound, so that key is added separately. With keys 3,
            // 6, 9 and q = 6 this gives 3, 6 and then 9, reversed below to 9, 6, 3.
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
TEST(Bounds, SkipListChainContinuesFromTheBoundAndBoundsNeverReport) {
    std::mt19937 rng(21);
    std::set<intptr_t> model;
    skip_list_t s = skip_list_new(6);
    red_black_tree_t rb = red_black_tree_new(K(1));
    model.insert(1);
    skip_list_insert(s, K(1), vt::compare_ints, nullptr);
    for (int i = 0; i < 200; ++i) {
        const intptr_t k = static_cast<intptr_t>(rng() % 500);
        if (skip_list_insert(s, K(k), vt::compare_ints, nullptr) != nullptr) model.insert(k);
        // The red-black tree gets the same keys, but only its silence is tested: the results of
        // its bounds are dropped in the loop below.
        red_black_tree_insert(&rb, K(k), vt::compare_ints, nullptr, 1);
    }
    vt::LogCapture log;
    // Repeated keys during the filling may have left a code behind. Resetting it here, with the
    // capture attached just before, ties the two checks at the end to the bounds alone.
    vardelo_errno = NOT_EXCEPTION;
    for (intptr_t q = -3; q <= 505; q += 4) {
        std::vector<intptr_t> chain;
        // The size test lets at most one key more than the model holds into the chain. A chain
        // that loops back on itself then fails the comparison and does not run for ever.
        for (skip_list_t n = skip_list_lower_bound(s, K(q), vt::compare_ints, nullptr);
             n != nullptr && chain.size() <= model.size();
             n = static_cast<skip_list_t>(skip_list_node_get_next_level(n, 0)))
            chain.push_back(V(skip_list_node_get_key(n)));
        EXPECT_EQ(chain, std::vector<intptr_t>(model.lower_bound(q), model.end())) << q;
        red_black_tree_lower_bound(rb, K(q), vt::compare_ints, nullptr);
        red_black_tree_upper_bound(rb, K(q), vt::compare_ints, nullptr);
    }
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    skip_list_delete(s);
    red_black_tree_delete(rb);
}

}  // namespace every_kind_against_std_set
}  // namespace
