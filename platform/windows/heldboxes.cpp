#include "platform/windows/heldboxes.h"

#include <QCoreApplication>
#include <deque>
#include <utility>

#include "platform/files/folderlock.h"

namespace platform {

namespace {

std::deque<std::pair<DialogScript::Kind, std::string>> g_held;

void ShowHeldBoxes() {
    while (!g_held.empty() && !FolderLock::AnyHeld()) {
        const auto [kind, text] = g_held.front();
        g_held.pop_front();
        ShowPlainBox(kind, text);
    }
}

// While a lock is tried the windows go on painting, but no key or click is
// taken: the action that waits has not finished.
void LetWindowsPaint() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

const bool g_installed = [] {
    FolderLock::SetWaitingRoutine(&LetWindowsPaint);
    FolderLock::SetReleasedRoutine(&ShowHeldBoxes);
    return true;
}();

}  // namespace

std::string CutBoxText(const std::string& text) {
    if (text.size() <= kMaxBoxTextLength) return text;
    return text.substr(0, kMaxBoxTextLength - 3) + "...";
}

bool HoldBackBox(DialogScript::Kind kind, const std::string& text) {
    if (!g_installed || !FolderLock::AnyHeld()) return false;
    g_held.emplace_back(kind, text);
    return true;
}

}  // namespace platform
