// The monster editor's entry: one window over mondb.dat in the program folder.
#include <QApplication>

#include "platform/platformstate.h"
#include "platform/windows/application.h"
#include "quelbeast/editorstate.h"
#include "quelbeast/monsterwindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ResetPlatformState();
    quelbeast::ResetEditorState();
    platform::SetTitle("Quelmarch Monster Editor");
    quelbeast::CreateMonsterWindow();
    return platform::Run();
}
