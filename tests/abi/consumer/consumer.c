/* A program built against an installed vardelo. */
#include <stdio.h>
#include <vardelo/vardelo.h>

static int32_t compare_ints(void *x, void *y, void *context) {
    (void)context;
    return (int32_t)((intptr_t)x - (intptr_t)y);
}

int main(void) {
    vector_t v = vector_new(4);
    intptr_t i;
    for (i = 10; i > 0; --i) vector_push_back(v, (void *)i);
    vector_sort(v, compare_ints, NULL);
    if (vector_get_size(v) != 10 || (intptr_t)vector_get_key_at(v, 0) != 1) return 1;
    vector_delete(v);
    printf("consumer: sorted 10 keys\n");
    return 0;
}
