/* vardelo pair: a record of two caller-owned pointers, a key and a value. Deleting a pair
 * releases the record only. */
#ifndef VARDELO_PAIR_H
#define VARDELO_PAIR_H

#include "common.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _pair_t {
    void *key;   /* first member */
    void *value; /* second member */
} _pair_t;

typedef struct _pair_t *pair_t;

VARDELO_API pair_t pair_new(void *key, void *value);
VARDELO_API void pair_delete(pair_t pair);
VARDELO_API void *pair_get_key(pair_t pair);
VARDELO_API void *pair_get_value(pair_t pair);
VARDELO_API void pair_set_key(pair_t pair, void *key);
VARDELO_API void pair_set_value(pair_t pair, void *value);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_PAIR_H */
