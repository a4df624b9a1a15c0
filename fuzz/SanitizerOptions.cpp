// The sanitizer's defaults in every fuzz program; options given in the environment still win.
// With the default quarantine of 256 MB each run's frees kept fresh pages coming, a third to a half
// of a run's time in the programs that allocate per input (a scene image's swap, a name list's
// lines). Runs are independent and the programs keep nothing from one input to the next, so a
// quarantine of 16 MB, hundreds of runs' frees, still catches a use after free within a run.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}
