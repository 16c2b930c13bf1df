// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a sanitized program under test: a library that the program
// unloads (Mesa's driver, as SDL closes the display) stays mapped to the end,
// so that LeakSanitizer still sees the pointers that its data holds and names
// the library of what it allocated, as the suppressions in tests/lsan.supp
// expect. Unloaded, its blocks would look leaked, from an unknown module.
extern "C" int dlclose(void*) { return 0; }
