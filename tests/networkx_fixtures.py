#!/usr/bin/env python3
"""Writes the graph files of graph_io_networkx_test with NetworkX, and what NetworkX computes on
them, into the directory given as the only argument.

Edge lists come from NetworkX's own write_weighted_edgelist; the DIMACS and Matrix Market files
are written here from the same NetworkX graphs, by the formats' definitions. manifest.txt holds
one instruction per line for the test:

    read <edgelist|dimacs|mm> <flags> <file>         the graph the next lines are about
    dijkstra <source> <count> (<vertex> <distance>)* distances NetworkX found (reached only)
    scc <count> (<size> <vertex>*)*                   strongly connected components
    mst <weight>                                     weight of a minimum spanning tree
    maxflow <source> <sink> <value>                  maximum flow value

Vertex numbers in the manifest are the library's identifiers (0-based). Exits with 77 (CTest's
skip code) when NetworkX is missing.
"""
import os
import random
import sys

try:
    import networkx as nx
except ImportError:
    print('NetworkX is missing (Debian: python3-networkx): the NetworkX fixtures are skipped')
    sys.exit(77)


def weight_of(rng, kind):
    if kind == 'int':
        return rng.randint(1, 20)
    return round(rng.uniform(0.1, 20.0), rng.randint(1, 6))


def directed(seed, n, p, kind):
    rng = random.Random(seed)
    g = nx.gnp_random_graph(n, p, seed=seed, directed=True)
    for u, v in g.edges:
        g[u][v]['weight'] = weight_of(rng, kind)
    g.add_edge(n - 1, n - 1, weight=1)  # the highest identifier stays in the file
    return g


def undirected(seed, n, p, kind):
    rng = random.Random(seed)
    g = nx.gnp_random_graph(n, p, seed=seed)
    for k in range(n - 1):  # a path keeps it connected
        g.add_edge(k, k + 1)
    for u, v in g.edges:
        g[u][v]['weight'] = weight_of(rng, kind)
    return g


def dijkstra_line(g, source):
    lengths = nx.single_source_dijkstra_path_length(g, source, weight='weight')
    items = sorted(lengths.items())
    return 'dijkstra %d %d %s' % (source, len(items),
                                  ' '.join('%d %r' % (v, float(d)) for v, d in items))


def scc_line(g):
    parts = sorted(sorted(c) for c in nx.strongly_connected_components(g))
    return 'scc %d %s' % (len(parts), ' '.join('%d %s' % (len(c), ' '.join(map(str, c)))
                                               for c in parts))


def write_dimacs(g, path, source=None, sink=None):
    with open(path, 'w') as f:
        f.write('c written by networkx_fixtures.py\n')
        kind = 'sp' if source is None else 'max'
        f.write('p %s %d %d\n' % (kind, g.number_of_nodes(), g.number_of_edges()))
        if source is not None:
            f.write('n %d s\nn %d t\n' % (source + 1, sink + 1))
        for u, v, w in g.edges(data='weight'):
            f.write('a %d %d %r\n' % (u + 1, v + 1, w))


def write_matrix_market(g, path, symmetric):
    field = 'integer' if all(isinstance(w, int) for _, _, w in g.edges(data='weight')) else 'real'
    entries = []
    for u, v, w in g.edges(data='weight'):
        if symmetric and u < v:
            u, v = v, u  # the lower triangle, as the format stores symmetric matrices
        entries.append((u + 1, v + 1, w))
    with open(path, 'w') as f:
        f.write('%%%%MatrixMarket matrix coordinate %s %s\n' %
                (field, 'symmetric' if symmetric else 'general'))
        f.write('%% written by networkx_fixtures.py\n')
        n = g.number_of_nodes()
        f.write('%d %d %d\n' % (n, n, len(entries)))
        for i, j, w in entries:
            f.write('%d %d %r\n' % (i, j, w))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    lines = []
    for seed in range(6):
        kind = 'int' if seed % 2 == 0 else 'real'
        n = 20 + 9 * seed
        g = directed(100 + seed, n, 0.08, kind)
        name = 'directed_%d.edgelist' % seed
        nx.write_weighted_edgelist(g, os.path.join(out, name))
        lines += ['read edgelist 0 ' + name, dijkstra_line(g, 0), dijkstra_line(g, n // 2),
                  scc_line(g)]
        name = 'directed_%d.gr' % seed
        write_dimacs(g, os.path.join(out, name))
        lines += ['read dimacs 0 ' + name, dijkstra_line(g, 1), scc_line(g)]
        name = 'directed_%d.mtx' % seed
        write_matrix_market(g, os.path.join(out, name), symmetric=False)
        lines += ['read mm 0 ' + name, dijkstra_line(g, 2), scc_line(g)]

        h = undirected(200 + seed, n, 0.1, kind)
        weight = nx.minimum_spanning_tree(h, weight='weight').size(weight='weight')
        name = 'undirected_%d.edgelist' % seed
        nx.write_weighted_edgelist(h, os.path.join(out, name))
        lines += ['read edgelist 1 ' + name, 'mst %r' % float(weight), dijkstra_line(h, 0)]
        name = 'undirected_%d.mtx' % seed
        write_matrix_market(h, os.path.join(out, name), symmetric=True)
        lines += ['read mm 0 ' + name, 'mst %r' % float(weight)]

        rng = random.Random(300 + seed)
        f = nx.gnp_random_graph(n, 0.15, seed=300 + seed, directed=True)
        for u, v in f.edges:
            f[u][v]['weight'] = rng.randint(0, 20)
        s, t = 0, n - 1
        value = nx.maximum_flow_value(f, s, t, capacity='weight')
        name = 'flow_%d.max' % seed
        write_dimacs(f, os.path.join(out, name), s, t)
        lines += ['read dimacs 0 ' + name, 'maxflow %d %d %d' % (s, t, value)]
    with open(os.path.join(out, 'manifest.txt'), 'w') as m:
        m.write('\n'.join(lines) + '\n')
    print('wrote %d manifest lines into %s' % (len(lines), out))


if __name__ == '__main__':
    main()
