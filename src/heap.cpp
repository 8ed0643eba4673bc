// Heap: a binary min-heap of keys in a vector, ordered by the caller's comparison.
//
// Invariant, under the `compare` given to every reordering call: no key compares less than its
// parent's (slot (i - 1) / 2), so slot 0 holds a least key. Keys only move by exchanges along a
// parent-child path, and equal keys never pass each other on the way up.
#include "heap.h"

#include <cstddef>
#include <utility>

#include "internal/check.h"
#include "internal/memory.h"

// Keeps a priority queue in which a new key is appended at the end of a vector and sifted up,
// while taking out the least key moves the last one to the front and sifts it down. Replacing a
// key picks one of the two directions by comparing old with new. The vector's size is the heap's
// size, so there is no second counter to keep in step. The comparison is not stored: each
// reordering call must receive one that gives the same order as before, or the sifting stops at
// wrong places.
static_assert(offsetof(_heap_t, data) == 0);
static_assert(sizeof(_heap_t) == sizeof(void *));

namespace {

constexpr const char kModule[] = "src/heap";

// Repairs the order when only the key at `position` may be less than its parent. With 1, 3, 2, 7
// and a new 0 in slot 4, the parents are slot 1 and then slot 0, giving 0, 1, 2, 7, 3. At position
// 0 the comparison is never called, which lets the first insert pass a null one.
void _heap_up(heap_t heap, int32_t position, vardelo_compare_fn compare, void *context) {
    void **slots = heap->data->data;
    while (position > 0) {
        const int32_t parent = (position - 1) / 2;
        if (compare(slots[position], slots[parent], context) >= 0) return;
        std::swap(slots[position], slots[parent]);
        position = parent;
    }
}

void _heap_down(heap_t heap, int32_t position, vardelo_compare_fn compare, void *context) {
    void **slots = heap->data->data;
    const int32_t size = heap->data->size;
    for (;;) {
        // Computed in 64 bits because doubling a position of 1073741824 or more would overflow
        // int32_t.
        const int64_t left = 2 * int64_t{position} + 1;
        if (left >= size) return;
        const int64_t right = left + 1;
        // The lesser child must rise, since it becomes the other's parent; a tie takes the left.
        // The size test comes first so that a missing right child is never read.
        const int32_t child = static_cast<int32_t>(
            right < size && compare(slots[left], slots[right], context) > 0 ? right : left);
        if (compare(slots[child], slots[position], context) >= 0) return;
        std::swap(slots[child], slots[position]);
        position = child;
    }
}

}  // namespace

extern "C" {

// A record or vector that cannot be had gives no heap at all, as for the stack.
VARDELO_API heap_t heap_new(int32_t capacity) {
    VD_REFUSE_IF(capacity <= 0, INVALID_INPUT, nullptr);
    auto *heap = vardelo::detail::new_record<_heap_t>();
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER, nullptr);
    heap->data = vector_new(capacity);
    // A heap is never handed out without its vector, which is why the other calls read
    // `heap->data` unchecked.
    if (heap->data == nullptr) {
        _delete(heap);
        return nullptr;
    }
    return heap;
}

VARDELO_API heap_t heap_create_heap(void **data, int32_t size, vardelo_compare_fn compare,
                                    void *context) {
    VD_REFUSE_IF(data == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(size <= 0, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    heap_t heap = heap_new(size);
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER, nullptr);
    for (int32_t k = 0; k < size; ++k) heap_insert(heap, data[k], compare, context);
    return heap;
}

VARDELO_API void heap_delete(heap_t heap) {
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER);
    // The vector goes first, as its pointer is read from the record.
    vector_delete(heap->data);
    _delete(heap);
}

// A null comparison is refused once there is a key to compare with.
VARDELO_API void heap_insert(heap_t heap, void *key, vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER);
    VD_REFUSE_IF(compare == nullptr && heap->data->size > 0, NULL_POINTER);
    // The old size is both the new key's slot and the mark that shows whether the push took
    // effect.
    const int32_t size = heap->data->size;
    vector_push_back(heap->data, key);
    if (heap->data->size == size) return;  // refused by the vector, which has reported it
    _heap_up(heap, size, compare, context);
}

VARDELO_API void *heap_get_min_key(heap_t heap) {
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(heap->data->size == 0, INVALID_INPUT, nullptr);
    return heap->data->data[0];
}

VARDELO_API void heap_remove_min_key(heap_t heap, vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER);
    VD_REFUSE_IF(heap->data->size == 0, EMPTY);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER);
    const int32_t last = heap->data->size - 1;
    heap->data->data[0] = heap->data->data[last];
    // Shrinking must precede the sift, which reads the size to find its bounds. Removing from 1,
    // 3, 2, 7 leaves 7, 3, 2 and then 2, 3, 7; with a single key the size becomes 0 and the sift
    // returns at once.
    vector_set_size(heap->data, last);
    _heap_down(heap, 0, compare, context);
}

VARDELO_API void heap_change_key_by_position(heap_t heap, int32_t position, void *new_key_value,
                                             vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER);
    VD_REFUSE_IF(position < 0, INVALID_INPUT);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER);
    VD_REFUSE_IF(position >= heap->data->size, INVALID_INPUT);
    void *old_key = heap->data->data[position];
    heap->data->data[position] = new_key_value;
    // A greater key can only break the order with its children, a lesser one only with its parent;
    // an equal one stops at the first comparison. The old key must still compare as it did when it
    // was placed.
    if (compare(old_key, new_key_value, context) < 0)
        _heap_down(heap, position, compare, context);
    else
        _heap_up(heap, position, compare, context);
}

// A key that is not present is handed on as position -1, which the change by position refuses.
VARDELO_API void heap_change_key_by_value(heap_t heap, void *key_value, void *new_key_value,
                                          vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER);
    int32_t position = -1;
    // The order relates only parents and children, so the search scans from slot 0 and takes the
    // first match in slot order.
    for (int32_t k = 0; k < heap->data->size; ++k) {
        if (compare(heap->data->data[k], key_value, context) == 0) {
            position = k;
            break;
        }
    }
    heap_change_key_by_position(heap, position, new_key_value, compare, context);
}

VARDELO_API int32_t heap_is_empty(heap_t heap) {
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER, -1);
    return heap->data->size == 0;
}

VARDELO_API int32_t heap_is_full(heap_t heap) {
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER, -1);
    return heap->data->size == heap->data->capacity;
}

VARDELO_API int32_t heap_get_size(heap_t heap) {
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER, -1);
    return heap->data->size;
}

VARDELO_API int32_t heap_get_capacity(heap_t heap) {
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER, -1);
    return heap->data->capacity;
}

VARDELO_API int32_t heap_get_capacity_increment(heap_t heap) {
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER, -1);
    return heap->data->capacity_increment;
}

VARDELO_API void heap_set_capacity_increment(heap_t heap, int32_t capacity_increment) {
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER);
    VD_REFUSE_IF(capacity_increment < 0, INVALID_INPUT);
    vector_set_capacity_increment(heap->data, capacity_increment);
}

VARDELO_API void *heap_get_data(heap_t heap) {
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER, nullptr);
    // Gives the vector itself, not a copy, so changes made through it bypass the heap order.
    return heap->data;
}

VARDELO_API void heap_iterate(heap_t heap, vardelo_key_handler_fn key_handler, void *context) {
    VD_REFUSE_IF(heap == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    // Keys arrive in slot order, which need not be sorted: 1, 3, 2 is a valid heap and is visited
    // that way.
    for (int32_t k = 0; k < heap->data->size; ++k) key_handler(heap->data->data[k], context);
}

}  // extern "C"
