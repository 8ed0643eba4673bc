/* Plugs mimalloc in as the library's allocator, then builds and releases a sparse graph: n
 * vertices and 4n arcs over the adjacency lists, timing both.
 *
 *     example_mimalloc_allocator [vertices] [libc]
 *
 * vardelo_set_allocator comes first, before anything of the library has allocated: from then
 * on every vertex, edge, list block and vertex table of the library comes from mi_malloc and
 * goes back through mi_free. With "libc" as the second argument the C library's allocator
 * stays, for a comparison in the same binary. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <mimalloc.h>
#include <vardelo/vardelo.h>

static double seconds_now(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

/* A fixed pseudo-random sequence (a 64-bit linear congruential generator). */
static uint64_t next_random(uint64_t *state) {
    *state = *state * 6364136223846793005u + 1442695040888963407u;
    return *state >> 33;
}

int main(int argc, char **argv) {
    const long n = argc > 1 ? strtol(argv[1], NULL, 10) : 100000;
    const int use_mimalloc = !(argc > 2 && strcmp(argv[2], "libc") == 0);
    if (n < 8 || n > INT32_MAX) {
        fprintf(stderr, "usage: %s [vertices, 8 or more] [libc]\n", argv[0]);
        return 2;
    }
    if (use_mimalloc && vardelo_set_allocator(mi_malloc, mi_realloc, mi_free) != 0) {
        fprintf(stderr, "the allocator could not be installed (code %d)\n", (int)vardelo_errno);
        return 1;
    }

    const double start = seconds_now();
    graph_t graph = graph_new((uint32_t)n, graph_list_get_implementation(), NULL, NULL);
    if (graph == NULL) {
        fprintf(stderr, "graph_new: %s\n", vardelo_last_error());
        return 1;
    }
    for (long v = 0; v < n; ++v) graph_add_vertex(graph, "v", NULL);
    /* Four arcs out of each vertex, the j-th to a far end in the j-th quarter of the distances,
     * so that no pair repeats; the vertices are visited in a shuffled order. */
    const long quarter = n / 4;
    uint64_t state = 42;
    long arcs = 0;
    for (long k = 0; k < n; ++k) {
        const long v = (long)((uint64_t)k * 2654435761u % (uint64_t)n);
        for (long j = 0; j < 4; ++j) {
            const long d = 1 + j * quarter + (long)(next_random(&state) % (uint64_t)quarter);
            graph_add_edge(graph, (uint32_t)v, (uint32_t)((v + d) % n), 1.0, "e", NULL);
            ++arcs;
        }
    }
    const double built = seconds_now();
    if (vardelo_errno != NOT_EXCEPTION) {
        fprintf(stderr, "the build failed: %s\n", vardelo_last_error());
        return 1;
    }
    graph_delete(graph);
    const double released = seconds_now();

    printf("%ld vertices, %ld arcs: built in %.1f ms, released in %.1f ms with %s\n", n, arcs,
           (built - start) * 1e3, (released - built) * 1e3, use_mimalloc ? "mimalloc" : "libc");
    return 0;
}
