#include "platform/windows/application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/screencolormap.h"

namespace platform {

namespace {

std::string g_title;
QPointer<QWidget> g_main_window;
bool g_closing = false;
bool g_quit_hooked = false;

// Closing the main window ends the program. A window that ends the program
// itself (the Form base does, after its own close handler) says so with this
// property, so the flag is not set before that handler ran.
constexpr const char* kHandlesOwnClose = "platformHandlesOwnClose";

class MainWindowWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && watched == g_main_window.data() &&
            !watched->property(kHandlesOwnClose).toBool()) {
            Terminate();
        }
        return false;
    }
};

void HookQuit() {
    if (g_quit_hooked || !QCoreApplication::instance()) return;
    g_quit_hooked = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { g_closing = true; });
}

void WakeEventLoop() {
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

}  // namespace

void ResetApplicationState() {
    g_title.clear();
    // The window itself belongs to its program, whose own reset deletes it.
    g_main_window = nullptr;
    g_closing = false;
}

void SetTitle(const std::string& title) {
    g_title = title;
    if (QCoreApplication::instance()) QCoreApplication::setApplicationName(FromAnsi(title));
}

std::string Title() {
    return g_title;
}

void SetMainWindow(QWidget* window) {
    HookQuit();
    if (g_main_window) return;  // the first one stays the main window
    g_main_window = window;
    if (window) window->installEventFilter(new MainWindowWatcher(window));
    UseScreenColormapForWindows();
}

QWidget* MainWindow() {
    return g_main_window.data();
}

int Run() {
    HookQuit();
    // The program ends when its main window closes, not when its last
    // visible window goes (the title window is hidden while others play).
    QApplication::setQuitOnLastWindowClosed(false);
    if (g_main_window && !g_closing) {
        Guarded([] { g_main_window->show(); });
    }
    if (g_closing) return 0;
    // A quit asked for before the loop started would be forgotten by exec().
    return QCoreApplication::exec();
}

void ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitUntil(const std::function<bool()>& condition) {
    HookQuit();
    for (;;) {
        if (g_closing) throw ProgramClosingException{};
        if (condition()) return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
}

bool ProgramClosing() {
    return g_closing;
}

void Terminate() {
    g_closing = true;
    // exit() ends the loop and nothing else: quit() would first close every
    // other window, running their close handlers as the program ends. With
    // no loop running there is none to end, and Qt would instead end every
    // loop started later at once, a box's included; the flag alone stops
    // the waits and the run.
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(0);
    }
    // A wait blocked on the queue must wake up to see the flag.
    WakeEventLoop();
}

void ShowErrorBox(const std::string& message) {
    // The standard error box ends its text with a full stop.
    if (message.empty() || message.back() == '.') {
        ShowPlainBox(DialogScript::Kind::Error, message);
    } else {
        ShowPlainBox(DialogScript::Kind::Error, message + '.');
    }
}

void Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const ProgramClosingException&) {
        // The program is ending: the action just stops.
    } catch (const DialogScript::ScriptMissing&) {
        // A test's script ran out of answers: let the test fail loudly
        // rather than turn it into an error box it might not check.
        throw;
    } catch (const std::exception& e) {
        ShowErrorBox(e.what());
    } catch (...) {
        ShowErrorBox("Unknown error");
    }
}

}  // namespace platform
