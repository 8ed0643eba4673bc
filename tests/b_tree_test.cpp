// The B-tree: shape after insertions, the removal's repairs and traces, refusals, and random
// sequences against std::multiset with every structural invariant checked after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <vardelo/b_tree.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;

// A null node answers -1 for its number of keys, so the loop does not run and the result is empty.
std::vector<intptr_t> node_keys(b_tree_node_t node) {
    std::vector<intptr_t> out;
    for (int32_t i = 0; i < b_tree_node_get_keys_number(node); ++i)
        out.push_back(V(b_tree_node_get_key(node, i)));
    return out;
}

// Walks the tree through the node accessors only, checking the invariants, and returns the
// stored pointers in order.
struct Checked {
    std::vector<void *> keys;
    // Stays -1 until the first leaf is met, which sets the depth that later leaves must share. It
    // is still -1 after the check of a tree without a root.
    int leaf_depth = -1;
};

// Goes through the subtree in key order and adds its keys to out. It returns void because the
// ASSERT macros need that, and a failed one leaves only the current call: the callers further up
// go on, so one fault can give several messages.
void check_node(b_tree_node_t node, b_tree_node_t parent, int depth, int32_t t, bool is_root,
                Checked &out) {
    ASSERT_EQ(b_tree_node_get_parent(node), parent);
    ASSERT_EQ(b_tree_node_get_depth(node), depth);
    const int32_t k = b_tree_node_get_keys_number(node);
    const int32_t c = b_tree_node_get_children_number(node);
    // For degree 2 a node holds at most 3 keys and, unless it is the root, at least 1. The root is
    // let off the minimum because a merge below it can leave it without a key.
    ASSERT_LE(k, 2 * t - 1);
    if (!is_root) {
        ASSERT_GE(k, t - 1);
    }
    // A node without children is a leaf, even when it has no keys, as the root of an emptied tree
    // does.
    if (c == 0) {
        if (out.leaf_depth < 0) out.leaf_depth = depth;
        ASSERT_EQ(depth, out.leaf_depth) << "leaves at different depths";
        for (int32_t i = 0; i < k; ++i) out.keys.push_back(b_tree_node_get_key(node, i));
        return;
    }
    // This also holds for a root that lost its only key in a merge: no keys, one child.
    ASSERT_EQ(c, k + 1);
    for (int32_t i = 0; i < c; ++i) {
        // Child i holds the keys before key i, so it is visited first. The last child has no key
        // after it, hence the test of i against k.
        check_node(b_tree_node_get_child(node, i), node, depth + 1, t, false, out);
        if (i < k) out.keys.push_back(b_tree_node_get_key(node, i));
    }
}

// The stored pointers in order, after checking every structural invariant and that the order
// agrees with `compare`.
std::vector<void *> checked_pointers(b_tree_t tree, vardelo_compare_fn compare) {
    Checked out;
    // A tree that never held a key has no root, and the remaining checks then see an empty list.
    if (b_tree_get_root(tree) != nullptr)
        check_node(b_tree_get_root(tree), nullptr, 0, b_tree_get_degree(tree), true, out);
    // The comparison is strict, so equal neighbours count as sorted.
    EXPECT_TRUE(std::is_sorted(out.keys.begin(), out.keys.end(),
                               [&](void *x, void *y) { return compare(x, y, nullptr) < 0; }));
    // The size is read from the field because b_tree_get_size writes a trace line, which would end
    // up in a log that a test is capturing.
    EXPECT_EQ(static_cast<int32_t>(out.keys.size()), tree->size);
    if (out.leaf_depth >= 0) {
        // Depth counts from 0 at the root while height counts levels, hence the difference of one.
        EXPECT_EQ(b_tree_get_height(tree), out.leaf_depth + 1);
    }
    return out.keys;
}

// For trees of integer keys only, since it orders them with compare_ints. Trees of records go
// through checked_pointers with their own comparison.
std::vector<intptr_t> checked_keys(b_tree_t tree) {
    return vt::values(checked_pointers(tree, vt::compare_ints));
}

// The last argument of b_tree_insert is 1, so equal keys in the list are all stored. The degree
// must be one that b_tree_new accepts, because its result is not tested here.
b_tree_t make_tree(int32_t degree, std::initializer_list<intptr_t> keys) {
    b_tree_t tree = b_tree_new(degree);
    for (intptr_t k : keys) b_tree_insert(tree, K(k), vt::compare_ints, nullptr, 1);
    return tree;
}

TEST(BTreeNew, StartsWithoutRoot) {
    b_tree_t tree = b_tree_new(3);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(b_tree_get_root(tree), nullptr);
    EXPECT_EQ(b_tree_get_size(tree), 0);
    EXPECT_EQ(b_tree_get_degree(tree), 3);
    // A tree without keys has height 0 and no error; -1 is kept for a null tree.
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(b_tree_get_height(tree), 0); }), NOT_EXCEPTION);
    b_tree_delete(tree);
}

TEST(BTreeNew, RefusesDegreesThatCannotFormATree) {
    // A node may have up to twice the degree in children. INT32_MAX / 2 + 1 is 1073741824, and
    // twice that is one more than an int32_t can hold, so it is the smallest degree refused for
    // its size.
    for (int32_t degree : {1, 0, -4, INT32_MAX / 2 + 1, INT32_MAX}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(b_tree_new(degree), nullptr); }), INVALID_INPUT)
            << degree;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/b_tree"});
    }
}

// Missing arguments give NULL_POINTER. A tree without keys gives INVALID_INPUT for removal and
// search, but NULL_POINTER for the least and greatest node and for the walks, which need a root.
TEST(BTreeChecks, RefusalsAndTheirCodes) {
    b_tree_t empty = b_tree_new(2);
    b_tree_t tree = make_tree(2, {1, 2, 3});
    auto cmp = vt::compare_ints;
    // Handlers that do nothing. They let the cases with a null or rootless tree fail because of
    // the tree and not because of a missing handler.
    auto level = [](void *, int32_t, void *) {};
    auto key_handler = [](void *, void *) {};
    struct Case {
        const char *name;
        std::function<void()> call;
        int code;
    };
    const std::vector<Case> cases = {
        {"delete null", [] { b_tree_delete(nullptr); }, NULL_POINTER},
        {"insert null tree",
         [&] { EXPECT_EQ(b_tree_insert(nullptr, K(1), cmp, nullptr, 1), nullptr); }, NULL_POINTER},
        {"insert null compare",
         [&] { EXPECT_EQ(b_tree_insert(tree, K(1), nullptr, nullptr, 1), nullptr); }, NULL_POINTER},
        {"remove null tree", [&] { EXPECT_EQ(b_tree_remove(nullptr, K(1), cmp, nullptr), -1); },
         NULL_POINTER},
        {"remove null compare", [&] { EXPECT_EQ(b_tree_remove(tree, K(1), nullptr, nullptr), -1); },
         NULL_POINTER},
        {"remove empty", [&] { EXPECT_EQ(b_tree_remove(empty, K(1), cmp, nullptr), -1); },
         INVALID_INPUT},
        {"search null tree",
         [&] { EXPECT_EQ(b_tree_search(nullptr, K(1), cmp, nullptr), nullptr); }, NULL_POINTER},
        {"search null compare",
         [&] { EXPECT_EQ(b_tree_search(tree, K(1), nullptr, nullptr), nullptr); }, NULL_POINTER},
        {"search empty", [&] { EXPECT_EQ(b_tree_search(empty, K(1), cmp, nullptr), nullptr); },
         INVALID_INPUT},
        {"min null", [&] { EXPECT_EQ(b_tree_get_min(nullptr), nullptr); }, NULL_POINTER},
        {"min no root", [&] { EXPECT_EQ(b_tree_get_min(empty), nullptr); }, NULL_POINTER},
        {"max no root", [&] { EXPECT_EQ(b_tree_get_max(empty), nullptr); }, NULL_POINTER},
        {"indented null", [&] { b_tree_show_indented(nullptr, level, nullptr); }, NULL_POINTER},
        {"indented no root", [&] { b_tree_show_indented(empty, level, nullptr); }, NULL_POINTER},
        {"indented null handler", [&] { b_tree_show_indented(tree, nullptr, nullptr); },
         NULL_POINTER},
        {"level null", [&] { b_tree_level_order(nullptr, key_handler, nullptr); }, NULL_POINTER},
        {"level null handler", [&] { b_tree_level_order(tree, nullptr, nullptr); }, NULL_POINTER},
        {"level no root", [&] { b_tree_level_order(empty, key_handler, nullptr); }, NULL_POINTER},
        {"size null", [&] { EXPECT_EQ(b_tree_get_size(nullptr), -1); }, NULL_POINTER},
        {"height null", [&] { EXPECT_EQ(b_tree_get_height(nullptr), -1); }, NULL_POINTER},
        {"degree null", [&] { EXPECT_EQ(b_tree_get_degree(nullptr), -1); }, NULL_POINTER},
        {"root null", [&] { EXPECT_EQ(b_tree_get_root(nullptr), nullptr); }, NULL_POINTER},
        {"node parent null", [&] { EXPECT_EQ(b_tree_node_get_parent(nullptr), nullptr); },
         NULL_POINTER},
        {"node key null", [&] { EXPECT_EQ(b_tree_node_get_key(nullptr, 0), nullptr); },
         NULL_POINTER},
        {"node child null", [&] { EXPECT_EQ(b_tree_node_get_child(nullptr, 0), nullptr); },
         NULL_POINTER},
        {"node depth null", [&] { EXPECT_EQ(b_tree_node_get_depth(nullptr), -1); }, NULL_POINTER},
        {"node keys null", [&] { EXPECT_EQ(b_tree_node_get_keys_number(nullptr), -1); },
         NULL_POINTER},
        {"node children null", [&] { EXPECT_EQ(b_tree_node_get_children_number(nullptr), -1); },
         NULL_POINTER},
    };
    for (const Case &c : cases) {
        // A new capture for each case, so that the list checked below holds the reports of this
        // one call.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), c.code) << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/b_tree"}) << c.name;
    }
    // None of the refused calls may have changed the tree they were given.
    EXPECT_EQ(checked_keys(tree), (std::vector<intptr_t>{1, 2, 3}));
    // Indexes are checked by the node's vectors.
    vt::LogCapture log;
    // The root holds three keys, so index 5 is past the end. The report carries the name of the
    // vector module, and callers see its INVALID_INPUT unchanged.
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(b_tree_node_get_key(tree->root, 5), nullptr); }),
              INVALID_INPUT);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/vector"});
    b_tree_delete(tree);
    b_tree_delete(empty);
}

// Degree 2 allows three keys in a node, so the fourth key already forces a split: {1, 2, 3, 4}
// becomes {2} over {1} and {3, 4}. Ten ascending keys repeat this until there are three levels.
TEST(BTreeInsert, DegreeTwoOneToTenGivesTheTextbookShape) {
    b_tree_t tree = b_tree_new(2);
    for (intptr_t k = 1; k <= 10; ++k) {
        // Insertion returns the node that took the key. It must be a leaf even when the insertion
        // split nodes on the way.
        b_tree_node_t leaf = b_tree_insert(tree, K(k), vt::compare_ints, nullptr, 0);
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(b_tree_node_get_children_number(leaf), 0);
    }
    b_tree_node_t root = b_tree_get_root(tree);
    EXPECT_EQ(node_keys(root), (std::vector<intptr_t>{4}));
    b_tree_node_t a = b_tree_node_get_child(root, 0);
    b_tree_node_t b = b_tree_node_get_child(root, 1);
    EXPECT_EQ(node_keys(a), (std::vector<intptr_t>{2}));
    EXPECT_EQ(node_keys(b), (std::vector<intptr_t>{6, 8}));
    // Gathered from left to right below both inner nodes: two leaves under {2} and three under {6,
    // 8}.
    std::vector<std::vector<intptr_t>> leaves;
    for (b_tree_node_t n : {a, b})
        for (int32_t i = 0; i < b_tree_node_get_children_number(n); ++i)
            leaves.push_back(node_keys(b_tree_node_get_child(n, i)));
    EXPECT_EQ(leaves, (std::vector<std::vector<intptr_t>>{{1}, {3}, {5}, {7}, {9, 10}}));
    EXPECT_EQ(b_tree_get_height(tree), 3);
    EXPECT_EQ(V(b_tree_get_min_key(tree)), 1);
    EXPECT_EQ(V(b_tree_get_max_key(tree)), 10);
    // b_tree_get_min and b_tree_get_max give the outermost leaves, not keys. The greatest key is
    // the last one of its leaf, 10 in {9, 10}.
    EXPECT_EQ(node_keys(b_tree_get_min(tree)), (std::vector<intptr_t>{1}));
    EXPECT_EQ(node_keys(b_tree_get_max(tree)), (std::vector<intptr_t>{9, 10}));
    // Search returns the node that holds the key, and 8 sits in an inner node, so the answer is
    // not a leaf.
    EXPECT_EQ(b_tree_search(tree, K(8), vt::compare_ints, nullptr), b);
    EXPECT_EQ(b_tree_search(tree, K(11), vt::compare_ints, nullptr), nullptr);
    b_tree_delete(tree);
}

TEST(BTreeInsert, EqualKeysOnlyOnRequestAndAfterTheStoredOne) {
    // The first number is the value that is compared, the second an id that only tells equal
    // records apart. The tree stores the addresses of these records, so they must outlive it.
    vt::Item first{5, 1}, second{5, 2}, other{3, 3};
    b_tree_t tree = b_tree_new(2);
    b_tree_insert(tree, &first, vt::compare_items, nullptr, 0);
    b_tree_insert(tree, &other, vt::compare_items, nullptr, 0);
    // With 0 as the last argument an equal key is refused: the answer is null and the size does
    // not change.
    EXPECT_EQ(b_tree_insert(tree, &second, vt::compare_items, nullptr, 0), nullptr);
    EXPECT_EQ(b_tree_get_size(tree), 2);
    b_tree_node_t leaf = b_tree_insert(tree, &second, vt::compare_items, nullptr, 1);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(b_tree_get_size(tree), 3);
    // The leaf now holds 3, then the first 5, then the second, so the newcomer stands behind its
    // equal.
    EXPECT_EQ(b_tree_node_get_key(leaf, 1), &first);
    EXPECT_EQ(b_tree_node_get_key(leaf, 2), &second);
    b_tree_delete(tree);
}

// Lists the ids of the records in tree order. The ids take no part in the comparison, which is why
// they can show how equal keys are ordered.
std::vector<int> ids_in_order(b_tree_t tree) {
    std::vector<void *> keys;
    b_tree_inorder(tree, vt::record_key, &keys);
    std::vector<int> ids;
    for (void *k : keys) ids.push_back(static_cast<vt::Item *>(k)->id);
    return ids;
}

TEST(BTreeInsert, SixEqualKeysComeBackInInsertionOrder) {
    // The sixth key meets a full child whose median is equal to it.
    vt::Item items[6];
    b_tree_t tree = b_tree_new(2);
    for (int i = 0; i < 6; ++i) {
        // The record is filled before its address goes in, because the comparison reads the value
        // through that address.
        items[i] = vt::Item{7, i};
        b_tree_insert(tree, &items[i], vt::compare_items, nullptr, 1);
    }
    // After five keys the right leaf holds 2, 3, 4. Its middle record 3 goes up, and record 5 must
    // go to the right of it although they compare equal; to the left, the order would read 0, 1,
    // 2, 5, 3, 4.
    EXPECT_EQ(ids_in_order(tree), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    b_tree_delete(tree);
}

// Few distinct values, so most keys have many equals; removals take out one equal key each,
// and whichever goes, those that stay keep the order in which std::multimap holds them.
TEST(BTreeRandom, EqualKeysKeepInsertionOrderThroughInsertionsAndRemovals) {
    for (int32_t degree : {2, 3, 4}) {
        std::mt19937 rng(99 + degree);
        // The vector has its full size from the start, since the tree keeps the addresses of its
        // elements and growth would move them.
        std::vector<vt::Item> records(2500);
        b_tree_t tree = b_tree_new(degree);
        std::multimap<int, int> model;  // value -> id, equal values in insertion order
        for (int id = 0; id < 2500; ++id) {
            const int value = static_cast<int>(rng() % 6);
            // A removal is made only when the value is present; otherwise the step becomes an
            // insertion, so every step changes the tree.
            if (rng() % 3 == 0 && model.count(value) > 0) {
                // The id -1 belongs to no stored record. The probe can match by value only.
                vt::Item probe{value, -1};
                ASSERT_EQ(b_tree_remove(tree, &probe, vt::compare_items, nullptr), 1);
                // Find which of the equal keys went, and take that one out of the model.
                std::set<int> present;
                // The tree does not say which of the equal records it took out, so the ids that
                // are left are listed and the model is searched for the one not among them.
                std::vector<void *> keys;
                b_tree_inorder(tree, vt::record_key, &keys);
                for (void *k : keys) present.insert(static_cast<vt::Item *>(k)->id);
                auto [from, to] = model.equal_range(value);
                for (auto it = from; it != to; ++it)
                    if (present.count(it->second) == 0) {
                        // Erasing ends the use of the iterator, so the loop must stop here. One
                        // removal takes out one record in any case.
                        model.erase(it);
                        break;
                    }
            } else {
                records[id] = vt::Item{value, id};
                ASSERT_NE(b_tree_insert(tree, &records[id], vt::compare_items, nullptr, 1),
                          nullptr);
                model.emplace(value, id);
            }
            std::vector<int> expected;
            // The multimap runs through its values in order and keeps equal ones as they were
            // inserted, which is exactly the order asked of the tree.
            for (const auto &entry : model) expected.push_back(entry.second);
            ASSERT_EQ(ids_in_order(tree), expected) << "degree " << degree << " step " << id;
            // Called for its invariant checks as much as for the count.
            ASSERT_EQ(checked_pointers(tree, vt::compare_items).size(), model.size());
        }
        b_tree_delete(tree);
    }
}

TEST(BTreeInsert, SizeTraceLine) {
    b_tree_t tree = make_tree(2, {1, 2});
    vt::LogCapture log;
    EXPECT_EQ(b_tree_get_size(tree), 2);
    char expected[128];
    std::snprintf(expected, sizeof expected, "[logger] [b_tree_get_size] b-tree %p with size 2\n",
                  static_cast<void *>(tree));
    // The whole captured text is compared, with its line end, so one further line of any kind
    // would fail.
    EXPECT_EQ(log.text(), expected);
    b_tree_delete(tree);
}

// Root {2} over the leaves {1} and {3} (three insertions alone leave one full leaf).
b_tree_t two_leaves() {
    // The fourth key splits the full leaf {1, 2, 3} into {2} over {1} and {3, 4}; taking 4 out
    // again leaves one key in each leaf, the minimum for degree 2.
    b_tree_t tree = make_tree(2, {1, 2, 3, 4});
    b_tree_remove(tree, K(4), vt::compare_ints, nullptr);
    return tree;
}

// Removing 2 from the root finds both leaves at their minimum of one key, so neither can give a
// replacement. The leaves and 2 are joined into {1, 2, 3} in the left node, and 2 is then taken
// out of that leaf.
TEST(BTreeRemove, MergeOfTwoLeavesLeavesAKeylessRoot) {
    b_tree_t tree = two_leaves();
    b_tree_node_t root = b_tree_get_root(tree);
    // Both handles are fetched before the removal, because the expected trace names the right leaf
    // and the merge takes that leaf out of the tree.
    b_tree_node_t left = b_tree_node_get_child(root, 0);
    b_tree_node_t right = b_tree_node_get_child(root, 1);
    vt::LogCapture log;
    EXPECT_EQ(b_tree_remove(tree, K(2), vt::compare_ints, nullptr), 1);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "[logger] [_b_tree_remove] key is in an internal node %p at position 0\n"
                  "[logger] [_b_tree_remove] left node %p, right node %p\n"
                  "[logger] [_b_tree_remove] merging left node %p and right node %p\n"
                  "[logger] [_b_tree_remove] on leaf node %p\n",
                  static_cast<void *>(root), static_cast<void *>(left), static_cast<void *>(right),
                  static_cast<void *>(left), static_cast<void *>(right), static_cast<void *>(left));
    EXPECT_EQ(log.text(), buffer);
    // The root stays in place although it has lost its only key, and so the height is still 2.
    // Code that reads the root must be ready for no keys and one child.
    EXPECT_EQ(b_tree_get_root(tree), root);
    EXPECT_EQ(b_tree_node_get_keys_number(root), 0);
    ASSERT_EQ(b_tree_node_get_children_number(root), 1);
    EXPECT_EQ(node_keys(b_tree_node_get_child(root, 0)), (std::vector<intptr_t>{1, 3}));
    EXPECT_EQ(b_tree_get_height(tree), 2);
    EXPECT_EQ(checked_keys(tree), (std::vector<intptr_t>{1, 3}));
    // A child with a key to spare is entered directly; a thin one takes the keyless root's place.
    EXPECT_EQ(b_tree_remove(tree, K(3), vt::compare_ints, nullptr), 1);
    EXPECT_EQ(b_tree_get_root(tree), root);
    EXPECT_EQ(checked_keys(tree), (std::vector<intptr_t>{1}));
    // Now the child {1} is at its minimum and has no sibling to borrow from or merge with. It
    // becomes the root itself, which is why its parent must then be null.
    EXPECT_EQ(b_tree_remove(tree, K(1), vt::compare_ints, nullptr), 1);
    EXPECT_EQ(b_tree_get_root(tree), left);
    EXPECT_EQ(b_tree_node_get_parent(left), nullptr);
    EXPECT_EQ(checked_keys(tree), (std::vector<intptr_t>{}));
    b_tree_delete(tree);
}

TEST(BTreeRemove, TracesOfADescentThatBorrowsFromASibling) {
    // Root {2}, leaves {1} and {3, 4}: removing 1 borrows 2 into the thin leaf.
    b_tree_t tree = make_tree(2, {1, 2, 3, 4});
    b_tree_node_t root = b_tree_get_root(tree);
    b_tree_node_t left = b_tree_node_get_child(root, 0);
    b_tree_node_t right = b_tree_node_get_child(root, 1);
    // The whole scene depends on the right leaf having a key to spare, so the test stops here if
    // it has not.
    ASSERT_EQ(node_keys(right), (std::vector<intptr_t>{3, 4}));
    vt::LogCapture log;
    EXPECT_EQ(b_tree_remove(tree, K(1), vt::compare_ints, nullptr), 1);
    char buffer[1024];
    // The child at position 0 has one key, too few to be entered. It has no left sibling, which
    // shows as a null address, and the right sibling has two keys, so that one lends.
    std::snprintf(buffer, sizeof buffer,
                  "[logger] [_b_tree_remove] keys 1, children 2, position 0\n"
                  "[logger] [_b_tree_remove] child %p at position 0 and 1 keys\n"
                  "[logger] [_b_tree_remove] left child %p, right child %p, degree 2\n"
                  "[logger] [_b_tree_remove] right node has 2 keys\n"
                  "[logger] [_b_tree_remove] on leaf node %p\n",
                  static_cast<void *>(left), static_cast<void *>(nullptr),
                  static_cast<void *>(right), static_cast<void *>(left));
    EXPECT_EQ(log.text(), buffer);
    // Borrowing goes through the parent: 2 comes down into the left leaf and 3 goes up in its
    // place. The leaf is {1, 2} for a moment before 1 is removed.
    EXPECT_EQ(node_keys(root), (std::vector<intptr_t>{3}));
    EXPECT_EQ(node_keys(left), (std::vector<intptr_t>{2}));
    EXPECT_EQ(checked_keys(tree), (std::vector<intptr_t>{2, 3, 4}));
    b_tree_delete(tree);
}

TEST(BTreeRemove, ReplacementFromARichLeftChildIsTraced) {
    b_tree_t tree = make_tree(2, {1, 2, 3, 4});
    // Root {2} over {1} and {3, 4}; add 0 so the left child is rich.
    b_tree_insert(tree, K(0), vt::compare_ints, nullptr, 1);
    b_tree_node_t root = b_tree_get_root(tree);
    b_tree_node_t left = b_tree_node_get_child(root, 0);
    b_tree_node_t right = b_tree_node_get_child(root, 1);
    vt::LogCapture log;
    EXPECT_EQ(b_tree_remove(tree, K(2), vt::compare_ints, nullptr), 1);
    char buffer[1024];
    // The trace says successor, but the key it names is 1, the greatest of the left leaf and so
    // the one just before 2. It is printed as a pointer, since keys are pointers, and for that
    // reason the expected text passes the key and not a node.
    std::snprintf(buffer, sizeof buffer,
                  "[logger] [_b_tree_remove] key is in an internal node %p at position 0\n"
                  "[logger] [_b_tree_remove] left node %p, right node %p\n"
                  "[logger] [_b_tree_remove] left node %p has 2 keys\n"
                  "[logger] [_b_tree_remove] successor %p, keys 1, position 0\n"
                  "[logger] [_b_tree_remove] on leaf node %p\n",
                  static_cast<void *>(root), static_cast<void *>(left), static_cast<void *>(right),
                  static_cast<void *>(left), K(1), static_cast<void *>(left));
    EXPECT_EQ(log.text(), buffer);
    EXPECT_EQ(checked_keys(tree), (std::vector<intptr_t>{0, 1, 3, 4}));
    // Key 1 has moved up into the root and left the leaf, so it is stored once.
    EXPECT_EQ(node_keys(root), (std::vector<intptr_t>{1}));
    b_tree_delete(tree);
}

TEST(BTreeRemove, EmptiedTreeKeepsAnEmptyLeafRootAndRefusesLookups) {
    b_tree_t tree = make_tree(3, {5, 1, 9, 3, 7, 2, 8});
    // Removes every key by its value, in the order of insertion; each one must be found, whatever
    // merges came before.
    for (intptr_t k : {5, 1, 9, 3, 7, 2, 8})
        EXPECT_EQ(b_tree_remove(tree, K(k), vt::compare_ints, nullptr), 1);
    b_tree_node_t root = b_tree_get_root(tree);
    // An emptied tree keeps a root node without keys, while a tree that never held a key has a
    // null root. Code that tests only for a null root does not recognise the first kind.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(b_tree_node_get_keys_number(root), 0);
    EXPECT_EQ(b_tree_node_get_children_number(root), 0);
    // The empty root counts as having no keys: search and removal both refuse with INVALID_INPUT,
    // as on a tree that was never filled.
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(b_tree_search(tree, K(5), vt::compare_ints, nullptr), nullptr);
              }),
              INVALID_INPUT);
    EXPECT_EQ(vt::errno_after(
                  [&] { EXPECT_EQ(b_tree_remove(tree, K(5), vt::compare_ints, nullptr), -1); }),
              INVALID_INPUT);
    {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] {
                      // The insertion stores 4 in the empty root and returns it, yet it leaves
                      // INVALID_INPUT as the code and writes one report. The returned node, not
                      // the code, tells whether it worked.
                      EXPECT_EQ(b_tree_insert(tree, K(4), vt::compare_ints, nullptr, 0), root);
                  }),
                  INVALID_INPUT);
        EXPECT_EQ(log.reports(), 1);
    }
    EXPECT_EQ(checked_keys(tree), (std::vector<intptr_t>{4}));
    b_tree_delete(tree);
}

TEST(BTreeRemove, MissingKeyAnswersZeroWithoutAReport) {
    b_tree_t tree = make_tree(2, {10, 20, 30, 40, 50});
    vt::LogCapture log;
    // Not finding a key is an ordinary answer, 0, with no error code and no report. The answer -1
    // is kept for refused calls.
    EXPECT_EQ(vt::errno_after(
                  [&] { EXPECT_EQ(b_tree_remove(tree, K(25), vt::compare_ints, nullptr), 0); }),
              NOT_EXCEPTION);
    EXPECT_EQ(log.reports(), 0);
    // Even a search for 25 goes down the tree, so the check makes sure that no key was lost on the
    // way and that the nodes still meet their limits.
    EXPECT_EQ(checked_keys(tree), (std::vector<intptr_t>{10, 20, 30, 40, 50}));
    b_tree_delete(tree);
}

TEST(BTreeRemove, NullKeysAreStoredAndRemovedLikeOthers) {
    b_tree_t tree = make_tree(2, {3, 0, 5, 1, 4});  // K(0) is the null pointer
    // Search answers with a node, so finding the null key cannot be mistaken for finding nothing.
    EXPECT_NE(b_tree_search(tree, nullptr, vt::compare_ints, nullptr), nullptr);
    EXPECT_EQ(b_tree_remove(tree, nullptr, vt::compare_ints, nullptr), 1);
    EXPECT_EQ(b_tree_search(tree, nullptr, vt::compare_ints, nullptr), nullptr);
    // The second removal gives 0, not -1: a null key that is absent is treated like any other
    // absent key.
    EXPECT_EQ(b_tree_remove(tree, nullptr, vt::compare_ints, nullptr), 0);
    EXPECT_EQ(checked_keys(tree), (std::vector<intptr_t>{1, 3, 4, 5}));
    b_tree_delete(tree);
}

TEST(BTreeRandom, SequencesAgainstAMultisetKeepEveryInvariant) {
    for (int32_t degree : {2, 3, 5}) {
        std::mt19937 rng(1234 + degree);
        std::uniform_int_distribution<int> key(1, 60);
        b_tree_t tree = b_tree_new(degree);
        std::multiset<intptr_t> model;
        for (int step = 0; step < 1500; ++step) {
            const intptr_t k = key(rng);
            // Of five outcomes two insert, two remove and one searches. Removals and searches are
            // left out while the model is empty, because the tree would refuse them instead of
            // answering.
            const int op = static_cast<int>(rng() % 5);
            if (op < 2) {
                // The flag goes to the tree as its last argument, so both ways of treating equal
                // keys are mixed within one tree.
                const bool dup = rng() % 2;
                b_tree_node_t leaf = b_tree_insert(tree, K(k), vt::compare_ints, nullptr, dup);
                // The insertion must succeed if equal keys are allowed or if there is no equal key
                // yet, and in no other case.
                const bool expect = dup || model.count(k) == 0;
                EXPECT_EQ(leaf != nullptr, expect);
                if (expect) model.insert(k);
            } else if (op < 4 && !model.empty()) {
                const int32_t got = b_tree_remove(tree, K(k), vt::compare_ints, nullptr);
                auto it = model.find(k);
                EXPECT_EQ(got, it != model.end() ? 1 : 0);
                // Erasing through the iterator takes out one occurrence. Erasing by value would
                // drop all equal keys, while the tree removes one.
                if (it != model.end()) model.erase(it);
            } else if (!model.empty()) {
                EXPECT_EQ(b_tree_search(tree, K(k), vt::compare_ints, nullptr) != nullptr,
                          model.count(k) > 0);
            }
            // The keys are compared and the structure is checked after each step, so a failure
            // names the very operation that caused it.
            ASSERT_EQ(checked_keys(tree), std::vector<intptr_t>(model.begin(), model.end()))
                << "degree " << degree << " step " << step;
        }
        // Empty it in random order, checking after every removal.
        std::vector<intptr_t> rest(model.begin(), model.end());
        std::shuffle(rest.begin(), rest.end(), rng);
        for (intptr_t k : rest) {
            EXPECT_EQ(b_tree_remove(tree, K(k), vt::compare_ints, nullptr), 1);
            model.erase(model.find(k));
            ASSERT_EQ(checked_keys(tree), std::vector<intptr_t>(model.begin(), model.end()));
        }
        b_tree_delete(tree);
    }
}

// `after` is `before` less exactly one pointer whose record holds `value`: nothing stored twice,
// nothing else lost.
testing::AssertionResult lost_one_pointer_of(const std::multiset<void *> &before,
                                             const std::multiset<void *> &after, int value) {
    // Multisets iterate in sorted order, as set_difference requires, and it respects counts: with
    // p, p, q before and p, q after, one p is missing. A record stored twice must therefore lose
    // just one of its two entries.
    std::vector<void *> missing, extra;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(missing));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(extra));
    // A pointer that was not there before, or is there more often, means that a key was stored
    // twice, for example by a replacement not taken out of its leaf.
    if (!extra.empty())
        return testing::AssertionFailure() << extra.size() << " pointer(s) gained, first id "
                                           << static_cast<vt::Item *>(extra[0])->id;
    if (missing.size() != 1)
        return testing::AssertionFailure() << missing.size() << " pointers lost";
    if (static_cast<vt::Item *>(missing[0])->value != value)
        return testing::AssertionFailure()
               << "lost value " << static_cast<vt::Item *>(missing[0])->value;
    return testing::AssertionSuccess();
}

// Many records share each value and only the value is compared, so a key found in an internal
// node and its replacement from a leaf have equal-comparing neighbours all along the way. Each
// removal by value must take out one pointer of that value, whichever, and keep all others.
// A few records are also stored twice under the same pointer.
TEST(BTreeRandom, RemovalAmongEqualKeysTakesOutExactlyOnePointer) {
    for (int32_t degree : {2, 3, 5}) {
        for (uint32_t seed : {11u, 12u, 13u}) {
            // The seed joins the two loop values, 112 for seed 11 and degree 2, so that no two
            // rounds draw the same sequence.
            std::mt19937 rng(seed * 10 + static_cast<uint32_t>(degree));
            std::vector<vt::Item> records(1200);
            for (size_t n = 0; n < records.size(); ++n)
                records[n] = {static_cast<int>(rng() % 10), static_cast<int>(n)};
            b_tree_t tree = b_tree_new(degree);
            std::multiset<void *> model;
            // Index of the next record not yet inserted. It only grows, so each record goes in
            // once this way, and repeats come only from the branch made for them.
            size_t fresh = 0;
            auto remove_value = [&](int value) {
                vt::Item probe{value, -1};
                // The model is ordered by address, not by value, so finding out whether a value is
                // present takes a full scan.
                const bool present = std::any_of(model.begin(), model.end(), [&](void *p) {
                    return static_cast<vt::Item *>(p)->value == value;
                });
                EXPECT_EQ(b_tree_remove(tree, &probe, vt::compare_items, nullptr), present ? 1 : 0);
                const std::vector<void *> stored = checked_pointers(tree, vt::compare_items);
                const std::multiset<void *> now(stored.begin(), stored.end());
                if (present)
                    EXPECT_TRUE(lost_one_pointer_of(model, now, value));
                else
                    EXPECT_EQ(now, model);
                // Which of the equal pointers goes is up to the tree. The model takes over what
                // the tree now holds, after the check that exactly one suitable pointer is
                // missing.
                model = now;
            };
            // The checks inside the lambda are expectations that do not leave this loop, so the
            // loop looks for failures itself.
            for (int step = 0; step < 1600 && !HasFailure(); ++step) {
                // Of twenty outcomes eleven insert a new record, one repeats a stored pointer and
                // eight remove. When the records are used up, the first eleven become removals as
                // well, so the tree then shrinks.
                const uint32_t op = rng() % 20;
                if (op < 11 && fresh < records.size()) {
                    void *key = &records[fresh++];
                    ASSERT_NE(b_tree_insert(tree, key, vt::compare_items, nullptr, 1), nullptr);
                    model.insert(key);
                } else if (op == 11 && !model.empty()) {
                    // Picks a pointer already stored, so the same address is in the tree at least
                    // twice afterwards.
                    void *key = *std::next(model.begin(), static_cast<long>(rng() % model.size()));
                    ASSERT_NE(b_tree_insert(tree, key, vt::compare_items, nullptr, 1), nullptr);
                    model.insert(key);
                } else if (!model.empty()) {
                    remove_value(static_cast<int>(rng() % 11));  // 10 is never stored
                }
                ASSERT_FALSE(HasFailure())
                    << "degree " << degree << " seed " << seed << " step " << step;
            }
            // Empties the tree by the values still in it, so that merges near the root are also
            // tried among equal keys.
            while (!model.empty() && !HasFailure()) {
                void *key = *std::next(model.begin(), static_cast<long>(rng() % model.size()));
                remove_value(static_cast<vt::Item *>(key)->value);
            }
            EXPECT_EQ(b_tree_get_size(tree), 0);
            b_tree_delete(tree);
        }
    }
}

// The tree of records drawn as ids ('a' for the first record): keys, then the children in
// parentheses.
std::string record_shape(b_tree_node_t node) {
    // For example, a root holding record 1 over one leaf with records 0 and 3 and another with
    // record 2 gives "b(ad,c)". Ids above 25 would run past the letter z, so this is for small
    // trees.
    std::string out;
    for (int32_t i = 0; i < b_tree_node_get_keys_number(node); ++i)
        out += static_cast<char>('a' + static_cast<vt::Item *>(b_tree_node_get_key(node, i))->id);
    const int32_t c = b_tree_node_get_children_number(node);
    for (int32_t i = 0; i < c; ++i)
        out += (i == 0 ? "(" : ",") + record_shape(b_tree_node_get_child(node, i));
    if (c > 0) out += ")";
    return out;
}

// A key found in an internal node gives way to its neighbour from a leaf, and that very pointer
// is then taken out, not an equal one nearer: the predecessor d, not a, from the leaf; the
// successor f past the equal g in the internal node on the way, down to the leftmost leaf.
TEST(BTreeRemove, ReplacementIsTakenOutByIdentityAmongEqualKeys) {
    struct Case {
        std::vector<int> values;  // record n has id n
        int remove;
        const char *before, *after;
    } cases[] = {
        {{0, 1, 1, 0}, 1, "b(ad,c)", "d(a,c)"},
        {{2, 0, 0, 0, 0, 1, 1, 2, 1, 1}, 0, "e(c(b,d),ga(f,ij,h))", "f(c(b,d),ia(g,j,h))"},
    };
    for (const Case &c : cases) {
        std::vector<vt::Item> records;
        // All records are stored before the first address is taken. Growing the vector moves its
        // elements, so inserting into the tree within this loop would leave it with dead pointers.
        for (int v : c.values) records.push_back({v, static_cast<int>(records.size())});
        b_tree_t tree = b_tree_new(2);
        for (vt::Item &r : records) b_tree_insert(tree, &r, vt::compare_items, nullptr, 1);
        // The case shows what it should only from this starting shape, so a different one stops
        // the test before the removal.
        ASSERT_EQ(record_shape(b_tree_get_root(tree)), c.before);
        vt::Item probe{c.remove, -1};
        // In the first case the left leaf holds a and d with equal values. The root's b is
        // replaced by d, and a removal by comparison alone could meet a first, which would lose a
        // and store d twice.
        EXPECT_EQ(b_tree_remove(tree, &probe, vt::compare_items, nullptr), 1);
        EXPECT_EQ(record_shape(b_tree_get_root(tree)), c.after) << c.before;
        checked_pointers(tree, vt::compare_items);
        b_tree_delete(tree);
    }
}

// Keeps a count and a running hash of the compare calls instead of a list of thousands of
// arguments; the hash depends on the order of the calls.
struct CallLog {
    long calls = 0;
    // The same starting value as in trace_hash. The expected figures below depend on it.
    uint64_t hash = 1469598103934665603ull;
};

void mix(uint64_t &hash, uint64_t value) {
    // The multiplication after the exclusive or makes the result depend on the order of the
    // values, and overflow simply wraps because the type is unsigned.
    hash = (hash ^ value) * 1099511628211ull;
}

// Integer order that records how often and on which arguments it is called.
int32_t logging_compare(void *x, void *y, void *context) {
    auto *log = static_cast<CallLog *>(context);
    ++log->calls;
    // Both arguments go in separately and in order, so a call with the two exchanged changes the
    // hash although the count stays the same.
    mix(log->hash, static_cast<uint64_t>(V(x)));
    mix(log->hash, static_cast<uint64_t>(V(y)));
    return vt::compare_ints(x, y, nullptr);
}

// The trace text with its node addresses blanked out, so that runs can be compared.
uint64_t trace_hash(const std::string &text, int &replacements_left, int &replacements_right) {
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < text.size();) {
        // Addresses differ from run to run. Each one, whatever its length, counts as a single P,
        // and so does the form "(nil)" that glibc prints for a null pointer.
        if (text.compare(i, 2, "0x") == 0) {
            i += 2;
            while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) ++i;
            mix(hash, 'P');
        } else if (text.compare(i, 5, "(nil)") == 0) {
            i += 5;
            mix(hash, 'P');
        } else {
            mix(hash, static_cast<unsigned char>(text[i++]));
        }
    }
    // Counts the lines in which a node is followed by " has ", which are replacements from the
    // left child. In "left node 0x..., right node" the next space is followed by another word, so
    // such a line is passed over.
    for (const char *at = text.c_str(); (at = std::strstr(at, "] left node ")) != nullptr; ++at)
        if (std::strncmp(std::strchr(at + 12, ' '), " has ", 5) == 0) ++replacements_left;
    // The same for the right child. The borrowing line "right node has 2 keys" has no address: the
    // search for a space starts after "right node " and finds the one before 2, so it is not
    // counted.
    for (const char *at = text.c_str(); (at = std::strstr(at, "] right node ")) != nullptr; ++at)
        if (std::strncmp(std::strchr(at + 13, ' '), " has ", 5) == 0) ++replacements_right;
    return hash;
}

// With distinct keys, removals make the same compare calls on the same arguments, in the same
// order, and write the same traces as they always have: the figures below were measured on the
// removal before equal keys were told apart by identity on the replacement's way down.
TEST(BTreeRemove, DistinctKeysKeepTheirCompareCallsAndTraces) {
    struct Expected {
        int32_t degree;
        long calls;
        uint64_t call_hash;
        uint64_t trace_hash;
        int replacements_left, replacements_right;
    };
    // Any change in which keys removal compares, in what order, or in what it traces shows up
    // here. The last two columns make sure that replacements from both sides really occur.
    const Expected table[] = {
        {2, 4947, 12966465059207769662ull, 6449772042468155907ull, 59, 24},
        {3, 5114, 7211189972920498014ull, 18299300902747646466ull, 33, 24},
        {5, 5562, 18251278740062486704ull, 16049919311461893103ull, 23, 16},
    };
    for (const Expected &e : table) {
        constexpr intptr_t n = 300;
        b_tree_t tree = b_tree_new(e.degree);
        // Since 97 and 300 have no common divisor, this gives each key from 1 to 300 once in a
        // scattered order: 1, 98, 195, 292, 89 and so on.
        for (intptr_t k = 0; k < n; ++k)
            b_tree_insert(tree, K(k * 97 % n + 1), vt::compare_ints, nullptr, 0);
        std::vector<intptr_t> order;
        for (intptr_t k = 1; k <= n; ++k) order.push_back(k);
        std::mt19937 rng(77);
        // The shuffle is written out because the standard fixes the numbers of mt19937 but not how
        // std::shuffle uses them. The recorded figures need the same order with every library. The
        // loop ends before 0, where nothing is left to exchange.
        for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[rng() % (i + 1)]);
        CallLog log;
        int left = 0, right = 0;
        uint64_t traces = 0;
        {
            // The capture lives in its own block, so that the trace line of b_tree_get_size
            // further down stays out of it, and its text is hashed before the block ends.
            vt::LogCapture capture;
            for (size_t i = 0; i < order.size(); ++i) {
                EXPECT_EQ(b_tree_remove(tree, K(order[i]), logging_compare, &log), 1);
                // After every tenth removal a key above 300 is looked for in vain, so the figures
                // also cover removals that find nothing. The second condition keeps this away from
                // an emptied tree, which would answer -1 instead of 0.
                if (i % 10 == 0 && i + 1 < order.size()) {
                    EXPECT_EQ(b_tree_remove(tree, K(n + 1 + i), logging_compare, &log), 0);
                }
            }
            traces = trace_hash(capture.text(), left, right);
        }
        EXPECT_EQ(log.calls, e.calls) << e.degree;
        EXPECT_EQ(log.hash, e.call_hash) << e.degree;
        EXPECT_EQ(traces, e.trace_hash) << e.degree;
        EXPECT_EQ(left, e.replacements_left) << e.degree;
        EXPECT_EQ(right, e.replacements_right) << e.degree;
        EXPECT_EQ(b_tree_get_size(tree), 0);
        b_tree_delete(tree);
    }
}

TEST(BTreeQueries, HeightClearsTheCodeAndLeafDepthsMatchIt) {
    b_tree_t tree = b_tree_new(2);
    for (intptr_t k = 1; k <= 40; ++k) b_tree_insert(tree, K(k), vt::compare_ints, nullptr, 0);
    // A leftover error code is set on purpose, to show that b_tree_get_height clears it and does
    // not merely leave it alone.
    vardelo_errno = ELEMENT_NOT_FOUND;
    const int32_t height = b_tree_get_height(tree);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    // Both outermost leaves lie on the last level, whose depth is one less than the number of
    // levels.
    EXPECT_EQ(b_tree_node_get_depth(b_tree_get_min(tree)), height - 1);
    EXPECT_EQ(b_tree_node_get_depth(b_tree_get_max(tree)), height - 1);
    b_tree_delete(tree);
}

TEST(BTreeQueries, MinKeyOfATreeThatNeverHeldAKeyWritesTwoReports) {
    b_tree_t tree = b_tree_new(2);
    // The two functions have the same type, so one loop covers both.
    for (auto get : {b_tree_get_min_key, b_tree_get_max_key}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(get(tree), nullptr); }), NULL_POINTER);
        // One call gives two reports, both from the B-tree module, while b_tree_get_min on the
        // same kind of tree gives one.
        EXPECT_EQ(log.report_modules(), (std::vector<std::string>{"src/b_tree", "src/b_tree"}));
    }
    b_tree_delete(tree);
}

TEST(BTreeWalks, IndentedIsInOrderWithDepths) {
    b_tree_t tree = make_tree(2, {1, 2, 3, 4, 5});  // root {2} over {1} and {3, 4, 5}
    std::vector<std::pair<void *, int>> seen;
    vt::LogCapture log;
    b_tree_show_indented(tree, vt::record_key_level, &seen);
    std::vector<intptr_t> keys;
    for (auto &[k, level] : seen) {
        keys.push_back(V(k));
        // The keys are distinct, so the search leads to the very node the walk was in, and its
        // depth can be compared with the level handed to the handler.
        b_tree_node_t node = b_tree_search(tree, k, vt::compare_ints, nullptr);
        EXPECT_EQ(level, b_tree_node_get_depth(node));
    }
    EXPECT_EQ(keys, (std::vector<intptr_t>{1, 2, 3, 4, 5}));
    // One trace line per node, the root's first.
    const auto traces = log.traces();
    ASSERT_FALSE(traces.empty());
    char first[160];
    // There is no line end here, because the captured traces are separate lines, unlike the whole
    // text used in the tests above.
    std::snprintf(first, sizeof first,
                  "[logger] [_b_tree_show_indented] node %p has %d keys and %d children",
                  static_cast<void *>(tree->root), b_tree_node_get_keys_number(tree->root),
                  b_tree_node_get_children_number(tree->root));
    EXPECT_EQ(traces.front(), first);
    // The tree has two levels, so the root and its children are all its nodes: 1 + 2 lines. The
    // searches above run under the same capture and must therefore write nothing.
    EXPECT_EQ(static_cast<int>(traces.size()), 1 + b_tree_node_get_children_number(tree->root));
    b_tree_delete(tree);
}

TEST(BTreeWalks, BracketedWalkWritesThroughTheLogger) {
    b_tree_t tree = two_leaves();
    std::vector<void *> seen;
    {
        vt::LogCapture log;
        b_tree_level_order(tree, vt::record_key, &seen);
        // Each piece is a separate logger call with its own prefix: the indent, the opening
        // bracket, the gap and the closing bracket. The keys are missing from the text because the
        // handler receives them and only stores them.
        EXPECT_EQ(log.text(),
                  "[logger] ( [logger]  [logger] )\n"
                  "[logger]   [logger] ( [logger]  [logger] )\n"
                  "[logger]   [logger] ( [logger]  [logger] )\n");
    }
    EXPECT_EQ(vt::values(seen), (std::vector<intptr_t>{2, 1, 3}));
    // Without a stream only the handler runs.
    seen.clear();
    // With the capture gone the handler must see the same keys in the same order, so the walk
    // itself does not depend on a log.
    b_tree_level_order(tree, vt::record_key, &seen);
    EXPECT_EQ(vt::values(seen), (std::vector<intptr_t>{2, 1, 3}));
    b_tree_delete(tree);
}

TEST(BTreeMemory, FailedAllocationsLeaveKeysAndInvariantsIntact) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    {
        int failing_runs = 0;
        vt::for_each_allocation_failure([&](int) {
            // The code is cleared before each run, or a MEMORY_ALLOCATION left by the previous run
            // could satisfy the checks.
            vardelo_errno = NOT_EXCEPTION;
            b_tree_t tree = b_tree_new(2);
            // The failure struck the making of the tree itself, so there is nothing to fill or
            // release in this run.
            if (tree == nullptr) {
                EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
                ++failing_runs;
                return;
            }
            std::vector<intptr_t> stored;
            for (intptr_t k = 1; k <= 12; ++k) {
                // The loop goes on after a failed insertion, which shows that the tree stays
                // usable and not just intact.
                if (b_tree_insert(tree, K(k), vt::compare_ints, nullptr, 0) != nullptr)
                    stored.push_back(k);
                else
                    EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
            }
            if (vt::injected_failure_happened()) {
                ++failing_runs;
                // One allocation fails in each run, and it may cost one key of the twelve and no
                // more.
                EXPECT_EQ(stored.size(), 11u);
            }
            // Also checks the structure, so a split broken off by the failure may not leave a node
            // with too many or too few keys.
            EXPECT_EQ(checked_keys(tree), stored);
            b_tree_delete(tree);
        });
        // A lower limit and not an exact number: it shows that many different allocations were
        // made to fail, not just the first few.
        EXPECT_GT(failing_runs, 10);
    }
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(BTreeMemory, RemovalAllocatesNothingAndDeleteReleasesEverything) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    b_tree_t tree = b_tree_new(3);
    // Since 7 and 200 have no common divisor, each key from 0 to 199 goes in once, out of order.
    // Key 0 is the null pointer and is stored like the others.
    for (intptr_t k = 0; k < 200; ++k)
        b_tree_insert(tree, K(k * 7 % 200), vt::compare_ints, nullptr, 0);
    // The count of allocations made so far, not of live blocks, so a block taken and given back
    // during a removal would also be noticed.
    const long allocations = vt::library_allocations();
    for (intptr_t k = 0; k < 200; k += 2) b_tree_remove(tree, K(k), vt::compare_ints, nullptr);
    EXPECT_EQ(vt::library_allocations(), allocations);
    // Half of the keys are still stored, so the release has to go through a tree of several nodes.
    b_tree_delete(tree);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

// ----- cursors -------------------------------------------------------------------------------

// Every key from the cursor's current place to the end (forwards) or the start (backwards).
std::vector<void *> walk_from(b_tree_cursor_t cursor, int32_t placed, bool forwards) {
    // The second parameter is the answer of the call that placed the cursor. Anything but 1 means
    // that it is on no key, and the result is then empty.
    std::vector<void *> out;
    for (int32_t on = placed; on == 1;
         on = forwards ? b_tree_cursor_next(cursor) : b_tree_cursor_prev(cursor))
        out.push_back(b_tree_cursor_get_key(cursor));
    return out;
}

TEST(BTreeCursor, WalksAndBoundsAgreeWithAMultisetOnRandomTrees) {
    for (int32_t degree : {2, 3, 6}) {
        std::mt19937 rng(77 + degree);
        b_tree_t tree = b_tree_new(degree);
        std::multiset<intptr_t> model;
        for (int i = 0; i < 3000; ++i) {
            // Far more steps than values, so most values are stored several times and runs of
            // equal keys spread over several nodes.
            const intptr_t k = 1 + rng() % 400;
            if (rng() % 4 == 0 && model.count(k) > 0) {
                ASSERT_EQ(b_tree_remove(tree, K(k), vt::compare_ints, nullptr), 1);
                model.erase(model.find(k));
            } else {
                ASSERT_NE(b_tree_insert(tree, K(k), vt::compare_ints, nullptr, 1), nullptr);
                model.insert(k);
            }
        }
        const std::vector<void *> in_order = checked_pointers(tree, vt::compare_ints);
        b_tree_cursor_t cursor = b_tree_cursor_new(tree);
        ASSERT_NE(cursor, nullptr);
        // Pointers are compared with the order found through the node accessors, so the cursor is
        // checked against a way of walking that does not use it.
        EXPECT_EQ(walk_from(cursor, b_tree_cursor_first(cursor), true), in_order);
        // Stepping past the last key leaves the cursor on no key, and its key is then null.
        EXPECT_EQ(b_tree_cursor_get_key(cursor), nullptr);
        std::vector<void *> backwards = walk_from(cursor, b_tree_cursor_last(cursor), false);
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(backwards, in_order);

        // Stored keys lie between 1 and 400, so 0 falls below them all and 401 and 402 above them
        // all.
        for (intptr_t probe = 0; probe <= 402; ++probe) {
            for (bool upper : {false, true}) {
                const int32_t placed =
                    upper ? b_tree_cursor_upper_bound(cursor, K(probe), vt::compare_ints, nullptr)
                          : b_tree_cursor_lower_bound(cursor, K(probe), vt::compare_ints, nullptr);
                auto it = upper ? model.upper_bound(probe) : model.lower_bound(probe);
                void *single = upper
                                   ? b_tree_upper_bound(tree, K(probe), vt::compare_ints, nullptr)
                                   : b_tree_lower_bound(tree, K(probe), vt::compare_ints, nullptr);
                // At the model's end the cursor must answer 0, and the next check then wants null
                // from both the cursor and the single call.
                ASSERT_EQ(placed, it != model.end() ? 1 : 0) << probe;
                EXPECT_EQ(b_tree_cursor_get_key(cursor), single) << probe;
                // A few steps on, then back past the bound.
                std::vector<intptr_t> expected;
                auto step = it;
                // Five steps are enough to cross from leaves into inner nodes and back, and the
                // walk stops early near the end of the tree.
                for (int k = 0; k < 5 && step != model.end(); ++k, ++step)
                    expected.push_back(*step);
                std::vector<intptr_t> got;
                for (int32_t on = placed; on == 1 && got.size() < 5;
                     on = b_tree_cursor_next(cursor))
                    got.push_back(V(b_tree_cursor_get_key(cursor)));
                EXPECT_EQ(got, expected) << "degree " << degree << " probe " << probe;
                // The steps forward have moved the cursor, so it is placed on the bound once more
                // before going back.
                const int32_t before =
                    upper ? b_tree_cursor_upper_bound(cursor, K(probe), vt::compare_ints, nullptr)
                          : b_tree_cursor_lower_bound(cursor, K(probe), vt::compare_ints, nullptr);
                // One step back from the bound must reach the key just before it in the model. If
                // the bound is the first key, the step leaves the tree and answers 0.
                if (before == 1 && it != model.begin()) {
                    ASSERT_EQ(b_tree_cursor_prev(cursor), 1);
                    EXPECT_EQ(V(b_tree_cursor_get_key(cursor)), *std::prev(it));
                } else if (before == 1) {
                    EXPECT_EQ(b_tree_cursor_prev(cursor), 0);
                }
            }
        }
        b_tree_cursor_delete(cursor);
        b_tree_delete(tree);
    }
}

TEST(BTreeCursor, EqualKeysComeInTheOrderOfTheirInsertion) {
    std::vector<vt::Item> records(40);
    b_tree_t tree = b_tree_new(2);
    for (int i = 0; i < 40; ++i) {
        records[i] = vt::Item{i % 3, i};
        b_tree_insert(tree, &records[i], vt::compare_items, nullptr, 1);
    }
    b_tree_cursor_t cursor = b_tree_cursor_new(tree);
    vt::Item probe{1, -1};
    std::vector<int> ids;
    // The lower bound lands on the first of the equal keys, so walking on until the value changes
    // collects the whole run. The answer is tested before the key is read, because a cursor off
    // the end has a null key.
    for (int32_t on = b_tree_cursor_lower_bound(cursor, &probe, vt::compare_items, nullptr);
         on == 1 && static_cast<vt::Item *>(b_tree_cursor_get_key(cursor))->value == 1;
         on = b_tree_cursor_next(cursor))
        ids.push_back(static_cast<vt::Item *>(b_tree_cursor_get_key(cursor))->id);
    std::vector<int> expected;
    // The records with value 1 are 1, 4, 7 and so on up to 37, thirteen in all.
    for (int i = 1; i < 40; i += 3) expected.push_back(i);
    EXPECT_EQ(ids, expected);
    b_tree_cursor_delete(cursor);
    b_tree_delete(tree);
}

// Three trees that look alike to a careless cursor: one without a root, one whose root is an empty
// leaf, and one with keys. Reaching an end is an ordinary answer of 0, without code or report.
TEST(BTreeCursor, TheEndsAreQuietAndACursorOffEveryKeyStaysOff) {
    b_tree_t never = b_tree_new(2);
    b_tree_t emptied = make_tree(2, {1, 2, 3, 4, 5});
    for (intptr_t k = 1; k <= 5; ++k) b_tree_remove(emptied, K(k), vt::compare_ints, nullptr);
    b_tree_t three = make_tree(2, {1, 2, 3});
    vt::LogCapture log;
    for (b_tree_t tree : {never, emptied, three}) {
        b_tree_cursor_t cursor = b_tree_cursor_new(tree);
        const bool has_keys = tree == three;
        EXPECT_EQ(vt::errno_after([&] {
                      EXPECT_EQ(b_tree_cursor_get_key(cursor), nullptr);  // not placed yet
                      // A new cursor is on no key, and stepping does not place it: first, last or
                      // a bound has to do that.
                      EXPECT_EQ(b_tree_cursor_next(cursor), 0);
                      EXPECT_EQ(b_tree_cursor_prev(cursor), 0);
                      EXPECT_EQ(b_tree_cursor_first(cursor), has_keys ? 1 : 0);
                      // The cursor stands on the first key, if there is one, so this step takes it
                      // off the tree.
                      EXPECT_EQ(b_tree_cursor_prev(cursor), 0);
                      EXPECT_EQ(b_tree_cursor_prev(cursor), 0);  // off stays off
                      EXPECT_EQ(b_tree_cursor_get_key(cursor), nullptr);
                      EXPECT_EQ(b_tree_cursor_last(cursor), has_keys ? 1 : 0);
                      EXPECT_EQ(b_tree_cursor_next(cursor), 0);
                      EXPECT_EQ(b_tree_cursor_next(cursor), 0);
                      // The keys go up to 3 at most, so nothing is at or above 4 in any of the
                      // three trees. An upper bound of 0, in contrast, finds 1 where there are
                      // keys.
                      EXPECT_EQ(b_tree_cursor_lower_bound(cursor, K(4), vt::compare_ints, nullptr),
                                0);
                      EXPECT_EQ(b_tree_cursor_upper_bound(cursor, K(0), vt::compare_ints, nullptr),
                                has_keys ? 1 : 0);
                  }),
                  NOT_EXCEPTION);
        b_tree_cursor_delete(cursor);
    }
    // One capture spans all three trees, so a single report from any of the calls would show here.
    EXPECT_EQ(log.reports(), 0);
    for (b_tree_t tree : {never, emptied, three}) b_tree_delete(tree);
}

TEST(BTreeCursor, RefusalsAndTheirCodes) {
    b_tree_t tree = make_tree(2, {1, 2, 3});
    b_tree_cursor_t cursor = b_tree_cursor_new(tree);
    auto cmp = vt::compare_ints;
    struct Case {
        const char *name;
        std::function<void()> call;
    };
    // A missing cursor or comparison answers -1, which keeps it apart from 0 for a place without a
    // key. Where the result is a pointer, the answer is null.
    const std::vector<Case> cases = {
        {"new", [] { EXPECT_EQ(b_tree_cursor_new(nullptr), nullptr); }},
        {"delete", [] { b_tree_cursor_delete(nullptr); }},
        {"lower null cursor",
         [&] { EXPECT_EQ(b_tree_cursor_lower_bound(nullptr, K(1), cmp, nullptr), -1); }},
        {"lower null compare",
         [&] { EXPECT_EQ(b_tree_cursor_lower_bound(cursor, K(1), nullptr, nullptr), -1); }},
        {"upper null cursor",
         [&] { EXPECT_EQ(b_tree_cursor_upper_bound(nullptr, K(1), cmp, nullptr), -1); }},
        {"upper null compare",
         [&] { EXPECT_EQ(b_tree_cursor_upper_bound(cursor, K(1), nullptr, nullptr), -1); }},
        {"first", [] { EXPECT_EQ(b_tree_cursor_first(nullptr), -1); }},
        {"last", [] { EXPECT_EQ(b_tree_cursor_last(nullptr), -1); }},
        {"next", [] { EXPECT_EQ(b_tree_cursor_next(nullptr), -1); }},
        {"prev", [] { EXPECT_EQ(b_tree_cursor_prev(nullptr), -1); }},
        {"get key", [] { EXPECT_EQ(b_tree_cursor_get_key(nullptr), nullptr); }},
    };
    for (const Case &c : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), NULL_POINTER) << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/b_tree"}) << c.name;
    }
    b_tree_cursor_delete(cursor);
    b_tree_delete(tree);
}

TEST(BTreeCursor, DeepTreesWalkWithoutAllocatingAndCursorsOutliveTheirTree) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    b_tree_t tree = b_tree_new(2);
    // Degree 2 allows the fewest keys in a node, so this many keys give the cursor a tree of many
    // levels to go up and down.
    const intptr_t n = 200000;
    for (intptr_t k = 0; k < n; ++k) b_tree_insert(tree, K(k), vt::compare_ints, nullptr, 0);
    int failures = vt::for_each_allocation_failure([&](int) {
        b_tree_cursor_t failed = b_tree_cursor_new(tree);
        if (!vt::injected_failure_happened()) {
            b_tree_cursor_delete(failed);
            return;
        }
        EXPECT_EQ(failed, nullptr);
        EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
    });
    // One failing run means that making a cursor takes a single allocation, whatever the depth of
    // the tree.
    EXPECT_EQ(failures, 1);
    b_tree_cursor_t cursor = b_tree_cursor_new(tree);
    // Counted after the cursor has been made, so only the walk itself is measured.
    const long allocations = vt::library_allocations();
    intptr_t expected = 0;
    // The walk is steered by the answers of the cursor, not by its keys. Key 0 is the null pointer
    // here, and a loop that stopped at a null key would end at the first step.
    for (int32_t on = b_tree_cursor_first(cursor); on == 1; on = b_tree_cursor_next(cursor))
        ASSERT_EQ(V(b_tree_cursor_get_key(cursor)), expected++);
    // Without this check a walk that ended too soon would pass, since each key it did give was
    // right.
    EXPECT_EQ(expected, n);
    EXPECT_EQ(vt::library_allocations(), allocations);
    b_tree_delete(tree);
    b_tree_cursor_delete(cursor);  // defined after the tree is gone
    EXPECT_EQ(vt::library_live_blocks(), before);
}

}  // namespace
