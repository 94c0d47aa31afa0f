// The window tests run under AddressSanitizer for memory errors but without its leak check: SDL's
// session-bus connection and the software GL driver keep allocations for the life of the process,
// and the driver is unloaded before the report, so its frames cannot even be named. The engine and
// the game are leak-checked by every other test program.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
