// Result lists of the graph algorithms. Results are built in a private staging list and moved
// into the caller's list only once complete, so an allocation failure half-way leaves the
// caller's list exactly as it was.
#pragma once

#include <cstdint>

#include "common.h"
#include "internal/check.h"
#include "internal/linked_list_nodes.h"
#include "internal/memory.h"
#include "linked_list.h"
#include "pair.h"

namespace vardelo::detail {

// Appends `key`; false when the node could not be made (the list is then unchanged).
inline bool push_back(linked_list_t list, void *key) {
    const int32_t before = list->size;
    linked_list_push_back(list, key);
    return list->size != before;
}

// Nodes for a result list, made before the call takes its scratch. The C library's allocator
// hands out small blocks fastest from those released last (a caller that releases one call's
// result before the next call gets those back), but a large block taken first merges them into
// larger free blocks, from which each node must then be cut. The reserve is only a head start:
// where a node cannot be had it stops making them (the error code as it was) and the rest are
// made one by one as the result is built; nodes left over are released with it. Each node is a
// block of its own, made and released as linked_list_push_back and linked_list_delete do.
class NodeReserve {
public:
    explicit NodeReserve(uint32_t count, VD_CALLER) {
        const int32_t code = vardelo_errno;
        linked_list_iterator_t *tail = &spare_;
        for (uint32_t k = 0; k < count; ++k) {
            auto *node = new_record<_linked_list_iterator_t>(vd_public_name);
            if (node == nullptr) break;
            *tail = node;
            tail = &node->next;
        }
        *tail = nullptr;
        vardelo_errno = code;
    }
    ~NodeReserve() {
        while (spare_ != nullptr) {
            linked_list_iterator_t next = spare_->next;
            _delete(spare_);
            spare_ = next;
        }
    }
    NodeReserve(const NodeReserve &) = delete;
    NodeReserve &operator=(const NodeReserve &) = delete;

    // Appends `key` to `list` in a reserved node, or in a new one once none is left; false when
    // the node could not be made (the list is then unchanged).
    bool push_back(linked_list_t list, void *key) {
        linked_list_iterator_t node = spare_;
        if (node == nullptr) return vardelo::detail::push_back(list, key);
        spare_ = node->next;
        node->key = key;
        node->next = nullptr;
        link_back(list, node);
        return true;
    }

private:
    linked_list_iterator_t spare_ = nullptr;
};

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
