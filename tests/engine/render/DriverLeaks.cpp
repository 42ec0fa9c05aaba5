// Linked into the test programs that open an OpenGL context.
//
// Mesa's EGL keeps a few hundred bytes in globals of libraries that SDL unloads when the
// last GL window closes. Once unloaded, the leak checker sees those blocks as lost and
// cannot name the library they came from, so no suppression can match them. Leak checking
// stays on for render_geometry_test, which covers the CPU side without a context; address
// and undefined-behaviour checks stay on everywhere.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
