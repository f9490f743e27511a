// Fixture of the example maps of tools/mapas/: the simulator command started with one map, the
// program pointed at it through XELORREAD_PORTA_MODBUS, its device added as a user adds it
// (Dispositivo > Adicionar > Manualmente), then the family's windows opened through the main
// window and checked against what the map holds.
#pragma once

#include "app/Inicio.h"
#include "app/Main.h"
#include "core/Password.h"
#include "core/Selecao.h"
#include "devices/Adicionar.h"
#include "platform/Grade.h"
#include "reading/PomekLer.h"
#include "support/AmbienteTeste.h"
#include "support/ComandoSimulador.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <utility>
#include <vector>

namespace teste {

class MapaExemploTeste : public TesteAmbiente {
protected:
    void TearDown() override {
        DestruirInstancias();
        qunsetenv("XELORREAD_PORTA_MODBUS");
        TesteAmbiente::TearDown();
    }

    // The command with tools/mapas/<mapa> on a free port of 127.0.0.1, and the program after
    // an operator's login, aimed at that port.
    void Iniciar(const QString& mapa) {
        const QString caminho = ComandoSimulador::PastaFontes() + QStringLiteral("/tools/mapas/") + mapa;
        ASSERT_TRUE(QFile::exists(caminho)) << qPrintable(caminho);
        QString erro;
        const uint16_t porta = comando_.Iniciar({QStringLiteral("--endereco"), QStringLiteral("127.0.0.1"),
                                                 QStringLiteral("--porta"), QStringLiteral("0"),
                                                 QStringLiteral("--mapa"), caminho},
                                                &erro);
        ASSERT_NE(porta, 0) << qPrintable(erro);
        IniciarPrograma(porta);
    }

    // The program after an operator's login, aimed at the simulator's port.
    void IniciarPrograma(uint16_t porta) {
        qputenv("XELORREAD_PORTA_MODBUS", QByteArray::number(porta));
        CriarInstancias();
        LoginAceito = 1;
        LoginNormal = 1;
        PrimeiraAtivacao = 1;
        FormMain->show();
    }

    // Dispositivo > Adicionar > Manualmente with the map's serial number and 127.0.0.1.
    void Adicionar(const QString& serie) {
        dialogos_.EsperarModal([serie](QDialog* janela) {
            EXPECT_EQ(janela, FormAdicionar);
            FormAdicionar->EditNSerie->setText(serie);
            FormAdicionar->EditNSerieExit();
            FormAdicionar->EditEnd->setText(QStringLiteral("127.0.0.1"));
            FormAdicionar->BitBtnAdicionar->click();
            return janela->result();
        });
        dialogos_.EsperarMensagem(plataforma::BotaoNao, QStringLiteral("Dispositivo adicionado!"));
        FormMain->MenuDispAdicionar->trigger();
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        ASSERT_EQ(dialogos_.Mostrados().size(), 2) << qPrintable(dialogos_.TextosMensagens().join(QLatin1Char('|')));
        dialogos_.Limpar();
    }

    using Campos = std::vector<std::pair<QLineEdit*, QString>>;

    // In the reading window: communication switched on until every field shows its text (one
    // pass of the loop brings them all), then off; what the fields showed, to be checked
    // with Conferir.
    static Campos Ligar(const std::function<Campos()>& campos) {
        QTimer vigia;
        const QDeadlineTimer prazo(60000);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            bool prontos = true;
            for (const auto& [edit, texto] : campos())
                prontos = prontos && edit->text() == texto;
            if ((prontos || prazo.hasExpired()) && ComunicacaoDesligada == 0) {
                vigia.stop();
                FormPomekLer->BOT_DESLIGADOClick();
            }
        });
        vigia.start(5);
        FormPomekLer->BOT_DESLIGADOClick();
        Campos vistos;
        for (const auto& [edit, texto] : campos())
            vistos.emplace_back(edit, edit->text());
        return vistos;
    }
    static void Conferir(const Campos& vistos, const Campos& esperados) {
        ASSERT_EQ(vistos.size(), esperados.size());
        for (size_t i = 0; i < esperados.size(); ++i)
            EXPECT_EQ(vistos[i].second, esperados[i].second) << esperados[i].first->objectName().toStdString();
    }

    // "Ler" from the main window: one pass of the reading window (Ligar), then `depois` in
    // the reading window, and the window left.
    void UmaPassada(const std::function<Campos()>& campos, const std::function<void()>& depois = {}) {
        Campos vistos;
        dialogos_.EsperarModal([&](QDialog* janela) {
            EXPECT_EQ(janela, FormPomekLer);
            vistos = Ligar(campos);
            if (depois)
                depois();
            EstadoLeitura = kLeituraSair;
            return int(QDialog::Rejected);
        });
        FormMain->BitBtnLerClick();
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        Conferir(vistos, campos());
        dialogos_.Limpar();
    }

    static QStringList Linha(TStringGrid* grade, int linha) {
        QStringList r;
        for (int c = 0; c < grade->ColCount(); ++c)
            r << grade->Cells(c, linha);
        return r;
    }

    // The export file, read whole as ISO-8859-1 text.
    static QString Arquivo(const QString& caminho) {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll());
    }

    ComandoSimulador comando_;
};

} // namespace teste
