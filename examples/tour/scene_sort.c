/* Scene: sorting a plain array of keys through accessors, searching it, and the two integer
 * sorts. */
#include <vardelo/vardelo.h>

#include "tour.h"

/* The library sees the array only as an untyped pointer, so this getter and the setter below carry
   the element type; both must cast to the same `void **`. */
static void *tour_key_at(void *data, int32_t index) {
    return ((void **)data)[index];
}

static void tour_set_key_at(void *data, int32_t index, void *key) {
    ((void **)data)[index] = key;
}

static void print_keys(void **keys, int32_t size) {
    map(keys, size, tour_key_at, tour_print_key, NULL);
    printf("\n");
}

/* Testing against 0 rather than 1 matters for negative keys: -3 % 2 is -1 in C, which still counts
   as odd here. */
static int32_t tour_is_odd(void *key, void *context) {
    (void)context;
    return TOUR_VALUE(key) % 2 != 0;
}

void scene_sort(void) {
    static const int values[] = {42, 7, 19, 3, 88, 23, 7, 61};
    enum { N = sizeof values / sizeof values[0] };
    /* Each slot holds the number itself in pointer form, so sorting moves plain values and there
       is nothing to free. */
    void *keys[N];
    uint32_t counts[] = {5, 0, 3, 9, 3, 1};
    int32_t numbers[] = {170, 45, 75, 90, 802, 24, 2, 66};
    int32_t i;

    printf("\n-- sorting --\n");
    for (i = 0; i < N; ++i) keys[i] = TOUR_KEY(values[i]);
    printf("input:");
    print_keys(keys, N);
    printf("sorted before? %d\n", (int)is_sorted(keys, N, tour_key_at, tour_compare_ints, NULL));
    quick_sort(keys, N, tour_key_at, tour_set_key_at, tour_compare_ints, NULL);
    printf("quick_sort:");
    print_keys(keys, N);
    /* binary_search relies on the order quick_sort has just made, under the same comparator.
       Sorted, the keys are 3 7 7 19 23 42 61 88, so 23 sits at index 4. */
    printf("sorted after? %d; 23 found at position %d\n",
           (int)is_sorted(keys, N, tour_key_at, tour_compare_ints, NULL),
           (int)binary_search(keys, N, TOUR_KEY(23), tour_key_at, tour_compare_ints, NULL));
    printf("odd keys:");
    filter(keys, N, tour_key_at, tour_is_odd, tour_print_key, NULL, NULL, NULL, NULL);
    printf("\n");

    /* The values here are all below the bound of 10 given as the last argument; a larger value
       would need a larger bound. */
    number_sort(counts, 6, 10);
    printf("number_sort below 10:");
    for (i = 0; i < 6; ++i) printf(" %u", (unsigned)counts[i]);
    /* One digit is not a full sort: 170 and 90 come before 802 and 2, because only the units
       count. */
    radix_sort(numbers, 8, 1);
    printf("\nradix_sort by the last digit:");
    for (i = 0; i < 8; ++i) printf(" %d", (int)numbers[i]);
    /* Three digits cover the largest number, 802, so this call leaves the whole array in numeric
       order. */
    radix_sort(numbers, 8, 3);
    printf("\nradix_sort by three digits:");
    for (i = 0; i < 8; ++i) printf(" %d", (int)numbers[i]);
    printf("\n");
}
