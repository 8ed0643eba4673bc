// Storage class of the library's per-thread state: the error code, the handler stack, the
// callback slots of the wrapping tree kinds, the graph clock and the last refusal's message. Each
// thread has its own copy, so containers used by different threads never meet in shared state.
//
// The initial-exec model makes every access one load of the variable's offset from the GOT
// and one %fs-relative access: no __tls_get_addr call, which the default model of a shared
// object would make at each access. (Local-exec, the one-instruction form, is for executables
// only.) The cost is about 320 bytes of the static TLS block (192 of them the message
// buffer of vardelo_last_error), within the 512 bytes glibc reserves by default for libraries
// loaded with dlopen. `constinit` tells every translation
// unit that no dynamic initialisation exists, so no TLS wrapper call is made either.
//
// The whole library is also compiled with -ftls-model=initial-exec, which gives the exported
// variables declared in the public headers the same model inside the library.
#pragma once

#define VD_PER_THREAD constinit thread_local __attribute__((tls_model("initial-exec")))
