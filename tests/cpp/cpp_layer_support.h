// Helpers of the C++ layer's tests: comparators and hashes that throw on request, and a
// fixed-seed generator of operation sequences.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace cpp_layer {

// A countdown shared by the throwing callbacks: the n-th call from arming throws (once);
// 0 means never.
struct countdown {
    static inline long remaining = 0;
    static inline long calls = 0;
    static void arm(long n) {
        remaining = n;
        calls = 0;
    }
    static void disarm() { remaining = 0; }
    static void tick() {
        ++calls;
        if (remaining > 0 && --remaining == 0) throw std::runtime_error("callback failure");
    }
};

// A value that counts its live instances and whose copy constructor ticks the countdown (so
// that a copy can throw at any position): for ownership checks beside the sanitizer's.
struct tracked {
    static inline long live = 0;
    std::string text;
    tracked() { ++live; }
    explicit tracked(std::string t) : text(std::move(t)) { ++live; }
    tracked(const tracked &o) : text(o.text) {
        countdown::tick();
        ++live;
    }
    tracked(tracked &&o) noexcept : text(std::move(o.text)) { ++live; }
    ~tracked() { --live; }
    tracked &operator=(const tracked &) = default;
    bool operator==(const tracked &o) const { return text == o.text; }
    friend tracked operator+(const tracked &a, const tracked &b) { return tracked(a.text + b.text); }
};

template <typename T>
struct throwing_less {
    bool operator()(const T &a, const T &b) const {
        countdown::tick();
        return a < b;
    }
};
template <typename T>
struct throwing_hash {
    std::size_t operator()(const T &v) const {
        countdown::tick();
        return std::hash<T>()(v);
    }
};
template <typename T>
struct throwing_equal {
    bool operator()(const T &a, const T &b) const {
        countdown::tick();
        return a == b;
    }
};

// A stateful order: keys compared by their remainder modulo `modulus`, then by value; the
// state is what makes a stateless comparator wrong.
struct by_remainder {
    int modulus = 7;
    bool operator()(int a, int b) const {
        if (a % modulus != b % modulus) return a % modulus < b % modulus;
        return a < b;
    }
};

enum class op_kind { insert, erase, find };
struct op {
    op_kind kind;
    int key;
};

inline std::vector<op> random_ops(unsigned seed, int count, int key_range) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> key(0, key_range - 1), what(0, 9);
    std::vector<op> ops;
    for (int i = 0; i < count; ++i) {
        const int w = what(rng);
        ops.push_back({w < 5 ? op_kind::insert : w < 8 ? op_kind::erase : op_kind::find, key(rng)});
    }
    return ops;
}

template <typename T>
T make_value(int key);
template <>
inline int make_value<int>(int key) {
    return key;
}
template <>
inline std::string make_value<std::string>(int key) {
    // Long enough to defeat the small-string buffer: each value is its own heap block.
    std::string s = "value-" + std::to_string(key);
    s.resize(40, '.');
    return s;
}
template <>
inline int64_t make_value<int64_t>(int key) {
    return static_cast<int64_t>(key) * 1000003 - 5;
}
template <>
inline double make_value<double>(int key) {
    return key * 0.5 - 3.0;
}

}  // namespace cpp_layer
