// The scapegoat tree: the record and its refusals, balance by alpha after insertion, removal
// without rebalancing, and random sequences against std::set.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include <vardelo/scapegoat_tree.h>

#include "support.h"
#include "tree_support.h"

namespace {

using vt::K;
using vt::V;

constexpr const char kModule[] = "src/scapegoat";
constexpr const char kEngine[] = "src/binary_tree_common";

scapegoat_tree_t make_tree(double alpha, std::initializer_list<intptr_t> keys) {
    scapegoat_tree_t t = scapegoat_tree_new(alpha);
    for (intptr_t k : keys) scapegoat_tree_insert(t, K(k), vt::compare_ints, nullptr);
    return t;
}

TEST(ScapegoatTree, AlphaBoundsAreInclusive) {
    for (double alpha : {0.5, 1.0}) {
        scapegoat_tree_t t = scapegoat_tree_new(alpha);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(scapegoat_tree_get_alpha(t), alpha);
        EXPECT_EQ(scapegoat_tree_get_size(t), 0);
        EXPECT_EQ(t->max_size, 0);
        EXPECT_EQ(scapegoat_tree_is_empty(t), 1);
        scapegoat_tree_delete(t);
    }
    for (double alpha : {0.49, 1.01}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(scapegoat_tree_new(alpha), nullptr); }),
                  INVALID_INPUT);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{kModule});
    }
}

TEST(ScapegoatTree, AlphaOneNeverRotatesAndSmallerAlphaBalances) {
    scapegoat_tree_t chain = scapegoat_tree_new(1.0);
    scapegoat_tree_t balanced = scapegoat_tree_new(0.6);
    vt::LogCapture quiet;
    for (int i = 1; i <= 100; ++i) {
        scapegoat_tree_insert(chain, K(i), vt::compare_ints, nullptr);
        scapegoat_tree_insert(balanced, K(i), vt::compare_ints, nullptr);
    }
    EXPECT_EQ(scapegoat_tree_get_height(chain), 100);
    EXPECT_LT(scapegoat_tree_get_height(balanced), 20);
    EXPECT_EQ(scapegoat_tree_get_size(balanced), 100);
    EXPECT_TRUE(vt::parent_links_hold(scapegoat_tree_get_root(balanced)));
    scapegoat_tree_delete(chain);
    scapegoat_tree_delete(balanced);
}

TEST(ScapegoatTree, ARotationIntoTheRootEndsTheWalkWithTheEnginesReport) {
    scapegoat_tree_t t = make_tree(0.6, {1, 2});
    vt::LogCapture log;
    scapegoat_tree_insert(t, K(3), vt::compare_ints, nullptr);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{kEngine});
    EXPECT_EQ(scapegoat_tree_get_key(scapegoat_tree_get_root(t)), K(2));
    EXPECT_EQ(scapegoat_tree_get_root(t)->parent, nullptr);
    scapegoat_tree_delete(t);
}

TEST(ScapegoatTree, FirstInsertionIgnoresCompareAndRepeatsAreRefused) {
    scapegoat_tree_t t = scapegoat_tree_new(0.7);
    scapegoat_node_t root = scapegoat_tree_insert(t, K(5), nullptr, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(scapegoat_tree_get_root(t), root);
    EXPECT_EQ(scapegoat_tree_get_size(t), 1);
    EXPECT_EQ(scapegoat_tree_insert(t, K(5), vt::compare_ints, nullptr), nullptr);
    EXPECT_EQ(scapegoat_tree_get_size(t), 1);
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after(
                  [&] { EXPECT_EQ(scapegoat_tree_insert(t, K(6), nullptr, nullptr), nullptr); }),
              NULL_POINTER);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{kEngine});
    scapegoat_tree_delete(t);
}

TEST(ScapegoatTree, RemovingTheOnlyKeyEmptiesTheTree) {
    scapegoat_tree_t t = make_tree(0.7, {5});
    EXPECT_EQ(scapegoat_tree_remove(t, K(5), vt::compare_ints, nullptr), nullptr);
    EXPECT_EQ(scapegoat_tree_get_root(t), nullptr);
    EXPECT_EQ(scapegoat_tree_get_size(t), 0);
    EXPECT_EQ(scapegoat_tree_is_empty(t), 1);
    ASSERT_NE(scapegoat_tree_insert(t, K(8), vt::compare_ints, nullptr), nullptr);
    EXPECT_EQ(scapegoat_tree_get_key(scapegoat_tree_get_root(t)), K(8));
    scapegoat_tree_delete(t);
}

TEST(ScapegoatTree, RemovalRefusalsAndAbsentKeys) {
    scapegoat_tree_t t = scapegoat_tree_new(0.7);
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(scapegoat_tree_remove(t, K(1), vt::compare_ints, nullptr), nullptr);
              }),
              EMPTY);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{kModule});
    scapegoat_tree_insert(t, K(1), vt::compare_ints, nullptr);
    scapegoat_tree_insert(t, K(2), vt::compare_ints, nullptr);
    log.clear();
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(scapegoat_tree_remove(t, K(9), vt::compare_ints, nullptr), nullptr);
              }),
              NULL_POINTER);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>(3, kEngine));
    EXPECT_EQ(scapegoat_tree_get_size(t), 2);
    // Removing a root with one child returns the child, now the root.
    scapegoat_node_t two = scapegoat_tree_search(t, K(2), vt::compare_ints, nullptr);
    EXPECT_EQ(scapegoat_tree_remove(t, K(1), vt::compare_ints, nullptr), two);
    EXPECT_EQ(scapegoat_tree_get_root(t), two);
    EXPECT_EQ(scapegoat_tree_get_size(t), 1);
    scapegoat_tree_delete(t);
}

TEST(ScapegoatTree, EmptyTreesRefuseWalksAndExtremes) {
    using Walk = void (*)(scapegoat_tree_t, vardelo_key_handler_fn, void *);
    scapegoat_tree_t t = scapegoat_tree_new(0.7);
    for (Walk walk :
         {scapegoat_tree_preorder, scapegoat_tree_inorder, scapegoat_tree_reverse_inorder,
          scapegoat_tree_postorder, scapegoat_tree_level_order}) {
        vt::LogCapture log;
        std::vector<void *> seen;
        EXPECT_EQ(vt::errno_after([&] { walk(t, vt::record_key, &seen); }), EMPTY);
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(vt::errno_after([&] { walk(nullptr, vt::record_key, &seen); }), NULL_POINTER);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>(2, kModule));
    }
    vt::LogCapture log;
    EXPECT_EQ(
        vt::errno_after([&] { scapegoat_tree_show_indented(t, vt::record_key_level, nullptr); }),
        EMPTY);
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(scapegoat_tree_get_max(t), nullptr); }), EMPTY);
    EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(scapegoat_tree_get_min(t), nullptr); }), EMPTY);
    EXPECT_EQ(log.reports(), 3);
    scapegoat_tree_delete(t);
}

TEST(ScapegoatTree, NullTreeRefusals) {
    const std::vector<std::pair<const char *, std::function<void()>>> cases = {
        {"insert",
         [] {
             EXPECT_EQ(scapegoat_tree_insert(nullptr, K(1), vt::compare_ints, nullptr), nullptr);
         }},
        {"remove",
         [] {
             EXPECT_EQ(scapegoat_tree_remove(nullptr, K(1), vt::compare_ints, nullptr), nullptr);
         }},
        {"search",
         [] {
             EXPECT_EQ(scapegoat_tree_search(nullptr, K(1), vt::compare_ints, nullptr), nullptr);
         }},
        {"delete", [] { scapegoat_tree_delete(nullptr); }},
        {"get_root", [] { EXPECT_EQ(scapegoat_tree_get_root(nullptr), nullptr); }},
        {"get_alpha", [] { EXPECT_EQ(scapegoat_tree_get_alpha(nullptr), -1.0); }},
        {"get_size", [] { EXPECT_EQ(scapegoat_tree_get_size(nullptr), -1); }},
        {"is_empty", [] { EXPECT_EQ(scapegoat_tree_is_empty(nullptr), -1); }},
        {"get_height", [] { EXPECT_EQ(scapegoat_tree_get_height(nullptr), -1); }},
        {"get_max", [] { EXPECT_EQ(scapegoat_tree_get_max(nullptr), nullptr); }},
        {"get_min", [] { EXPECT_EQ(scapegoat_tree_get_min(nullptr), nullptr); }},
        {"show_indented",
         [] { scapegoat_tree_show_indented(nullptr, vt::record_key_level, nullptr); }},
        {"compare first",
         [] {
             EXPECT_EQ(scapegoat_tree_compare_trees(nullptr, nullptr, vt::compare_ints, nullptr),
                       -1);
         }},
    };
    for (const auto &[name, call] : cases) {
        SCOPED_TRACE(name);
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(call), NULL_POINTER);
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{kModule});
    }
}

TEST(ScapegoatTree, NodeOperationsAndWalks) {
    scapegoat_tree_t a = make_tree(0.7, {4, 2, 6, 1, 3, 5, 7});
    scapegoat_tree_t b = make_tree(0.7, {4, 2, 6, 1, 3, 5, 7});
    scapegoat_node_t root = scapegoat_tree_get_root(a);
    using W = std::vector<intptr_t>;
    EXPECT_EQ(vt::walked([&](auto h, void *c) { scapegoat_tree_inorder(a, h, c); }),
              (W{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { scapegoat_tree_preorder(a, h, c); }),
              (W{4, 2, 1, 3, 6, 5, 7}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { scapegoat_tree_postorder(a, h, c); }),
              (W{1, 3, 2, 5, 7, 6, 4}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { scapegoat_tree_reverse_inorder(a, h, c); }),
              (W{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(vt::walked([&](auto h, void *c) { scapegoat_tree_level_order(a, h, c); }),
              (W{4, 2, 6, 1, 3, 5, 7}));
    std::vector<std::pair<void *, int>> levels;
    scapegoat_tree_show_indented(a, vt::record_key_level, &levels);
    EXPECT_EQ(levels.front(), (std::pair<void *, int>{K(7), 2}));
    EXPECT_EQ(scapegoat_tree_compare_trees(a, b, vt::compare_ints, nullptr), 0);
    scapegoat_node_t one = scapegoat_tree_get_min(a);
    EXPECT_EQ(scapegoat_tree_get_key(one), K(1));
    EXPECT_EQ(scapegoat_tree_get_key(scapegoat_tree_get_max(a)), K(7));
    EXPECT_EQ(scapegoat_tree_get_depth(one), 2);
    EXPECT_EQ(scapegoat_tree_get_node_root(one), root);
    EXPECT_EQ(scapegoat_tree_get_parent(one), scapegoat_tree_get_left_child(root));
    EXPECT_EQ(scapegoat_tree_get_key(scapegoat_tree_get_right_child(root)), K(6));
    EXPECT_EQ(scapegoat_tree_get_node_height(root), 3);
    EXPECT_EQ(scapegoat_tree_is_leaf(one), 1);
    EXPECT_EQ(scapegoat_tree_get_height(a), 3);
    vt::LogCapture log;
    scapegoat_tree_delete(a);
    EXPECT_EQ(log.reports(), 8);  // the engine's release: one line per empty child link
    scapegoat_tree_delete(b);
}

TEST(ScapegoatTree, AllocationFailures) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    vt::LogCapture log;
    vt::fail_nth_allocation(1);
    EXPECT_EQ(scapegoat_tree_new(0.7), nullptr);
    EXPECT_EQ(vardelo_errno, NULL_POINTER);
    EXPECT_EQ(log.report_modules(), std::vector<std::string>{kModule});
    EXPECT_EQ(vt::library_live_blocks(), before);

    scapegoat_tree_t t = scapegoat_tree_new(0.7);
    for (intptr_t k : {5, 6}) {
        vt::fail_nth_allocation(1);
        EXPECT_EQ(scapegoat_tree_insert(t, K(k), vt::compare_ints, nullptr), nullptr);
        EXPECT_TRUE(vt::injected_failure_happened());
        EXPECT_EQ(scapegoat_tree_get_size(t), k == 5 ? 0 : 1);
        EXPECT_EQ(scapegoat_tree_get_root(t) == nullptr, k == 5);
        scapegoat_tree_insert(t, K(k), vt::compare_ints, nullptr);
    }
    EXPECT_EQ(scapegoat_tree_get_size(t), 2);
    scapegoat_tree_delete(t);
}

TEST(ScapegoatTree, RandomSequencesAgainstStdSet) {
    for (double alpha : {0.55, 0.75, 1.0}) {
        std::mt19937 rng(static_cast<unsigned>(alpha * 100));
        std::uniform_int_distribution<int> key(1, 300);
        std::set<intptr_t> model;
        scapegoat_tree_t t = scapegoat_tree_new(alpha);
        vt::LogCapture quiet;
        for (int step = 0; step < 2000; ++step) {
            const intptr_t k = key(rng);
            if (model.empty() || rng() % 5 < 3) {
                scapegoat_node_t n = scapegoat_tree_insert(t, K(k), vt::compare_ints, nullptr);
                ASSERT_EQ(n != nullptr, model.insert(k).second);
            } else {
                model.erase(k);
                scapegoat_tree_remove(t, K(k), vt::compare_ints, nullptr);
            }
            scapegoat_node_t root = scapegoat_tree_get_root(t);
            ASSERT_EQ(vt::inorder_keys(root, vt::plain_key),
                      std::vector<intptr_t>(model.begin(), model.end()));
            ASSERT_EQ(scapegoat_tree_get_size(t), static_cast<int32_t>(model.size()));
            ASSERT_EQ(static_cast<size_t>(_binary_tree_get_size(root)), model.size());
            ASSERT_TRUE(vt::parent_links_hold(root));
        }
        scapegoat_tree_delete(t);
    }
}

}  // namespace
