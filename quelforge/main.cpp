// The object editor's entry: its one window, then the message loop.
#include <QApplication>

#include "platform/application.h"
#include "quelforge/objectwindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::SetTitle("Quelmarch Object Editor");
    quelforge::CreateObjectWindow();
    return platform::Run();
}
