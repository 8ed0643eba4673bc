// Queue: a double-ended queue on doubly linked nodes, linked toward the front.
//
// Each node's `next` is its neighbour nearer the front and its `prev` the one nearer the back:
// `begin` (the front) has a null `next`, `end` (the back) a null `prev`. An empty queue has both
// ends null. With capacity_increment 1 the capacity follows the largest size reached; with 0 it
// bounds the size. No operation walks the queue except the iteration and the deletion.
#include "queue.h"

#include <cstddef>

#include "internal/check.h"
#include "internal/memory.h"

static_assert(offsetof(_queue_t, capacity) == 0);
static_assert(offsetof(_queue_t, size) == 4);
static_assert(offsetof(_queue_t, capacity_increment) == 8);
static_assert(offsetof(_queue_t, begin) == 16);
static_assert(offsetof(_queue_t, end) == 24);
static_assert(sizeof(_queue_t) == 32);

namespace {

constexpr const char kModule[] = "src/queue";

using Node = _doubly_linked_list_iterator_t;

bool refuses_for_room(queue_t queue) {
    return queue->capacity_increment == 0 && queue->size == queue->capacity;
}

void count_push(queue_t queue) {
    ++queue->size;
    if (queue->size > queue->capacity) queue->capacity = queue->size;
}

}  // namespace

extern "C" {

VARDELO_API queue_t queue_new(int32_t capacity) {
    VD_REFUSE_IF(capacity <= 0, INVALID_INPUT, nullptr);
    auto *queue = vardelo::detail::new_record<_queue_t>();
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER, nullptr);
    queue->capacity = capacity;
    queue->size = 0;
    queue->capacity_increment = 1;
    queue->begin = nullptr;
    queue->end = nullptr;
    return queue;
}

// Releases the nodes from the back along `next`, then the record.
VARDELO_API void queue_delete(queue_t queue) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER);
    for (Node *node = queue->end; node != nullptr;) {
        Node *toward_front = node->next;
        doubly_linked_list_iterator_delete(node);
        node = toward_front;
    }
    _delete(queue);
}

VARDELO_API void queue_push_back(queue_t queue, void *x) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER);
    VD_REFUSE_SILENTLY_IF(refuses_for_room(queue), FULL);
    Node *node = doubly_linked_list_iterator_new(x, nullptr, nullptr);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER);
    if (queue->begin == nullptr) {
        queue->begin = queue->end = node;
    } else {
        doubly_linked_list_iterator_join(node, queue->end, queue->end->next);
        queue->end = node;
    }
    count_push(queue);
}

// A node that cannot be made leaves the queue as it was; the node module has reported it.
VARDELO_API void queue_push_front(queue_t queue, void *x) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER);
    VD_REFUSE_SILENTLY_IF(refuses_for_room(queue), FULL);
    Node *node = doubly_linked_list_iterator_new(x, nullptr, nullptr);
    if (node == nullptr) return;
    if (queue->begin == nullptr) {
        queue->begin = queue->end = node;
    } else {
        doubly_linked_list_iterator_join(queue->begin, node, nullptr);
        queue->begin = node;
    }
    count_push(queue);
}

// An empty queue is refused with EMPTY; a null one is first refused by queue_is_empty, whose
// NULL_POINTER this check then stores again on its own line.
#define QUEUE_REFUSE_POP_IF_EMPTY(queue)                            \
    do {                                                            \
        const int32_t empty = queue_is_empty(queue);                \
        VD_REFUSE_IF(empty != 0, empty < 0 ? NULL_POINTER : EMPTY); \
    } while (0)

VARDELO_API void queue_pop_front(queue_t queue) {
    QUEUE_REFUSE_POP_IF_EMPTY(queue);
    Node *front = queue->begin;
    if (queue->size == 1) {
        queue->size = 0;
        VD_REFUSE_IF(queue->begin != queue->end, INVALID_INPUT);
        queue->begin = queue->end = nullptr;
    } else {
        queue->begin = front->prev;
        queue->begin->next = nullptr;
        --queue->size;
    }
    doubly_linked_list_iterator_delete(front);
}

VARDELO_API void queue_pop_back(queue_t queue) {
    QUEUE_REFUSE_POP_IF_EMPTY(queue);
    Node *back = queue->end;
    if (queue->size == 1) {
        queue->size = 0;
        VD_REFUSE_IF(queue->begin != queue->end, INVALID_INPUT);
        queue->begin = queue->end = nullptr;
    } else {
        queue->end = back->next;
        queue->end->prev = nullptr;
        --queue->size;
    }
    doubly_linked_list_iterator_delete(back);
}

#undef QUEUE_REFUSE_POP_IF_EMPTY

// An empty queue has no front node: reading its key is the node module's refusal.
VARDELO_API void *queue_get_front(queue_t queue) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER, nullptr);
    return doubly_linked_list_iterator_get_key(queue->begin);
}

VARDELO_API void *queue_get_back(queue_t queue) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER, nullptr);
    return doubly_linked_list_iterator_get_key(queue->end);
}

VARDELO_API int32_t queue_is_empty(queue_t queue) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER, -1);
    return queue->size == 0;
}

VARDELO_API int32_t queue_is_full(queue_t queue) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER, -1);
    return queue->size == queue->capacity;
}

VARDELO_API int32_t queue_get_size(queue_t queue) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER, -1);
    return queue->size;
}

VARDELO_API int32_t queue_get_capacity(queue_t queue) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER, -1);
    return queue->capacity;
}

VARDELO_API int32_t queue_get_capacity_increment(queue_t queue) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER, -1);
    return queue->capacity_increment;
}

VARDELO_API void queue_set_capacity_increment(queue_t queue, int32_t capacity_increment) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER);
    VD_REFUSE_SILENTLY_IF(capacity_increment != 0 && capacity_increment != 1, INVALID_INPUT);
    queue->capacity_increment = capacity_increment;
}

VARDELO_API void *queue_get_begin(queue_t queue) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER, nullptr);
    return queue->begin;
}

VARDELO_API void *queue_get_end(queue_t queue) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER, nullptr);
    return queue->end;
}

VARDELO_API void queue_set_begin(queue_t queue, void *begin) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER);
    queue->begin = static_cast<Node *>(begin);
}

VARDELO_API void queue_set_end(queue_t queue, void *end) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER);
    queue->end = static_cast<Node *>(end);
}

// Front to back walks `prev` from `begin`; back to front walks `next` from `end`. Any other
// order visits nothing and stores nothing.
VARDELO_API void queue_iterate(queue_t queue, vardelo_key_handler_fn key_handler, void *context,
                               int32_t order) {
    VD_REFUSE_IF(queue == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    if (order != 1 && order != -1) return;
    for (Node *node = order == 1 ? queue->begin : queue->end; node != nullptr;) {
        Node *following = order == 1 ? node->prev : node->next;
        key_handler(node->key, context);
        node = following;
    }
}

}  // extern "C"
