// The map editor's entry: the title, the four windows in their order, then the
// message loop with the main window. The scatter's random generator is never
// seeded.
#include <QApplication>

#include "platform/platformstate.h"
#include "platform/windows/application.h"
#include "quelcarto/editorstate.h"
#include "quelcarto/mapwindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ResetPlatformState();
    quelcarto::ResetEditorState();
    platform::SetTitle("Quelmarch map editor");
    quelcarto::CreateEditorWindows();
    return platform::Run();
}
