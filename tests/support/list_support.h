// Helpers shared by the tests of the linked lists and the queue: node-chain readers and
// structural checks against a std:: model.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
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
