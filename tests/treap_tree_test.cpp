// The treap: heap order by priority beside search order by key, priorities in range, the
// results of removal, refusals, and random sequences against std::set.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include <vardelo/treap_tree.h>

#include "support.h"
#include "tree_support.h"
#include "tree_records.h"
#include "tree_transcript.h"

namespace {

using vt::K;
using vt::V;

// Compared with the modules a log capture saw, so the tests can tell a report raised by the
// treap's own code from one raised in shared code such as "src/binary_tree_common".
constexpr const char kModule[] = "src/treap_tree";

::testing::AssertionResult heap_ordered(_bt_node_t *root) {
    // Smaller priorities sit nearer the root, and equal ones may touch because the comparison is
    // strict. Checking each node against its direct children is enough, since the order then
    // carries down every path. The random test also passes a null root here and expects success.
    for (_bt_node_t *n : vt::nodes_of(root)) {
        const uint32_t p = treap_tree_get_priority(n);
        // The lower bound also catches a failed read, as the getter answers 0 when it refuses a
        // node.
        if (p < 1 || p > 10000)
            return ::testing::AssertionFailure() << "priority " << p << " out of range";
        for (_bt_node_t *c : {n->left, n->right})
            if (c != nullptr && treap_tree_get_priority(c) < p)
                return ::testing::AssertionFailure() << "a child has a smaller priority";
    }
    return ::testing::AssertionSuccess();
}

// The list must not be empty, because the first key is read unconditionally. That key has to go
// through treap_tree_new, since insertion into a null root is refused. The shape depends on
// priorities as well as keys, so callers must not assume which key ends up at the root.
treap_tree_t make_tree(std::initializer_list<intptr_t> keys) {
    auto it = keys.begin();
    treap_tree_t root = treap_tree_new(K(*it));
    for (++it; it != keys.end(); ++it)
        treap_tree_insert(&root, K(*it), vt::compare_ints, nullptr, 1);
    return root;
}

TEST(Treap, NewKeysWithSmallerPrioritiesRiseToTheRoot) {
    // Nothing in this test calls std::rand itself, so the seed is for what the library draws.
    std::srand(7);
    treap_tree_t root = treap_tree_new(K(500));
    int rose = 0;
    for (int i = 1; i <= 200; ++i) {
        // Read before the insertion, which may put another node at the root.
        const uint32_t root_priority = treap_tree_get_priority(root);
        // 7 shares no factor with 1000, so the 200 keys all differ: i = 142 gives 994, i = 143
        // wraps to 1, and 500 would recur only at i = 500.
        treap_tree_t n = treap_tree_insert(&root, K(i * 7 % 1000), vt::compare_ints, nullptr, 1);
        if (n == nullptr) continue;
        // The old root held the smallest priority in the tree, so a strictly smaller newcomer must
        // become the root. On a tie nothing is claimed.
        if (treap_tree_get_priority(n) < root_priority) {
            EXPECT_EQ(root, n);
            ++rose;
        }
        ASSERT_TRUE(heap_ordered(root));
    }
    // Without this the test could pass with the branch above never taken.
    EXPECT_GT(rose, 0);
    EXPECT_TRUE(vt::parent_links_hold(root));
    vt::LogCapture quiet;
    treap_tree_delete(root);
}

TEST(Treap, InsertingAPresentKeyChangesNothing) {
    treap_tree_t root = make_tree({5, 3, 8});
    // Holds node addresses, so the later comparison notices a replaced or moved node and not just
    // a changed key.
    const std::vector<_bt_node_t *> shape = vt::nodes_of(root);
    vt::LogCapture log;
    EXPECT_EQ(treap_tree_insert(&root, K(3), vt::compare_ints, nullptr, 1), nullptr);
    // A duplicate gives null like a refused call does, but unlike one it leaves no report.
    EXPECT_EQ(log.reports(), 0);
    EXPECT_EQ(vt::nodes_of(root), shape);
    treap_tree_delete(root);
}

TEST(Treap, RemovalResults) {
    // Shapes vary with the priorities, so repeating the removals exercises several of them.
    for (int attempt = 0; attempt < 20; ++attempt) {
        treap_tree_t root = make_tree({5, 3, 8, 1, 4, 7, 9});
        // A leaf: null without a report, vardelo_errno untouched.
        _bt_node_t *leaf = vt::nodes_of(root).back();
        ASSERT_EQ(treap_tree_is_leaf(leaf), 1);
        const intptr_t leaf_key = V(treap_tree_get_key(leaf));
        vt::LogCapture log;
        // A nonzero error is planted so that a removal which wrote any other code, even
        // NOT_EXCEPTION, would fail the check below.
        vardelo_errno = INVALID_INPUT;
        EXPECT_EQ(treap_tree_remove(&root, K(leaf_key), vt::compare_ints, nullptr, 1), nullptr);
        EXPECT_EQ(vardelo_errno, INVALID_INPUT);
        EXPECT_EQ(log.reports(), 0);
        // A node with one child: that child moves up and is returned.
        for (_bt_node_t *n : vt::nodes_of(root)) {
            // Equal answers mean no child or two, so those nodes are skipped. A binary tree whose
            // nodes all have zero or two children has an odd node count, so the six nodes left
            // here always include one with a single child.
            if ((n->left == nullptr) == (n->right == nullptr)) continue;
            _bt_node_t *child = n->left != nullptr ? n->left : n->right;
            EXPECT_EQ(treap_tree_remove(&root, treap_tree_get_key(n), vt::compare_ints, nullptr, 1),
                      child);
            // The list was taken before the removal and still holds the removed node, so the walk
            // must not go on.
            break;
        }
        EXPECT_TRUE(heap_ordered(root));
        EXPECT_TRUE(vt::parent_links_hold(root));
        treap_tree_delete(root);
    }
}

TEST(Treap, RemovalOfTheOnlyKeyAndOfAnAbsentKey) {
    treap_tree_t root = make_tree({2, 1, 3});
    vt::LogCapture log;
    // Null is also what removing a leaf returns, so only the error code and the reports show that
    // the key was absent.
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(treap_tree_remove(&root, K(9), vt::compare_ints, nullptr, 1), nullptr);
              }),
              ELEMENT_NOT_FOUND);
    EXPECT_EQ(log.reports(), 2);
    treap_tree_delete(root);
    root = treap_tree_new(K(1));
    log.clear();
    EXPECT_EQ(treap_tree_remove(&root, K(1), vt::compare_ints, nullptr, 1), nullptr);
    // Removing the last key clears the caller's handle, which leaves nothing to delete.
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(log.reports(), 0);
}

TEST(Treap, Refusals) {
    treap_tree_t root = treap_tree_new(K(1));
    treap_tree_t empty = nullptr;
    // Each row holds a label, the expected error code and the call. A missing comparison gives
    // INVALID_INPUT on insertion but NULL_POINTER on removal, so the two rows are not
    // interchangeable.
    const std::vector<std::tuple<const char *, int, std::function<void()>>> cases = {
        {"insert compare", INVALID_INPUT,
         [&] { EXPECT_EQ(treap_tree_insert(&root, K(2), nullptr, nullptr, 1), nullptr); }},
        {"insert handle", NULL_POINTER,
         [] {
             EXPECT_EQ(treap_tree_insert(nullptr, K(2), vt::compare_ints, nullptr, 1), nullptr);
         }},
        {"remove handle", NULL_POINTER,
         [] {
             EXPECT_EQ(treap_tree_remove(nullptr, K(1), vt::compare_ints, nullptr, 1), nullptr);
         }},
        {"remove root", NULL_POINTER,
         [&] {
             EXPECT_EQ(treap_tree_remove(&empty, K(1), vt::compare_ints, nullptr, 1), nullptr);
         }},
        {"remove compare", NULL_POINTER,
         [&] { EXPECT_EQ(treap_tree_remove(&root, K(1), nullptr, nullptr, 1), nullptr); }},
        {"get_key", NULL_POINTER, [] { EXPECT_EQ(treap_tree_get_key(nullptr), nullptr); }},
        {"get_priority", NULL_POINTER, [] { EXPECT_EQ(treap_tree_get_priority(nullptr), 0u); }},
        {"is_empty", NULL_POINTER, [] { EXPECT_EQ(treap_tree_is_empty(nullptr), 1); }},
        {"delete_node", NULL_POINTER, [] { treap_tree_delete_node(nullptr); }},
        {"delete", NULL_POINTER, [] { treap_tree_delete(nullptr); }},
    };
    for (const auto &[name, code, call] : cases) {
        SCOPED_TRACE(name);
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(call), code);
        // Comparing with a one-element list demands exactly one report as well as the right
        // module.
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{kModule});
    }
    vt::LogCapture log;
    // Kept out of the table because a null root behind a valid handle is reported by the shared
    // module, not by the treap's own.
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(treap_tree_insert(&empty, K(2), vt::compare_ints, nullptr, 1), nullptr);
              }),
              NULL_POINTER);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/binary_tree_common"});
    // The refused calls must have left the single node in place, so releasing just that node
    // afterwards is enough.
    EXPECT_EQ(treap_tree_get_size(root), 1);
    treap_tree_delete_node(root);
}

TEST(Treap, DeleteReportsEveryEmptyLinkAndReleasesEverything) {
    const long before = vt::library_live_blocks();
    treap_tree_t root = make_tree({4, 2, 6});
    _bt_node_t *bare = _binary_tree_new(nullptr);
    vt::LogCapture log;
    treap_tree_delete(root);
    // A binary tree of n nodes has n + 1 empty links, so three nodes give four reports whatever
    // shape the priorities produced.
    EXPECT_EQ(log.report_modules(), std::vector<std::string>(4, kModule));
    log.clear();
    treap_tree_delete_node(bare);  // no record: reported, and the node is still released
    EXPECT_EQ(log.reports(), 1);
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), before);
    }
}

TEST(Treap, AscendingInsertionStaysShallow) {
    treap_tree_t root = treap_tree_new(K(0));
    for (int i = 1; i < 1000; ++i) treap_tree_insert(&root, K(i), vt::compare_ints, nullptr, 1);
    EXPECT_EQ(treap_tree_get_size(root), 1000);
    // Ascending keys in an unbalanced search tree would form a chain of 1000 nodes. The bound is
    // loose because the height depends on the priorities and no seed is set here.
    EXPECT_LT(treap_tree_get_height(root), 60);
    vt::LogCapture quiet;
    treap_tree_delete(root);
}

TEST(Treap, WalksVisitTheCallersKeys) {
    treap_tree_t a = make_tree({4, 2, 6, 1, 3});
    using W = std::vector<intptr_t>;
    EXPECT_EQ(vt::walked([&](auto h, void *c) { treap_tree_inorder(a, h, c); }),
              (W{1, 2, 3, 4, 6}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { treap_tree_reverse_inorder(a, h, c); }),
              (W{6, 4, 3, 2, 1}));
    // The keys alone fix the two in-order walks, but this order and the next two depend on the
    // priorities. Only the root's place is certain: first in preorder and level order, last in
    // postorder.
    EXPECT_EQ(vt::walked([&](auto h, void *c) { treap_tree_preorder(a, h, c); }).front(),
              V(treap_tree_get_key(a)));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { treap_tree_postorder(a, h, c); }).back(),
              V(treap_tree_get_key(a)));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { treap_tree_level_order(a, h, c); }).front(),
              V(treap_tree_get_key(a)));
    std::vector<std::pair<void *, int>> levels;
    treap_tree_show_indented(a, vt::record_key_level, &levels);
    EXPECT_EQ(levels.size(), 5u);
    EXPECT_EQ(treap_tree_compare_trees(a, a, vt::compare_ints, nullptr), 0);
    EXPECT_EQ(treap_tree_get_key(treap_tree_get_min(a)), K(1));
    EXPECT_EQ(treap_tree_get_key(treap_tree_get_max(a)), K(6));
    EXPECT_EQ(treap_tree_is_empty(a), 0);
    vt::LogCapture quiet;
    treap_tree_delete(a);
}

TEST(Treap, AllocationFailuresOfNewAndInsert) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    int failures = vt::for_each_allocation_failure([&](int) {
        treap_tree_t t = treap_tree_new(K(1));
        // A run without an injected failure has a real node to release; the other runs must return
        // null and leave the block count unchanged.
        if (!vt::injected_failure_happened()) {
            treap_tree_delete_node(t);
            return;
        }
        EXPECT_EQ(t, nullptr);
        EXPECT_EQ(vt::library_live_blocks(), before);
    });
    EXPECT_EQ(failures, 1);  // the node and its record come in one block
    treap_tree_t root = make_tree({2, 1});
    // A fresh baseline, since the two-node tree is now alive and must survive a failed insertion.
    const long with_tree = vt::library_live_blocks();
    failures = vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        treap_tree_t n = treap_tree_insert(&root, K(3), vt::compare_ints, nullptr, 1);
        // The run that succeeds leaves key 3 in the tree, which is released after the loop.
        if (!vt::injected_failure_happened()) return;
        EXPECT_EQ(n, nullptr);
        EXPECT_EQ(vt::library_live_blocks(), with_tree);
        EXPECT_EQ(vt::inorder_keys(root, vt::wrapped_key), (std::vector<intptr_t>{1, 2}));
    });
    EXPECT_EQ(failures, 1);  // the node and its record come in one block
    vt::LogCapture quiet;
    treap_tree_delete(root);
}

TEST(Treap, RandomSequencesAgainstStdSet) {
    for (unsigned seed : {41u, 42u, 43u}) {
        std::srand(seed);
        std::mt19937 rng(seed);
        // With 400 possible keys over 3000 steps, duplicate insertions and removals of absent keys
        // both come up.
        std::uniform_int_distribution<int> key(1, 400);
        std::set<intptr_t> model;
        treap_tree_t root = nullptr;
        vt::LogCapture quiet;
        for (int step = 0; step < 3000; ++step) {
            const intptr_t k = key(rng);
            // True at the start and again whenever a removal empties the tree; insertion would
            // refuse a null root.
            if (root == nullptr) {
                root = treap_tree_new(K(k));
                model.insert(k);
            } else if (rng() % 5 < 3) {
                treap_tree_t n = treap_tree_insert(&root, K(k), vt::compare_ints, nullptr, 1);
                // The set's flag is true only for a new key, which is when insertion must return a
                // node.
                ASSERT_EQ(n != nullptr, model.insert(k).second);
            } else {
                // A successful removal need not touch the code, so a stale ELEMENT_NOT_FOUND from
                // an earlier step would otherwise read as a missing key.
                vardelo_errno = NOT_EXCEPTION;
                const bool present = model.erase(k) == 1;
                treap_tree_remove(&root, K(k), vt::compare_ints, nullptr, 1);
                ASSERT_EQ(vardelo_errno == ELEMENT_NOT_FOUND, !present);
                ASSERT_EQ(root == nullptr, model.empty());
            }
            ASSERT_EQ(vt::inorder_keys(root, vt::wrapped_key),
                      std::vector<intptr_t>(model.begin(), model.end()));
            ASSERT_EQ(treap_tree_get_size(root), static_cast<int32_t>(model.size()));
            ASSERT_TRUE(vt::parent_links_hold(root));
            ASSERT_TRUE(heap_ordered(root)) << "at step " << step;
        }
        // Deleting a null tree is itself an error, so an emptied tree is skipped.
        if (root != nullptr) treap_tree_delete(root);
    }
}

TEST(TreapTreeNesting, ComparisonsMayUseAnotherTreeOfTheKind) {
    vt::expect_comparisons_may_use_another_tree(
        vt::KindWithCompare{treap_tree_new,
                            [](_bt_node_t **t, void *k, vardelo_compare_fn c) {
                                treap_tree_insert(t, k, c, nullptr, 1);
                            },
                            [](_bt_node_t *t, void *k, vardelo_compare_fn c) {
                                return treap_tree_search(t, k, c, nullptr);
                            },
                            treap_tree_inorder, treap_tree_delete});
}

// ----- folded in from the tree review: golden transcripts, records, regressions ----------

// Random sequences of insertions (from the root and from inner handles), removals, searches,
// walks and releases, with every comparison, report and trace line, result, code and shape,
// with a log attached and without, against the golden texts under tests/golden/.
TEST(TreapTreeTranscripts, RandomSequencesMatchTheGoldenTranscripts) {
    for (const vt::transcripts::TranscriptCase &c :
         {vt::transcripts::TranscriptCase{"treap_tree_logged", vt::transcripts::Kind::kTreap, true,
                                          true},
          vt::transcripts::TranscriptCase{"treap_tree_silent", vt::transcripts::Kind::kTreap, false,
                                          true}}) {
        EXPECT_TRUE(vt::matches_golden(c.name, vt::transcripts::transcript_of(c)));
    }
}

// The lambdas fit the treap's longer signatures to the common table by fixing the comparison and
// the trailing arguments.
const WrappedOps kTreapOps{
    "treap",
    treap_tree_new,
    [](_bt_node_t **t, void *k) { treap_tree_insert(t, k, vt::compare_ints, nullptr, 1); },
    [](_bt_node_t **t, void *k) {
        // Success is judged by node count because removal returns null both for a leaf and for an
        // absent key. Going from 3 nodes to 2 is true, staying at 3 is false, and a null root
        // counts only if there was one node before.
        const size_t before = vt::nodes_of(*t).size();
        treap_tree_remove(t, k, vt::compare_ints, nullptr, 1);
        return *t == nullptr ? before == 1 : vt::nodes_of(*t).size() == before - 1;
    },
    [](_bt_node_t *t, void *k) { return treap_tree_search(t, k, vt::compare_ints, nullptr); },
    treap_tree_delete,
    treap_tree_delete_node};
INSTANTIATE_TEST_SUITE_P(Treap, WrappedKinds, ::testing::Values(kTreapOps));

}  // namespace
