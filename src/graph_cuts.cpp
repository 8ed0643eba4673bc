// Cut vertices, biconnected components, cycles and bridges of graphs stored symmetrically.
//
// The searches keep their working state in arrays of their own rather than in the vertex
// marks, and none of them recurses: each depth-first walk keeps one frame per vertex on the
// current path, holding that vertex's open neighbour cursor, so the representation is called
// exactly as a recursive walk would call it. Results are built in staging lists and handed to
// the caller's list only when complete.
#include "graph_algorithms.h"
#include "internal/check.h"
#include "internal/graph_lists.h"
#include "internal/graph_walk.h"
#include "internal/memory.h"
#include "pair.h"

namespace {
constexpr const char kModule[] = "src/graph";
}

using namespace vardelo::detail;

namespace {

// ----- articulation points ----------------------------------------------------------------

struct CutFrame {
    uint32_t vertex;
    uint32_t children;
    void *cursor;
    bool started;
};

// The depth-first step from u over explicit frames (`frames` holds one per table slot).
uint32_t articulation_walk(graph_t graph, uint32_t u, uint8_t *color, uint32_t *start,
                           uint32_t *low, uint32_t *parent, uint8_t *cut_vertex, CutFrame *frames) {
    graph_implementation_t impl = graph->implementation;
    auto enter = [&](uint32_t v) {
        color[v] = GRAY;
        start[v] = low[v] = ++graph_clock;
    };
    uint32_t depth = 0;
    enter(u);
    frames[depth++] = CutFrame{u, 0, nullptr, false};
    for (;;) {
        CutFrame &top = frames[depth - 1];
        const uint32_t x = top.vertex;
        vertex_t next = top.started ? impl->next_vertex(graph->graph, x, &top.cursor)
                                    : impl->first_vertex(graph->graph, x, &top.cursor);
        top.started = true;
        if (next == nullptr) {
            color[x] = BLACK;
            const uint32_t children = top.children;
            if (--depth == 0) return children;
            // Back in the parent's step, right after the child's return.
            CutFrame &up = frames[depth - 1];
            ++up.children;
            if (low[x] < low[up.vertex]) low[up.vertex] = low[x];
            if (low[x] >= start[up.vertex]) cut_vertex[up.vertex] = 1;
            continue;
        }
        const uint32_t v = next->identifier;
        if (color[v] == WHITE) {
            parent[v] = x;
            enter(v);
            frames[depth++] = CutFrame{v, 0, nullptr, false};
        } else if (color[v] == GRAY && start[v] < low[x]) {
            low[x] = start[v];
        }
    }
}

// The cut vertices of the graph, in increasing order, appended to `out`; false on an
// allocation failure (`out` may then hold some of them).
bool find_cut_vertices(graph_t graph, linked_list_t out) {
    const uint32_t n = table_length(graph);
    const int64_t count = n == 0 ? 1 : n;
    ScratchArray<uint32_t> parent(count), low(count), start(count);
    ScratchArray<uint8_t> color(count), cut(count);
    ScratchArray<CutFrame> frames(count);
    if (!parent || !low || !start || !color || !cut || !frames) return false;
    for (uint32_t i = 0; i < n; ++i) {
        parent[i] = kNoVertex;
        low[i] = start[i] = 0;
        color[i] = WHITE;
        cut[i] = 0;
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (color[i] != WHITE || vertex_at(graph, i) == nullptr) continue;
        // A root of the depth-first forest cuts exactly when it has two children or more.
        const uint32_t children = articulation_walk(graph, i, color.get(), start.get(), low.get(),
                                                    parent.get(), cut.get(), frames.get());
        cut[i] = children >= 2;
    }
    for (uint32_t i = 0; i < n; ++i)
        if (cut[i] && !push_back(out, id_key(i))) return false;
    return true;
}

// ----- cycles -----------------------------------------------------------------------------

struct CycleState {
    graph_t graph;
    uint32_t *parent;
    uint8_t *color;
    uint8_t *seen;
    linked_list_t cycles;
};

// The path from `ancestor` down to `u` along the parents, as a new list (ancestor first);
// kept in `cycles` when it holds three vertices or more.
bool record_cycle(const CycleState &s, uint32_t ancestor, uint32_t u) {
    linked_list_t cycle = linked_list_new();
    if (cycle == nullptr) return false;
    uint32_t steps = table_length(s.graph);
    for (uint32_t x = u;; x = s.parent[x]) {
        const int32_t before = cycle->size;
        linked_list_push_front(cycle, id_key(x));
        if (cycle->size == before) {
            linked_list_delete(cycle);
            return false;
        }
        if (x == ancestor || s.parent[x] == kNoVertex || --steps == 0) break;
    }
    if (cycle->size < 3) {
        linked_list_delete(cycle);
        return true;
    }
    if (!push_back(s.cycles, cycle)) {
        linked_list_delete(cycle);
        return false;
    }
    return true;
}

// Entering u: the first scan closes a cycle at every neighbour still on the path.
bool enter_cycle_vertex(const CycleState &s, uint32_t u) {
    s.color[u] = GRAY;
    s.seen[u] = 1;
    Neighbours neighbours(s.graph, u);
    for (vertex_t v = neighbours.next(); v != nullptr; v = neighbours.next()) {
        const uint32_t id = v->identifier;
        if (s.seen[id] && s.color[id] == GRAY && !record_cycle(s, id, u)) return false;
    }
    return true;
}

struct CycleFrame {
    uint32_t vertex;
    void *cursor;
    bool started;
};

// The walk from u; its second scan descends into every neighbour not yet reached.
bool cycles_walk(const CycleState &s, uint32_t u, CycleFrame *frames) {
    graph_implementation_t impl = s.graph->implementation;
    uint32_t depth = 0;
    if (!enter_cycle_vertex(s, u)) return false;
    frames[depth++] = CycleFrame{u, nullptr, false};
    while (depth > 0) {
        CycleFrame &top = frames[depth - 1];
        const uint32_t x = top.vertex;
        vertex_t next = top.started ? impl->next_vertex(s.graph->graph, x, &top.cursor)
                                    : impl->first_vertex(s.graph->graph, x, &top.cursor);
        top.started = true;
        if (next == nullptr) {
            s.color[x] = BLACK;
            --depth;
            continue;
        }
        const uint32_t v = next->identifier;
        if (s.color[v] != WHITE || s.seen[v]) continue;
        s.parent[v] = x;
        if (!enter_cycle_vertex(s, v)) {
            // Close the cursors still open on the path before giving up.
            for (uint32_t k = 0; k < depth; ++k)
                if (frames[k].cursor != nullptr) impl->delete_vertex_context(&frames[k].cursor);
            return false;
        }
        frames[depth++] = CycleFrame{v, nullptr, false};
    }
    return true;
}

// Every cycle closed by a back edge of the depth-first forest, appended to `cycles`.
bool find_cycles(graph_t graph, linked_list_t cycles) {
    const uint32_t n = table_length(graph);
    ScratchArray<uint32_t> parent(n);
    ScratchArray<uint8_t> color(n), seen(n);
    ScratchArray<CycleFrame> frames(n);
    if (!parent || !color || !seen || !frames) return false;
    for (uint32_t i = 0; i < n; ++i) {
        parent[i] = kNoVertex;
        color[i] = WHITE;
        seen[i] = vertex_at(graph, i) == nullptr;  // a removed vertex is never walked
    }
    CycleState state{graph, parent.get(), color.get(), seen.get(), cycles};
    for (uint32_t u = 0; u < n; ++u) {
        if (!seen[u] && !cycles_walk(state, u, frames.get())) return false;
    }
    return true;
}

// ----- bridges ----------------------------------------------------------------------------

struct EdgeMarks {
    uint8_t *marks;
    uint32_t n;
    void set(uint32_t i, uint32_t j, uint8_t value) {
        if (i < n && j < n) marks[static_cast<uint64_t>(i) * n + j] = value;
    }
    bool get(uint32_t i, uint32_t j) const { return marks[static_cast<uint64_t>(i) * n + j]; }
};

void _graph_bridges_edges_handler(edge_t edge, void *context) {
    static_cast<EdgeMarks *>(context)->set(edge->vertex1->identifier, edge->vertex2->identifier, 1);
}

// True when `list` holds identifier `id`.
bool holds(linked_list_t list, uint32_t id) {
    for (linked_list_iterator_t it = list->begin; it != nullptr; it = it->next)
        if (key_id(it->key) == id) return true;
    return false;
}

// Puts in front of component K every cut vertex adjacent (in the snapshot) to one of K's own
// members; false on an allocation failure.
bool add_adjacent_cut_vertices(graph_t graph, void *snapshot, linked_list_t cuts,
                               linked_list_t component) {
    graph_implementation_t impl = graph->implementation;
    int32_t members = component->size;
    linked_list_iterator_t it = component->begin;
    for (; members > 0; --members) {
        const uint32_t x = key_id(it->key);
        linked_list_iterator_t following = it->next;
        for (linked_list_iterator_t c = cuts->begin; c != nullptr; c = c->next) {
            const uint32_t cut = key_id(c->key);
            if (impl->get_edge(snapshot, x, cut) == nullptr || x == cut || holds(component, cut))
                continue;
            const int32_t before = component->size;
            linked_list_push_front(component, id_key(cut));
            if (component->size == before) return false;
        }
        it = following;
    }
    return true;
}

}  // namespace

extern "C" {

VARDELO_API uint32_t _articulation_points_travel(graph_t graph, uint32_t u, uint8_t *color,
                                                 uint32_t *start, uint32_t *low, uint32_t *parent,
                                                 uint8_t *cut_vertex) {
    // The step is exported bare, but a null handle or array, or a vertex past the table, is
    // refused rather than followed.
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(color == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(start == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(low == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(parent == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(cut_vertex == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(u >= table_length(graph), INVALID_INPUT, 0);
    ScratchArray<CutFrame> frames(table_length(graph) == 0 ? 1 : table_length(graph));
    if (!frames) return 0;
    return articulation_walk(graph, u, color, start, low, parent, cut_vertex, frames.get());
}

VARDELO_API void graph_articulation_points(graph_t graph, linked_list_t articulation_points) {
    VD_TRACE("[graph articulation points] graph %p, articulation points\n",
             static_cast<void *>(graph));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(articulation_points == nullptr, NULL_POINTER);
    linked_list_t cuts = linked_list_new();
    if (cuts == nullptr) return;
    if (!find_cut_vertices(graph, cuts)) {
        linked_list_delete(cuts);
        return;
    }
    move_nodes(articulation_points, cuts);
}

VARDELO_API void graph_biconex_components(graph_t graph, linked_list_t biconex_components) {
    VD_TRACE("[graph biconex components] graph %p, biconex components %p\n",
             static_cast<void *>(graph), static_cast<void *>(biconex_components));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(biconex_components == nullptr, NULL_POINTER);
    graph_implementation_t impl = graph->implementation;
    linked_list_t cuts = linked_list_new();
    if (cuts == nullptr) return;
    const int32_t code = vardelo_errno;
    vardelo_errno = NOT_EXCEPTION;
    graph_articulation_points(graph, cuts);
    if (vardelo_errno != NOT_EXCEPTION) {
        linked_list_delete(cuts);
        return;
    }
    vardelo_errno = code;
    void *snapshot = impl->store(graph->graph);
    linked_list_t components = snapshot == nullptr ? nullptr : linked_list_new();
    if (components == nullptr) {
        if (snapshot != nullptr) impl->delete_(snapshot);
        linked_list_delete(cuts);
        return;
    }
    const uint32_t n = table_length(graph);
    for (linked_list_iterator_t c = cuts->begin; c != nullptr; c = c->next) {
        const uint32_t cut = key_id(c->key);
        for (uint32_t i = 0; i < n; ++i) {
            graph_remove_edge(graph, cut, i);
            graph_remove_edge(graph, i, cut);
        }
    }
    // The components are depth-first trees, so the walk must start from clean marks.
    reset_marks(graph);
    graph_connected_components(graph, components, 0);
    bool ok = true;
    for (linked_list_iterator_t k = components->begin; k != nullptr && ok; k = k->next)
        ok = add_adjacent_cut_vertices(graph, snapshot, cuts, static_cast<linked_list_t>(k->key));
    impl->load(snapshot, graph->graph);
    impl->delete_(snapshot);
    linked_list_delete(cuts);
    if (!ok) {
        delete_list_of_lists(components);
        return;
    }
    move_nodes(biconex_components, components);
}

VARDELO_API void graph_cycles(graph_t graph, linked_list_t cycles) {
    VD_TRACE("[graph cycles] graph %p, cycles %p\n", static_cast<void *>(graph),
             static_cast<void *>(cycles));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(cycles == nullptr, NULL_POINTER);
    if (table_length(graph) == 0) return;
    linked_list_t found = linked_list_new();
    if (found == nullptr) return;
    if (!find_cycles(graph, found)) {
        delete_list_of_lists(found);
        return;
    }
    move_nodes(cycles, found);
}

VARDELO_API void graph_bridges(graph_t graph, linked_list_t bridges) {
    VD_TRACE("[graph bridges] graph %p, bridges %p\n", static_cast<void *>(graph),
             static_cast<void *>(bridges));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(bridges == nullptr, NULL_POINTER);
    const uint32_t n = table_length(graph);
    if (n == 0) return;
    ScratchArray<uint8_t> table(static_cast<int64_t>(n) * n);
    linked_list_t cycles = table ? linked_list_new() : nullptr;
    if (cycles == nullptr) return;
    EdgeMarks marks{table.get(), n};
    for (uint64_t c = 0; c < static_cast<uint64_t>(n) * n; ++c) marks.marks[c] = 0;
    graph->implementation->iterate_edges(graph->graph, _graph_bridges_edges_handler, &marks);

    const int32_t code = vardelo_errno;
    vardelo_errno = NOT_EXCEPTION;
    graph_cycles(graph, cycles);
    const bool cycles_found = vardelo_errno == NOT_EXCEPTION;
    if (cycles_found) vardelo_errno = code;
    for (linked_list_iterator_t it = cycles->begin; it != nullptr; it = it->next) {
        auto cycle = static_cast<linked_list_t>(it->key);
        uint32_t previous = key_id(cycle->end->key);
        for (linked_list_iterator_t x = cycle->begin; x != nullptr; x = x->next) {
            const uint32_t id = key_id(x->key);
            marks.set(previous, id, 0);
            marks.set(id, previous, 0);
            previous = id;
        }
        linked_list_delete(cycle);
    }
    linked_list_delete(cycles);
    if (!cycles_found) return;

    linked_list_t found = linked_list_new();
    if (found == nullptr) return;
    for (uint32_t i = 0; i + 1 < n; ++i) {
        for (uint32_t j = i + 1; j < n; ++j) {
            if (!marks.get(i, j)) continue;
            pair_t pair = pair_new(id_key(i), id_key(j));
            if (pair == nullptr || !push_back(found, pair)) {
                if (pair != nullptr) pair_delete(pair);
                delete_list_of_pairs(found);
                return;
            }
        }
    }
    move_nodes(bridges, found);
}

}  // extern "C"
