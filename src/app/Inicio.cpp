#include "app/Inicio.h"

#include "app/Instancias.h"
#include "app/Main.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

namespace {
std::function<void()> ganchoEncerramento;
}

void CriarInstancias() {
    if (FormMain)
        return;
    CriarJanelasDoPrograma();
}

void DestruirInstancias() {
    DestruirJanelasDoPrograma();
}

void EncerrarPrograma() {
    if (ganchoEncerramento) {
        ganchoEncerramento();
        return;
    }
    QCoreApplication::exit(0);
}

void DefinirGanchoEncerramento(std::function<void()> gancho) {
    ganchoEncerramento = std::move(gancho);
}

int ExecutarPrograma(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("XelorreadTCP/IP"));
    QApplication::setWindowIcon(QIcon(QDir::current().filePath(QStringLiteral("res/Xelorread.ico"))));
    CriarInstancias();
    FormMain->show();
    const int codigo = app.exec();
    DestruirInstancias();
    return codigo;
}
