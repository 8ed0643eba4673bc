// Threads: containers of different threads never interfere. Each worker runs randomised
// operation sequences (fixed seeds) on containers of its own of every family, checked against
// std:: models; everything it observes (results, keys visited, codes left in vardelo_errno) is
// recorded and must equal what the same worker observes when it runs alone. Meanwhile one
// thread refuses calls on purpose and checks its own code, and the shared log receives whole
// lines only.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <queue>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <vardelo/vardelo.h>

#include "graph_algorithms_support.h"
#include "support.h"

namespace {

using vt::K;
using vt::V;

// Each family script takes library containers and std:: models through the same random steps,
// checks them against each other at once, and writes what it saw into a Trace. run_worker seeds a
// generator from the worker's number, opens the thread's handler stack and runs the six scripts in
// rotated order; run_together starts kWorkers of these at the same time. The first two tests
// compare the traces, or the log lines, with those of workers run one by one, which works only
// because a worker's steps depend on nothing but its number. The remaining tests look directly at
// per-thread state and at the shared random sequence.
constexpr int kWorkers = 6;

// What one worker observed, in order.
struct Trace {
    // The treap's shape follows the shared generator, whose draws interleave differently in
    // every run of several threads; so do the engine's reports that depend on that shape.
    // With random_shapes the treap runs (checked against its model) without its codes entering
    // the trace; without it the treap is left out.
    bool random_shapes = true;
    // Bare numbers without labels, so two traces match only if both runs record the same things in
    // the same order. A note that depends on timing or on an address would make equal runs differ.
    std::vector<intptr_t> seen;
    void note(intptr_t value) { seen.push_back(value); }
    // Reads the code at the moment of the call, so it belongs right after the operations it is to
    // record.
    void code() { seen.push_back(vardelo_errno); }
    void keys(const std::vector<void *> &keys) {
        // The size goes first so that differently split lists stay distinct: {1} then {2} is
        // recorded as 1 1 1 2, while {1, 2} is recorded as 2 1 2.
        seen.push_back(static_cast<intptr_t>(keys.size()));
        for (void *k : keys) seen.push_back(V(k));
    }
};

// Runs treap operations when the trace allows them, leaving vardelo_errno as it was.
template <typename Body>
void apart(const Trace &t, Body body) {
    // The body is skipped altogether here, so a caller must not expect its effects; search_trees
    // needs a separate delete for this reason.
    if (!t.random_shapes) return;
    // Saved before the body and put back after it, so the next t.code() records what the
    // operations before the treap left.
    const int32_t code = vardelo_errno;
    body();
    vardelo_errno = code;
}

// A std::set is walked in ascending order, so the result can be compared directly with an in-order
// walk.
std::vector<void *> as_keys(const std::set<intptr_t> &model) {
    std::vector<void *> out;
    for (intptr_t k : model) out.push_back(K(k));
    return out;
}

// Gives 0 to 30 for the positive keys used here, matching the 31 passed to hash_set_new. Keys run
// to 150, so collisions do occur: 5, 36, 67, 98 and 129 all give 5. A negative key would give a
// negative remainder.
int32_t hash_mod_31(void *key, void *) {
    return static_cast<int32_t>(V(key) % 31);
}
// data is the address of a std::vector of keys. The index is not checked, so the count given to a
// sort must not exceed the vector's size.
void *key_at(void *data, int32_t i) {
    return (*static_cast<std::vector<void *> *>(data))[static_cast<size_t>(i)];
}
void set_key_at(void *data, int32_t i, void *key) {
    (*static_cast<std::vector<void *> *>(data))[static_cast<size_t>(i)] = key;
}

// ----- one script per family -------------------------------------------------------------------

void linear_containers(std::mt19937 &rng, Trace &t) {
    std::uniform_int_distribution<int> op(0, 3), key(1, 1000);
    // None of these operations stores a code when it succeeds: whatever another thread
    // refuses, this thread's code stays clear.
    vardelo_errno = NOT_EXCEPTION;
    vector_t vector = vector_new(4);
    linked_list_t list = linked_list_new();
    doubly_linked_list_t dlist = doubly_linked_list_new();
    // At most 300 keys are pushed below, so the 512 given to the queue and the heap is never
    // reached. The vector and the stack start at 4 and have to grow.
    queue_t queue = queue_new(512);
    vardelo_stack_t stack = stack_new(4);
    heap_t heap = heap_new(512);
    std::vector<void *> vm;
    std::deque<void *> lm, dm, qm;
    std::vector<void *> sm;
    // std::greater turns the standard queue, which has its largest value on top, into one with the
    // smallest on top, as heap_get_min_key expects.
    std::priority_queue<intptr_t, std::vector<intptr_t>, std::greater<>> hm;
    for (int i = 0; i < 300; ++i) {
        void *k = K(key(rng));
        // Key and operation are drawn on each step, in separate statements and before the branch,
        // so the generator advances equally whichever way the step goes. Three steps out of four
        // add a key.
        const bool grow = op(rng) != 0;
        // One emptiness check serves all six containers, since each step adds a key to all of them
        // or removes one from all of them.
        if (grow || vm.empty()) {
            vector_push_back(vector, k);
            linked_list_push_back(list, k);
            // Added at the front and later removed at the back, so the oldest key leaves first,
            // through the opposite ends from the singly linked list.
            doubly_linked_list_push_front(dlist, k);
            queue_push_back(queue, k);
            stack_push(stack, k);
            heap_insert(heap, k, vt::compare_ints, nullptr);
            vm.push_back(k);
            lm.push_back(k);
            dm.push_front(k);
            qm.push_back(k);
            sm.push_back(k);
            hm.push(V(k));
        } else {
            EXPECT_EQ(vector_pop_back(vector), vm.back());
            vm.pop_back();
            EXPECT_EQ(linked_list_get_front(list), lm.front());
            linked_list_pop_front(list);
            lm.pop_front();
            EXPECT_EQ(doubly_linked_list_get_back(dlist), dm.back());
            doubly_linked_list_pop_back(dlist);
            dm.pop_back();
            EXPECT_EQ(queue_get_front(queue), qm.front());
            queue_pop_front(queue);
            qm.pop_front();
            EXPECT_EQ(stack_top(stack), sm.back());
            stack_pop(stack);
            sm.pop_back();
            // Compared as integers because the model holds integers, not key pointers. The minimum
            // is read before the removal, as it is gone afterwards.
            EXPECT_EQ(V(heap_get_min_key(heap)), hm.top());
            t.note(V(heap_get_min_key(heap)));
            heap_remove_min_key(heap, vt::compare_ints, nullptr);
            hm.pop();
        }
        EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
        t.code();
    }
    EXPECT_EQ(vector_get_size(vector), static_cast<int32_t>(vm.size()));
    EXPECT_EQ(linked_list_get_size(list), static_cast<int32_t>(lm.size()));
    EXPECT_EQ(queue_get_size(queue), static_cast<int32_t>(qm.size()));
    vector_sort(vector, vt::compare_ints, nullptr);
    // Equal keys are identical pointers, so it does not matter in which order the two sorts leave
    // duplicates.
    std::sort(vm.begin(), vm.end(), [](void *a, void *b) { return V(a) < V(b); });
    std::vector<void *> sorted;
    vector_iterate(vector, vt::record_key, &sorted);
    EXPECT_EQ(sorted, vm);
    t.keys(sorted);
    t.code();
    vector_delete(vector);
    linked_list_delete(list);
    doubly_linked_list_delete(dlist);
    queue_delete(queue);
    stack_delete(stack);
    heap_delete(heap);
}

void skip_list_and_sets(std::mt19937 &rng, Trace &t) {
    // 400 steps over only 150 keys make the same key come up repeatedly, so that removals and
    // successful searches happen often.
    std::uniform_int_distribution<int> op(0, 2), key(1, 150);
    skip_list_t skip = skip_list_new(12);
    hash_set_t set = hash_set_new(31);
    b_tree_t btree = b_tree_new(3);
    std::set<intptr_t> model;
    for (int i = 0; i < 400; ++i) {
        const intptr_t k = key(rng);
        const bool present = model.count(k) != 0;
        switch (op(rng)) {
            case 0:
                // Keys already present are not inserted again and absent ones are not removed, so
                // the results expected below are those for a fresh insert and a real removal. A
                // skipped step still records the current code.
                if (present) break;
                EXPECT_NE(skip_list_insert(skip, K(k), vt::compare_ints, nullptr), nullptr);
                EXPECT_EQ(hash_set_put(set, K(k), hash_mod_31, nullptr, vt::compare_ints, nullptr),
                          1);
                EXPECT_NE(b_tree_insert(btree, K(k), vt::compare_ints, nullptr, 0), nullptr);
                model.insert(k);
                break;
            case 1:
                if (!present) break;
                EXPECT_EQ(skip_list_remove(skip, K(k), vt::compare_ints, nullptr), 1);
                hash_set_remove(set, K(k), hash_mod_31, nullptr, vt::compare_ints, nullptr);
                b_tree_remove(btree, K(k), vt::compare_ints, nullptr);
                model.erase(k);
                break;
            default:
                EXPECT_EQ(skip_list_search(skip, K(k), vt::compare_ints, nullptr) != nullptr,
                          present);
                EXPECT_EQ(
                    hash_set_contains(set, K(k), hash_mod_31, nullptr, vt::compare_ints, nullptr),
                    present ? 1 : 0);
                EXPECT_EQ(b_tree_search(btree, K(k), vt::compare_ints, nullptr) != nullptr,
                          present);
                t.note(present);
        }
        t.code();
    }
    std::vector<void *> keys;
    // The skip list is walked in key order and can be compared key by key with the model. The hash
    // set and the B-tree are checked by size here, and by the searches above.
    skip_list_iterate(skip, vt::record_key, &keys);
    EXPECT_EQ(keys, as_keys(model));
    t.keys(keys);
    EXPECT_EQ(hash_set_get_size(set), static_cast<int32_t>(model.size()));
    EXPECT_EQ(b_tree_get_size(btree), static_cast<int32_t>(model.size()));
    t.code();
    skip_list_delete(skip);
    hash_set_delete(set);
    b_tree_delete(btree);
}

// The seven binary tree kinds and the ordered map, all holding the same keys. Key 1 stays in
// every tree (and is never put in the map) so that no handle ever becomes empty.
void search_trees(std::mt19937 &rng, Trace &t) {
    std::uniform_int_distribution<int> op(0, 2), key(2, 121);
    binary_search_tree_t bst = binary_search_tree_new(K(1));
    avl_tree_t avl = avl_tree_new(K(1));
    red_black_tree_t rb = red_black_tree_new(K(1));
    splay_tree_t splay = splay_tree_new(K(1));
    treap_tree_t treap = treap_tree_new(K(1));
    scapegoat_tree_t goat = scapegoat_tree_new(0.7);
    scapegoat_tree_insert(goat, K(1), vt::compare_ints, nullptr);
    hash_map_t map = hash_map_new();
    std::set<intptr_t> model{1};
    std::set<intptr_t> bst_model{1};  // the plain search tree only grows
    auto cmp = vt::compare_ints;
    for (int i = 0; i < 300; ++i) {
        const intptr_t k = key(rng);
        const bool present = model.count(k) != 0;
        switch (op(rng)) {
            case 0:
                if (present) break;
                // This tree never loses a key, so one that was removed from the others may come
                // round again. If 5 is inserted, removed and inserted once more, the set reports
                // it as new only the first time, and the tree gets it once.
                if (bst_model.insert(k).second) binary_search_tree_insert(bst, K(k), cmp, nullptr);
                EXPECT_NE(avl_tree_insert(&avl, K(k), cmp, nullptr, 1), nullptr);
                EXPECT_NE(red_black_tree_insert(&rb, K(k), cmp, nullptr, 1), nullptr);
                // The splay functions return the new root, which has to be stored each time; the
                // AVL, red-black and treap functions update the handle through its address
                // instead.
                splay = splay_tree_insert(splay, K(k), cmp, nullptr);
                apart(t, [&] {
                    EXPECT_NE(treap_tree_insert(&treap, K(k), cmp, nullptr, 1), nullptr);
                });
                EXPECT_NE(scapegoat_tree_insert(goat, K(k), cmp, nullptr), nullptr);
                // Null is expected because the key is absent at this point, so there is no earlier
                // value to return.
                EXPECT_EQ(hash_map_put(map, K(k), K(-k), cmp, nullptr), nullptr);
                model.insert(k);
                break;
            case 1:
                if (!present) break;
                // The return values differ by kind: for a key that is present, the AVL removal is
                // expected to give 0 and the red-black removal 1.
                EXPECT_EQ(avl_tree_remove(&avl, K(k), cmp, nullptr, 1), 0);
                EXPECT_EQ(red_black_tree_remove(&rb, K(k), cmp, nullptr, 1), 1);
                splay = splay_tree_remove(splay, K(k), cmp, nullptr);
                apart(t, [&] { treap_tree_remove(&treap, K(k), cmp, nullptr, 1); });
                scapegoat_tree_remove(goat, K(k), cmp, nullptr);
                EXPECT_EQ(hash_map_remove_key(map, K(k), cmp, nullptr), 1);
                model.erase(k);
                break;
            default:
                EXPECT_EQ(binary_search_tree_search(bst, K(k), cmp, nullptr) != nullptr,
                          bst_model.count(k) != 0);
                EXPECT_EQ(avl_tree_search(avl, K(k), cmp, nullptr) != nullptr, present);
                EXPECT_EQ(red_black_tree_search(rb, K(k), cmp, nullptr) != nullptr, present);
                apart(t, [&] {
                    EXPECT_EQ(treap_tree_search(treap, K(k), cmp, nullptr) != nullptr, present);
                });
                EXPECT_EQ(scapegoat_tree_search(goat, K(k), cmp, nullptr) != nullptr, present);
                // An empty map refuses the question.
                EXPECT_EQ(hash_map_contains_key(map, K(k), cmp, nullptr), model.size() == 1 ? -1
                                                                          : present         ? 1
                                                                                            : 0);
                t.note(present);
        }
        t.code();
        // Full walks are made only after steps 49, 99 and so on up to 299, six times in all.
        if (i % 50 != 49) continue;
        // The walks go through each kind's handler slot (or the handler stack).
        const std::vector<void *> want = as_keys(model);
        std::vector<void *> a, r, s, p, g, m, b;
        avl_tree_inorder(avl, vt::record_key, &a);
        red_black_tree_inorder(rb, vt::record_key, &r);
        splay_tree_inorder(splay, vt::record_key, &s);
        apart(t, [&] {
            treap_tree_inorder(treap, vt::record_key, &p);
            EXPECT_EQ(p, want);
        });
        scapegoat_tree_inorder(goat, vt::record_key, &g);
        hash_map_iterate_keys(map, vt::record_key, &m);
        binary_search_tree_inorder(bst, vt::record_key, &b);
        EXPECT_EQ(a, want);
        EXPECT_EQ(r, want);
        EXPECT_EQ(s, want);
        EXPECT_EQ(g, want);
        // The map lacks key 1, the smallest of all, so putting it in front gives the list the
        // trees are compared with.
        m.insert(m.begin(), K(1));
        EXPECT_EQ(m, want);
        EXPECT_EQ(b, as_keys(bst_model));
        // One list is enough for the trace, as the checks above compare the others with the same
        // model.
        t.keys(a);
        t.code();
    }
    // A map walk whose handler asks the same map again: the thread's own handler stack keeps
    // the outer walk's handler.
    struct Nested {
        hash_map_t map;
        std::vector<void *> outer;
        int found = 0;
    } nested{map, {}, 0};
    // The handler is a plain function pointer, so the lambda captures nothing and gets its state
    // through the context argument.
    hash_map_iterate_keys(
        map,
        [](void *key, void *context) {
            auto *n = static_cast<Nested *>(context);
            n->outer.push_back(key);
            n->found += hash_map_contains_key(n->map, key, vt::compare_ints, nullptr);
            std::vector<void *> inner;
            // This inner walk installs a handler of its own. If the outer one were not restored
            // afterwards, later keys would miss n->outer and the counts below would fall short.
            hash_map_iterate_keys(n->map, vt::record_key, &inner);
        },
        &nested);
    // Each lookup of a key being visited should add 1, so the sum equals the number of keys in the
    // map: the model's size without key 1.
    EXPECT_EQ(nested.found, static_cast<int>(model.size()) - 1);
    EXPECT_EQ(static_cast<int>(nested.outer.size()), nested.found);
    t.keys(nested.outer);
    t.code();
    binary_search_tree_delete(bst);
    avl_tree_delete(avl);
    red_black_tree_delete(rb);
    splay_tree_delete(splay);
    apart(t, [&] { treap_tree_delete(treap); });
    // apart does nothing in this mode, so the treap is deleted outside it. No code is recorded
    // after this point in the script, so what the call leaves in vardelo_errno does not enter its
    // part of the trace.
    if (!t.random_shapes) treap_tree_delete(treap);  // the one-node tree nothing was put in
    scapegoat_tree_delete(goat);
    hash_map_delete(map);
}

void special_trees_and_matrices(std::mt19937 &rng, Trace &t) {
    // Four letters and at most five per word, so words often repeat or are prefixes of one
    // another.
    std::uniform_int_distribution<int> letter(0, 3), length(1, 5), cell(0, 7), value(1, 99);
    trie_tree_t trie = trie_new(nullptr);
    std::map<std::string, intptr_t> words;
    for (int i = 0; i < 120; ++i) {
        std::string w;
        // The length is drawn once and then one letter per turn, so each word uses a number of
        // draws that depends only on the generator.
        for (int n = length(rng); n > 0; --n) w += static_cast<char>('a' + letter(rng));
        // Steps 0, 3, 6 insert and steps 1, 4, 7 search. Steps 2, 5, 8 remove a known word, but
        // fall through to the insert when the word is not there.
        if (i % 3 == 2 && words.count(w) != 0) {
            trie_remove(trie, w.c_str());
            words.erase(w);
        } else if (i % 3 == 1) {
            void *found = trie_search(trie, w.c_str());
            // words[w] is evaluated only for a word that is present; otherwise operator[] would
            // add an entry to the model.
            EXPECT_EQ(found, words.count(w) != 0 ? K(words[w]) : nullptr) << w;
            t.note(V(found));
        } else {
            // Values start at 1, so a stored key is never null and cannot be taken for a word that
            // was not found. A repeated word gets the new value on both sides.
            trie_insert(trie, w.c_str(), K(i + 1));
            words[w] = i + 1;
        }
        t.code();
    }
    trie_delete(trie);

    interval_tree_t segments = interval_tree_new(0, 15);
    for (int i = 0; i < 20; ++i) {
        // a is at most 7 and b at most 14, so a <= b holds and the interval stays within the range
        // 0 to 15 of the tree.
        const int a = cell(rng), b = a + cell(rng);
        interval_tree_insert(segments, a, b, K(i + 1));
        std::vector<void *> hits;
        interval_tree_search(segments, a, b, vt::record_key, &hits);
        // There is no model for the hits. They go to the trace in the order reported, so a run
        // among other threads has to give the same keys in the same order.
        t.keys(hits);
        t.code();
    }
    interval_tree_delete(segments);

    tree_t root = tree_new(K(0), 0);
    std::vector<tree_t> nodes{root};
    for (int i = 1; i < 60; ++i) {
        tree_t child = tree_new(K(i), 0);
        // The parent is picked among the nodes already in the tree, so no cycle can arise and all
        // 59 children hang under the root, which gives the size of 60.
        tree_add_child(nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)],
                       child);
        nodes.push_back(child);
    }
    EXPECT_EQ(tree_get_size(root), 60);
    t.note(tree_get_size(root));
    t.code();
    tree_delete(root);

    matrix_t dense = matrix_new(8, 8);
    sparse_matrix sparse = sparse_matrix_new(8, 8, 64);
    std::map<std::pair<int, int>, intptr_t> cells;
    for (int i = 0; i < 100; ++i) {
        const int r = cell(rng), c = cell(rng);
        const intptr_t v = value(rng);
        matrix_set_key_at(dense, r, c, K(v));
        sparse_matrix_set_key_at(sparse, r, c, K(v));
        cells[{r, c}] = v;
        const int qr = cell(rng), qc = cell(rng);
        const auto it = cells.find({qr, qc});
        // A cell never written is expected to read as null, that is 0. Written values lie between
        // 1 and 99, so the two cannot be confused.
        const intptr_t want = it == cells.end() ? 0 : it->second;
        EXPECT_EQ(V(matrix_get_key_at(dense, qr, qc)), want);
        EXPECT_EQ(V(sparse_matrix_get_key_at(sparse, qr, qc)), want);
        t.note(want);
        t.code();
    }
    matrix_delete(dense);
    sparse_matrix_delete(sparse);
}

// Depth-first times against a textbook model on the thread's own clock, breadth-first costs
// and Dijkstra's distances against models.
void graphs(std::mt19937 &rng, Trace &t) {
    for (int round = 0; round < 4; ++round) {
        const uint32_t n = 12 + static_cast<uint32_t>(round) * 4;
        const std::vector<gt::Arc> arcs = gt::random_arcs(rng, n, 0.2, 1, 9);
        const auto adj = gt::adjacency(n, arcs);
        graph_t g = gt::make_graph(n, arcs);

        // UINT32_MAX stands in place of a start vertex, and the walk is expected to cover the
        // whole graph, as the loop over u does in the model.
        graph_dfs(g, UINT32_MAX);
        std::vector<uint32_t> start(n), stop(n);
        std::vector<int> colour(n, 0);
        uint32_t clock = 0;
        // A std::function because the lambda calls itself by name. The clock ticks on entering and
        // on leaving a vertex: with a single arc from 0 to 1, vertex 0 gets times 0 and 3, and
        // vertex 1 gets 1 and 2.
        std::function<void(uint32_t)> visit = [&](uint32_t u) {
            colour[u] = 1;
            start[u] = clock++;
            // The times depend on the order in which neighbours are visited, so adj has to list
            // them in the order the library follows.
            for (uint32_t v : adj[u])
                if (colour[v] == 0) visit(v);
            stop[u] = clock++;
        };
        for (uint32_t u = 0; u < n; ++u)
            if (colour[u] == 0) visit(u);
        EXPECT_EQ(graph_get_current_time(), static_cast<int32_t>(2 * n));
        for (uint32_t u = 0; u < n; ++u) {
            EXPECT_EQ(vertex_get_time_start(graph_get_vertex(g, u)), start[u]);
            EXPECT_EQ(vertex_get_time_stop(graph_get_vertex(g, u)), stop[u]);
            t.note(vertex_get_time_start(graph_get_vertex(g, u)));
        }

        // Has to come between the two traversals, because both keep their results on the same
        // vertices.
        graph_reset_vertices(g);
        graph_bfs(g, 0);
        // -1 means not reached and also serves as the visited mark, so each vertex enters the
        // queue at most once.
        std::vector<int> hops(n, -1);
        std::deque<uint32_t> frontier{0};
        hops[0] = 0;
        while (!frontier.empty()) {
            const uint32_t u = frontier.front();
            frontier.pop_front();
            for (uint32_t v : adj[u])
                if (hops[v] < 0) {
                    hops[v] = hops[u] + 1;
                    frontier.push_back(v);
                }
        }
        for (uint32_t u = 0; u < n; ++u)
            if (hops[u] >= 0) {
                EXPECT_EQ(vertex_get_cost(graph_get_vertex(g, u)), hops[u]);
            }

        gt::OneSource paths(n);
        graph_dijkstra(g, 0, paths.distances, paths.parents);
        // The model relaxes all arcs n times. A shortest path has at most n - 1 arcs, so that is
        // enough whatever order the arcs come in, and vertices out of reach stay at infinity.
        std::vector<double> best(n, gt::kInf);
        best[0] = 0;
        for (uint32_t pass = 0; pass < n; ++pass)
            for (const gt::Arc &a : arcs)
                if (best[a.from] != gt::kInf)
                    best[a.to] = std::min(best[a.to], best[a.from] + a.cost);
        EXPECT_EQ(paths.values, best);
        // Infinity cannot be converted to an integer, so -1 is recorded for a vertex that is out
        // of reach.
        for (double d : paths.values) t.note(static_cast<intptr_t>(d == gt::kInf ? -1 : d));
        t.code();
        graph_delete(g);
    }
}

void sorts(std::mt19937 &rng, Trace &t) {
    std::uniform_int_distribution<int> key(1, 500);
    for (int round = 0; round < 6; ++round) {
        std::vector<void *> keys(200);
        for (void *&k : keys) k = K(key(rng));
        std::vector<void *> want = keys;
        std::sort(want.begin(), want.end(), [](void *a, void *b) { return V(a) < V(b); });
        // Each sort gets its own copy of the unsorted keys, so none of them works on the result of
        // another.
        std::vector<void *> q = keys, m = keys, h = keys;
        quick_sort(&q, 200, key_at, set_key_at, vt::compare_ints, nullptr);
        merge_sort(&m, 200, key_at, set_key_at, vt::compare_ints, nullptr);
        heap_sort(&h, 200, key_at, set_key_at, vt::compare_ints, nullptr);
        EXPECT_EQ(q, want);
        EXPECT_EQ(m, want);
        EXPECT_EQ(h, want);
        // Needs q already sorted. Duplicates may make the search stop at a position other than 57,
        // so the key found there is checked and not the position.
        const int32_t at = binary_search(&q, 200, want[57], key_at, vt::compare_ints, nullptr);
        EXPECT_EQ(q[static_cast<size_t>(at)], want[57]);
        t.keys(m);
        t.code();
    }
}

// One worker: every family, in an order of its own, on its own containers.
Trace run_worker(int worker, bool random_shapes = true) {
    Trace t;
    t.random_shapes = random_shapes;
    // Workers run one by one share a thread, so without this a later worker would start with the
    // code left by the one before.
    vardelo_errno = NOT_EXCEPTION;
    // Gives the calling thread its handler stack, so this call and vardelo_finish below have to be
    // made on the thread that does the work.
    vardelo_init();
    // The seed depends on the worker's number alone, so worker 3 draws the same sequence whether
    // it runs alone or among others.
    std::mt19937 rng(static_cast<uint32_t>(1000 + worker));
    void (*const families[])(std::mt19937 &, Trace &) = {linear_containers,
                                                         skip_list_and_sets,
                                                         search_trees,
                                                         special_trees_and_matrices,
                                                         graphs,
                                                         sorts};
    constexpr int kFamilies = sizeof families / sizeof families[0];
    // Worker 2 runs the families in the order 2, 3, 4, 5, 0, 1. With six workers and six families
    // each one starts with a different family, so different kinds of containers are in use at the
    // same time.
    for (int i = 0; i < kFamilies; ++i) families[(i + worker) % kFamilies](rng, t);
    vardelo_finish();
    return t;
}

// Runs every worker at once (with the refusing thread when asked) and returns their traces.
std::vector<Trace> run_together(bool with_refuser, bool random_shapes = true) {
    // Sized before the threads start, so each worker assigns to an element of its own and no lock
    // or reallocation comes into play.
    std::vector<Trace> traces(kWorkers);
    std::atomic<int> running{kWorkers};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWorkers; ++w)
        threads.emplace_back([&, w] {
            traces[static_cast<size_t>(w)] = run_worker(w, random_shapes);
            // Lowered only after the trace is stored; the refusing thread goes on until this count
            // is down to zero.
            --running;
        });
    if (with_refuser) {
        threads.emplace_back([&] {
            long refusals = 0, wrong = 0;
            // The body runs at least once, even if the workers have finished before this thread
            // gets going, so refusals is above 0 in the check below.
            do {
                // Cleared before each refused call, so that a code left by the call before cannot
                // pass for the one expected here.
                vardelo_errno = NOT_EXCEPTION;
                // Adds 1 if either the result or the code is not the expected one. The mismatches
                // are only counted in the loop and checked once at the end.
                wrong += vector_get_size(nullptr) != -1 || vardelo_errno != NULL_POINTER;
                vardelo_errno = NOT_EXCEPTION;
                wrong += queue_new(-1) != nullptr || vardelo_errno != INVALID_INPUT;
                vardelo_errno = NOT_EXCEPTION;
                _delete(nullptr);
                wrong += vardelo_errno != NULL_POINTER;
                refusals += 3;
            } while (running > 0);
            EXPECT_EQ(wrong, 0);
            EXPECT_GT(refusals, 0);
        });
    }
    // The threads use traces and running by reference, so all of them must be finished before this
    // function returns.
    for (std::thread &th : threads) th.join();
    return traces;
}

TEST(Threads, EachWorkerSeesWhatItSeesAlone) {
    std::vector<Trace> alone;
    for (int w = 0; w < kWorkers; ++w) alone.push_back(run_worker(w));
    // The treap runs here too, with its own checks, though its codes are kept out of the traces
    // compared below.
    const std::vector<Trace> together = run_together(true);
    for (int w = 0; w < kWorkers; ++w)
        EXPECT_EQ(together[static_cast<size_t>(w)].seen, alone[static_cast<size_t>(w)].seen)
            << "worker " << w;
}

// Lines of different threads never share a line, and the log holds exactly the lines the
// workers write when they run one after another (addresses aside).
TEST(Threads, LogLinesOfThreadsStayWhole) {
    const auto lines_of = [](const vt::LogCapture &log) {
        const std::regex address("0x[0-9a-f]+|\\(nil\\)");
        std::multiset<std::string> out;
        for (const std::string &line : log.lines()) {
            // A line must begin with the prefix and not contain it again. If the lines of two
            // threads ran together, the second prefix would show up further along.
            EXPECT_EQ(line.rfind("[logger] ", 0), 0u) << line;
            EXPECT_EQ(line.find("[logger] ", 1), std::string::npos) << line;
            // Addresses differ between runs, so each becomes P before the comparison. The multiset
            // keeps repeated lines, so their number counts as well.
            out.insert(std::regex_replace(line, address, "P"));
        }
        return out;
    };
    std::multiset<std::string> alone, together;
    {
        vt::LogCapture log;
        // The treap is left out in both runs, because its shape, and with it the reports, would
        // change with the interleaving of the threads.
        for (int w = 0; w < kWorkers; ++w) run_worker(w, false);
        alone = lines_of(log);
    }
    {
        vt::LogCapture log;
        // Without the refusing thread, which has no counterpart in the run above.
        run_together(false, false);
        together = lines_of(log);
    }
    // Keeps the comparison from passing on two logs that are empty or nearly so.
    EXPECT_GT(alone.size(), 1000u);
    std::vector<std::string> missing, extra;
    // Works on sorted ranges, which multisets provide, and respects repetition: a line written
    // three times alone and twice together appears once in missing.
    std::set_difference(alone.begin(), alone.end(), together.begin(), together.end(),
                        std::back_inserter(missing));
    std::set_difference(together.begin(), together.end(), alone.begin(), alone.end(),
                        std::back_inserter(extra));
    // Comparing with an empty list, instead of checking for emptiness, makes a failure print the
    // lines concerned.
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(extra, std::vector<std::string>{});
}

TEST(Threads, ErrorCodeHandlerStackAndClockArePerThread) {
    vardelo_errno = NOT_EXCEPTION;
    // 7 is neither the 0 expected in a new thread nor the 99 set there, so a clock shared in
    // either direction would be noticed.
    graph_set_current_time(7);
    vardelo_init();
    vardelo_stack_t mine = user_handling_functionss;
    ASSERT_NE(mine, nullptr);
    std::thread other([&] {
        // These three checks come before vardelo_init, as they describe a thread that has not used
        // the library yet.
        EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
        EXPECT_EQ(user_handling_functionss, nullptr);
        EXPECT_EQ(graph_get_current_time(), 0);
        vardelo_init();
        EXPECT_NE(user_handling_functionss, nullptr);
        EXPECT_NE(user_handling_functionss, mine);
        graph_set_current_time(99);
        // Leaves a refusal's code in this thread on purpose; the starting thread must still find
        // its own code clear after the join.
        _delete(nullptr);
        EXPECT_EQ(vardelo_errno, NULL_POINTER);
        vardelo_finish();
        EXPECT_EQ(user_handling_functionss, nullptr);
    });
    // The checks below have to wait for the other thread to end, so that everything it changed,
    // including its vardelo_finish, has already happened.
    other.join();
    EXPECT_EQ(vardelo_errno, NOT_EXCEPTION);
    EXPECT_EQ(user_handling_functionss, mine);
    EXPECT_EQ(graph_get_current_time(), 7);
    vardelo_finish();
}

// Each thread has its own last message: a refusal in one thread is not seen in another, and a
// new thread starts with none.
TEST(Threads, LastErrorMessagesArePerThread) {
    vector_get_key_at(nullptr, 0);
    // Copied into a string, so that the comparison at the end has the text itself and not a
    // pointer to a message that may have changed.
    const std::string mine = vardelo_last_error();
    EXPECT_EQ(mine, "vector_get_key_at: vector is null");
    std::atomic<bool> ready{false};
    std::vector<std::thread> threads;
    std::vector<std::string> seen(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Checked before the first refusal in this thread, while the starting thread already
            // has a message of its own.
            EXPECT_STREQ(vardelo_last_error(), "");
            while (!ready) std::this_thread::yield();
            vector_t v = vector_new(4);
            for (int k = 0; k < 1000; ++k) {
                // The vector is empty, so each position is refused. Each thread asks for a
                // different one, 10 to 13, so a message from another thread would show the wrong
                // number.
                vector_get_key_at(v, t + 10);
                seen[t] = vardelo_last_error();
                // Stops at the first wrong message and leaves it in seen[t], where the check after
                // the join reports it.
                if (seen[t] != "vector_get_key_at: position " + std::to_string(t + 10) +
                                   " is not below the size 0")
                    break;
            }
            vector_delete(v);
        });
    }
    // Releases the threads only once all four have been created, so that their loops are likely to
    // overlap.
    ready = true;
    for (std::thread &th : threads) th.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(seen[t], "vector_get_key_at: position " + std::to_string(t + 10) +
                               " is not below the size 0");
    EXPECT_EQ(vardelo_last_error(), mine);
}

// Draws of several threads come from the one shared sequence: together they are the values a
// single thread draws after the same seed.
TEST(Threads, RandomDrawsOfThreadsShareOneSequence) {
    constexpr int kDraws = 2000;
    srand(12345);
    // A multiset, because which thread receives which draw changes from run to run; only the
    // values and how often each occurs can be compared.
    std::multiset<int32_t> alone;
    for (int i = 0; i < 4 * kDraws; ++i) alone.insert(_rand());
    // The same seed starts the sequence again, and it is set before the first thread exists, so no
    // draw can come before it.
    srand(12345);
    // One list per thread, so the threads share nothing here but the generator itself.
    std::vector<std::vector<int32_t>> drawn(4);
    std::vector<std::thread> threads;
    for (auto &mine : drawn)
        threads.emplace_back([&mine] {
            for (int i = 0; i < kDraws; ++i) mine.push_back(_rand());
        });
    for (std::thread &th : threads) th.join();
    std::multiset<int32_t> together;
    for (const auto &mine : drawn) together.insert(mine.begin(), mine.end());
    // A draw lost or handed out twice would make the two differ. Compared inside EXPECT_TRUE, so a
    // failure does not print the 8000 values of each side.
    EXPECT_TRUE(together == alone);
}

}  // namespace
