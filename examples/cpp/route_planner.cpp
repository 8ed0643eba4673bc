// Route planner: the shortest road route between two towns of a small map, with Dijkstra on
// vardelo::graph (towns as vertex data, road names as edge data).
//
//     example_cpp_route_planner [from to]      (default: Brest Nice)
#include <vardelo/vardelo.hpp>

#include <iostream>
#include <map>
#include <string>

// Builds the road graph, runs Dijkstra from the start town and prints the route leg by leg with
// its total. The town map turns names into the vertex ids that the graph calls take, and roads[id]
// turns ids back into names. Fewer than two arguments select the default pair; an unknown name
// returns 1, while an unreachable town is reported and returns 0.
int main(int argc, char **argv) {
    vardelo::graph<std::string, std::string> roads;
    std::map<std::string, vardelo::vertex_id> town;
    for (const char *name : {"Brest", "Rennes", "Nantes", "Paris", "Lyon", "Bordeaux", "Toulouse",
                             "Marseille", "Nice"})
        town[name] = roads.add_vertex(std::string(name));
    struct road {
        const char *from, *to, *name;
        double km;
    };
    for (const road &r : {road{"Brest", "Rennes", "N12", 245}, road{"Rennes", "Paris", "A11", 350},
                          road{"Rennes", "Nantes", "N137", 110}, road{"Nantes", "Bordeaux", "A83", 345},
                          road{"Paris", "Lyon", "A6", 465}, road{"Bordeaux", "Toulouse", "A62", 245},
                          road{"Toulouse", "Marseille", "A9/A54", 405}, road{"Lyon", "Marseille", "A7", 315},
                          road{"Marseille", "Nice", "A8", 200}, road{"Lyon", "Nice", "A43/A8", 470}}) {
        // Edges are directed, so each road is added once per direction with the same length and
        // name.
        roads.add_edge(town[r.from], town[r.to], r.km, std::string(r.name));
        roads.add_edge(town[r.to], town[r.from], r.km, std::string(r.name));
    }

    const std::string from = argc > 2 ? argv[1] : "Brest", to = argc > 2 ? argv[2] : "Nice";
    // Must come before town[from] and town[to], since operator[] on a std::map would insert a
    // missing name.
    if (!town.contains(from) || !town.contains(to)) {
        std::cerr << "unknown town\n";
        return 1;
    }
    const vardelo::shortest_paths paths = roads.dijkstra(town[from]);
    const auto route = paths.path_to(town[to]);
    if (route.empty()) {
        std::cout << "no route from " << from << " to " << to << '\n';
        return 0;
    }
    // Writing i + 1 < size avoids unsigned wraparound; a one-vertex route prints no legs.
    for (std::size_t i = 0; i + 1 < route.size(); ++i)
        std::cout << roads[route[i]] << " -> " << roads[route[i + 1]] << " by "
                  << *roads.edge_data(route[i], route[i + 1]) << " ("
                  << *roads.edge_cost(route[i], route[i + 1]) << " km)\n";
    // By default 245 + 350 + 465 + 470 = 1530 km through Paris and Lyon, against 1550 through
    // Bordeaux.
    std::cout << from << " to " << to << ": " << paths.distance[town[to]] << " km\n";
}
