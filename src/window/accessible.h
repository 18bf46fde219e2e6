// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers see of the program's own controls: a picture is a graphic (a button when
// it acts) named by its state, a double-click field a button whose value is its text, the
// gauge a progress bar.

// Registers the accessibility interfaces of ImageView, ClickLabel and Gauge; the controls call
// it when they are built, before any interface of theirs is asked for. Repeated calls do nothing.
void installAccessibleControls();
