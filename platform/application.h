// The application object: title, main window, run loop, pumping messages
// inside an action, and the guard every event handler runs in.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <string>

class QWidget;

namespace platform {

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
// condition() is true. Throws ProgramClosing once the program is closing.
void WaitUntil(const std::function<bool()>& condition);

// True once the main window was closed (or Terminate was called).
bool ProgramClosing();
// The exception thrown out of a wait once the program is closing. The class
// shares its name with the query above, which hides it; use this name (or
// "class ProgramClosing") to throw or catch it.
using ProgramClosingException = class ProgramClosing;
// Asks the program to end: every wait ends with ProgramClosing.
void Terminate();
// Tests: clears the closing flag so one process may run several cases.
void ResetClosingForTests();

// Shows the standard error box for an error text (the platform's own box),
// with a full stop added when the text does not end with one; a DialogScript
// records the text as shown, full stop included.
void ShowErrorBox(const std::string& message);

// Runs an event handler: a platform::Error or other std::exception becomes the
// standard error box, ProgramClosing is swallowed. The one thing let through is
// DialogScript::ScriptMissing (a test's script ran out of answers), so that the
// test fails where it happened instead of showing an error box.
void Guarded(const std::function<void()>& handler);

}  // namespace platform
