// Support of the printout tests: the print page, the slot contents as the sheet shows them
// and the page count of a printed PDF.
#pragma once

#include "reports/Relatorio.h"
#include "reports/imprime.h"
#include "support/AmbienteTeste.h"

#include <QByteArray>
#include <QMap>
#include <QRegularExpression>

namespace teste {

// Page objects of a PDF document.
inline int PaginasPdf(const QByteArray& pdf) {
    static const QRegularExpression pagina(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    int n = 0;
    for (auto it = pagina.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++n;
    return n;
}

// What slot `slot` of the configuration page's first sheet prints: each label by its name
// without the block's digit, and "Linha" for the slot's separator line.
inline QMap<QString, QString> SlotImpresso(int slot) {
    QMap<QString, QString> r;
    const QString digito = QString::number(9 - slot);
    for (const relatorio::Controle& c : FormImprime->QuickRep1->ConteudoFolha(1)) {
        if (c.tipo == relatorio::TipoControle::Linha) {
            if (c.nome == QStringLiteral("Linha%1").arg(slot))
                r.insert(QStringLiteral("Linha"), QString());
        } else if (c.tipo == relatorio::TipoControle::Rotulo && c.nome.endsWith(digito)) {
            r.insert(c.nome.chopped(1), c.texto);
        }
    }
    return r;
}

// The print page, created and destroyed around each test.
class PaginaImpressaoTeste : public TesteAmbiente {
protected:
    void SetUp() override {
        TesteAmbiente::SetUp();
        FormImprime = new TFormImprime();
    }
    void TearDown() override {
        delete FormImprime;
        FormImprime = nullptr;
        TesteAmbiente::TearDown();
    }
};

} // namespace teste
