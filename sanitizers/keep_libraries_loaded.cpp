// Linked into the sanitizer builds' programs only. A shared library that is unloaded before
// the process ends takes its global variables with it, so the leak checker no longer finds the
// blocks they pointed to and reports them from an "unknown module" that no suppression can
// name (Mesa's driver is unloaded when the X display closes). Keeping every library loaded
// until exit leaves its blocks reachable and its name in any real report.
extern "C" int dlclose(void*) { return 0; }
