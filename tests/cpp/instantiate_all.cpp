// Every container template of the C++ layer, instantiated whole with a carried and an owned
// value type, so that a compile of this file checks each member body.
#include <vardelo/vardelo.hpp>

#include <string>

// Explicit instantiation makes the compiler generate the ordinary members of a class template for
// the given arguments, where normal use generates only those that are called. Nothing here runs:
// the check is that it compiles. Member templates are not covered by this, so they still need a
// caller elsewhere.
template class vardelo::tree_set<int, std::less<int>, vardelo::detail::red_black_kind>;
template class vardelo::tree_set<std::string, std::less<std::string>, vardelo::detail::red_black_kind>;
template class vardelo::tree_set<long, std::less<long>, vardelo::detail::avl_kind>;
template class vardelo::tree_set<std::string, std::less<std::string>, vardelo::detail::avl_kind>;
// A comparator other than std::less catches a body that takes the default order for granted.
template class vardelo::tree_set<int, std::greater<int>, vardelo::detail::treap_kind>;
template class vardelo::tree_set<std::string, std::less<std::string>, vardelo::detail::splay_kind>;
template class vardelo::tree_set<double, std::less<double>, vardelo::detail::scapegoat_kind>;
template class vardelo::tree_set<std::string, std::less<std::string>, vardelo::detail::binary_search_kind>;
template class vardelo::ordered_map<int, int>;
template class vardelo::ordered_map<std::string, std::string>;
template class vardelo::vector<int>;
template class vardelo::vector<std::string>;
template class vardelo::hash_set<int>;
template class vardelo::hash_set<std::string>;
// The empty list checks that the default arguments work together.
template class vardelo::graph<>;
template class vardelo::graph<std::string, double>;
template class vardelo::hash_table<std::string, int>;
template class vardelo::hash_table<int, std::string>;
template class vardelo::list<int>;
template class vardelo::list<std::string>;
template class vardelo::forward_list<int>;
template class vardelo::forward_list<std::string>;
template class vardelo::stack<std::string>;
template class vardelo::queue<std::string>;
template class vardelo::heap<int>;
template class vardelo::heap<std::string, std::greater<std::string>>;
template class vardelo::matrix<double>;
// std::string has + but no *, so an ordinary member that multiplies elements must be constrained
// to compile here.
template class vardelo::matrix<std::string>;
template class vardelo::skip_list_set<int>;
template class vardelo::skip_list_set<std::string>;
template class vardelo::trie_map<int>;
template class vardelo::trie_map<std::string>;
template class vardelo::b_tree_set<int>;
template class vardelo::b_tree_set<std::string>;
template class vardelo::interval_tree<int>;
template class vardelo::interval_tree<std::string>;
// The C++ tree tests use this template with the same two value types.
template class vardelo::general_tree<int>;
template class vardelo::general_tree<std::string>;
template class vardelo::sparse_matrix<double>;
template class vardelo::sparse_matrix<std::string>;
