// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// On Windows the configurator is a GUI program, so no console opens with its window: what it
// prints before a window exists (--help, --version, a wrong option) goes to the console of the
// program that started it, if there is one, unless its output is sent elsewhere. Nothing
// elsewhere.
void reachParentConsole();
