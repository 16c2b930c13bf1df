// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded by node.sh before a program of the web build (see there).
delete globalThis.fetch;
