// Linked into every program of the ThreadSanitizer build only, with the
// linker's --wrap=pthread_attr_setstack.
//
// The keyboard thread runs on a stack that is part of the program's image,
// sized for the program alone. ThreadSanitizer's runtime needs more stack per
// thread than that, and a stack handed over whole cannot be made larger: the
// thread would fail to start. Here the thread asks for a stack of the same
// size instead, which the runtime then enlarges to what it needs. Where the
// stack lies changes no order of events, which is what this build checks.
#include <pthread.h>

#include <cstddef>

extern "C" int __real_pthread_attr_setstack(pthread_attr_t* attributes, void* stack, std::size_t size);

extern "C" int __wrap_pthread_attr_setstack(pthread_attr_t* attributes, void* /*stack*/, std::size_t size) {
  return pthread_attr_setstacksize(attributes, size);
}
