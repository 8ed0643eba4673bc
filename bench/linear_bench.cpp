// Linear containers beside their standard-library peers, at 10^3 to 10^6 keys. Each vardelo
// case has a peer case doing the same work (same keys, same comparison function through a
// pointer where the peer orders keys), so results read as ratios within one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <list>
#include <queue>
#include <random>
#include <set>
#include <vector>

// GLib brings <signal.h> and its stack_t, so it comes before vardelo's headers.
#if VARDELO_BENCH_GLIB
#include <glib.h>
#endif

#include <vardelo/vardelo.h>

namespace {

// Times lists, a FIFO queue, a heap and a skip list next to standard-library or GLib containers
// given matching work. K casts an integer to a pointer and V casts it back, so keys need no
// allocation or freeing, and key 0 is the null pointer. Each case reads its size from
// state.range(0) and repeats one whole round of work in the timed loop; many pass a sum, a count
// or the container to DoNotOptimize so that the compiler can't drop that work. Both sides of a
// pair must report the same item count per round, or their rates stop being comparable.
void *K(intptr_t v) {
    return reinterpret_cast<void *>(v);
}
intptr_t V(const void *k) {
    return reinterpret_cast<intptr_t>(k);
}

// Compares instead of subtracting, because the difference of two intptr_t values may not fit the
// int32_t result. Keys 3 and 5 give -1, 5 and 3 give 1, and equal keys give 0. The context is
// ignored, so callers pass nullptr.
int32_t compare_ints(void *x, void *y, void *) {
    const intptr_t a = V(x), b = V(y);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The context must point to a live intptr_t that the caller has set to 0 before the walk. Over
// keys 0 to 1023 the total reaches 523776.
void sum_key(void *key, void *context) {
    *static_cast<intptr_t *>(context) += V(key);
}

// Returns each of 0 to n - 1 exactly once, so no insertion meets a duplicate. The generator is
// rebuilt from a constant seed on each call, which gives a case and its peer the same order for
// the same n.
std::vector<intptr_t> shuffled_keys(int64_t n) {
    std::vector<intptr_t> keys(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) keys[static_cast<size_t>(i)] = i;
    std::shuffle(keys.begin(), keys.end(), std::mt19937(12345));
    return keys;
}

// Multiplying by 32 from 2^10 gives three sizes: 1024, 32768 and 1048576. Changing the range here
// changes every case registered with Apply(sizes), so pairs stay aligned.
void sizes(benchmark::internal::Benchmark *b) {
    b->RangeMultiplier(32)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMicrosecond);
}

// ----- lists: push and pop at both ends ------------------------------------------------------

void BM_DoublyLinkedList_PushPopBothEnds(benchmark::State &state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        // The list is created and deleted inside the timed loop, so both costs are part of the
        // result, as they are for the std::list peer.
        doubly_linked_list_t list = doubly_linked_list_new();
        for (int64_t i = 0; i < n; ++i) {
            doubly_linked_list_push_back(list, K(i));
            doubly_linked_list_push_front(list, K(i));
        }
        // Each push round added two nodes, so each pop round takes two, one from each end. After n
        // = 2 rounds of pushes the list reads 1, 0, 0, 1, and two pop rounds empty it.
        for (int64_t i = 0; i < n; ++i) {
            doubly_linked_list_pop_front(list);
            doubly_linked_list_pop_back(list);
        }
        doubly_linked_list_delete(list);
    }
    // Two pushes and two pops for each i make 4n operations a round, 4096 for n = 1024.
    state.SetItemsProcessed(state.iterations() * 4 * n);
}

void BM_StdList_PushPopBothEnds(benchmark::State &state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        std::list<void *> list;
        for (int64_t i = 0; i < n; ++i) {
            list.push_back(K(i));
            list.push_front(K(i));
        }
        for (int64_t i = 0; i < n; ++i) {
            list.pop_front();
            list.pop_back();
        }
        // Makes the emptied list observable, so the pushes and pops can't be removed as dead code.
        // The destructor then runs at the end of the loop body, still inside the timing.
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * 4 * n);
}

// The singly linked list: push at both ends, pop at the front (its constant-time pop).
void BM_LinkedList_PushBothEndsPopFront(benchmark::State &state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        linked_list_t list = linked_list_new();
        for (int64_t i = 0; i < n; ++i) {
            linked_list_push_back(list, K(i));
            linked_list_push_front(list, K(i));
        }
        // The fill made two nodes for each i, so it takes 2n pops from the one end to empty the
        // list. The total is again 4n operations.
        for (int64_t i = 0; i < 2 * n; ++i) linked_list_pop_front(list);
        linked_list_delete(list);
    }
    state.SetItemsProcessed(state.iterations() * 4 * n);
}

void BM_StdList_PushBothEndsPopFront(benchmark::State &state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        std::list<void *> list;
        for (int64_t i = 0; i < n; ++i) {
            list.push_back(K(i));
            list.push_front(K(i));
        }
        for (int64_t i = 0; i < 2 * n; ++i) list.pop_front();
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * 4 * n);
}

// ----- lists: iteration through a key handler --------------------------------------------------

void BM_DoublyLinkedList_Iterate(benchmark::State &state) {
    const int64_t n = state.range(0);
    doubly_linked_list_t list = doubly_linked_list_new();
    // Filling happens before the timed loop, so only the walk is measured. Pushing at the back
    // leaves the keys in ascending order from the front.
    for (int64_t i = 0; i < n; ++i) doubly_linked_list_push_back(list, K(i));
    for (auto _ : state) {
        // The sum restarts at 0 in every round; declared outside the loop, it would carry over and
        // keep growing with the iteration count.
        intptr_t sum = 0;
        doubly_linked_list_iterate(list, sum_key, &sum, 1);
        benchmark::DoNotOptimize(sum);
    }
    doubly_linked_list_delete(list);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_LinkedList_Iterate(benchmark::State &state) {
    const int64_t n = state.range(0);
    linked_list_t list = linked_list_new();
    for (int64_t i = 0; i < n; ++i) linked_list_push_back(list, K(i));
    for (auto _ : state) {
        intptr_t sum = 0;
        linked_list_iterate(list, sum_key, &sum, 1);
        benchmark::DoNotOptimize(sum);
    }
    linked_list_delete(list);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_StdList_Iterate(benchmark::State &state) {
    const int64_t n = state.range(0);
    std::list<void *> list;
    for (int64_t i = 0; i < n; ++i) list.push_back(K(i));
    // Volatile makes the program load the pointer again for each call, so the compiler can't
    // assume its target and inline sum_key into the loop. Without it the peer could lose the call
    // cost that this pair is meant to share.
    void (*volatile handler)(void *, void *) =
        sum_key;  // called through a pointer, as vardelo does
    for (auto _ : state) {
        intptr_t sum = 0;
        for (void *key : list) handler(key, &sum);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Backward over a singly linked list: vardelo walks halving segments; std::list walks prev.
void BM_LinkedList_IterateBackward(benchmark::State &state) {
    const int64_t n = state.range(0);
    linked_list_t list = linked_list_new();
    for (int64_t i = 0; i < n; ++i) linked_list_push_back(list, K(i));
    for (auto _ : state) {
        intptr_t sum = 0;
        // The last argument picks the direction: -1 here, 1 in the forward case. The sum is the
        // same either way, so it doesn't reveal a wrong direction.
        linked_list_iterate(list, sum_key, &sum, -1);
        benchmark::DoNotOptimize(sum);
    }
    linked_list_delete(list);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_StdList_IterateBackward(benchmark::State &state) {
    const int64_t n = state.range(0);
    std::list<void *> list;
    for (int64_t i = 0; i < n; ++i) list.push_back(K(i));
    // Volatile for the same reason as in the forward case: each key must cost a real indirect
    // call.
    void (*volatile handler)(void *, void *) = sum_key;
    for (auto _ : state) {
        intptr_t sum = 0;
        for (auto it = list.rbegin(); it != list.rend(); ++it) handler(*it, &sum);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// ----- queue ----------------------------------------------------------------------------------

// A FIFO at steady state: fill, then n rounds of push back / pop front, then drain.
void BM_Queue_Fifo(benchmark::State &state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        // The argument stays 64 at every size, so it doesn't follow n.
        queue_t queue = queue_new(64);
        for (int64_t i = 0; i < n; ++i) queue_push_back(queue, K(i));
        intptr_t sum = 0;
        // Each round starts with n keys, drops to n - 1 and returns to n, so the queue is never
        // empty when its front is read. The key has to be read before the pop, whose result isn't
        // used.
        for (int64_t i = 0; i < n; ++i) {
            sum += V(queue_get_front(queue));
            queue_pop_front(queue);
            queue_push_back(queue, K(i));
        }
        // Drains the n keys pushed by the steady rounds. Every key from 0 to n - 1 has then been
        // read twice, so the sum is n(n - 1), or 1047552 for n = 1024.
        while (queue_is_empty(queue) == 0) {
            sum += V(queue_get_front(queue));
            queue_pop_front(queue);
        }
        benchmark::DoNotOptimize(sum);
        queue_delete(queue);
    }
    // n pushes to fill, n pops and n pushes at steady state, and n pops to drain make 4n.
    state.SetItemsProcessed(state.iterations() * 4 * n);
}

void BM_StdDeque_Fifo(benchmark::State &state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        std::deque<void *> queue;
        for (int64_t i = 0; i < n; ++i) queue.push_back(K(i));
        intptr_t sum = 0;
        for (int64_t i = 0; i < n; ++i) {
            sum += V(queue.front());
            queue.pop_front();
            queue.push_back(K(i));
        }
        while (!queue.empty()) {
            sum += V(queue.front());
            queue.pop_front();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 4 * n);
}

// ----- heap -----------------------------------------------------------------------------------

// std::priority_queue ordered by the same comparison function, called through a pointer.
struct GreaterThroughCallback {
    // Held as a pointer and a context so that the peer pays for the same indirect call as the
    // heap.
    vardelo_compare_fn compare;
    void *context;
    // std::priority_queue puts the element that orders last on top, so a greater-than test turns
    // it into a min-queue. With keys 5 and 3, compare(5, 3) is 1, so 5 ranks below 3 and 3 comes
    // out first.
    bool operator()(void *x, void *y) const { return compare(x, y, context) > 0; }
};
using CallbackPriorityQueue =
    std::priority_queue<void *, std::vector<void *>, GreaterThroughCallback>;

void BM_Heap_InsertRemoveMin(benchmark::State &state) {
    // Shuffled once, outside the timing; each round inserts the same sequence.
    const auto keys = shuffled_keys(state.range(0));
    for (auto _ : state) {
        heap_t heap = heap_new(64);
        // heap_new takes no comparison, so the insertions and removals must all be given the same
        // one, or the order built by one call would not hold for the next.
        for (intptr_t k : keys) heap_insert(heap, K(k), compare_ints, nullptr);
        intptr_t sum = 0;
        // The minimum is read before it is removed, and the loop stops on empty, so neither call
        // meets an empty heap. The sum is n(n - 1)/2 whatever order the keys leave in, so it
        // doesn't check the ordering.
        while (heap_is_empty(heap) == 0) {
            sum += V(heap_get_min_key(heap));
            heap_remove_min_key(heap, compare_ints, nullptr);
        }
        benchmark::DoNotOptimize(sum);
        heap_delete(heap);
    }
    state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}

void BM_StdPriorityQueue_InsertRemoveMin(benchmark::State &state) {
    const auto keys = shuffled_keys(state.range(0));
    for (auto _ : state) {
        CallbackPriorityQueue queue(GreaterThroughCallback{compare_ints, nullptr});
        for (intptr_t k : keys) queue.push(K(k));
        intptr_t sum = 0;
        while (!queue.empty()) {
            sum += V(queue.top());
            queue.pop();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}

// Dijkstra's use: vertices as keys, priorities in an outside array; a lowered priority is
// followed by heap_change_key_by_value(heap, v, v). The peer is the usual std::priority_queue
// Dijkstra with lazy deletion: push the vertex again and skip stale entries on pop.
struct Priorities {
    // Indexed by vertex number, so it needs an entry for every vertex in the heap.
    std::vector<double> value;
};
// Orders vertices by their current priorities, looked up through the context at each call. With
// priorities {3.0, 1.5}, comparing vertex 0 with vertex 1 gives 1. Changing an entry therefore
// changes the order of a vertex already in the heap, without the heap being told.
int32_t compare_priorities(void *x, void *y, void *context) {
    const auto &p = static_cast<Priorities *>(context)->value;
    const double a = p[static_cast<size_t>(V(x))], b = p[static_cast<size_t>(V(y))];
    return a < b ? -1 : (a > b ? 1 : 0);
}

struct DecreaseKeyWork {
    std::vector<double> initial;
    // A vertex can occur several times; its entries must be applied in sequence, since each is
    // half of the one before.
    std::vector<std::pair<intptr_t, double>> decreases;  // (vertex, new lower priority)
};
// Builds the whole workload from a fixed seed before any timing, so both decrease-key cases replay
// identical priorities and updates for the same n. It needs n above 0, because n is the divisor
// when a vertex is drawn.
DecreaseKeyWork decrease_key_work(int64_t n) {
    std::mt19937 rng(99);
    DecreaseKeyWork work;
    work.initial.resize(static_cast<size_t>(n));
    // Priorities start between 1000000 and 1999999, all positive, so that halving one lowers it.
    for (auto &p : work.initial) p = 1e6 + static_cast<double>(rng() % 1000000);
    // A running copy keeps repeated decreases of one vertex falling: 1200000 becomes 600000, then
    // 300000. The initial priorities stay untouched for the start of each round.
    std::vector<double> current = work.initial;
    for (int64_t i = 0; i < n; ++i) {
        const auto v = static_cast<size_t>(rng() % static_cast<unsigned>(n));
        current[v] *= 0.5;
        work.decreases.emplace_back(static_cast<intptr_t>(v), current[v]);
    }
    return work;
}

void BM_Heap_DecreaseKey(benchmark::State &state) {
    const int64_t n = state.range(0);
    const DecreaseKeyWork work = decrease_key_work(n);
    for (auto _ : state) {
        // A fresh copy for each round, because the decreases overwrite it. Reusing it would start
        // the next round from already lowered priorities.
        Priorities priorities{work.initial};
        heap_t heap = heap_new(static_cast<int32_t>(n));
        for (int64_t v = 0; v < n; ++v) heap_insert(heap, K(v), compare_priorities, &priorities);
        for (const auto &[v, p] : work.decreases) {
            // The new priority must be stored first, since the comparison reads it from this array
            // during the call. Old and new key are both v because the vertex keeps its identity
            // and only its place in the order changes.
            priorities.value[static_cast<size_t>(v)] = p;
            heap_change_key_by_value(heap, K(v), K(v), compare_priorities, &priorities);
        }
        intptr_t sum = 0;
        while (heap_is_empty(heap) == 0) {
            sum += V(heap_get_min_key(heap));
            heap_remove_min_key(heap, compare_priorities, &priorities);
        }
        benchmark::DoNotOptimize(sum);
        heap_delete(heap);
    }
    // n insertions, n decreases and n removals.
    state.SetItemsProcessed(state.iterations() * 3 * n);
}

void BM_StdPriorityQueue_DecreaseKeyLazy(benchmark::State &state) {
    const int64_t n = state.range(0);
    const DecreaseKeyWork work = decrease_key_work(n);
    using Entry = std::pair<double, intptr_t>;
    for (auto _ : state) {
        std::vector<double> priority = work.initial;
        // The pair holds the priority first, so std::greater puts the lowest priority on top and
        // settles ties by the lower vertex number.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        for (int64_t v = 0; v < n; ++v) queue.emplace(priority[static_cast<size_t>(v)], v);
        for (const auto &[v, p] : work.decreases) {
            priority[static_cast<size_t>(v)] = p;
            // The old entry stays in the queue, so it grows to 2n entries before the drain begins.
            queue.emplace(p, v);
        }
        std::vector<char> done(static_cast<size_t>(n), 0);
        intptr_t sum = 0;
        while (!queue.empty()) {
            const auto [p, v] = queue.top();
            queue.pop();
            // An entry counts only if it carries the vertex's current priority. If vertex 7 went
            // from 1200000 to 600000, the 600000 entry is taken first and the 1200000 one is
            // skipped later. Exact comparison of doubles works because both sides are copies of
            // the same stored value. The done flag keeps a vertex from counting twice should two
            // of its entries be equal.
            if (done[static_cast<size_t>(v)] || p != priority[static_cast<size_t>(v)]) continue;
            done[static_cast<size_t>(v)] = 1;
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Reports 3n like the heap case, although this version does 2n pushes and 2n pops, so the
    // rates compare finished work and not queue calls.
    state.SetItemsProcessed(state.iterations() * 3 * n);
}

// ----- skip list ------------------------------------------------------------------------------

bool less_through_callback(void *x, void *y) {
    // std::set needs a strict order, so equal keys must give false; it treats two keys as the same
    // when neither is less than the other.
    return compare_ints(x, y, nullptr) < 0;
}
using CallbackSet = std::set<void *, bool (*)(void *, void *)>;

void BM_SkipList_InsertSearchRemove(benchmark::State &state) {
    const auto keys = shuffled_keys(state.range(0));
    // Gives rand() the same starting point each time this function is entered. It sits outside the
    // loop, so later rounds continue the sequence instead of repeating it.
    srand(1);
    for (auto _ : state) {
        skip_list_t list = skip_list_new(24);
        for (intptr_t k : keys) skip_list_insert(list, K(k), compare_ints, nullptr);
        intptr_t found = 0;
        for (intptr_t k : keys)
            found += skip_list_search(list, K(k), compare_ints, nullptr) != nullptr;
        // Removes in the shuffled insertion order, so the removals are spread over the list
        // instead of working from one end.
        for (intptr_t k : keys) skip_list_remove(list, K(k), compare_ints, nullptr);
        benchmark::DoNotOptimize(found);
        skip_list_delete(list);
    }
    state.SetItemsProcessed(state.iterations() * 3 * state.range(0));
}

void BM_StdSet_InsertSearchRemove(benchmark::State &state) {
    const auto keys = shuffled_keys(state.range(0));
    for (auto _ : state) {
        // The comparator type is a plain function pointer, so it has to be passed in; a
        // default-constructed set would hold a null pointer and crash on its first comparison.
        CallbackSet set(less_through_callback);
        for (intptr_t k : keys) set.insert(K(k));
        intptr_t found = 0;
        // The comparison is evaluated before the addition, so each hit adds 1 and found ends at n.
        for (intptr_t k : keys) found += set.find(K(k)) != set.end();
        for (intptr_t k : keys) set.erase(K(k));
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * 3 * state.range(0));
}

// ----- GLib peers (when GLib is installed) -----------------------------------------------------

#if VARDELO_BENCH_GLIB

void glib_sum_key(gpointer key, gpointer context) {
    sum_key(key, context);
}

void BM_GQueue_PushPopBothEnds(benchmark::State &state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        GQueue *queue = g_queue_new();
        for (int64_t i = 0; i < n; ++i) {
            g_queue_push_tail(queue, K(i));
            g_queue_push_head(queue, K(i));
        }
        for (int64_t i = 0; i < n; ++i) {
            g_queue_pop_head(queue);
            g_queue_pop_tail(queue);
        }
        // Frees the queue itself but not the data pointers, which is right here because they are
        // integers in disguise.
        g_queue_free(queue);
    }
    state.SetItemsProcessed(state.iterations() * 4 * n);
}

// Front-only work, which a GSList does in constant time (it keeps no end).
void BM_LinkedList_PushPopFront(benchmark::State &state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        linked_list_t list = linked_list_new();
        for (int64_t i = 0; i < n; ++i) linked_list_push_front(list, K(i));
        for (int64_t i = 0; i < n; ++i) linked_list_pop_front(list);
        linked_list_delete(list);
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

void BM_GSList_PushPopFront(benchmark::State &state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        GSList *list = nullptr;
        // A null pointer is the empty GSList, and prepending returns the new head, so the result
        // must be assigned back each time.
        for (int64_t i = 0; i < n; ++i) list = g_slist_prepend(list, K(i));
        // Unlinks and frees the head, then returns the rest. After n calls the list is null again,
        // so nothing is left to free.
        for (int64_t i = 0; i < n; ++i) list = g_slist_delete_link(list, list);
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

void BM_GList_Iterate(benchmark::State &state) {
    const int64_t n = state.range(0);
    GList *list = nullptr;
    // Prepending from n - 1 down to 0 leaves the keys ascending, as in the other iteration cases.
    // Appending would walk to the end for each key and make the setup quadratic.
    for (int64_t i = n - 1; i >= 0; --i) list = g_list_prepend(list, K(i));
    for (auto _ : state) {
        intptr_t sum = 0;
        g_list_foreach(list, glib_sum_key, &sum);
        benchmark::DoNotOptimize(sum);
    }
    g_list_free(list);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_GSList_Iterate(benchmark::State &state) {
    const int64_t n = state.range(0);
    GSList *list = nullptr;
    for (int64_t i = n - 1; i >= 0; --i) list = g_slist_prepend(list, K(i));
    for (auto _ : state) {
        intptr_t sum = 0;
        g_slist_foreach(list, glib_sum_key, &sum);
        benchmark::DoNotOptimize(sum);
    }
    g_slist_free(list);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_GQueue_Fifo(benchmark::State &state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        GQueue *queue = g_queue_new();
        for (int64_t i = 0; i < n; ++i) g_queue_push_tail(queue, K(i));
        intptr_t sum = 0;
        for (int64_t i = 0; i < n; ++i) {
            // One call both returns and removes the head, where the vardelo case needs two. Key 0
            // comes back as null, just like a pop from an empty queue, so the drain below tests
            // for emptiness instead of the returned pointer.
            sum += V(g_queue_pop_head(queue));
            g_queue_push_tail(queue, K(i));
        }
        while (!g_queue_is_empty(queue)) sum += V(g_queue_pop_head(queue));
        benchmark::DoNotOptimize(sum);
        g_queue_free(queue);
    }
    state.SetItemsProcessed(state.iterations() * 4 * n);
}

#endif  // VARDELO_BENCH_GLIB

}  // namespace

BENCHMARK(BM_DoublyLinkedList_PushPopBothEnds)->Apply(sizes);
BENCHMARK(BM_StdList_PushPopBothEnds)->Apply(sizes);
BENCHMARK(BM_LinkedList_PushBothEndsPopFront)->Apply(sizes);
BENCHMARK(BM_StdList_PushBothEndsPopFront)->Apply(sizes);
BENCHMARK(BM_DoublyLinkedList_Iterate)->Apply(sizes);
BENCHMARK(BM_LinkedList_Iterate)->Apply(sizes);
BENCHMARK(BM_StdList_Iterate)->Apply(sizes);
BENCHMARK(BM_LinkedList_IterateBackward)->Apply(sizes);
BENCHMARK(BM_StdList_IterateBackward)->Apply(sizes);
BENCHMARK(BM_Queue_Fifo)->Apply(sizes);
BENCHMARK(BM_StdDeque_Fifo)->Apply(sizes);
BENCHMARK(BM_Heap_InsertRemoveMin)->Apply(sizes);
BENCHMARK(BM_StdPriorityQueue_InsertRemoveMin)->Apply(sizes);
// Change-key by value searches the slots linearly, so its sizes stop at 2^14.
BENCHMARK(BM_Heap_DecreaseKey)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 14)
    ->Unit(benchmark::kMicrosecond);
// Must keep the same sizes as the heap case, 1024, 4096 and 16384, for the two to be compared.
BENCHMARK(BM_StdPriorityQueue_DecreaseKeyLazy)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 14)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkipList_InsertSearchRemove)->Apply(sizes);
BENCHMARK(BM_StdSet_InsertSearchRemove)->Apply(sizes);

#if VARDELO_BENCH_GLIB
BENCHMARK(BM_GQueue_PushPopBothEnds)->Apply(sizes);
// Registered only with GLib, since its one peer is the GSList case that follows.
BENCHMARK(BM_LinkedList_PushPopFront)->Apply(sizes);
BENCHMARK(BM_GSList_PushPopFront)->Apply(sizes);
BENCHMARK(BM_GList_Iterate)->Apply(sizes);
BENCHMARK(BM_GSList_Iterate)->Apply(sizes);
BENCHMARK(BM_GQueue_Fifo)->Apply(sizes);
#endif
