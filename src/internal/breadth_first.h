// The breadth-first walk shared by the trees that are not binary: a library queue (capacity 64)
// carries the items, front first.
#pragma once

#include "queue.h"

namespace vardelo::detail {

// Calls visit(item, push, queue) for every item in queue order, starting with `start`; visit
// appends the next items with push(item), which answers false when the queue could not take one
// (the queue's report stands). Such a failure, or a queue that cannot be made, ends the walk.
template <typename Visit>
void breadth_first(void *start, Visit visit) {
    queue_t queue = queue_new(64);
    if (queue == nullptr) return;
    bool ok = true;
    auto push = [&](void *item) {
        const int32_t before = queue->size;
        queue_push_back(queue, item);
        ok = queue->size > before;
        return ok;
    };
    push(start);
    while (ok && queue->size > 0) {
        void *item = queue_get_front(queue);
        queue_pop_front(queue);
        visit(item, push, queue);
    }
    queue_delete(queue);
}

}  // namespace vardelo::detail
