// The B-tree: shape after insertions, the removal's repairs and traces, refusals, and random
// sequences against std::multiset with every structural invariant checked after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <vardelo/b_tree.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;

std::vector<intptr_t> node_keys(b_tree_node_t node) {
    std::vector<intptr_t> out;
    for (int32_t i = 0; i < b_tree_node_get_keys_number(node); ++i)
        out.push_back(V(b_tree_node_get_key(node, i)));
    return out;
}

// Walks the tree through the node accessors only, checking the invariants, and returns the
// keys in order.
struct Checked {
    std::vector<intptr_t> keys;
    int leaf_depth = -1;
};

void check_node(b_tree_node_t node, b_tree_node_t parent, int depth, int32_t t, bool is_root,
                Checked &out) {
    ASSERT_EQ(b_tree_node_get_parent(node), parent);
    ASSERT_EQ(b_tree_node_get_depth(node), depth);
    const int32_t k = b_tree_node_get_keys_number(node);
    const int32_t c = b_tree_node_get_children_number(node);
    ASSERT_LE(k, 2 * t - 1);
    if (!is_root) {
        ASSERT_GE(k, t - 1);
    }
    if (c == 0) {
        if (out.leaf_depth < 0) out.leaf_depth = depth;
        ASSERT_EQ(depth, out.leaf_depth) << "leaves at different depths";
        for (intptr_t key : node_keys(node)) out.keys.push_back(key);
        return;
    }
    ASSERT_EQ(c, k + 1);
    for (int32_t i = 0; i < c; ++i) {
        check_node(b_tree_node_get_child(node, i), node, depth + 1, t, false, out);
        if (i < k) out.keys.push_back(V(b_tree_node_get_key(node, i)));
    }
}

std::vector<intptr_t> checked_keys(b_tree_t tree) {
    Checked out;
    if (b_tree_get_root(tree) != nullptr)
        check_node(b_tree_get_root(tree), nullptr, 0, b_tree_get_degree(tree), true, out);
    EXPECT_TRUE(std::is_sorted(out.keys.begin(), out.keys.end()));
    EXPECT_EQ(static_cast<int32_t>(out.keys.size()), tree->size);
    if (out.leaf_depth >= 0) {
        EXPECT_EQ(b_tree_get_height(tree), out.leaf_depth + 1);
    }
    return out.keys;
}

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
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(b_tree_get_height(tree), 0); }), NOT_EXCEPTION);
    b_tree_delete(tree);
}

TEST(BTreeNew, RefusesDegreesThatCannotFormATree) {
    for (int32_t degree : {1, 0, -4, INT32_MAX / 2 + 1, INT32_MAX}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(b_tree_new(degree), nullptr); }), INVALID_INPUT)
            << degree;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/b_tree"});
    }
}

TEST(BTreeChecks, RefusalsAndTheirCodes) {
    b_tree_t empty = b_tree_new(2);
    b_tree_t tree = make_tree(2, {1, 2, 3});
    auto cmp = vt::compare_ints;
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
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), c.code) << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/b_tree"}) << c.name;
    }
    EXPECT_EQ(checked_keys(tree), (std::vector<intptr_t>{1, 2, 3}));
    // Indexes are checked by the node's vectors.
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(b_tree_node_get_key(tree->root, 5), nullptr); }),
              INVALID_INPUT);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/vector"});
    b_tree_delete(tree);
    b_tree_delete(empty);
}

TEST(BTreeInsert, DegreeTwoOneToTenGivesTheTextbookShape) {
    b_tree_t tree = b_tree_new(2);
    for (intptr_t k = 1; k <= 10; ++k) {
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
    std::vector<std::vector<intptr_t>> leaves;
    for (b_tree_node_t n : {a, b})
        for (int32_t i = 0; i < b_tree_node_get_children_number(n); ++i)
            leaves.push_back(node_keys(b_tree_node_get_child(n, i)));
    EXPECT_EQ(leaves, (std::vector<std::vector<intptr_t>>{{1}, {3}, {5}, {7}, {9, 10}}));
    EXPECT_EQ(b_tree_get_height(tree), 3);
    EXPECT_EQ(V(b_tree_get_min_key(tree)), 1);
    EXPECT_EQ(V(b_tree_get_max_key(tree)), 10);
    EXPECT_EQ(node_keys(b_tree_get_min(tree)), (std::vector<intptr_t>{1}));
    EXPECT_EQ(node_keys(b_tree_get_max(tree)), (std::vector<intptr_t>{9, 10}));
    EXPECT_EQ(b_tree_search(tree, K(8), vt::compare_ints, nullptr), b);
    EXPECT_EQ(b_tree_search(tree, K(11), vt::compare_ints, nullptr), nullptr);
    b_tree_delete(tree);
}

TEST(BTreeInsert, EqualKeysOnlyOnRequestAndAfterTheStoredOne) {
    vt::Item first{5, 1}, second{5, 2}, other{3, 3};
    b_tree_t tree = b_tree_new(2);
    b_tree_insert(tree, &first, vt::compare_items, nullptr, 0);
    b_tree_insert(tree, &other, vt::compare_items, nullptr, 0);
    EXPECT_EQ(b_tree_insert(tree, &second, vt::compare_items, nullptr, 0), nullptr);
    EXPECT_EQ(b_tree_get_size(tree), 2);
    b_tree_node_t leaf = b_tree_insert(tree, &second, vt::compare_items, nullptr, 1);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(b_tree_get_size(tree), 3);
    EXPECT_EQ(b_tree_node_get_key(leaf, 1), &first);
    EXPECT_EQ(b_tree_node_get_key(leaf, 2), &second);
    b_tree_delete(tree);
}

TEST(BTreeInsert, SizeTraceLine) {
    b_tree_t tree = make_tree(2, {1, 2});
    vt::LogCapture log;
    EXPECT_EQ(b_tree_get_size(tree), 2);
    char expected[128];
    std::snprintf(expected, sizeof expected, "[logger] [b_tree_get_size] b-tree %p with size 2\n",
                  static_cast<void *>(tree));
    EXPECT_EQ(log.text(), expected);
    b_tree_delete(tree);
}

// Root {2} over the leaves {1} and {3} (three insertions alone leave one full leaf).
b_tree_t two_leaves() {
    b_tree_t tree = make_tree(2, {1, 2, 3, 4});
    b_tree_remove(tree, K(4), vt::compare_ints, nullptr);
    return tree;
}

TEST(BTreeRemove, MergeOfTwoLeavesLeavesAKeylessRoot) {
    b_tree_t tree = two_leaves();
    b_tree_node_t root = b_tree_get_root(tree);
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
    ASSERT_EQ(node_keys(right), (std::vector<intptr_t>{3, 4}));
    vt::LogCapture log;
    EXPECT_EQ(b_tree_remove(tree, K(1), vt::compare_ints, nullptr), 1);
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer,
                  "[logger] [_b_tree_remove] keys 1, children 2, position 0\n"
                  "[logger] [_b_tree_remove] child %p at position 0 and 1 keys\n"
                  "[logger] [_b_tree_remove] left child %p, right child %p, degree 2\n"
                  "[logger] [_b_tree_remove] right node has 2 keys\n"
                  "[logger] [_b_tree_remove] on leaf node %p\n",
                  static_cast<void *>(left), static_cast<void *>(nullptr),
                  static_cast<void *>(right), static_cast<void *>(left));
    EXPECT_EQ(log.text(), buffer);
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
    EXPECT_EQ(node_keys(root), (std::vector<intptr_t>{1}));
    b_tree_delete(tree);
}

TEST(BTreeRemove, EmptiedTreeKeepsAnEmptyLeafRootAndRefusesLookups) {
    b_tree_t tree = make_tree(3, {5, 1, 9, 3, 7, 2, 8});
    for (intptr_t k : {5, 1, 9, 3, 7, 2, 8})
        EXPECT_EQ(b_tree_remove(tree, K(k), vt::compare_ints, nullptr), 1);
    b_tree_node_t root = b_tree_get_root(tree);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(b_tree_node_get_keys_number(root), 0);
    EXPECT_EQ(b_tree_node_get_children_number(root), 0);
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
    EXPECT_EQ(vt::errno_after(
                  [&] { EXPECT_EQ(b_tree_remove(tree, K(25), vt::compare_ints, nullptr), 0); }),
              NOT_EXCEPTION);
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(checked_keys(tree), (std::vector<intptr_t>{10, 20, 30, 40, 50}));
    b_tree_delete(tree);
}

TEST(BTreeRemove, NullKeysAreStoredAndRemovedLikeOthers) {
    b_tree_t tree = make_tree(2, {3, 0, 5, 1, 4});  // K(0) is the null pointer
    EXPECT_NE(b_tree_search(tree, nullptr, vt::compare_ints, nullptr), nullptr);
    EXPECT_EQ(b_tree_remove(tree, nullptr, vt::compare_ints, nullptr), 1);
    EXPECT_EQ(b_tree_search(tree, nullptr, vt::compare_ints, nullptr), nullptr);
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
            const int op = static_cast<int>(rng() % 5);
            if (op < 2) {
                const bool dup = rng() % 2;
                b_tree_node_t leaf = b_tree_insert(tree, K(k), vt::compare_ints, nullptr, dup);
                const bool expect = dup || model.count(k) == 0;
                EXPECT_EQ(leaf != nullptr, expect);
                if (expect) model.insert(k);
            } else if (op < 4 && !model.empty()) {
                const int32_t got = b_tree_remove(tree, K(k), vt::compare_ints, nullptr);
                auto it = model.find(k);
                EXPECT_EQ(got, it != model.end() ? 1 : 0);
                if (it != model.end()) model.erase(it);
            } else if (!model.empty()) {
                EXPECT_EQ(b_tree_search(tree, K(k), vt::compare_ints, nullptr) != nullptr,
                          model.count(k) > 0);
            }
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

TEST(BTreeQueries, HeightClearsTheCodeAndLeafDepthsMatchIt) {
    b_tree_t tree = b_tree_new(2);
    for (intptr_t k = 1; k <= 40; ++k) b_tree_insert(tree, K(k), vt::compare_ints, nullptr, 0);
    vardelo_errno = ELEMENT_NOT_FOUND;
    const int32_t height = b_tree_get_height(tree);
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    EXPECT_EQ(b_tree_node_get_depth(b_tree_get_min(tree)), height - 1);
    EXPECT_EQ(b_tree_node_get_depth(b_tree_get_max(tree)), height - 1);
    b_tree_delete(tree);
}

TEST(BTreeQueries, MinKeyOfATreeThatNeverHeldAKeyWritesTwoReports) {
    b_tree_t tree = b_tree_new(2);
    for (auto get : {b_tree_get_min_key, b_tree_get_max_key}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(get(tree), nullptr); }), NULL_POINTER);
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
        b_tree_node_t node = b_tree_search(tree, k, vt::compare_ints, nullptr);
        EXPECT_EQ(level, b_tree_node_get_depth(node));
    }
    EXPECT_EQ(keys, (std::vector<intptr_t>{1, 2, 3, 4, 5}));
    // One trace line per node, the root's first.
    const auto traces = log.traces();
    ASSERT_FALSE(traces.empty());
    char first[160];
    std::snprintf(first, sizeof first,
                  "[logger] [_b_tree_show_indented] node %p has %d keys and %d children",
                  static_cast<void *>(tree->root), b_tree_node_get_keys_number(tree->root),
                  b_tree_node_get_children_number(tree->root));
    EXPECT_EQ(traces.front(), first);
    EXPECT_EQ(static_cast<int>(traces.size()), 1 + b_tree_node_get_children_number(tree->root));
    b_tree_delete(tree);
}

TEST(BTreeWalks, BracketedWalkWritesThroughTheLogger) {
    b_tree_t tree = two_leaves();
    std::vector<void *> seen;
    {
        vt::LogCapture log;
        b_tree_level_order(tree, vt::record_key, &seen);
        EXPECT_EQ(log.text(),
                  "[logger] ( [logger]  [logger] )\n"
                  "[logger]   [logger] ( [logger]  [logger] )\n"
                  "[logger]   [logger] ( [logger]  [logger] )\n");
    }
    EXPECT_EQ(vt::values(seen), (std::vector<intptr_t>{2, 1, 3}));
    // Without a stream only the handler runs.
    seen.clear();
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
            vardelo_errno = NOT_EXCEPTION;
            b_tree_t tree = b_tree_new(2);
            if (tree == nullptr) {
                EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
                ++failing_runs;
                return;
            }
            std::vector<intptr_t> stored;
            for (intptr_t k = 1; k <= 12; ++k) {
                if (b_tree_insert(tree, K(k), vt::compare_ints, nullptr, 0) != nullptr)
                    stored.push_back(k);
                else
                    EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
            }
            if (vt::injected_failure_happened()) {
                ++failing_runs;
                EXPECT_EQ(stored.size(), 11u);
            }
            EXPECT_EQ(checked_keys(tree), stored);
            b_tree_delete(tree);
        });
        EXPECT_GT(failing_runs, 10);
    }
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(BTreeMemory, RemovalAllocatesNothingAndDeleteReleasesEverything) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    b_tree_t tree = b_tree_new(3);
    for (intptr_t k = 0; k < 200; ++k)
        b_tree_insert(tree, K(k * 7 % 200), vt::compare_ints, nullptr, 0);
    const long allocations = vt::library_allocations();
    for (intptr_t k = 0; k < 200; k += 2) b_tree_remove(tree, K(k), vt::compare_ints, nullptr);
    EXPECT_EQ(vt::library_allocations(), allocations);
    b_tree_delete(tree);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

}  // namespace
