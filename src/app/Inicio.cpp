#include "app/Inicio.h"

#include "app/Instancias.h"
#include "app/Main.h"
#include "platform/Ambiente.h"
#include "platform/AvisoJanela.h"
#include "platform/Dialogos.h"
#include "platform/Fechamento.h"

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

void PrepararInicio(QObject* aplicacao) {
    // Only the main window's own exit ends the program: a feature window closed while the
    // main window is hidden behind it is not the last window of the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // Escape, the close box, the buttons and the program all end a window through its close.
    plataforma::InstalarFechamentoUnico();
    plataforma::InstalarTraducoesQt(aplicacao);
    // The register and the device files live in the user's data folder, made at first start.
    plataforma::CriarPastaPrograma();
}

int ExecutarPrograma(int argc, char** argv) {
    QApplication app(argc, argv);
    plataforma::AvisarJanelasExpostas(&app);
    QApplication::setApplicationName(QStringLiteral("XelorreadTCP/IP"));
    PrepararInicio(&app);
    QApplication::setWindowIcon(QIcon(QDir::current().filePath(QStringLiteral("res/Xelorread.ico"))));
    CriarInstancias();
    FormMain->show();
    const int codigo = app.exec();
    DestruirInstancias();
    return codigo;
}
