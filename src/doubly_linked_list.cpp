// Doubly linked list: caller-visible nodes linked both ways, with both ends and a size.
//
// Invariants: walking `next` from `begin` meets `size` nodes and ends at `end`; walking `prev`
// from `end` meets them in reverse; `begin->prev` and `end->next` are null; an empty list has
// both ends null. Everything at an end or at a known node is constant time, so a node that does
// not belong to the list is not looked for; a node that plainly cannot belong (one without the
// neighbour its place would need) is refused with ELEMENT_NOT_FOUND instead of being followed.
#include "doubly_linked_list.h"

#include <cstddef>
#include <utility>

#include "internal/check.h"
#include "internal/list_walks.h"
#include "internal/memory.h"

// Builds, searches, edits and combines lists whose nodes are handed out to the caller as
// iterators. Each operation checks its handles first, then changes links, then the ends, then the
// size, so a refused call leaves the list as it was. Links between neighbours are mostly written
// by doubly_linked_list_iterator_join, while this code decides which of `begin` and `end` must
// move. Searches and positional access depend on `size` as well as on the links, whereas iteration
// and the membership check follow links alone. The setters for the ends and the size write one
// field each, so a caller using them must keep all three consistent.
static_assert(offsetof(_doubly_linked_list_t, begin) == 0);
static_assert(offsetof(_doubly_linked_list_t, end) == sizeof(void *));
static_assert(offsetof(_doubly_linked_list_t, size) == 2 * sizeof(void *));
// Pins the record to three pointer-sized slots: with 8-byte pointers, `begin` is at 0, `end` at 8,
// `size` at 16 and the whole is 24 bytes. Adding or reordering a field stops the build here.
static_assert(sizeof(_doubly_linked_list_t) == 3 * sizeof(void *));

namespace {

constexpr const char kModule[] = "src/doubly_linked_list";

using Node = _doubly_linked_list_iterator_t;

// The two-ended walk of the searches: at step k the node at position k is examined, then the
// one at size - 1 - k (each node once). Returns the first position whose node satisfies
// `match`, or -1.
template <typename Match>
int32_t search_from_both_ends(doubly_linked_list_t list, Match match) {
    Node *left = list->begin;
    Node *right = list->end;
    const int32_t size = list->size;
    // The product is taken in 64 bits because 2 * k can pass INT32_MAX for a very long list. For
    // size 5 the loop runs for k = 0, 1 and 2, for size 4 for k = 0 and 1. The null tests end the
    // walk if a size set by the caller is larger than the chain.
    for (int32_t k = 0; 2 * int64_t{k} < size && left != nullptr && right != nullptr; ++k) {
        if (match(left)) return k;
        // In a list of odd size both pointers meet on the middle node at the last step, and the
        // first test keeps `match` from being called on it twice.
        if (right != left && match(right)) return size - 1 - k;
        left = left->next;
        right = right->prev;
    }
    return -1;
}

// Reuses the positional search but drops the position: the lambda saves the matching node as a
// side effect. `compare` gets the stored key first and the sought key second, and zero means
// equal.
Node *node_from_both_ends(doubly_linked_list_t list, void *key, vardelo_compare_fn compare,
                          void *context) {
    Node *found = nullptr;
    search_from_both_ends(list, [&](Node *node) {
        if (compare(node->key, key, context) != 0) return false;
        found = node;
        return true;
    });
    return found;
}

}  // namespace

extern "C" {

VARDELO_API doubly_linked_list_t doubly_linked_list_new(void) {
    auto *list = vardelo::detail::new_record<_doubly_linked_list_t>();
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    list->begin = nullptr;
    list->end = nullptr;
    list->size = 0;
    return list;
}

VARDELO_API void doubly_linked_list_delete(doubly_linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    // The chain goes first, because its only starting point is read from the record released next.
    vardelo::detail::release_chain(list->begin);
    _delete(list);
}

VARDELO_API int32_t doubly_linked_list_get_size(doubly_linked_list_t list) {
    // A null handle gives -1, which cannot be mistaken for the 0 of an empty list.
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, -1);
    return list->size;
}

VARDELO_API void doubly_linked_list_set_size(doubly_linked_list_t list, int32_t size) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    // Only the count changes; no node is added or released. The position checks, the search bound
    // and the empty checks of the pops all take this value as it is.
    list->size = size;
}

VARDELO_API doubly_linked_list_iterator_t doubly_linked_list_get_begin(doubly_linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    return list->begin;
}

VARDELO_API void doubly_linked_list_set_begin(doubly_linked_list_t list,
                                              doubly_linked_list_iterator_t begin) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    // Neither the links of `begin` nor the other end or the size are adjusted, so the caller
    // completes the change.
    list->begin = begin;
}

VARDELO_API doubly_linked_list_iterator_t doubly_linked_list_get_end(doubly_linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    return list->end;
}

VARDELO_API void doubly_linked_list_set_end(doubly_linked_list_t list,
                                            doubly_linked_list_iterator_t end) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    list->end = end;
}

VARDELO_API int32_t doubly_linked_list_is_empty(doubly_linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, -1);
    return list->size == 0;
}

VARDELO_API void *doubly_linked_list_get_front(doubly_linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    // Emptiness is judged by the size, and this test comes before `begin` is followed, since an
    // empty list has no node there.
    VD_REFUSE_IF(list->size <= 0, INVALID_INPUT, nullptr);
    return list->begin->key;
}

VARDELO_API void *doubly_linked_list_get_back(doubly_linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(list->size <= 0, INVALID_INPUT, nullptr);
    return list->end->key;
}

// Walks from the nearer end: from `begin` below size / 2, from `end` otherwise.
VARDELO_API doubly_linked_list_iterator_t
doubly_linked_list_get_iterator_at(doubly_linked_list_t list, int32_t position) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(position < 0, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(position >= list->size, INVALID_INPUT, nullptr);
    Node *node;
    // For size 5, position 1 takes one step from `begin`, while position 2 is not below 5 / 2 = 2
    // and takes two steps back from `end`. For size 1, position 0 is `end` itself.
    if (position < list->size / 2) {
        node = list->begin;
        for (int32_t k = 0; k < position; ++k) node = node->next;
    } else {
        node = list->end;
        for (int32_t k = list->size - 1; k > position; --k) node = node->prev;
    }
    return node;
}

VARDELO_API void *doubly_linked_list_get_key_at(doubly_linked_list_t list, int32_t position) {
    Node *node = doubly_linked_list_get_iterator_at(list, position);
    // Null is returned both for a refused position and for a node whose key is null, so the result
    // alone does not tell them apart.
    return node == nullptr ? nullptr : node->key;
}

VARDELO_API void doubly_linked_list_set_key_at(doubly_linked_list_t list, int32_t position,
                                               void *new_key) {
    Node *node = doubly_linked_list_get_iterator_at(list, position);
    // The old key is overwritten without being released; a caller that owns it must fetch it
    // beforehand.
    if (node != nullptr) node->key = new_key;
}

VARDELO_API int32_t doubly_linked_list_search_iterator(doubly_linked_list_t list,
                                                       doubly_linked_list_iterator_t it) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, -1);
    // Compares node addresses, not keys. A null `it` yields -1, because the walk never offers a
    // null node to the test.
    return search_from_both_ends(list, [it](Node *node) { return node == it; });
}

VARDELO_API doubly_linked_list_iterator_t doubly_linked_list_search_key(doubly_linked_list_t list,
                                                                        void *key,
                                                                        vardelo_compare_fn compare,
                                                                        void *context) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return node_from_both_ends(list, key, compare, context);
}

VARDELO_API int32_t doubly_linked_list_check(doubly_linked_list_t list,
                                             doubly_linked_list_iterator_t p) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(p == nullptr, NULL_POINTER, -1);
    // Follows `next` from the front until null and ignores `size`, so unlike the position search
    // it still reaches nodes that a wrong count would leave out.
    for (Node *node = list->begin; node != nullptr; node = node->next)
        if (node == p) return 1;
    return 0;
}

VARDELO_API void doubly_linked_list_push_back(doubly_linked_list_t list, void *key) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    // The node is made before the list is touched, so a failed allocation leaves links and size
    // unchanged.
    Node *node = doubly_linked_list_iterator_new(key, nullptr, nullptr);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER);
    if (list->begin == nullptr) {
        list->begin = list->end = node;
    } else {
        // The old last node must be linked while `end` still points to it; moving `end` first
        // would lose the neighbour to join.
        doubly_linked_list_iterator_join(list->end, node, nullptr);
        list->end = node;
    }
    ++list->size;
}

VARDELO_API void doubly_linked_list_push_front(doubly_linked_list_t list, void *key) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    // On an empty list `begin` is null, which selects the branch for a first node; otherwise it
    // equals the list's `begin` and the new node goes ahead of it.
    doubly_linked_list_insert_before(list, list->begin, key);
}

// A null `it` stands for the place past the last node, so the key is appended. A non-null `it`
// must be a node of this list, as only its missing predecessor is checked.
VARDELO_API void doubly_linked_list_insert_before(doubly_linked_list_t list,
                                                  doubly_linked_list_iterator_t it, void *key) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    Node *node = doubly_linked_list_iterator_new(key, nullptr, nullptr);
    if (node == nullptr) return;
    if (list->begin == nullptr) {
        // The refusal on the next line returns at once, so the unused node has to be destroyed
        // before it.
        if (it != nullptr) doubly_linked_list_iterator_delete(node);
        VD_REFUSE_IF(it != nullptr, INVALID_INPUT);
        list->begin = list->end = node;
    } else if (it == list->begin) {
        doubly_linked_list_iterator_join(nullptr, node, it);
        list->begin = node;
    } else if (it == nullptr) {
        doubly_linked_list_iterator_join(list->end, node, nullptr);
        list->end = node;
    } else {
        // A node that is not `begin` yet has no predecessor cannot be in this list. The new node
        // is destroyed before the refusal returns, and the size is not counted up.
        if (it->prev == nullptr) doubly_linked_list_iterator_delete(node);
        VD_REFUSE_IF(it->prev == nullptr, ELEMENT_NOT_FOUND);
        doubly_linked_list_iterator_join(it->prev, node, it);
    }
    ++list->size;
}

// Mirror of the insertion before a node: here a null `it` stands for the place ahead of the first
// node, so the key is prepended.
VARDELO_API void doubly_linked_list_insert_after(doubly_linked_list_t list,
                                                 doubly_linked_list_iterator_t it, void *key) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    Node *node = doubly_linked_list_iterator_new(key, nullptr, nullptr);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER);
    if (list->begin == nullptr) {
        // Refused without a report or a code: there is no node to insert after.
        if (it != nullptr) {
            doubly_linked_list_iterator_delete(node);
            return;
        }
        list->begin = list->end = node;
    } else if (it == list->end) {
        doubly_linked_list_iterator_join(it, node, nullptr);
        list->end = node;
    } else if (it == nullptr) {
        doubly_linked_list_iterator_join(nullptr, node, list->begin);
        list->begin = node;
    } else {
        // Only `end` may lack a successor, and that case was handled above. The new node is
        // released first because the refusal leaves the function.
        if (it->next == nullptr) doubly_linked_list_iterator_delete(node);
        VD_REFUSE_IF(it->next == nullptr, ELEMENT_NOT_FOUND);
        doubly_linked_list_iterator_join(it, node, it->next);
    }
    ++list->size;
}

VARDELO_API void doubly_linked_list_pop_front(doubly_linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    VD_REFUSE_IF(list->size <= 0, INVALID_INPUT);
    Node *front = list->begin;
    // With one node both ends are the same, so both become null; otherwise the second node exists
    // and loses its link back to the departing one.
    if (front == list->end) {
        list->begin = list->end = nullptr;
    } else {
        list->begin = front->next;
        list->begin->prev = nullptr;
    }
    --list->size;
    // Destroyed last, since its `next` was needed to find the new front. The key is not returned,
    // so a caller that wants it reads the front before popping.
    doubly_linked_list_iterator_delete(front);
}

VARDELO_API void doubly_linked_list_pop_back(doubly_linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    VD_REFUSE_IF(list->size <= 0, INVALID_INPUT);
    Node *back = list->end;
    if (back == list->begin) {
        list->begin = list->end = nullptr;
    } else {
        list->end = back->prev;
        list->end->next = nullptr;
    }
    --list->size;
    doubly_linked_list_iterator_delete(back);
}

VARDELO_API void doubly_linked_list_remove_iterator(doubly_linked_list_t list,
                                                    doubly_linked_list_iterator_t it,
                                                    int32_t delete_iterator) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    VD_REFUSE_IF(it == nullptr, NULL_POINTER);
    VD_REFUSE_IF(list->size == 0, EMPTY);
    // Both flags are taken before any end moves, as the checks and branches below depend on the
    // original ends.
    const bool first = it == list->begin;
    const bool last = it == list->end;
    // A missing neighbour is allowed only on the side where the node is an end of the list. The
    // test comes before any link is followed or changed.
    VD_REFUSE_IF((!first && it->prev == nullptr) || (!last && it->next == nullptr),
                 ELEMENT_NOT_FOUND);
    if (first && last) {
        list->begin = list->end = nullptr;
    } else if (first) {
        list->begin = it->next;
        list->begin->prev = nullptr;
    } else if (last) {
        list->end = it->prev;
        list->end->next = nullptr;
    } else {
        // Only the neighbours are relinked. The removed node keeps its own `prev` and `next`, so
        // when it is not deleted those links still point at its former neighbours.
        it->prev->next = it->next;
        it->next->prev = it->prev;
    }
    --list->size;
    if (delete_iterator != 0) doubly_linked_list_iterator_delete(it);
}

VARDELO_API doubly_linked_list_iterator_t doubly_linked_list_remove_key(
    doubly_linked_list_t list, void *key, vardelo_compare_fn compare, void *context, int32_t free) {
    // Null lists and comparators are refused inside the search. With equal keys, the node removed
    // is the first one met by the walk from both ends, not necessarily the one nearest the front.
    Node *node = doubly_linked_list_search_key(list, key, compare, context);
    if (node == nullptr) return nullptr;
    doubly_linked_list_remove_iterator(list, node, free);
    // With `free` zero the detached node passes to the caller. Otherwise it has been destroyed, so
    // null is returned, just as when nothing matched.
    return free == 0 ? node : nullptr;
}

VARDELO_API void doubly_linked_list_iterate(doubly_linked_list_t list,
                                            vardelo_key_handler_fn key_handler, void *context,
                                            int8_t order) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    VD_REFUSE_SILENTLY_IF(order != 1 && order != -1, INVALID_INPUT);
    // The link is read before the handler runs, so a handler may release the node it is given.
    for (Node *node = order == 1 ? list->begin : list->end; node != nullptr;) {
        // Because this pointer is held across the call, the handler must not release the following
        // node.
        Node *following = order == 1 ? node->next : node->prev;
        key_handler(node->key, context);
        node = following;
    }
}

// An empty list is already sorted: it is left alone without a report.
VARDELO_API void doubly_linked_list_sort(doubly_linked_list_t list, vardelo_compare_fn compare,
                                         void *context) {
    VD_REFUSE_IF(list == nullptr || compare == nullptr, NULL_POINTER);
    // Only the first node is passed, not the record, so `begin`, `end` and `size` hold the same
    // values afterwards.
    vardelo::detail::bubble_sort_keys(list->begin, compare, context);
}

VARDELO_API doubly_linked_list_t doubly_linked_list_merge(doubly_linked_list_t list1,
                                                          doubly_linked_list_t list2,
                                                          vardelo_compare_fn compare,
                                                          void *context) {
    VD_REFUSE_IF(list1 == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(list2 == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    // The helper receives this list's own constructor, append and destructor, which let it build a
    // result of this type.
    return vardelo::detail::merge_keys(list1, list2, compare, context, doubly_linked_list_new,
                                       doubly_linked_list_push_back, doubly_linked_list_delete);
}

// An empty list2 brings no nodes: list1 stays as it is and list2's record is released, as for
// any other list2.
VARDELO_API void doubly_linked_list_spice(doubly_linked_list_t list1, doubly_linked_list_t list2,
                                          doubly_linked_list_iterator_t it) {
    VD_REFUSE_IF(list1 == nullptr, NULL_POINTER);
    VD_REFUSE_IF(list2 == nullptr, NULL_POINTER);
    if (list2->begin != nullptr) {
        if (it == nullptr) {
            // A null `it` puts list2 in front: its last node is joined to the old first node of
            // list1. If list1 was empty there is no such node, and list1 also takes over list2's
            // end.
            doubly_linked_list_iterator_join(list2->end->prev, list2->end, list1->begin);
            if (list1->begin == nullptr) list1->end = list2->end;
            list1->begin = list2->begin;
        } else if (list1->begin == nullptr) {
            list1->begin = list2->begin;
            list1->end = list2->end;
        } else if (it == list1->end) {
            doubly_linked_list_iterator_join(it, list2->begin, list2->begin->next);
            list1->end = list2->end;
        } else {
            // Read before the first join, which overwrites `it->next`. If it is missing, the call
            // returns with both lists unchanged and list2 still the caller's.
            Node *successor = it->next;
            VD_REFUSE_IF(successor == nullptr, NULL_POINTER);
            doubly_linked_list_iterator_join(it, list2->begin, list2->begin->next);
            // The link back is read again after the first join, which matters when list2 has a
            // single node X: its `prev` is now `it`, so this call joins `it`, X and the successor.
            doubly_linked_list_iterator_join(list2->end->prev, list2->end, successor);
        }
    }
    list1->size += list2->size;
    // Only the record is released, because its nodes now belong to list1. The caller must not use
    // the list2 handle again.
    _delete(list2);
}

// Each node exchanges its two links and the ends change places. The old last node's missing
// successor is linked back through the node module, which refuses it with its report; for an
// empty list the two end settings are the refused ones.
VARDELO_API void doubly_linked_list_reverse(doubly_linked_list_t list) {
    VD_REFUSE_IF(list == nullptr, NULL_POINTER);
    if (list->begin != nullptr) {
        for (Node *node = list->begin; node != nullptr;) {
            // Saved before the swap, after which `next` points back to the node just visited. For
            // A, B, C the loop leaves C leading to B and B leading to A.
            Node *following = node->next;
            std::swap(node->next, node->prev);
            node = following;
        }
        if (!vardelo::detail::quiet_misses_on())
            doubly_linked_list_iterator_set_next(nullptr, list->end);
        std::swap(list->begin, list->end);
    }
    // On an empty list both ends are missing: the node module refuses them with its reports,
    // which quiet misses leave out.
    if (list->end != nullptr || !vardelo::detail::quiet_misses_on())
        doubly_linked_list_iterator_set_next(list->end, nullptr);
    // For a list that has nodes, the swap already left this link null, as the new first node was
    // the old last one.
    if (list->begin != nullptr || !vardelo::detail::quiet_misses_on())
        doubly_linked_list_iterator_set_prev(list->begin, nullptr);
}

}  // extern "C"
