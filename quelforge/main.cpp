// The object editor's entry: its one window, then the message loop.
#include <QApplication>

#include "platform/platformstate.h"
#include "platform/windows/application.h"
#include "quelforge/editorstate.h"
#include "quelforge/objectwindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ResetPlatformState();
    quelforge::ResetEditorState();
    platform::SetTitle("Quelmarch Object Editor");
    quelforge::CreateObjectWindow();
    return platform::Run();
}
