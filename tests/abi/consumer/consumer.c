/* A program built against an installed vardelo: it sorts a few keys, and checks that the
 * library it runs with, its headers and its package (CMake or pkg-config, which passes
 * PACKAGE_VERSION) all name the same version. */
#include <stdio.h>
#include <string.h>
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
    if (strcmp(vardelo_version(), VARDELO_VERSION_STRING) != 0 ||
        strcmp(vardelo_version(), PACKAGE_VERSION) != 0) {
        fprintf(stderr, "consumer: library %s, headers %s, package %s\n", vardelo_version(),
                VARDELO_VERSION_STRING, PACKAGE_VERSION);
        return 1;
    }
    printf("consumer: sorted 10 keys with vardelo %s\n", vardelo_version());
    return 0;
}
