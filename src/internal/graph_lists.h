// Result lists of the graph algorithms. Results are built in a private staging list and moved
// into the caller's list only once complete, so an allocation failure half-way leaves the
// caller's list exactly as it was.
#pragma once

#include <cstdint>

#include "linked_list.h"
#include "pair.h"

namespace vardelo::detail {

// Appends `key`; false when the node could not be made (the list is then unchanged).
inline bool push_back(linked_list_t list, void *key) {
    const int32_t before = list->size;
    linked_list_push_back(list, key);
    return list->size != before;
}

// Moves every node of `from` to the back of `to` and deletes the record of `from`.
inline void move_nodes(linked_list_t to, linked_list_t from) {
    if (from->size > 0) {
        if (to->end != nullptr)
            to->end->next = from->begin;
        else
            to->begin = from->begin;
        to->end = from->end;
        to->size += from->size;
    }
    from->begin = from->end = nullptr;
    from->size = 0;
    linked_list_delete(from);
}

// Deletes a staging list of lists: the inner lists first, then the outer one.
inline void delete_list_of_lists(linked_list_t lists) {
    for (linked_list_iterator_t it = lists->begin; it != nullptr; it = it->next)
        linked_list_delete(static_cast<linked_list_t>(it->key));
    linked_list_delete(lists);
}

// Deletes a staging list of pairs: the pairs first, then the list.
inline void delete_list_of_pairs(linked_list_t pairs) {
    for (linked_list_iterator_t it = pairs->begin; it != nullptr; it = it->next)
        pair_delete(static_cast<pair_t>(it->key));
    linked_list_delete(pairs);
}

}  // namespace vardelo::detail
