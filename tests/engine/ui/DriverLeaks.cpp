// Linked into the UI test program that opens an OpenGL context.
//
// Mesa's EGL leaves allocations in libraries SDL unloads when the last GL window closes,
// and the leak checker can no longer name where they came from, so no suppression can
// match them. Address and undefined-behaviour checks stay on; leak checking stays on for
// ui_layout_test, which covers layout and events without a context.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
