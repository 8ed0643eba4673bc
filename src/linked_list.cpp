// Singly linked list: caller-visible nodes linked forward, with both ends and a size.
//
// Invariants: the nodes reachable from `begin` along `next` number `size`; `end` is the last of
// them with a null `next`; an empty list has both ends null. Work at the back other than a push
// walks from the front. Operations that walk to a caller's node anyway (the predecessor lookup,
// insertion before a node, removal) refuse a node the walk does not meet with
// ELEMENT_NOT_FOUND and change nothing.
//
// Backward iteration and reversal need no recursion per node (backward iteration nests at most
// a few levels of fixed-size segment marks), so lists of any length are walked in small,
// bounded stack space. They keep the report lines that the recursive
// formulation of these walks writes: one NULL_POINTER report when the walk runs off the end.
#include "linked_list.h"

#include <cstddef>
#include <utility>

#include "internal/check.h"
#include "internal/linked_list_nodes.h"
#include "internal/list_walks.h"
#include "internal/memory.h"

static_assert(offsetof(_linked_list_t, begin) == 0);
static_assert(offsetof(_linked_list_t, end) == sizeof(void *));
static_assert(offsetof(_linked_list_t, size) == 2 * sizeof(void *));
static_assert(sizeof(_linked_list_t) == 3 * sizeof(void *));

namespace {

constexpr const char kModule[] = "src/linked_list";

using Node = _linked_list_iterator_t;

Node *advance(Node *node, int64_t steps) {
    for (; steps > 0; --steps) node = node->next;
    return node;
}

constexpr int64_t kWindow = 1024;  // nodes visited straight from a local array
constexpr int64_t kMarks = 1024;   // segment starts one walk keeps

// Calls the handler for the `count` (at most kWindow) nodes from `first`, last node first.
[[gnu::noinline]] void visit_window_backward(Node *first, int64_t count,
                                             vardelo_key_handler_fn key_handler, void *context) {
    Node *window[kWindow];
    Node *node = first;
    for (int64_t k = 0; k < count; ++k, node = node->next) window[k] = node;
    for (int64_t k = count - 1; k >= 0; --k) key_handler(window[k]->key, context);
}

// Calls the handler for the nodes from `first`, last node first: `limit` nodes, or every node
// up to the end when `limit` is negative. One walk marks the start of every segment of
// `stride` nodes, doubling the stride (and keeping every other mark) when the marks run out;
// the segments are then visited from the last, directly when they fit the window and by the
// same walk otherwise. Each level divides the length by kMarks, so the nesting stays below
// four levels for any list that fits in memory, and the nodes are walked about twice for a
// million of them.
void visit_backward(Node *first, int64_t limit, vardelo_key_handler_fn key_handler, void *context) {
    Node *marks[kMarks];
    int64_t stride = kWindow, segments = 0, length = 0;
    for (Node *node = first; node != nullptr && length != limit; node = node->next, ++length) {
        if (length % stride != 0) continue;
        if (segments == kMarks) {
            for (int64_t k = 0; k < kMarks / 2; ++k) marks[k] = marks[2 * k];
            segments = kMarks / 2;
            stride *= 2;
        }
        marks[segments++] = node;
    }
    for (int64_t k = segments - 1; k >= 0; --k) {
        const int64_t count = k == segments - 1 ? length - k * stride : stride;
        if (count <= kWindow)
            visit_window_backward(marks[k], count, key_handler, context);
        else
            visit_backward(marks[k], count, key_handler, context);
    }
}

// The node before `it`, walking from `begin`; null when `it` is not met (the caller has
// checked that `it` is not the first node).
Node *predecessor(linked_list_t list, Node *it) {
    Node *node = list->begin;
    while (node != nullptr && node->next != it) node = node->next;
    return node;
}

}  // namespace

extern "C" {

VARDELO_API linked_list_t linked_list_new(void) {
    auto *list = vardelo::detail::new_record<_linked_list_t>();
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    list->begin = nullptr;
    list->end = nullptr;
    list->size = 0;
    return list;
}

VARDELO_API void linked_list_delete(linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    vardelo::detail::release_chain(list->begin);
    _delete(list);
}

VARDELO_API int32_t linked_list_get_size(linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, -1);
    return list->size;
}

VARDELO_API void linked_list_set_size(linked_list_t list, int32_t size) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    list->size = size;
}

VARDELO_API linked_list_iterator_t linked_list_get_begin(linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    return list->begin;
}

VARDELO_API void linked_list_set_begin(linked_list_t list, linked_list_iterator_t begin) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    list->begin = begin;
}

VARDELO_API linked_list_iterator_t linked_list_get_end(linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    return list->end;
}

VARDELO_API void linked_list_set_end(linked_list_t list, linked_list_iterator_t end) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    list->end = end;
}

VARDELO_API int32_t linked_list_is_empty(linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, -1);
    return list->size == 0;
}

VARDELO_API void *linked_list_get_front(linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(list->size == 0, INVALID_INPUT, nullptr);
    return list->begin->key;
}

VARDELO_API void *linked_list_get_back(linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(list->size == 0, INVALID_INPUT, nullptr);
    return list->end->key;
}

VARDELO_API linked_list_iterator_t linked_list_get_iterator_at(linked_list_t list,
                                                               int32_t position) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(position < 0, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(position >= list->size, INVALID_INPUT, nullptr);
    return advance(list->begin, position);
}

VARDELO_API void *linked_list_get_key_at(linked_list_t list, int32_t position) {
    Node *node = linked_list_get_iterator_at(list, position);
    return node == nullptr ? nullptr : node->key;
}

VARDELO_API void linked_list_set_key_at(linked_list_t list, int32_t position, void *new_key) {
    Node *node = linked_list_get_iterator_at(list, position);
    if (node != nullptr) node->key = new_key;
}

VARDELO_API int32_t linked_list_search_iterator(linked_list_t list, linked_list_iterator_t it) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, -1);
    int32_t position = 0;
    for (Node *node = list->begin; node != nullptr; node = node->next, ++position)
        if (node == it) return position;
    return -1;
}

VARDELO_API linked_list_iterator_t linked_list_search_key(linked_list_t list, void *key,
                                                          vardelo_compare_fn compare,
                                                          void *context) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    for (Node *node = list->begin; node != nullptr; node = node->next)
        if (compare(node->key, key, context) == 0) return node;
    return nullptr;
}

// With a null `p` the walk stops at the node without successor: the last node.
VARDELO_API linked_list_iterator_t linked_list_iterator_get_prev(linked_list_t list,
                                                                 linked_list_iterator_t p) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    if (p == list->begin) return nullptr;
    Node *node = predecessor(list, p);
    VD_REFUSE_IF(node == nullptr, ELEMENT_NOT_FOUND, nullptr);
    return node;
}

// A null list holds no node; it is refused like any other null handle (-1, the neutral result
// of a predicate).
VARDELO_API int32_t linked_list_check(linked_list_t list, linked_list_iterator_t p) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, -1);
    for (Node *node = list->begin; node != nullptr; node = node->next)
        if (node == p) return 1;
    return 0;
}

VARDELO_API void linked_list_push_back(linked_list_t list, void *key) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    Node *node = linked_list_iterator_new(key, nullptr);
    if (node == nullptr) return;
    vardelo::detail::link_back(list, node);
}

VARDELO_API void linked_list_push_front(linked_list_t list, void *key) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    Node *node = linked_list_iterator_new(key, list->begin);
    if (node == nullptr) return;
    if (list->begin == nullptr) list->end = node;
    list->begin = node;
    ++list->size;
}

VARDELO_API void linked_list_insert_before(linked_list_t list, linked_list_iterator_t it,
                                           void *key) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    Node *node = linked_list_iterator_new(key, nullptr);
    if (node == nullptr) return;
    if (list->begin == nullptr) {
        if (it != nullptr) linked_list_iterator_delete(node);
        VD_REFUSE_IF(it != nullptr, INVALID_INPUT);
        list->begin = list->end = node;
    } else if (it == list->begin) {
        node->next = it;
        list->begin = node;
    } else if (it == nullptr) {
        list->end->next = node;
        list->end = node;
    } else {
        Node *before = predecessor(list, it);
        if (before == nullptr) linked_list_iterator_delete(node);
        VD_REFUSE_IF(before == nullptr, ELEMENT_NOT_FOUND);
        linked_list_iterator_join(before, node, it);
    }
    ++list->size;
}

// An empty list has no node to insert after: a node given with one is refused like
// linked_list_insert_before refuses it.
VARDELO_API void linked_list_insert_after(linked_list_t list, linked_list_iterator_t it,
                                          void *key) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    if (it == nullptr) {
        linked_list_insert_before(list, list->begin, key);
        return;
    }
    VD_REFUSE_IF(list->begin == nullptr, INVALID_INPUT);
    Node *node = linked_list_iterator_new(key, it->next);
    if (node == nullptr) return;
    it->next = node;
    if (it == list->end) list->end = node;
    ++list->size;
}

VARDELO_API void linked_list_pop_front(linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    VD_REFUSE_IF(list->size <= 0, INVALID_INPUT);
    Node *front = list->begin;
    list->begin = front->next;
    if (list->begin == nullptr) list->end = nullptr;
    --list->size;
    linked_list_iterator_delete(front);
}

VARDELO_API void linked_list_pop_back(linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    VD_REFUSE_IF(list->size <= 0, INVALID_INPUT);
    Node *back = list->end;
    if (list->begin == back) {
        list->begin = list->end = nullptr;
    } else {
        list->end = predecessor(list, back);
        list->end->next = nullptr;
    }
    --list->size;
    linked_list_iterator_delete(back);
}

VARDELO_API void linked_list_remove_iterator(linked_list_t list, linked_list_iterator_t it,
                                             int32_t free) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    VD_REFUSE_IF(it == nullptr, NULL_POINTER);
    VD_REFUSE_IF(list->size == 0, EMPTY);
    if (it == list->begin) {
        list->begin = it->next;
        if (list->begin == nullptr) list->end = nullptr;
    } else if (list->size == 1) {
        // The only node is not `it`: the caller's view of the list is out of step with it.
        report_error("[linked list] inconsistent state on (file, line) %s %d\n", kModule, __LINE__);
        return;
    } else {
        Node *before = predecessor(list, it);
        VD_REFUSE_IF(before == nullptr, ELEMENT_NOT_FOUND);
        before->next = it->next;
        if (it == list->end) list->end = before;
    }
    --list->size;
    if (free != 0) linked_list_iterator_delete(it);
}

VARDELO_API linked_list_iterator_t linked_list_remove_key(linked_list_t list, void *key,
                                                          vardelo_compare_fn compare, void *context,
                                                          int32_t free) {
    Node *node = linked_list_search_key(list, key, compare, context);
    if (node == nullptr) return nullptr;
    linked_list_remove_iterator(list, node, free);
    return free == 0 ? node : nullptr;
}

// Backward, every handler call comes first; then the walk, handed the missing successor of the
// last node (or the missing first node of an empty list), refuses it with NULL_POINTER.
VARDELO_API void linked_list_iterate(linked_list_t list, vardelo_key_handler_fn key_handler,
                                     void *context, int8_t order) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    VD_REFUSE_SILENTLY_IF(order != 1 && order != -1, INVALID_INPUT);
    if (order == 1) {
        // The link is read before the handler runs, so a handler may release its node.
        for (Node *node = list->begin; node != nullptr;) {
            Node *following = node->next;
            key_handler(node->key, context);
            node = following;
        }
        return;
    }
    visit_backward(list->begin, -1, key_handler, context);
    VD_REPORT_MISS(NULL_POINTER);
}

// An empty list is already sorted: it is left alone without a report.
VARDELO_API void linked_list_sort(linked_list_t list, vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(list == nullptr || compare == nullptr, NULL_POINTER);
    vardelo::detail::bubble_sort_keys(list->begin, compare, context);
}

VARDELO_API linked_list_t linked_list_merge(linked_list_t L1, linked_list_t L2,
                                            vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(L1 == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(L2 == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::merge_keys(L1, L2, compare, context, linked_list_new,
                                       linked_list_push_back, linked_list_delete);
}

// An empty list2 brings no nodes: list1 stays as it is and list2's record is released, as for
// any other list2.
VARDELO_API void linked_list_spice(linked_list_t list1, linked_list_t list2,
                                   linked_list_iterator_t it) {
    VD_REFUSE_IF(list1 == nullptr, NULL_POINTER);
    VD_REFUSE_IF(list2 == nullptr, NULL_POINTER);
    if (list2->begin != nullptr) {
        if (it == nullptr) {
            list2->end->next = list1->begin;
            if (list1->begin == nullptr) list1->end = list2->end;
            list1->begin = list2->begin;
        } else if (list1->begin == nullptr) {
            list1->begin = list2->begin;
            list1->end = list2->end;
        } else if (it == list1->end) {
            it->next = list2->begin;
            list1->end = list2->end;
        } else {
            Node *successor = it->next;
            VD_REFUSE_IF(successor == nullptr, NULL_POINTER);
            it->next = list2->begin;
            list2->end->next = successor;
        }
    }
    list1->size += list2->size;
    _delete(list2);
}

// The walk that links each node back to its predecessor ends by asking the node module to link
// the missing successor of the last node, which it refuses with its report: one line for every
// reversal, the empty list's included.
VARDELO_API void linked_list_reverse(linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    Node *reversed = nullptr;
    for (Node *node = list->begin; node != nullptr;) {
        Node *following = node->next;
        node->next = reversed;
        reversed = node;
        node = following;
    }
    // Linking back the missing successor is refused by the node module with its report, part of
    // every reversal (left out under quiet misses).
    if (!vardelo::detail::quiet_misses_on()) linked_list_iterator_set_next(nullptr, reversed);
    std::swap(list->begin, list->end);
}

}  // extern "C"
