// The yardstick of the start-up benchmark: the smallest Qt Widgets program that shows a
// dialog (a label and a button), with the same window notice as the program.
#include "platform/AvisoJanela.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    plataforma::AvisarJanelasExpostas(&app);
    QDialog dialogo;
    dialogo.setWindowTitle(QStringLiteral("Diálogo mínimo"));
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addWidget(new QLabel(QStringLiteral("Olá"), &dialogo));
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialogo);
    QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
    layout->addWidget(ok);
    dialogo.show();
    return app.exec();
}
