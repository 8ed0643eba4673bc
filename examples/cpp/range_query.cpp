// Ordered range query: the keys of a red-black set that fall in [low, high), found with one
// lower bound and then walked in order, in O(log n + answers).
//
//     example_cpp_range_query [low high]      (default: 300 420)
#include <vardelo/vardelo.hpp>

#include <cstdlib>
#include <iostream>
#include <ranges>

int main(int argc, char **argv) {
    const long low = argc > 2 ? std::atol(argv[1]) : 300;
    const long high = argc > 2 ? std::atol(argv[2]) : 420;

    vardelo::red_black_set<long> keys;
    for (long i = 7; i < 1000; i += 7) keys.insert(i);  // multiples of 7 below 1000

    std::cout << "keys in [" << low << ", " << high << "):";
    for (long k : std::ranges::subrange(keys.lower_bound(low), keys.lower_bound(high)))
        std::cout << ' ' << k;
    std::cout << '\n';

    if (auto above = keys.upper_bound(high); above != keys.end())
        std::cout << "first key above " << high << ": " << *above << '\n';
    else
        std::cout << "no key above " << high << '\n';
}
