// The singly linked list's node linking, shared by the list module and the graph algorithms'
// result lists (which make their nodes ahead of time).
#pragma once

#include "linked_list.h"

namespace vardelo::detail {

// Links the node `node` (its `next` null) after the last node of `list` and counts it.
inline void link_back(linked_list_t list, linked_list_iterator_t node) {
    if (list->begin == nullptr)
        list->begin = node;
    else
        list->end->next = node;
    list->end = node;
    ++list->size;
}

}  // namespace vardelo::detail
