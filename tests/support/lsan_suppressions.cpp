// Built into every program of a sanitized build: fontconfig keeps its
// configuration for the life of the process, which LeakSanitizer would
// otherwise report at every exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
