// Walks shared by the singly and the doubly linked lists: both node records start with `key`
// and `next`, and both list records with `begin`, `end` and `size`, so the key-exchanging sort,
// the merge and the release of a chain are written once for the two.
#pragma once

#include <cstdint>
#include <utility>

#include "common.h"

namespace vardelo::detail {

// Releases every node reachable from `node` along `next`.
template <typename Node>
void release_chain(Node *node) {
    while (node != nullptr) {
        Node *next = node->next;
        _delete(node);
        node = next;
    }
}

// Bubble sort by key exchange: full passes from `begin` until a pass exchanges nothing. Nodes
// keep their places (callers' node handles stay valid); equal keys are never exchanged.
template <typename Node>
void bubble_sort_keys(Node *begin, vardelo_compare_fn compare, void *context) {
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (Node *node = begin; node != nullptr && node->next != nullptr; node = node->next) {
            if (compare(node->key, node->next->key, context) > 0) {
                std::swap(node->key, node->next->key);
                exchanged = true;
            }
        }
    }
}

// A new list holding the keys of `first` and `second` merged (on equal keys the one of
// `second` comes first), or null when the new list or one of its nodes cannot be made: the
// partial list is then released, so no caller receives a list with keys missing.
template <typename List>
List merge_keys(List first, List second, vardelo_compare_fn compare, void *context, List (*make)(),
                void (*push_back)(List, void *), void (*release)(List)) {
    List merged = make();
    if (merged == nullptr) return nullptr;
    auto append = [&](void *key) {
        const int32_t before = merged->size;
        push_back(merged, key);
        return merged->size != before;
    };
    auto *a = first->begin;
    auto *b = second->begin;
    bool ok = true;
    while (ok && a != nullptr && b != nullptr) {
        if (compare(a->key, b->key, context) < 0) {
            ok = append(a->key);
            a = a->next;
        } else {
            ok = append(b->key);
            b = b->next;
        }
    }
    for (; ok && a != nullptr; a = a->next) ok = append(a->key);
    for (; ok && b != nullptr; b = b->next) ok = append(b->key);
    if (!ok) {
        release(merged);
        return nullptr;
    }
    return merged;
}

}  // namespace vardelo::detail
