// Drives the queue, the heap (with both change-key operations) and the skip list, chosen by
// the input, against std::deque, std::multiset and std::set models: contents, size, capacity
// rules and each structure's invariant (heap order; sorted, nested skip-list levels) are
// checked after every step.
#include <algorithm>
#include <deque>
#include <set>
#include <vector>

#include <vardelo/heap.h>
#include <vardelo/queue.h>
#include <vardelo/skip_list.h>
#include <vardelo/vector.h>

#include "fuzz_support.h"

using namespace fz;

namespace {

// Every step reads an operation byte and a key, even when the operation ignores the key. The queue
// and the model get the same call, and the four checks at the end of the loop compare them
// whichever case ran.
void run_queue(Input &in) {
    const int32_t capacity = 1 + static_cast<int32_t>(in.below(8));
    queue_t q = queue_new(capacity);
    FZ_CHECK(q != nullptr);
    std::deque<intptr_t> model;
    // The model starts with an increment of 1 because a new queue is expected to report that value
    // before anything sets it.
    int32_t model_capacity = capacity, increment = 1;
    while (!in.done()) {
        const uint8_t op = in.byte() % 7;
        const intptr_t key = 1 + in.below(64);
        // Worked out before the push, since the push changes the size. With capacity 3, three keys
        // stored and increment 0, the next push must be refused; with increment 1 the same push
        // must succeed.
        const bool full = increment == 0 && static_cast<int32_t>(model.size()) == model_capacity;
        switch (op) {
            case 0:
            case 1:
                // Cleared first, so that a FULL seen below comes from this push and not from an
                // earlier refused one.
                vardelo_errno = NOT_EXCEPTION;
                if (op == 0)
                    queue_push_back(q, K(key));
                else
                    queue_push_front(q, K(key));
                if (full) {
                    // Leaving here keeps the model as it was, so the size check after the switch
                    // also proves that the refused key was not stored.
                    FZ_CHECK(vardelo_errno == FULL);
                    break;
                }
                if (op == 0)
                    model.push_back(key);
                else
                    model.push_front(key);
                // Growth is by exactly what one push needs: capacity 2 with two keys becomes 3.
                // Pops do not lower the model's capacity, so the queue must not shrink either.
                model_capacity = std::max(model_capacity, static_cast<int32_t>(model.size()));
                break;
            case 2:
                // An empty queue must answer null here, and the pop that follows must then do
                // nothing.
                FZ_CHECK(queue_get_front(q) == (model.empty() ? nullptr : K(model.front())));
                queue_pop_front(q);
                if (!model.empty()) model.pop_front();
                break;
            case 3:
                FZ_CHECK(queue_get_back(q) == (model.empty() ? nullptr : K(model.back())));
                queue_pop_back(q);
                if (!model.empty()) model.pop_back();
                break;
            case 4: {
                const int32_t value = static_cast<int32_t>(in.below(4)) - 1;  // -1 .. 2
                // The values -1 and 2 are passed on purpose: the model ignores them, so the queue
                // must keep its previous increment.
                queue_set_capacity_increment(q, value);
                if (value == 0 || value == 1) increment = value;
                break;
            }
            case 5: {
                std::vector<intptr_t> seen;
                // Order 1 walks front to back and -1 back to front. For 0 the expected list stays
                // empty, so the queue must visit nothing.
                const int32_t order = static_cast<int32_t>(in.below(3)) - 1;
                queue_iterate(q, record, &seen, order);
                std::vector<intptr_t> expected;
                if (order == 1) expected.assign(model.begin(), model.end());
                if (order == -1) expected.assign(model.rbegin(), model.rend());
                FZ_CHECK(seen == expected);
                break;
            }
            case 6:
                // Being full depends on size and capacity alone, even when increment 1 would still
                // let a push through.
                FZ_CHECK(queue_is_full(q) ==
                         (static_cast<int32_t>(model.size()) == model_capacity));
                break;
        }
        FZ_CHECK(queue_get_size(q) == static_cast<int32_t>(model.size()));
        FZ_CHECK(queue_get_capacity(q) == model_capacity);
        FZ_CHECK(queue_get_capacity_increment(q) == increment);
        FZ_CHECK(queue_is_empty(q) == (model.empty() ? 1 : 0));
    }
    queue_delete(q);
}

// Reads the heap's vector directly. Keys are compared as a multiset because a heap fixes only the
// parent and child order, not the position of each key.
void expect_heap(heap_t h, const std::multiset<intptr_t> &model) {
    vector_t data = static_cast<vector_t>(heap_get_data(h));
    const int32_t n = heap_get_size(h);
    FZ_CHECK(n == static_cast<int32_t>(model.size()));
    std::multiset<intptr_t> stored;
    for (int32_t i = 0; i < n; ++i) {
        stored.insert(V(vector_get_key_at(data, i)));
        // The parent of index i is (i - 1) / 2, so indexes 5 and 6 both compare with index 2.
        // Equal keys are allowed.
        if (i > 0)
            FZ_CHECK(V(vector_get_key_at(data, (i - 1) / 2)) <= V(vector_get_key_at(data, i)));
    }
    FZ_CHECK(stored == model);
    // Skipped for an empty heap, where the model has no first element to dereference.
    if (n) FZ_CHECK(V(heap_get_min_key(h)) == *model.begin());
}

void run_heap(Input &in) {
    std::multiset<intptr_t> model;
    heap_t h;
    if (in.flag()) {  // built from an array
        // Holds 1 to 12 keys, so the array is not empty. It is destroyed at the end of this block,
        // so the heap cannot go on relying on it.
        std::vector<void *> keys(1 + in.below(12));
        for (auto &k : keys) {
            k = K(1 + in.below(32));
            model.insert(V(k));
        }
        h = heap_create_heap(keys.data(), static_cast<int32_t>(keys.size()), compare_ints, nullptr);
    } else {
        h = heap_new(1 + static_cast<int32_t>(in.below(6)));
    }
    FZ_CHECK(h != nullptr);
    while (!in.done()) {
        const uint8_t op = in.byte() % 6;
        const intptr_t key = 1 + in.below(32);
        const int32_t n = static_cast<int32_t>(model.size());
        switch (op) {
            case 0: {
                // Asked before the insert, which may change the capacity. Capacity and increment
                // are read from the heap itself, so case 4 has nothing to record in the model.
                const bool refuse =
                    n == heap_get_capacity(h) && heap_get_capacity_increment(h) == 0;
                heap_insert(h, K(key), compare_ints, nullptr);
                if (!refuse) model.insert(key);
                break;
            }
            case 1:
                heap_remove_min_key(h, compare_ints, nullptr);
                // Erasing by iterator removes one copy of the minimum and leaves its duplicates.
                if (n) model.erase(model.begin());
                break;
            case 2: {  // by position, to a smaller or larger key
                // Ranges from 0 to n. Position n lies past the last key, and the heap must then
                // stay unchanged.
                const int32_t pos = static_cast<int32_t>(in.below(static_cast<uint32_t>(n) + 1));
                if (pos < n) {
                    vector_t data = static_cast<vector_t>(heap_get_data(h));
                    // The old key has to be read before the heap overwrites it. Erasing the value
                    // itself would drop all its duplicates, so find picks one copy.
                    model.erase(model.find(V(vector_get_key_at(data, pos))));
                    model.insert(key);
                }
                heap_change_key_by_position(h, pos, K(key), compare_ints, nullptr);
                break;
            }
            case 3: {  // by value
                const intptr_t old = 1 + in.below(32);
                // If old is not stored, the change must have no effect. With duplicates only one
                // copy may change.
                auto found = model.find(old);
                heap_change_key_by_value(h, K(old), K(key), compare_ints, nullptr);
                if (found != model.end()) {
                    model.erase(found);
                    model.insert(key);
                }
                break;
            }
            case 4:
                heap_set_capacity_increment(h, static_cast<int32_t>(in.below(3)));
                break;
            case 5: {
                std::vector<intptr_t> seen;
                heap_iterate(h, record, &seen);
                FZ_CHECK(std::multiset<intptr_t>(seen.begin(), seen.end()) == model);
                break;
            }
        }
        expect_heap(h, model);
    }
    heap_delete(h);
}

void expect_skip_list(skip_list_t s, const std::set<intptr_t> &model) {
    std::vector<intptr_t> all;
    skip_list_iterate(s, record, &all);
    FZ_CHECK(all == std::vector<intptr_t>(model.begin(), model.end()));
    std::vector<intptr_t> below = all;
    // With level 3 this checks lanes 1 and 2: lane 1 against all keys, then lane 2 against lane 1.
    for (int32_t level = 1; level < skip_list_node_get_level(s); ++level) {
        std::vector<intptr_t> lane;
        skip_list_iterate_level(s, level, record, &lane);
        FZ_CHECK(std::is_sorted(lane.begin(), lane.end()));
        // std::includes needs both ranges sorted, which is why the order of the lane is checked
        // first.
        FZ_CHECK(std::includes(below.begin(), below.end(), lane.begin(), lane.end()));
        below = lane;
    }
}

void run_skip_list(Input &in) {
    const int32_t max_level = 1 + static_cast<int32_t>(in.below(8));
    skip_list_t s = skip_list_new(max_level);
    FZ_CHECK(s != nullptr);
    std::set<intptr_t> model;
    while (!in.done()) {
        const uint8_t op = in.byte() % 3;
        const intptr_t key = 1 + in.below(48);
        // Taken before the operation, because insert and remove change the answer.
        const bool present = model.count(key) != 0;
        switch (op) {
            case 0: {
                skip_list_t node = skip_list_insert(s, K(key), compare_ints, nullptr);
                // Inserting a key that is already there must return null and leave one copy, which
                // matches how std::set treats duplicates.
                FZ_CHECK((node == nullptr) == present);
                if (node) {
                    FZ_CHECK(skip_list_node_get_key(node) == K(key));
                    FZ_CHECK(skip_list_node_get_level(node) >= 1 &&
                             skip_list_node_get_level(node) <= max_level);
                }
                model.insert(key);
                break;
            }
            case 1:
                // The result must be exactly 1 or 0, not merely nonzero.
                FZ_CHECK(skip_list_remove(s, K(key), compare_ints, nullptr) == (present ? 1 : 0));
                model.erase(key);
                break;
            case 2: {
                skip_list_t node = skip_list_search(s, K(key), compare_ints, nullptr);
                FZ_CHECK((node != nullptr) == present);
                if (node) FZ_CHECK(skip_list_node_get_key(node) == K(key));
                break;
            }
        }
        expect_skip_list(s, model);
    }
    skip_list_delete(s);
}

}  // namespace

// Bit 0 of the first byte goes to the log and the remaining bits pick the structure: 5 gives (5 >>
// 1) % 3 = 2, the skip list. The rest of the input drives the chosen run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    const uint8_t flags = in.byte();
    Log log(flags & 1);
    switch ((flags >> 1) % 3) {
        case 0:
            run_queue(in);
            break;
        case 1:
            run_heap(in);
            break;
        case 2:
            run_skip_list(in);
            break;
    }
    return 0;
}
