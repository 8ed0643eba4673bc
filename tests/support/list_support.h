// Helpers shared by the tests of the linked lists and the queue: node-chain readers and
// structural checks against a std:: model.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "support.h"

namespace vt {

// Keys met walking `next` from `node`, at most `limit` of them (a cycle cannot hang a test).
template <typename Node>
std::vector<intptr_t> keys_along_next(Node *node, size_t limit = 1u << 24) {
    std::vector<intptr_t> out;
    for (; node != nullptr && out.size() < limit; node = node->next) out.push_back(V(node->key));
    return out;
}

template <typename Node>
std::vector<intptr_t> keys_along_prev(Node *node, size_t limit = 1u << 24) {
    std::vector<intptr_t> out;
    for (; node != nullptr && out.size() < limit; node = node->prev) out.push_back(V(node->key));
    return out;
}

// A singly or doubly linked list record (begin, end, size) holds exactly `model`: the chain from
// begin has the model's keys, ends at `end`, and `size` counts it.
template <typename List>
void expect_list_holds(List list, const std::vector<intptr_t> &model) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size, static_cast<int32_t>(model.size()));
    EXPECT_EQ(keys_along_next(list->begin, model.size() + 1), model);
    if (model.empty()) {
        EXPECT_EQ(list->begin, nullptr);
        EXPECT_EQ(list->end, nullptr);
        return;
    }
    auto *last = list->begin;
    while (last != nullptr && last->next != nullptr) last = last->next;
    EXPECT_EQ(last, list->end);
}

// Doubly linked: also every prev link mirrors the next links.
template <typename List>
void expect_doubly_list_holds(List list, const std::vector<intptr_t> &model) {
    expect_list_holds(list, model);
    std::vector<intptr_t> reversed(model.rbegin(), model.rend());
    EXPECT_EQ(keys_along_prev(list->end, model.size() + 1), reversed);
    if (list->begin != nullptr) {
        EXPECT_EQ(list->begin->prev, nullptr);
    }
    for (auto *node = list->begin; node != nullptr && node->next != nullptr; node = node->next)
        ASSERT_EQ(node->next->prev, node);
}

inline std::vector<intptr_t> to_vector(const std::list<intptr_t> &model) {
    return {model.begin(), model.end()};
}

}  // namespace vt

namespace vt {

// The key-level operations that the two lists share, for the checks below that both run.
template <typename List>
struct ListOps {
    using Node = decltype(std::declval<List>()->begin);
    List (*make)();
    void (*push_back)(List, void *);
    Node (*at)(List, int32_t);
    void (*sort)(List, vardelo_compare_fn, void *);
    List (*merge)(List, List, vardelo_compare_fn, void *);
    void (*spice)(List, List, Node);
    void (*release)(List);
    void (*expect_holds)(List, const std::vector<intptr_t> &);

    List of(const std::vector<intptr_t> &keys) const {
        List list = make();
        for (intptr_t k : keys) push_back(list, K(k));
        return list;
    }
};

// The sort exchanges keys, never nodes, keeps equal keys in order, and leaves an empty list
// alone without a report.
template <typename List>
void check_sort(const ListOps<List> &ops) {
    Item items[] = {{3, 0}, {1, 1}, {3, 2}, {2, 3}, {1, 4}};
    List list = ops.make();
    for (auto &item : items) ops.push_back(list, &item);
    std::vector<typename ListOps<List>::Node> nodes;
    for (auto n = list->begin; n != nullptr; n = n->next) nodes.push_back(n);
    ops.sort(list, compare_items, nullptr);
    std::vector<int> ids;
    size_t i = 0;
    for (auto n = list->begin; n != nullptr; n = n->next, ++i) {
        EXPECT_EQ(n, nodes[i]);
        ids.push_back(static_cast<Item *>(n->key)->id);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 4, 3, 0, 2}));
    EXPECT_EQ(list->end, nodes.back());
    ops.release(list);

    // Full passes until one exchanges nothing: two passes of two comparisons here.
    list = ops.of({2, 1, 3});
    long calls = 0;
    ops.sort(list, counting_compare_ints, &calls);
    EXPECT_EQ(calls, 4);
    ops.expect_holds(list, {1, 2, 3});
    ops.release(list);

    List empty = ops.make();
    LogCapture log;
    EXPECT_EQ(errno_after([&] { ops.sort(empty, compare_ints, nullptr); }), NOT_EXCEPTION);
    EXPECT_EQ(log.reports(), 0);
    ops.release(empty);
}

// A new list of the keys of both; on equal keys the second list's comes first.
template <typename List>
void check_merge(const ListOps<List> &ops) {
    Item a[] = {{1, 0}, {3, 1}, {5, 2}};
    Item b[] = {{1, 10}, {2, 11}, {5, 12}, {6, 13}};
    List first = ops.make(), second = ops.make();
    for (auto &item : a) ops.push_back(first, &item);
    for (auto &item : b) ops.push_back(second, &item);
    List merged = ops.merge(first, second, compare_items, nullptr);
    std::vector<int> ids;
    for (auto n = merged->begin; n != nullptr; n = n->next)
        ids.push_back(static_cast<Item *>(n->key)->id);
    EXPECT_EQ(ids, (std::vector<int>{10, 0, 11, 1, 12, 2, 13}));
    EXPECT_EQ(merged->size, 7);
    EXPECT_EQ(first->size, 3);
    EXPECT_EQ(second->size, 4);
    for (List l : {first, second, merged}) ops.release(l);
}

// Spice at the front, into an empty list, after the last node and after an inner node, with
// an empty second list too; then the refusal of a node without successor that is not the end.
template <typename List>
void check_spice(const ListOps<List> &ops) {
    struct Case {
        std::vector<intptr_t> first, second;
        int at;  // -1: null node; otherwise the position of the node in the first list
        std::vector<intptr_t> expected;
    };
    const std::vector<Case> cases = {
        {{}, {1, 2}, -1, {1, 2}},
        {{5}, {1, 2}, -1, {1, 2, 5}},
        {{5, 6}, {1}, -1, {1, 5, 6}},
        {{5, 6}, {1, 2}, 1, {5, 6, 1, 2}},
        {{5, 6, 7}, {1, 2}, 0, {5, 1, 2, 6, 7}},
        {{5, 6, 7}, {1}, 1, {5, 6, 1, 7}},
        {{5, 6}, {}, 0, {5, 6}},
        {{}, {}, -1, {}},
    };
    for (const Case &c : cases) {
        List first = ops.of(c.first), second = ops.of(c.second);
        auto at = c.at < 0 ? nullptr : ops.at(first, c.at);
        LogCapture log;
        ops.spice(first, second, at);
        EXPECT_EQ(log.reports(), 0);
        ops.expect_holds(first, c.expected);
        ops.release(first);
    }
    // A node given with an empty first list is not used.
    List first = ops.make(), second = ops.of({1, 2}), other = ops.of({0});
    ops.spice(first, second, other->begin);
    ops.expect_holds(first, {1, 2});
    ops.expect_holds(other, {0});
    ops.release(first);

    first = ops.of({5, 6});
    second = ops.of({1});
    auto stray = other->begin;  // not the first list's end, and without successor
    LogCapture log;
    EXPECT_EQ(errno_after([&] { ops.spice(first, second, stray); }), NULL_POINTER);
    EXPECT_EQ(log.reports(), 1);
    ops.expect_holds(first, {5, 6});
    ops.expect_holds(second, {1});
    for (List l : {first, second, other}) ops.release(l);
}

}  // namespace vt
