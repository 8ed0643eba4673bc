// The skip list: ordered set semantics, refusals, heights and levels, randomised sequences
// against std::set with the level structure checked after each step, and allocation failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <vardelo/skip_list.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;
using Keys = std::vector<intptr_t>;
using Modules = std::vector<std::string>;

Keys level_keys(skip_list_t list, int32_t level) {
    std::vector<void *> seen;
    skip_list_iterate_level(list, level, vt::record_key, &seen);
    return vt::values(seen);
}

// Every level ascending, each level's nodes among the level below's, heights within the head's
// and each node present exactly on the levels below its height; level 0 equals the model.
void expect_skip_list_holds(skip_list_t list, const std::set<intptr_t> &model) {
    std::vector<void *> seen;
    skip_list_iterate(list, vt::record_key, &seen);
    ASSERT_EQ(vt::values(seen), Keys(model.begin(), model.end()));
    std::set<skip_list_t> below;
    for (skip_list_t node = list->next[0]; node != nullptr; node = node->next[0]) {
        ASSERT_GE(node->level, 1);
        ASSERT_LE(node->level, list->level);
        below.insert(node);
    }
    for (int32_t level = 1; level < list->level; ++level) {
        std::set<skip_list_t> here;
        intptr_t previous = INTPTR_MIN;
        for (skip_list_t node = list->next[level]; node != nullptr; node = node->next[level]) {
            ASSERT_TRUE(below.count(node)) << "level " << level << " is not nested";
            ASSERT_GT(node->level, level);
            ASSERT_GT(V(node->key), previous);
            previous = V(node->key);
            here.insert(node);
        }
        for (skip_list_t node : below)
            if (node->level > level) {
                ASSERT_TRUE(here.count(node)) << "missing on level " << level;
            }
        below = here;
    }
}

TEST(SkipList, InsertsInOrderAndRefusesDuplicatesQuietly) {
    skip_list_t list = skip_list_new(8);
    EXPECT_EQ(skip_list_node_get_key(list), nullptr);
    EXPECT_EQ(skip_list_node_get_level(list), 8);
    for (intptr_t k : {3, 1, 2})
        EXPECT_NE(skip_list_insert(list, K(k), vt::compare_ints, nullptr), nullptr);
    expect_skip_list_holds(list, {1, 2, 3});
    vt::LogCapture log;
    // A duplicate draws no height: the shared generator is left where it was.
    srand(99);
    const int expected_draw = rand();
    srand(99);
    EXPECT_EQ(vt::errno_after([&] {
                  EXPECT_EQ(skip_list_insert(list, K(2), vt::compare_ints, nullptr), nullptr);
              }),
              NOT_EXCEPTION);
    EXPECT_EQ(rand(), expected_draw);
    EXPECT_EQ(log.reports(), 0);
    expect_skip_list_holds(list, {1, 2, 3});

    skip_list_t two = skip_list_search(list, K(2), vt::compare_ints, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(V(skip_list_node_get_key(two)), 2);
    EXPECT_EQ(skip_list_node_get_next_level(two, 0),
              skip_list_search(list, K(3), vt::compare_ints, nullptr));
    EXPECT_EQ(skip_list_node_get_next(two), static_cast<void *>(two->next));
    EXPECT_EQ(skip_list_remove(list, K(7), vt::compare_ints, nullptr), 0);
    EXPECT_EQ(skip_list_remove(list, K(2), vt::compare_ints, nullptr), 1);
    EXPECT_EQ(skip_list_search(list, K(2), vt::compare_ints, nullptr), nullptr);
    expect_skip_list_holds(list, {1, 3});
    EXPECT_EQ(log.reports(), 0);
    skip_list_delete(list);
}

TEST(SkipList, ComparesTheNodesKeyFirst) {
    skip_list_t list = skip_list_new(1);
    skip_list_insert(list, K(5), vt::compare_ints, nullptr);
    struct Seen {
        std::vector<std::pair<intptr_t, intptr_t>> calls;
    } seen;
    auto record = [](void *x, void *y, void *context) -> int32_t {
        static_cast<Seen *>(context)->calls.emplace_back(V(x), V(y));
        return vt::compare_ints(x, y, nullptr);
    };
    skip_list_search(list, K(9), record, &seen);
    EXPECT_EQ(seen.calls, (std::vector<std::pair<intptr_t, intptr_t>>{{5, 9}}));
    skip_list_delete(list);
}

TEST(SkipList, HeightsAreCappedByTheMaximumLevel) {
    skip_list_t list = skip_list_new(1);
    srand(1);
    for (intptr_t k = 0; k < 200; ++k) {
        skip_list_t node = skip_list_insert(list, K(k), vt::compare_ints, nullptr);
        ASSERT_EQ(skip_list_node_get_level(node), 1);
    }
    skip_list_delete(list);
    // Under a taller head the heights spread out: about half the nodes reach level 1.
    skip_list_t tall = skip_list_new(16);
    for (intptr_t k = 0; k < 4000; ++k) skip_list_insert(tall, K(k), vt::compare_ints, nullptr);
    const size_t on_level_1 = level_keys(tall, 1).size();
    EXPECT_GT(on_level_1, 1600u);
    EXPECT_LT(on_level_1, 2400u);
    skip_list_delete(tall);
}

TEST(SkipList, Refusals) {
    skip_list_t list = skip_list_new(3);
    skip_list_t node = skip_list_insert(list, K(1), vt::compare_ints, nullptr);
    const int32_t height = skip_list_node_get_level(node);
    struct Case {
        const char *name;
        std::function<void()> call;
        int code;
    };
    const std::vector<Case> cases = {
        {"new 0", [] { EXPECT_EQ(skip_list_new(0), nullptr); }, INVALID_INPUT},
        {"new -1", [] { EXPECT_EQ(skip_list_new(-1), nullptr); }, INVALID_INPUT},
        {"insert null",
         [] { EXPECT_EQ(skip_list_insert(nullptr, K(1), vt::compare_ints, nullptr), nullptr); },
         NULL_POINTER},
        {"insert null compare",
         [&] { EXPECT_EQ(skip_list_insert(list, K(2), nullptr, nullptr), nullptr); }, NULL_POINTER},
        {"search null",
         [] { EXPECT_EQ(skip_list_search(nullptr, K(1), vt::compare_ints, nullptr), nullptr); },
         NULL_POINTER},
        {"search null compare",
         [&] { EXPECT_EQ(skip_list_search(list, K(1), nullptr, nullptr), nullptr); }, NULL_POINTER},
        {"remove null",
         [] { EXPECT_EQ(skip_list_remove(nullptr, K(1), vt::compare_ints, nullptr), -1); },
         NULL_POINTER},
        {"remove null compare",
         [&] { EXPECT_EQ(skip_list_remove(list, K(1), nullptr, nullptr), -1); }, NULL_POINTER},
        {"delete null", [] { skip_list_delete(nullptr); }, NULL_POINTER},
        {"node_delete null", [] { skip_list_node_delete(nullptr); }, NULL_POINTER},
        {"node_set_key null", [] { skip_list_node_set_key(nullptr, K(1)); }, NULL_POINTER},
        {"node_get_key null", [] { EXPECT_EQ(skip_list_node_get_key(nullptr), nullptr); },
         NULL_POINTER},
        {"node_get_next null", [] { EXPECT_EQ(skip_list_node_get_next(nullptr), nullptr); },
         NULL_POINTER},
        {"node_get_level null", [] { EXPECT_EQ(skip_list_node_get_level(nullptr), -1); },
         NULL_POINTER},
        {"next_level null", [] { EXPECT_EQ(skip_list_node_get_next_level(nullptr, 0), nullptr); },
         NULL_POINTER},
        {"next_level -1", [&] { EXPECT_EQ(skip_list_node_get_next_level(node, -1), nullptr); },
         INVALID_INPUT},
        {"next_level height",
         [&] { EXPECT_EQ(skip_list_node_get_next_level(node, height), nullptr); }, INVALID_INPUT},
        {"iterate null", [] { skip_list_iterate(nullptr, vt::record_key, nullptr); }, NULL_POINTER},
        {"iterate null handler", [&] { skip_list_iterate(list, nullptr, nullptr); }, NULL_POINTER},
        {"iterate_level null", [] { skip_list_iterate_level(nullptr, 0, vt::record_key, nullptr); },
         NULL_POINTER},
        {"iterate_level null handler", [&] { skip_list_iterate_level(list, 0, nullptr, nullptr); },
         NULL_POINTER},
        {"iterate_level -1", [&] { skip_list_iterate_level(list, -1, vt::record_key, nullptr); },
         INVALID_INPUT},
        {"iterate_level max", [&] { skip_list_iterate_level(list, 3, vt::record_key, nullptr); },
         INVALID_INPUT},
    };
    for (const Case &c : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), c.code) << c.name;
        EXPECT_EQ(log.report_modules(), Modules{"src/skip_list"}) << c.name;
        expect_skip_list_holds(list, {1});
    }
    skip_list_delete(list);
}

TEST(SkipList, RandomSequencesAgainstStdSet) {
    std::mt19937 rng(31337);
    srand(7);
    for (int32_t max_level : {1, 2, 4, 12}) {
        skip_list_t list = skip_list_new(max_level);
        std::set<intptr_t> model;
        for (int step = 0; step < 1500; ++step) {
            const intptr_t key = static_cast<intptr_t>(rng() % 300);
            switch (rng() % 3) {
                case 0: {
                    skip_list_t node = skip_list_insert(list, K(key), vt::compare_ints, nullptr);
                    EXPECT_EQ(node != nullptr, model.insert(key).second);
                    break;
                }
                case 1:
                    EXPECT_EQ(skip_list_remove(list, K(key), vt::compare_ints, nullptr),
                              static_cast<int32_t>(model.erase(key)));
                    break;
                case 2: {
                    skip_list_t node = skip_list_search(list, K(key), vt::compare_ints, nullptr);
                    EXPECT_EQ(node != nullptr, model.count(key) == 1);
                    if (node != nullptr) {
                        EXPECT_EQ(V(node->key), key);
                    }
                    break;
                }
            }
            expect_skip_list_holds(list, model);
            if (HasFailure()) break;
        }
        expect_skip_list_holds(list, model);
        skip_list_delete(list);
    }
}

TEST(SkipList, AllocationFailures) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    std::vector<Modules> reports;
    int failures = vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        vardelo_errno = NOT_EXCEPTION;
        skip_list_t list = skip_list_new(4);
        if (!vt::injected_failure_happened()) {
            skip_list_delete(list);
            return;
        }
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(vardelo_errno, NULL_POINTER);
        reports.push_back(log.report_modules());
    });
    EXPECT_EQ(failures, 2);
    // The node's failure is reported; its link array's is stored without a line.
    EXPECT_EQ(reports, (std::vector<Modules>{{"src/skip_list"}, {}}));

    // Insertion: the new node's record (reported twice), its link array (reported once), and
    // for a head above the inline predecessor storage, the predecessor array.
    for (int32_t max_level : {4, 100}) {
        skip_list_t list = skip_list_new(max_level);
        for (intptr_t k : {10, 30}) skip_list_insert(list, K(k), vt::compare_ints, nullptr);
        reports.clear();
        failures = vt::for_each_allocation_failure([&](int) {
            vt::LogCapture log;
            skip_list_t node = skip_list_insert(list, K(20), vt::compare_ints, nullptr);
            if (!vt::injected_failure_happened()) {
                EXPECT_NE(node, nullptr);
                vt::fail_nth_allocation(0);  // the removal's own allocation is not under test
                skip_list_remove(list, K(20), vt::compare_ints, nullptr);
                return;
            }
            EXPECT_EQ(node, nullptr);
            EXPECT_EQ(vardelo_errno, NULL_POINTER);
            reports.push_back(log.report_modules());
            expect_skip_list_holds(list, {10, 30});
        });
        const Modules one{"src/skip_list"}, two{"src/skip_list", "src/skip_list"};
        if (max_level == 4) {
            EXPECT_EQ(reports, (std::vector<Modules>{two, one}));
        } else {
            EXPECT_EQ(reports, (std::vector<Modules>{one, two, one}));
        }
        vt::fail_nth_allocation(1);
        vt::LogCapture log;
        EXPECT_EQ(skip_list_remove(list, K(10), vt::compare_ints, nullptr),
                  max_level == 4 ? 1 : -1);
        vt::fail_nth_allocation(0);
        if (max_level != 4) {
            EXPECT_EQ(log.report_modules(), Modules{"src/skip_list"});
        }
        skip_list_delete(list);
    }
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(SkipList, DeleteReleasesEveryNodeAndLinkArray) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    skip_list_t list = skip_list_new(6);
    for (intptr_t k = 0; k < 50; ++k) skip_list_insert(list, K(k), vt::compare_ints, nullptr);
    EXPECT_EQ(vt::library_live_blocks(), before + 2 * 51);
    skip_list_delete(list);
    EXPECT_EQ(vt::library_live_blocks(), before);
}

}  // namespace
