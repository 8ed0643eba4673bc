/* Scene: the error code and the log stream. */
#include <vardelo/vardelo.h>

#include "tour.h"

/* Makes the same failing call twice, first with no log, so that only vardelo_errno tells of it,
   then between _vardelo_init(stdout) and _vardelo_destroy(). */
void scene_core(void) {
    printf("\n-- errors and the log --\n");
    vardelo_init();

    vardelo_errno = NOT_EXCEPTION;
    vector_get_size(NULL);
    printf("vector_get_size(NULL) with no log attached: errno %d, nothing written\n",
           (int)vardelo_errno);

    printf("with standard output attached as the log:\n");
    _vardelo_init(stdout);
    vector_get_size(NULL);
    _vardelo_destroy();

    vardelo_finish();
}
