// List nodes: the records behind the iterators of both linked lists and the queue.
//
// The accessors refuse a null node with NULL_POINTER; join and split/spit are the building
// blocks of every insertion and skip the null arguments without a report. Nothing here knows
// about lists: keeping a list's ends and size right is the caller's business.
#include "iterator.h"

#include <cstddef>

#include "internal/check.h"
#include "internal/memory.h"

// Sizes are counted in pointers, so these hold for any pointer width. Both kinds of node begin
// with key and then next; prev comes last in the doubly linked one.
static_assert(offsetof(_linked_list_iterator_t, key) == 0);
static_assert(offsetof(_linked_list_iterator_t, next) == sizeof(void *));
static_assert(sizeof(_linked_list_iterator_t) == 2 * sizeof(void *));
static_assert(offsetof(_doubly_linked_list_iterator_t, key) == 0);
static_assert(offsetof(_doubly_linked_list_iterator_t, next) == sizeof(void *));
static_assert(offsetof(_doubly_linked_list_iterator_t, prev) == 2 * sizeof(void *));
static_assert(sizeof(_doubly_linked_list_iterator_t) == 3 * sizeof(void *));

namespace {
constexpr const char kModule[] = "src/iterator";
}

extern "C" {

// ----- singly linked nodes -----------------------------------------------------------------

VARDELO_API linked_list_iterator_t linked_list_iterator_new(void *default_key,
                                                            linked_list_iterator_t default_next) {
    auto *it = vardelo::detail::new_record<_linked_list_iterator_t>();
    VD_REFUSE_IF(it == nullptr, NULL_POINTER, nullptr);
    it->key = default_key;
    // Only the new node's own link is set. Whatever should lead to it is still to be redirected,
    // as linked_list_push_front does with begin.
    it->next = default_next;
    return it;
}

// There is no null check or report here, unlike in the accessors. The node's links are not
// followed, so read its successor and redirect its neighbours before the call.
VARDELO_API void linked_list_iterator_delete(linked_list_iterator_t it) {
    _delete(it);
}

VARDELO_API void *linked_list_iterator_get_key(linked_list_iterator_t it) {
    // A null result may also be a stored null key; only the report marks a null node.
    VD_REFUSE_IF(it == nullptr, NULL_POINTER, nullptr);
    return it->key;
}

VARDELO_API linked_list_iterator_t linked_list_iterator_get_next(linked_list_iterator_t it) {
    VD_REFUSE_IF(it == nullptr, NULL_POINTER, nullptr);
    // The last node yields null without a report, but asking again with that null is refused, so a
    // loop should test the node before each call.
    return it->next;
}

VARDELO_API void linked_list_iterator_set_key(linked_list_iterator_t it, void *new_key) {
    VD_REFUSE_IF(it == nullptr, NULL_POINTER);
    it->key = new_key;
}

VARDELO_API void linked_list_iterator_set_next(linked_list_iterator_t it,
                                               linked_list_iterator_t new_next) {
    // linked_list_reverse relies on this refusal: it passes a null node to obtain the report that
    // ends a reversal.
    VD_REFUSE_IF(it == nullptr, NULL_POINTER);
    it->next = new_next;
}

VARDELO_API void linked_list_iterator_join(linked_list_iterator_t left,
                                           linked_list_iterator_t middle,
                                           linked_list_iterator_t right) {
    // To insert B between A and C, join(A, B, C) sets A to B and B to C. With a null middle, left
    // ends up with no successor and is not linked to right.
    if (left != nullptr) left->next = middle;
    if (middle != nullptr) middle->next = right;
}

// Splitting at `right` cuts the link that leaves `middle`; without a middle node there is no
// such link, and the call is refused before anything is cut.
VARDELO_API void linked_list_iterator_split(linked_list_iterator_t left,
                                            linked_list_iterator_t middle,
                                            linked_list_iterator_t right) {
    // This check precedes both writes, so a refused call leaves left's link intact; it also covers
    // the use of middle at the end.
    VD_REFUSE_IF(right != nullptr && middle == nullptr, NULL_POINTER);
    if (left != nullptr) left->next = nullptr;
    // Here right only says whether to cut after middle; its own link is untouched. Splitting A, B,
    // C leaves A and B without successors, and C still leads to the rest of its chain. With a null
    // right, middle keeps its successor.
    if (right != nullptr) middle->next = nullptr;
}

// ----- doubly linked nodes -----------------------------------------------------------------

VARDELO_API doubly_linked_list_iterator_t
doubly_linked_list_iterator_new(void *key, doubly_linked_list_iterator_t default_prev,
                                doubly_linked_list_iterator_t default_next) {
    // The parameters take the previous node before the next, while the record stores next first.
    // Both have the same type, so swapped arguments compile unnoticed.
    auto *it = vardelo::detail::new_record<_doubly_linked_list_iterator_t>();
    VD_REFUSE_IF(it == nullptr, NULL_POINTER, nullptr);
    it->key = key;
    it->next = default_next;
    it->prev = default_prev;
    return it;
}

VARDELO_API void doubly_linked_list_iterator_delete(doubly_linked_list_iterator_t it) {
    _delete(it);
}

VARDELO_API void *doubly_linked_list_iterator_get_key(doubly_linked_list_iterator_t it) {
    VD_REFUSE_IF(it == nullptr, NULL_POINTER, nullptr);
    return it->key;
}

VARDELO_API doubly_linked_list_iterator_t
doubly_linked_list_iterator_get_next(doubly_linked_list_iterator_t it) {
    VD_REFUSE_IF(it == nullptr, NULL_POINTER, nullptr);
    return it->next;
}

VARDELO_API doubly_linked_list_iterator_t
doubly_linked_list_iterator_get_prev(doubly_linked_list_iterator_t it) {
    VD_REFUSE_IF(it == nullptr, NULL_POINTER, nullptr);
    return it->prev;
}

VARDELO_API void doubly_linked_list_iterator_set_key(doubly_linked_list_iterator_t it, void *key) {
    VD_REFUSE_IF(it == nullptr, NULL_POINTER);
    it->key = key;
}

// Sets one direction only. The new successor's prev needs its own call to
// doubly_linked_list_iterator_set_prev, or forward and backward walks disagree; join sets both
// sides together.
VARDELO_API void doubly_linked_list_iterator_set_next(doubly_linked_list_iterator_t it,
                                                      doubly_linked_list_iterator_t next) {
    VD_REFUSE_IF(it == nullptr, NULL_POINTER);
    it->next = next;
}

VARDELO_API void doubly_linked_list_iterator_set_prev(doubly_linked_list_iterator_t it,
                                                      doubly_linked_list_iterator_t prev) {
    VD_REFUSE_IF(it == nullptr, NULL_POINTER);
    it->prev = prev;
}

VARDELO_API void doubly_linked_list_iterator_join(doubly_linked_list_iterator_t left,
                                                  doubly_linked_list_iterator_t middle,
                                                  doubly_linked_list_iterator_t right) {
    // All four links between the three nodes are written, and a null end leaves middle with a null
    // link on that side. A null middle does not bring the neighbours together: left's next and
    // right's prev both become null.
    if (left != nullptr) left->next = middle;
    if (middle != nullptr) {
        middle->prev = left;
        middle->next = right;
    }
    if (right != nullptr) right->prev = middle;
}

VARDELO_API void doubly_linked_list_iterator_spit(doubly_linked_list_iterator_t left,
                                                  doubly_linked_list_iterator_t middle,
                                                  doubly_linked_list_iterator_t right) {
    // Each node clears only its own fields, so any argument may be null and no precondition is
    // needed as in the singly linked split. Middle comes out isolated, while left keeps its prev
    // and right its next, leaving two intact chains.
    if (left != nullptr) left->next = nullptr;
    if (middle != nullptr) {
        middle->next = nullptr;
        middle->prev = nullptr;
    }
    if (right != nullptr) right->prev = nullptr;
}

}  // extern "C"
