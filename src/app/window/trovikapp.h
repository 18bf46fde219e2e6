// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QApplication>

// The application object: every window carries the program's icon and is tied to its desktop
// entry (task bar, Alt+Tab, software centres); an exception escaping an event handler is shown
// in a message box titled "Trovik" (its text, or "an unexpected error occurred" when it tells
// none) and the program goes on.
class TrovikApplication : public QApplication {
  public:
    TrovikApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
