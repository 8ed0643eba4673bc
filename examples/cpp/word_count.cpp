// Word counter: counts the words of a sample text (or, given "-", of standard input) in
// vardelo::hash_table and prints them by decreasing count, then alphabetically.
//
//     example_cpp_word_count - < some.txt
#include <vardelo/vardelo.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    std::istringstream sample("the cat and the dog and the bird saw the cat");
    std::istream &in = argc > 1 && std::strcmp(argv[1], "-") == 0 ? std::cin : sample;

    vardelo::hash_table<std::string, int> counts;
    for (std::string word; in >> word;) {
        std::erase_if(word, [](unsigned char c) { return !std::isalpha(c); });
        std::ranges::transform(word, word.begin(), [](unsigned char c) { return std::tolower(c); });
        if (!word.empty()) ++counts[word];
    }

    std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
    std::ranges::sort(sorted, [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    for (const auto &[word, count] : sorted) std::cout << count << "  " << word << '\n';
    std::cout << counts.size() << " distinct words\n";
}
