// The hostile-argument sweep: the generated cases and the headers they come from.
#pragma once

namespace sweep {

struct Case {
    const char *function;     // the exported function called
    const char *description;  // the call, as written in the generated source
    void (*run)();
};

struct Header {
    const char *name;   // src/include/<name>.h
    const Case *cases;  // ends with a case whose function is null
};

// Every header's cases, ending with a null name.
extern const Header headers[];

}  // namespace sweep
