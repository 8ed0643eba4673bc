// Version: the release of this shared object as a string, the same VARDELO_VERSION_STRING its
// headers were generated with, so that a program can compare the library it runs with against
// the headers it was compiled with.
#include <vardelo/version.h>

extern "C" {

VARDELO_API const char *vardelo_version(void) {
    return VARDELO_VERSION_STRING;
}

}  // extern "C"
