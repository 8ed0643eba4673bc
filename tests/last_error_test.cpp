// vardelo_last_error: the calling thread's last refusal in words, naming the function, the
// argument and the reason, beside the code and the log line, which stay as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <vardelo/vardelo.h>

#include "support.h"

namespace {

using vt::K;

// The tests make calls the library refuses and compare the code left in vardelo_errno and the text
// of vardelo_last_error with what is expected. The largest one walks a table of refusals, most of
// them aimed at a shared World whose sizes, capacities and holes appear as numbers in the
// messages. Code and message are state that outlives the call, so each is read right after the
// refused call, before another refusal can replace it. The other tests pin the log line, show that
// successful calls keep an older message, and provoke memory failures by injection or by a capped
// address space.
void ignore_key(void *, void *) {}
// Passes for a real accessor in the sort cases, where another argument is refused. It has no keys
// to give, so a sort that really ran would compare nulls.
void *no_key_at(void *, int32_t) {
    return nullptr;
}
void no_set_key_at(void *, int32_t, void *) {}
// Returns null because the calls that receive it must be refused. If it were ever installed,
// library allocations made through it would fail.
void *unused_malloc(size_t) {
    return nullptr;
}
void *unused_realloc(void *, size_t) {
    return nullptr;
}
void unused_free(void *) {}

// One row of the table: a label for failure output, the call, and the code and message it must
// leave.
struct Refusal {
    const char *call;
    std::function<void()> run;
    int code;
    // Compared as a whole and not as a fragment, so the numbers quoted in the message are checked
    // too.
    std::string message;
};

// A small world the refusals below are made against: a vector of two keys with room for four,
// an empty bounded vector, a graph of two vertices on the list store and one with a hole.
struct World {
    // Size 2 and capacity 4 differ on purpose: position 12 is refused against the size, while a
    // new size of 9 is refused against the capacity.
    vector_t v = vector_new(4);
    // The constructor fills its single slot, so one more push has nowhere to go.
    vector_t bounded = vector_new(1);
    graph_t g = graph_new(2, graph_list_get_implementation(), nullptr, nullptr);
    // Three slots with the middle one emptied by the constructor: identifiers 0 and 2 are
    // vertices, while 1 is inside the table but a hole.
    graph_t holed = graph_new(3, graph_matrix_get_implementation(), nullptr, nullptr);
    interval_tree_t intervals = interval_tree_new(0, 7);
    // Stays empty, which is what the EMPTY refusal of the inorder walk needs.
    scapegoat_tree_t scapegoat = scapegoat_tree_new(0.7);
    binary_search_tree_t bst = binary_search_tree_new(K(1));
    // Valid arrays, so the number sorts get past their data argument and refuse the negative limit
    // instead.
    uint32_t numbers[2] = {2, 1};
    int32_t signed_numbers[2] = {2, 1};

    World() {
        vector_push_back(v, K(1));
        vector_push_back(v, K(2));
        // An increment of 0 forbids growth. The key pushed next takes the one slot, and a second
        // push is then refused with FULL at capacity 1.
        vector_set_capacity_increment(bounded, 0);
        vector_push_back(bounded, K(1));
        // Two vertices take both slots, so a third is refused with FULL and identifier 2 is the
        // first one beyond the table.
        graph_add_vertex(g, "a", nullptr);
        graph_add_vertex(g, "b", nullptr);
        for (int i = 0; i < 3; ++i) graph_add_vertex(holed, "v", nullptr);
        // Removal hands the vertex back to the caller, who must delete it. Slot 1 stays in the
        // table as a hole, so the messages still speak of 3 slots.
        vertex_delete(graph_remove_vertex(holed, 1));
    }
    ~World() {
        vector_delete(v);
        vector_delete(bounded);
        graph_delete(g);
        graph_delete(holed);
        interval_tree_delete(intervals);
        scapegoat_tree_delete(scapegoat);
        binary_search_tree_delete(bst);
    }
};

TEST(LastError, RefusalsAcrossModulesSayWhatWasRefusedAndWhy) {
    // Declared before the table because its lambdas hold references to w. Building it also makes
    // the library allocate, which the refusal of a late allocator depends on.
    World w;
    // The refused calls must leave w as it was, since later rows quote its size 2, capacity 4 and
    // slot counts. A row that succeeded could upset the rows after it.
    const std::vector<Refusal> cases = {
        // null checks in words, named after the exported function
        {"vector_get_key_at null", [] { vector_get_key_at(nullptr, 0); }, INVALID_INPUT,
         "vector_get_key_at: vector is null"},
        {"linked_list_push_back null", [] { linked_list_push_back(nullptr, K(1)); }, NULL_POINTER,
         "linked_list_push_back: list is null"},
        {"hash_map_put null", [] { hash_map_put(nullptr, K(1), K(2), vt::compare_ints, nullptr); },
         NULL_POINTER, "hash_map_put: hash_map is null"},
        {"doubly_linked_list_sort", [] { doubly_linked_list_sort(nullptr, nullptr, nullptr); },
         NULL_POINTER, "doubly_linked_list_sort: list is null or compare is null"},
        {"_delete null", [] { _delete(nullptr); }, NULL_POINTER, "_delete: memory_address is null"},
        {"set_allocator null", [] { vardelo_set_allocator(nullptr, unused_realloc, unused_free); },
         NULL_POINTER, "vardelo_set_allocator: malloc_fn is null"},
        {"set_allocator late",
         [] { vardelo_set_allocator(unused_malloc, unused_realloc, unused_free); }, INVALID_INPUT,
         "vardelo_set_allocator: too late: the library has allocated already, or an allocator "
         "was installed before"},
        // checks inside helpers name the exported function that called them
        {"_binary_tree_inorder handler", [&] { _binary_tree_inorder(w.bst, nullptr, nullptr); },
         NULL_POINTER, "_binary_tree_inorder: key_handler is null"},
        {"interval_tree_inorder handler",
         [&] { interval_tree_inorder(w.intervals, nullptr, nullptr); }, NULL_POINTER,
         "interval_tree_inorder: key_handler is null"},
        {"scapegoat_tree_inorder empty",
         [&] { scapegoat_tree_inorder(w.scapegoat, ignore_key, nullptr); }, EMPTY,
         "scapegoat_tree_inorder: scapegoat->size <= 0"},
        {"hash_map_iterate_keys null", [] { hash_map_iterate_keys(nullptr, ignore_key, nullptr); },
         NULL_POINTER, "hash_map_iterate_keys: hash_map is null"},
        {"graph_ford_fulkerson null", [] { graph_ford_fulkerson(nullptr, 0, 1, nullptr); },
         NULL_POINTER, "graph_ford_fulkerson: graph is null"},
        {"graph_bfs start", [&] { graph_bfs(w.g, 5); }, INVALID_INPUT,
         "graph_bfs: start 5 is not a vertex of the graph (2 slots)"},
        {"graph_dijkstra hole source", [&] { graph_dijkstra(w.holed, 1, w.v, w.bounded); },
         INVALID_INPUT, "graph_dijkstra: source 1 is not a vertex of the graph (3 slots)"},
        {"graph_dijkstra short distances", [&] { graph_dijkstra(w.holed, 0, w.v, w.bounded); },
         INVALID_INPUT, "graph_dijkstra: distances has 2 entries, the graph has 3 slots"},
        // the vector's ranges and sizes, with their numbers
        {"vector_new 0", [] { vector_new(0); }, INVALID_INPUT,
         "vector_new: capacity 0 is not positive"},
        {"vector_get_key_at beyond", [&] { vector_get_key_at(w.v, 12); }, INVALID_INPUT,
         "vector_get_key_at: position 12 is not below the size 2"},
        {"vector_get_key_at negative", [&] { vector_get_key_at(w.v, -3); }, INVALID_INPUT,
         "vector_get_key_at: position -3 is negative"},
        {"vector_set_size beyond", [&] { vector_set_size(w.v, 9); }, INVALID_INPUT,
         "vector_set_size: new_size 9 is beyond the capacity of 4 slots"},
        {"vector_swap", [&] { vector_swap(w.v, 0, 2); }, INVALID_INPUT,
         "vector_swap: index2 2 is not below the size 2"},
        {"vector_remove_key_at", [&] { vector_remove_key_at(w.v, 5); }, ELEMENT_NOT_FOUND,
         "vector_remove_key_at: index 5 is not below the size 2"},
        {"vector_push_back full", [&] { vector_push_back(w.bounded, K(2)); }, FULL,
         "vector_push_back: the vector is full at capacity 1 and may not grow"},
        {"vector_min empty",
         [&] {
             // The vectors of the World hold keys, so an empty one is made here. It is deleted
             // after the refusal, and the code and message of vector_min must survive that delete.
             vector_t e = vector_new(1);
             vector_min(e, vt::compare_ints, nullptr);
             vector_delete(e);
         },
         EMPTY, "vector_min: the vector is empty"},
        // the graph core: the table, the identifiers, the holes
        {"graph_new 0", [] { graph_new(0, graph_list_get_implementation(), nullptr, nullptr); },
         INVALID_INPUT, "graph_new: max is 0: a graph has 1 slot or more"},
        {"graph_new too large",
         [] { graph_new(2147483648u, graph_list_get_implementation(), nullptr, nullptr); },
         INVALID_INPUT,
         "graph_new: max 2147483648 is beyond the largest table of 2147483647 slots"},
        {"graph_new null table", [] { graph_new(4, nullptr, nullptr, nullptr); }, NULL_POINTER,
         "graph_new: implementation is null"},
        {"graph_add_edge beyond", [&] { graph_add_edge(w.g, 0, 7, 1.0, "e", nullptr); },
         INVALID_INPUT, "graph_add_edge: vertex2 7 is not below the table length 2"},
        {"graph_add_edge hole", [&] { graph_add_edge(w.holed, 1, 2, 1.0, "e", nullptr); },
         NULL_POINTER, "graph_add_edge: vertex1 1 is a hole"},
        {"graph_add_vertex full", [&] { graph_add_vertex(w.g, "c", nullptr); }, FULL,
         "graph_add_vertex: the table's 2 slots are taken"},
        {"graph_get_vertex beyond", [&] { graph_get_vertex(w.g, 5); }, INVALID_INPUT,
         "graph_get_vertex: identifier 5 is not below the table length 2"},
        {"graph_vertex_degree beyond", [&] { graph_vertex_degree(w.g, 2); }, INVALID_INPUT,
         "graph_vertex_degree: identifier 2 is not below the table length 2"},
        // the sorts
        {"merge_sort size",
         [&] { merge_sort(w.v, 1, no_key_at, no_set_key_at, vt::compare_ints, nullptr); },
         INVALID_INPUT, "merge_sort: size 1: a sort takes 2 keys or more"},
        {"quick_sort data",
         [] { quick_sort(nullptr, 2, no_key_at, no_set_key_at, vt::compare_ints, nullptr); },
         NULL_POINTER, "quick_sort: data is null"},
        {"bubble_sort accessor",
         [&] { bubble_sort(w.v, 2, nullptr, no_set_key_at, vt::compare_ints, nullptr); },
         NULL_POINTER, "bubble_sort: key_at is null"},
        {"number_sort max_value", [&] { number_sort(w.numbers, 2, -1); }, NULL_POINTER,
         "number_sort: max_value -1 is negative"},
        {"radix_sort digits", [&] { radix_sort(w.signed_numbers, 2, -1); }, INVALID_INPUT,
         "radix_sort: max_digits -1 is negative"},
        // memory
        {"_new negative", [] { _new(-1); }, MEMORY_ALLOCATION,
         "_new: out of memory: the size overflows"},
    };
    for (const Refusal &c : cases) {
        // A new capture for each row, so the reports counted below belong to this call alone.
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.run), c.code) << c.call;
        EXPECT_EQ(vardelo_last_error(), c.message) << c.call;
        // An upper bound and not an exact count: a refusal may go without a report line, but a
        // check inside a helper must not add a second one to that of its caller.
        EXPECT_LE(log.reports(), 1) << c.call;
    }
}

TEST(LastError, TheLogLineAndTheCodeStayAsTheyWere) {
    vt::LogCapture log;
    EXPECT_EQ(vt::errno_after([] { vector_get_size(nullptr); }), NULL_POINTER);
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind with position 0 is a prefix test. The prefix stops before the line number, so moving
    // code within the vector source does not break it.
    EXPECT_EQ(log.lines()[0].rfind("[logger] assertion failed on (file, line) (src/vector, ", 0),
              0u);
    EXPECT_STREQ(vardelo_last_error(), "vector_get_size: vector is null");
}

TEST(LastError, SuccessfulCallsLeaveTheMessageAlone) {
    // A refusal made on purpose, so that there is a message for the later calls to leave alone.
    vector_get_key_at(nullptr, 0);
    // Copied into a string, so the comparison at the end is between two texts and not between a
    // pointer and itself.
    const std::string before = vardelo_last_error();
    vector_t v = vector_new(2);
    // Nine keys into two slots force the vector to grow, so successful reallocation is covered as
    // well.
    for (int i = 0; i < 9; ++i) vector_push_back(v, K(i));
    vector_get_key_at(v, 3);
    vector_delete(v);
    // A successful search that finds nothing stores its code but is no refusal.
    binary_search_tree_t tree = binary_search_tree_new(K(5));
    // Cleared first, so a code found after the search can only come from the search.
    vardelo_errno = NOT_EXCEPTION;
    // The tree holds just 5, so the search for 9 returns null and stores a code, yet the message
    // must not change.
    EXPECT_EQ(binary_search_tree_search(tree, K(9), vt::compare_ints, nullptr), nullptr);
    EXPECT_NE(vardelo_errno, NOT_EXCEPTION);
    binary_search_tree_delete(tree);
    EXPECT_EQ(vardelo_last_error(), before);
}

TEST(LastError, AllocationFailuresSaySo) {
    VT_REQUIRE_INJECTOR();
    std::vector<std::string> messages;
    vt::for_each_allocation_failure([&](int) {
        vardelo_errno = NOT_EXCEPTION;
        vector_t v = vector_new(3);
        // The run without an injected failure has a real vector to free and adds no message.
        if (!vt::injected_failure_happened()) {
            vector_delete(v);
            return;
        }
        EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
        messages.push_back(vardelo_last_error());
    });
    // The messages come in the order of the failing allocations: the first has no slot count to
    // offer, the second names the 3 slots asked for.
    EXPECT_EQ(messages, (std::vector<std::string>{"vector_new: out of memory",
                                                  "vector_new: out of memory for 3 slots"}));
}

TEST(LastError, ASlotArrayBeyondMemorySaysHowManySlots) {
    // 2^28 times 8 bytes is 2 GiB, and the cap makes that request fail however much memory the
    // machine has.
    VT_CAP_ADDRESS_SPACE(cap);  // 2^28 slots of 8 bytes are beyond it
    EXPECT_EQ(vt::errno_after([] { EXPECT_EQ(vector_new(268435456), nullptr); }),
              MEMORY_ALLOCATION);
    EXPECT_STREQ(vardelo_last_error(), "vector_new: out of memory for 268435456 slots");
    // The same slot count fails in graph_new with NULL_POINTER, where vector_new stores
    // MEMORY_ALLOCATION. The message still tells the caller that memory was the reason.
    EXPECT_EQ(vt::errno_after([] {
                  EXPECT_EQ(
                      graph_new(268435456u, graph_list_get_implementation(), nullptr, nullptr),
                      nullptr);
              }),
              NULL_POINTER);
    EXPECT_STREQ(vardelo_last_error(),
                 "graph_new: out of memory for a vertex table of 268435456 slots");
}

}  // namespace
