// The plain binary tree and binary search tree families: the engine's behaviour under their
// names, the one-byte predicates, and the removal walk-through of a three-key tree.
#include <gtest/gtest.h>

#include <vector>

#include <vardelo/binary_search_tree.h>
#include <vardelo/binary_tree.h>

#include "support.h"
#include "tree_support.h"
#include "tree_transcript.h"

namespace {

using vt::K;
using vt::V;

// Module name expected in the reports: calls made through the public binary_tree_ and
// binary_search_tree_ names are still reported under the engine's own source.
constexpr const char kEngine[] = "src/binary_tree_common";

// A null node answers -1, which keeps a refusal apart from the real answers 0 and 1. Each of the
// four calls adds one report, so the expected module list holds the engine's name four times.
TEST(BinarySearchTree, PredicatesOfANullNodeNarrowToOneByte) {
    vt::LogCapture log;
    EXPECT_EQ(binary_search_tree_leaf(nullptr), int8_t{-1});
    EXPECT_EQ(binary_search_tree_empty(nullptr), int8_t{-1});
    EXPECT_EQ(binary_tree_is_leaf(nullptr), -1);
    EXPECT_EQ(binary_tree_is_empty(nullptr), -1);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>(4, kEngine));
}

// A null key marks a node as empty, yet the node itself still counts: size is 1 while the empty
// predicate answers 1. Insertion does not fill the vacant key, so a search tree meant to grow must
// be created with a key.
TEST(BinarySearchTree, ARootWithANullKeyRefusesEveryInsertion) {
    binary_search_tree_t root = binary_search_tree_new(nullptr);
    for (intptr_t k : {1, 2, 3})
        EXPECT_EQ(binary_search_tree_insert(root, K(k), vt::compare_ints, nullptr), nullptr);
    EXPECT_EQ(binary_search_tree_get_size(root), 1);
    EXPECT_EQ(binary_search_tree_empty(root), 1);
    EXPECT_EQ(binary_search_tree_get_key(root), nullptr);
    binary_search_tree_delete_node(root);
}

// Starts from 2 with children 1 and 3. Removing a key whose node has two children moves the
// successor's key up and unlinks the successor's node, so the node handed back is not the one that
// held the key before the call.
TEST(BinarySearchTree, RemovingTwoThenOneThenThree) {
    binary_search_tree_t bst = binary_search_tree_new(K(2));
    binary_search_tree_insert(bst, K(1), vt::compare_ints, nullptr);
    binary_search_tree_node_t three =
        binary_search_tree_insert(bst, K(3), vt::compare_ints, nullptr);
    // A second copy of the handle, because remove takes the address of bst and may change it.
    // Comparing the two afterwards shows whether the root node stayed in place.
    binary_search_tree_t root = bst;
    binary_search_tree_t freed = nullptr;

    // Key 2 sits in the root with two children and its successor is 3. The root therefore takes
    // key 3, and the node once returned for 3 comes back in freed, now carrying key 2. Node
    // handles kept across a removal can change key or stop belonging to the tree.
    binary_search_tree_remove(&bst, K(2), vt::compare_ints, nullptr, &freed);
    EXPECT_EQ(bst, root);
    EXPECT_EQ(binary_search_tree_get_key(bst), K(3));
    EXPECT_EQ(freed, three);
    EXPECT_EQ(binary_search_tree_get_key(freed), K(2));
    binary_search_tree_delete_node(freed);

    // Fetched before the removal, since afterwards the tree has no link to this node. Key 1 is in
    // a leaf, so here the node that held the key is itself the one unlinked.
    binary_search_tree_node_t one = binary_search_tree_get_left_child(bst);
    binary_search_tree_remove(&bst, K(1), vt::compare_ints, nullptr, &freed);
    EXPECT_EQ(freed, one);
    EXPECT_EQ(binary_search_tree_leaf(bst), 1);
    binary_search_tree_delete_node(freed);

    // Removing the last node hands it back but leaves bst pointing at it. Once freed is deleted,
    // bst dangles, so a caller has to compare the two and drop the handle.
    binary_search_tree_remove(&bst, K(3), vt::compare_ints, nullptr, &freed);
    EXPECT_EQ(freed, root);
    EXPECT_EQ(bst, root);
    binary_search_tree_delete_node(freed);
}

TEST(BinarySearchTree, OrderedOperations) {
    binary_search_tree_t bst = binary_search_tree_new(K(5));
    // This order fills three levels: 5 on top, 3 and 8 below it, then 1, 4, 7 and 9. The walks and
    // measures below all rely on that shape.
    for (intptr_t k : {3, 8, 1, 4, 7, 9})
        binary_search_tree_insert(bst, K(k), vt::compare_ints, nullptr);
    binary_search_tree_node_t four =
        binary_search_tree_search(bst, K(4), vt::compare_ints, nullptr);
    // Node 4 has no right child, so its successor is found by climbing: 4 is the right child of 3,
    // and 3 is the left child of 5, which makes 5 the answer.
    EXPECT_EQ(binary_search_tree_next(bst, four), bst);
    EXPECT_EQ(binary_search_tree_prev(bst, bst), four);
    EXPECT_EQ(binary_search_tree_get_key(binary_search_tree_get_min(bst)), K(1));
    EXPECT_EQ(binary_search_tree_get_key(binary_search_tree_get_max(bst)), K(9));
    EXPECT_EQ(binary_search_tree_get_parent(four), binary_search_tree_get_left_child(bst));
    EXPECT_EQ(binary_search_tree_get_root(four), bst);
    // Depth counts the links up to the root, 4 to 3 to 5, giving 2. Height counts the levels of
    // nodes, giving 3.
    EXPECT_EQ(binary_search_tree_get_depth(four), 2);
    EXPECT_EQ(binary_search_tree_get_height(bst), 3);
    EXPECT_EQ(binary_search_tree_get_key(binary_search_tree_get_right_child(bst)), K(8));
    using W = std::vector<intptr_t>;
    // The helper supplies a handler h and its context c, runs the walk it is given, and returns
    // the keys in the order they were visited.
    EXPECT_EQ(vt::walked([&](auto h, void *c) { binary_search_tree_inorder(bst, h, c); }),
              (W{1, 3, 4, 5, 7, 8, 9}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { binary_search_tree_reverse_inorder(bst, h, c); }),
              (W{9, 8, 7, 5, 4, 3, 1}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { binary_search_tree_preorder(bst, h, c); }),
              (W{5, 3, 1, 4, 8, 7, 9}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { binary_search_tree_postorder(bst, h, c); }),
              (W{1, 4, 3, 7, 9, 8, 5}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { binary_search_tree_level_order(bst, h, c); }),
              (W{5, 3, 8, 1, 4, 7, 9}));
    // The indented walk goes from right to left: 9, 8, 7, 5, 4, 3, 1. The root is therefore the
    // fourth record, at level 0, and the smallest key comes last, at level 2.
    std::vector<std::pair<void *, int>> levels;
    binary_search_tree_show_indented(bst, vt::record_key_level, &levels);
    EXPECT_EQ(levels.back(), (std::pair<void *, int>{K(1), 2}));
    EXPECT_EQ(levels[3], (std::pair<void *, int>{K(5), 0}));
    binary_search_tree_t left = nullptr, right = nullptr;
    // Split clears both child links of bst but leaves the parent links of the two subtrees
    // pointing at it. Deleting bst no longer reaches them, so three separate deletes are needed
    // below.
    binary_search_tree_split(bst, &left, &right);
    EXPECT_TRUE(left->parent == bst && right->parent == bst && binary_search_tree_leaf(bst) == 1);
    // Deleting a tree reports each empty link it meets; this log takes those reports.
    vt::LogCapture quiet;
    binary_search_tree_delete(left);
    binary_search_tree_delete(right);
    binary_search_tree_delete(bst);
}

// Keys taken alternately from both ends hang in one zig-zag path, so a descent turns at every
// level, far below the levels that stay in cache. Every descent still follows each comparison:
// a key found at depth d costs 2d + 1 comparisons, a key that falls off the path costs two per
// node passed and ends with the search's report.
TEST(BinarySearchTree, DeepZigZagDescentsFollowEveryComparison) {
    constexpr intptr_t kKeys = 80;
    std::vector<intptr_t> order;
    // Runs 80 times and yields 2, 320, 4, 318 and so on to 160, 162. Each key lies strictly
    // between the two before it, which makes the path turn at every level. All keys are even,
    // which leaves the odd ones free as absent keys.
    for (intptr_t low = 1, high = 2 * kKeys; low < high; ++low, --high) {
        order.push_back(2 * low);
        order.push_back(2 * high);
    }
    binary_search_tree_t root = binary_search_tree_new(K(order[0]));
    for (size_t i = 1; i < order.size(); ++i) {
        binary_search_tree_node_t node =
            binary_search_tree_insert(root, K(order[i]), vt::compare_ints, nullptr);
        ASSERT_NE(node, nullptr);
        // The i-th key must hang directly below the one before it. This confirms the single path
        // on which the comparison counts further down depend.
        ASSERT_EQ(binary_search_tree_get_depth(node), static_cast<int32_t>(i));
    }
    for (size_t depth = 0; depth < order.size(); ++depth) {
        long comparisons = 0;
        binary_search_tree_node_t found = binary_search_tree_search(
            root, K(order[depth]), vt::counting_compare_ints, &comparisons);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(V(binary_search_tree_get_key(found)), order[depth]);
        // Each node passed costs two comparisons and the matching node one, since equality shows
        // at the first. The root costs 1, and the deepest node, at depth 159, costs 319.
        EXPECT_EQ(comparisons, static_cast<long>(2 * depth + 1));
    }
    // An odd key falls off below the deepest node it passes: all of them for the middle keys.
    long comparisons = 0;
    // Reset so that the code checked below can only come from this search. Key 161 lies between
    // 160 and 162, the two deepest keys, so the descent passes all 160 nodes and makes 320
    // comparisons.
    vardelo_errno = NOT_EXCEPTION;
    EXPECT_EQ(
        binary_search_tree_search(root, K(2 * kKeys + 1), vt::counting_compare_ints, &comparisons),
        nullptr);
    EXPECT_EQ(vardelo_errno, NULL_POINTER);
    EXPECT_EQ(comparisons, static_cast<long>(2 * order.size()));
    binary_search_tree_delete(root);
}

TEST(BinaryTree, ShapedByHand) {
    binary_tree_t root = binary_tree_new(K(1));
    // The last argument picks the side: -1 hangs the new node as the left child, 1 as the right
    // child. The parent's child link and the new node's parent link are both set by this one call.
    binary_tree_t left = binary_tree_create_node(root, nullptr, nullptr, K(2), -1);
    binary_tree_t right = binary_tree_create_node(root, nullptr, nullptr, K(3), 1);
    EXPECT_TRUE(binary_tree_get_left_child(root) == left &&
                binary_tree_get_right_child(root) == right);
    EXPECT_EQ(binary_tree_get_parent(left), root);
    binary_tree_t a = binary_tree_new(K(4));
    binary_tree_t b = binary_tree_new(K(5));
    // Uses each way of linking in turn. The result is 1 over 2 and 3, with 4 and 5 under 2, 7 and
    // 6 under 3, and e as the right child of 6.
    binary_tree_join(left, a, b);
    binary_tree_t c = binary_tree_new(K(6));
    binary_tree_set_right_child(right, c);
    binary_tree_t d = binary_tree_new(K(7));
    binary_tree_set_left_child(right, d);
    binary_tree_t e = binary_tree_new(K(8));
    binary_tree_set_parent(e, c, 1);
    // Replacing the key leaves the links alone, so the walks below meet 9 where e was created with
    // 8.
    binary_tree_set_key(e, K(9));
    EXPECT_EQ(binary_tree_get_key(e), K(9));
    EXPECT_EQ(binary_tree_get_root(e), root);
    EXPECT_EQ(binary_tree_get_depth(e), 3);
    EXPECT_EQ(binary_tree_get_height(root), 4);
    EXPECT_EQ(binary_tree_get_size(root), 8);
    // The two predicates look at different things: leaf asks about children, empty asks about the
    // key. Node e has no children but does have a key.
    EXPECT_EQ(binary_tree_is_leaf(e), 1);
    EXPECT_EQ(binary_tree_is_empty(e), 0);
    using W = std::vector<intptr_t>;
    EXPECT_EQ(vt::walked([&](auto h, void *x) { binary_tree_preorder(root, h, x); }),
              (W{1, 2, 4, 5, 3, 7, 6, 9}));
    EXPECT_EQ(vt::walked([&](auto h, void *x) { binary_tree_inorder(root, h, x); }),
              (W{4, 2, 5, 1, 7, 3, 6, 9}));
    EXPECT_EQ(vt::walked([&](auto h, void *x) { binary_tree_reverse_inorder(root, h, x); }),
              (W{9, 6, 3, 7, 1, 5, 2, 4}));
    EXPECT_EQ(vt::walked([&](auto h, void *x) { binary_tree_postorder(root, h, x); }),
              (W{4, 5, 2, 7, 9, 6, 3, 1}));
    EXPECT_EQ(vt::walked([&](auto h, void *x) { binary_tree_level_order(root, h, x); }),
              (W{1, 2, 3, 4, 5, 7, 6, 9}));
    std::vector<std::pair<void *, int>> levels;
    binary_tree_show_indented(root, vt::record_key_level, &levels);
    EXPECT_EQ(levels.front(), (std::pair<void *, int>{K(9), 3}));
    EXPECT_EQ(binary_tree_compare_trees(root, root, vt::compare_ints, nullptr), 0);
    binary_tree_t l = nullptr, r = nullptr;
    // Node c has only a right child, so the left result is null. Node e keeps its parent link to c
    // but is no longer reachable from root, and so it is released on its own.
    binary_tree_split(c, &l, &r);
    EXPECT_TRUE(l == nullptr && r == e && e->parent == c);
    binary_tree_delete_node(e);
    vt::LogCapture log;
    binary_tree_delete(root);
    // Seven nodes remain once e is gone. A binary tree of n nodes has n + 1 empty links, and the
    // release reports each of them: 8.
    EXPECT_EQ(log.reports(), 8);
}

// ----- folded in from the tree review: golden transcripts, records, regressions ----------

// Random sequences of insertions (from the root and from inner handles), removals, searches,
// walks and releases, with every comparison, report and trace line, result, code and shape,
// with a log attached and without, against the golden texts under tests/golden/.
TEST(BinarySearchTreeTranscripts, RandomSequencesMatchTheGoldenTranscripts) {
    // One case for now; another transcript is added by extending this list. The case's name also
    // selects the golden text it is compared with.
    for (const vt::transcripts::TranscriptCase &c : {vt::transcripts::TranscriptCase{
             "binary_search_tree_logged", vt::transcripts::Kind::kSearch, true, true}}) {
        EXPECT_TRUE(vt::matches_golden(c.name, vt::transcripts::transcript_of(c)));
    }
}

}  // namespace
