// The README's way of trying the program, end to end: the simulator command started with the
// README's own arguments and the real tools/mapas/medidor-148.txt, the program pointed at it through
// XELORREAD_PORTA_MODBUS, then Dispositivo > Adicionar > Manualmente with the map's serial
// number and 127.0.0.1. The command lines are read from README.md, so the example and this
// test cannot drift apart.
#include "app/MapasExemploTeste.h"
#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "devices/LerEnergia.h"
#include "platform/Tabela.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace {

using teste::ComandoSimulador;

// The lines of the README's "Trying the program without a meter".
struct Readme {
    QString texto;
    QStringList simulador;   // the command's arguments
    QString porta;           // XELORREAD_PORTA_MODBUS of the program's line
};

Readme LerReadme() {
    Readme r;
    QFile arquivo(ComandoSimulador::PastaFontes() + QStringLiteral("/README.md"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return r;
    r.texto = QString::fromUtf8(arquivo.readAll());
    for (QString linha : r.texto.split(QLatin1Char('\n'))) {
        linha = linha.section(QLatin1Char('#'), 0, 0).trimmed();
        if (linha.startsWith(QLatin1String("build/teste/simulador ")) && r.simulador.isEmpty()) {
            if (linha.endsWith(QLatin1Char('&')))
                linha.chop(1);
            r.simulador = linha.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
        } else if (linha.startsWith(QLatin1String("XELORREAD_PORTA_MODBUS=")) && linha.endsWith(QLatin1String(" ./run"))) {
            r.porta = linha.section(QLatin1Char('='), 1).section(QLatin1Char(' '), 0, 0);
        }
    }
    return r;
}

class ExemploReadme : public teste::MapaExemploTeste {
protected:
    QString Campo(const char* nome) {
        return DataModule1->Tablemedidor->FieldByName(QString::fromLatin1(nome)).AsString();
    }
};

TEST_F(ExemploReadme, AdicionaOMedidorDoMapaEMostraSeusValores) {
    const Readme readme = LerReadme();
    ASSERT_FALSE(readme.simulador.isEmpty()) << "README.md sem a linha do simulador";
    // The program's steps as the README gives them.
    for (const char* passo : {"Dispositivo > Adicionar > Manualmente", "série `12345`", "endereço IP `127.0.0.1`"})
        EXPECT_TRUE(readme.texto.contains(QString::fromUtf8(passo))) << passo;

    // The README's command, run from the source folder as the README runs it; only the port
    // becomes a free one, the one the program is then given.
    QStringList argumentos = readme.simulador;
    const qsizetype porta = argumentos.indexOf(QStringLiteral("--porta"));
    ASSERT_GE(porta, 0);
    ASSERT_LT(porta + 1, argumentos.size());
    EXPECT_EQ(argumentos[porta + 1], readme.porta) << "the program must be given the simulator's port";
    EXPECT_EQ(argumentos.mid(argumentos.indexOf(QStringLiteral("--mapa")), 2),
              QStringList({QStringLiteral("--mapa"), QStringLiteral("tools/mapas/medidor-148.txt")}));
    EXPECT_EQ(argumentos.mid(argumentos.indexOf(QStringLiteral("--endereco")), 2),
              QStringList({QStringLiteral("--endereco"), QStringLiteral("127.0.0.1")}));
    argumentos[porta + 1] = QStringLiteral("0");
    QString erro;
    const uint16_t escutando = comando_.Iniciar(argumentos, &erro, ComandoSimulador::PastaFontes());
    ASSERT_NE(escutando, 0) << qPrintable(erro);

    // The program after the login of an operator; the README's steps to add the meter.
    IniciarPrograma(escutando);
    ASSERT_NO_FATAL_FAILURE(Adicionar(QStringLiteral("12345")));

    // The register row.
    plataforma::TTabela* t = DataModule1->Tablemedidor;
    ASSERT_EQ(t->RecordCount(), 1);
    ASSERT_TRUE(t->Locate(QStringLiteral("NSerie"), 12345));
    const struct {
        const char* campo;
        const char* valor;
    } linha[] = {
        {"IPCLIENT", "127.0.0.1"}, {"EndModbus", "1"}, {"Descricao", "QUADRIX_VISTOR_MM_0012345"},
        {"Modelo", "148"}, {"Versao", "1"}, {"Firmware", "23"},
        {"TP", "1"}, {"TC", "200"}, {"KE", "200"}, {"TL", "0"}, {"TI", "15"}, {"IA", "15"},
        {"G1", "206"}, {"G7", "52"}, {"G10", "100"},
    };
    for (const auto& c : linha)
        EXPECT_EQ(Campo(c.campo), QString::fromLatin1(c.valor)) << c.campo;

    // The device panel of the main window.
    const struct {
        QLineEdit* edit;
        const char* texto;
    } painel[] = {
        {FormMain->EditModelo, "QUADRIX VISTOR MM"}, {FormMain->EditSerie, "0012345"},
        {FormMain->EditVersao, "2.3"},               {FormMain->EditEndereco, "127.0.0.1"},
        {FormMain->EditDescricao, "QUADRIX_VISTOR_MM_0012345"},
        {FormMain->EditTPFC, "1,00"},                {FormMain->EditTC, "200,00"},
        {FormMain->EditKE, "200"},                   {FormMain->EditTL, "00"},
        {FormMain->EditTI, "15"},                    {FormMain->EditIA, "15"},
        {FormMain->EditGravacao, "Circular"},
    };
    for (const auto& c : painel) {
        EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.texto)) << c.edit->objectName().toStdString();
        EXPECT_TRUE(c.edit->isVisible()) << c.edit->objectName().toStdString();
    }
    EXPECT_EQ(FormMain->PainelStatus(1), QStringLiteral("Conectado"));

    // The clock and the energies of the map.
    ASSERT_TRUE(FormMain->BitBtnRelogio->isVisible());
    dialogos_.EsperarModal([](QDialog* janela) {
        EXPECT_EQ(janela, FormClock);
        FormClock->LerRelogioDispositivo();
        EXPECT_EQ(FormClock->EditTime->text(), QStringLiteral("14:35:20"));
        EXPECT_EQ(FormClock->EditDate->text(), QStringLiteral("15/06/25"));
        FormClock->BitBtnCancelarClick();
        return int(QDialog::Accepted);
    });
    FormMain->BitBtnRelogio->click();
    LinhasEnergia.clear();
    LerEnergiaDispositivo(nullptr);
    ASSERT_EQ(LinhasEnergia.size(), 2);
    EXPECT_EQ(LinhasEnergia[0].simplified(), QStringLiteral("EA+ 15234,500 kWh EA- 0,000 kWh"));
    EXPECT_EQ(LinhasEnergia[1].simplified(), QStringLiteral("ER+ 3126,250 kVArh ER- 82,500 kVArh"));

    // The command ends as on Ctrl+C, having printed what it received.
    EXPECT_EQ(comando_.Terminar(), 0);
    EXPECT_TRUE(comando_.Saida().contains("função 0x11")) << comando_.Saida().constData();
}

} // namespace
