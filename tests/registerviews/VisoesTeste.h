// Fixture of the register views' tests: the main window with its data module, the custom
// screen, the two 16-bit views, the utility-format view and the windows they touch, and a
// simulated current device on 127.0.0.2.
#pragma once

#include "support/JanelaPrincipalTeste.h"

#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "minmax/MinMax.h"
#include "motor/dravik.h"
#include "registerviews/Formtelacustomizada1.h"
#include "registerviews/Int16Coravel.h"
#include "registerviews/grandInit16.h"
#include "registerviews/grandUInit16.h"

#include <QByteArray>
#include <QList>
#include <QListWidget>
#include <QPair>

namespace teste {

class VisoesTeste : public JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        PrimeiraAtivacao = 1;
        LoginNormal = 0;
        FormTelaCustom = new TFormTelaCustom();
        FormInt16 = new TFormInt16();
        FormUint16 = new TFormUint16();
        FormInt16Coravel = new TFormInt16Coravel();
        FormMinMax = new TFormMinMax();
        FormDravik = new TFormDravik();
    }

    void TearDown() override {
        for (QDialog* j : std::initializer_list<QDialog*>{FormTelaCustom, FormInt16, FormUint16, FormInt16Coravel,
                                                          FormMinMax, FormDravik})
            j->hide();
        delete FormDravik;
        FormDravik = nullptr;
        delete FormMinMax;
        FormMinMax = nullptr;
        delete FormInt16Coravel;
        FormInt16Coravel = nullptr;
        delete FormUint16;
        FormUint16 = nullptr;
        delete FormInt16;
        FormInt16 = nullptr;
        delete FormTelaCustom;
        FormTelaCustom = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // Function-16 writes the device received: protocol address and data bytes.
    static QList<QPair<int, QByteArray>> Escritas(const Simulador& sim) {
        QList<QPair<int, QByteArray>> e;
        for (const RequisicaoRegistrada& r : sim.Requisicoes())
            if (r.funcao == 16)
                e << qMakePair(int(r.endereco), r.bytes.mid(13, 2 * r.quantidade));
        return e;
    }

    // Input-register reads (function 4) as "first register x count", in order.
    static QStringList LeiturasInput(const Simulador& sim) {
        QStringList l;
        for (const RequisicaoRegistrada& r : sim.Requisicoes())
            if (r.funcao == 4)
                l << QStringLiteral("%1x%2").arg(r.endereco + 30001).arg(r.quantidade);
        return l;
    }

    static QStringList Itens(const QListWidget* lista) {
        QStringList t;
        for (int i = 0; i < lista->count(); ++i)
            t << lista->item(i)->text();
        return t;
    }

    // Highlights the entry of item number `numero` ("034").
    static void Escolher(QListWidget* lista, const char* numero) {
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->text().startsWith(QLatin1String(numero))) {
                lista->setCurrentRow(i);
                return;
            }
        ADD_FAILURE() << "no entry " << numero;
    }
};

} // namespace teste
