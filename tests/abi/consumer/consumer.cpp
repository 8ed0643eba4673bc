// A C++20 user of the installed package: <vardelo/vardelo.hpp> through the same target (or
// pkg-config flags) as the C headers.
#include <vardelo/vardelo.hpp>

#include <cstdio>
#include <string>

int main() {
    vardelo::red_black_set<std::string> words{"pear", "apple", "fig"};
    vardelo::graph<> g(4);
    const auto a = g.add_vertex(), b = g.add_vertex();
    g.add_edge(a, b, 2.5);
    const bool ok = *words.begin() == "apple" && words.size() == 3 && g.dijkstra(a).distance[b] == 2.5;
    std::puts(ok ? "C++ consumer: ok" : "C++ consumer: wrong answers");
    return ok ? 0 : 1;
}
