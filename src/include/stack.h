/* vardelo stack: a last-in, first-out stack of caller-owned keys kept in a vector whose last
 * slot is the top.
 *
 * The handle type is vardelo_stack_t. glibc's <signal.h> also names a type stack_t; this header
 * declares stack_t as a second name for vardelo_stack_t only where the platform's is absent (it
 * has not been declared before this header) and the caller has not defined VARDELO_NO_STACK_T.
 * Programs that also use <signal.h> include it first and write vardelo_stack_t. */
#ifndef VARDELO_STACK_H
#define VARDELO_STACK_H

#include "common.h"
#include "vector.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _stack_t {
    vector_t data; /* bottom in slot 0, top in the last slot */
} _stack_t;

typedef struct _stack_t *vardelo_stack_t;

#if !defined(__stack_t_defined) && !defined(VARDELO_NO_STACK_T)
typedef vardelo_stack_t stack_t;
#endif

VARDELO_API vardelo_stack_t stack_new(int32_t capacity);
VARDELO_API void stack_delete(vardelo_stack_t s);
VARDELO_API void stack_push(vardelo_stack_t s, void *x);
/* Removes the top key without returning it: read it with stack_top first. */
VARDELO_API void stack_pop(vardelo_stack_t s);
VARDELO_API void *stack_top(vardelo_stack_t s);
VARDELO_API int32_t stack_is_empty(vardelo_stack_t s);
VARDELO_API int32_t stack_is_full(vardelo_stack_t s);
VARDELO_API int32_t stack_get_size(vardelo_stack_t s);
VARDELO_API int32_t stack_get_capacity(vardelo_stack_t s);
VARDELO_API int32_t stack_get_capacity_increment(vardelo_stack_t s);
VARDELO_API void stack_set_capacity_increment(vardelo_stack_t s, int32_t capacity_increment);
/* The stack's vector_t. */
VARDELO_API void *stack_get_internal_representation(vardelo_stack_t s);
/* order -1: bottom to top; order 1: top to bottom. */
VARDELO_API void stack_iterate(vardelo_stack_t s, vardelo_key_handler_fn key_handler, void *context,
                               int32_t order);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_STACK_H */
