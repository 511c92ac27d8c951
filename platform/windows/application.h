// The application object: title, main window, run loop, pumping messages
// inside an action, and the guard every event handler runs in.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <string>

#include "platform/core/errors.h"

class QWidget;

namespace platform {

// The application as a program starts: no title, no main window, not
// closing. Part of ResetPlatformState (platform/platformstate.h).
void ResetApplicationState();

// The application title (Windows-1252 text), shown as the caption of the
// message and error boxes.
void SetTitle(const std::string& title);
std::string Title();

// The first window registered is the main window: closing it ends the program.
void SetMainWindow(QWidget* window);
QWidget* MainWindow();

// Shows the main window and runs the message loop until the program closes.
int Run();

// Processes the window messages that are waiting, then returns.
void ProcessMessages();

// Processes window messages, blocking on the event queue between them, until
// condition() is true. Throws ProgramClosingException once the program is
// closing.
void WaitUntil(const std::function<bool()>& condition);

// True once the main window was closed (or Terminate was called). A wait
// then ends with ProgramClosingException (errors.h).
bool ProgramClosing();
// Asks the program to end: every wait ends with ProgramClosingException.
void Terminate();

// Shows the standard error box for an error text (the platform's own box),
// with a full stop added when the text does not end with one; a DialogScript
// records the text as shown, full stop included.
void ShowErrorBox(const std::string& message);

// Runs an event handler: a platform::Error or other std::exception becomes the
// standard error box, ProgramClosingException is swallowed. The one thing let through is
// DialogScript::ScriptMissing (a test's script ran out of answers), so that the
// test fails where it happened instead of showing an error box.
void Guarded(const std::function<void()>& handler);

}  // namespace platform
