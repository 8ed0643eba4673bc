/* Uses the library as a plain C99 program would, through the umbrella header, and names the
 * stack handle by its short name stack_t (no <signal.h> in this program). */
#include <stdio.h>
#include <vardelo/vardelo.h>

static int32_t compare_ints(void *x, void *y, void *context) {
    (void)context;
    return (intptr_t)x < (intptr_t)y ? -1 : (intptr_t)x > (intptr_t)y;
}

#define EXPECT(cond)                                              \
    do {                                                          \
        if (!(cond)) {                                            \
            fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond); \
            return 1;                                             \
        }                                                         \
    } while (0)

int main(void) {
    stack_t s;
    vardelo_stack_t same;
    vector_t v;
    intptr_t i;

    vardelo_init();
    EXPECT(user_handling_functionss != NULL);

    s = stack_new(2);
    same = s;
    for (i = 1; i <= 5; ++i) stack_push(s, (void *)i);
    EXPECT(stack_get_size(same) == 5);
    EXPECT((intptr_t)stack_top(s) == 5);
    stack_delete(s);

    v = vector_new(3);
    for (i = 0; i < 9; ++i) vector_push_back(v, (void *)((i * 7) % 9));
    vector_sort(v, compare_ints, NULL);
    for (i = 0; i < 9; ++i) EXPECT((intptr_t)vector_get_key_at(v, (int32_t)i) == i);
    vector_delete(v);

    vardelo_errno = NOT_EXCEPTION;
    EXPECT(vector_get_size(NULL) == -1 && vardelo_errno == NULL_POINTER);

    vardelo_finish();
    printf("c consumer: ok\n");
    return 0;
}
