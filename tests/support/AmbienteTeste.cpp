#include "support/AmbienteTeste.h"

#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/LacoOperador.h"
#include "core/Selecao.h"
#include "core/Senha.h"
#include "platform/Ambiente.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"
#include "platform/TimeoutQuadro.h"
#include "support/DispositivoSimulado.h"
#include "support/Espera.h"
#include "support/Simulador.h"
#include "support/TimeoutsTeste.h"

#include <QTcpSocket>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include <utility>

namespace teste {

void TesteAmbiente::SetUp() {
    ASSERT_TRUE(pasta_.isValid());
    diretorioAnterior_ = QDir::currentPath();
    const QString raiz = pasta_.path();
    plataforma::DefinirPastaPrograma(raiz);
    plataforma::DefinirArquivoRegistro(raiz + QStringLiteral("/registro.ini"));
    plataforma::DefinirArquivoBanco(raiz + QStringLiteral("/Tabelas/FendroTCP.sqlite"));
    plataforma::DefinirGravacaoSincrona(false);
    QDir::setCurrent(raiz);
    // The program's images, as beside a real installation.
    QDir().mkpath(raiz + QStringLiteral("/res"));
    for (const char* nome : {"ulvar1.bmp", "Xelorread.ico"})
        QFile::copy(QStringLiteral(XEL_PASTA_FONTE "/res/") + QLatin1String(nome),
                    raiz + QStringLiteral("/res/") + QLatin1String(nome));
    plataforma::LimparPortasModbus();
    // No test ever reaches a device outside loopback, whatever address a register row holds.
    plataforma::DefinirSomenteLoopback(true);
    plataforma::LimparUdp();
    // Discovery stays on loopback in every test, even one that shows a window by the way:
    // the discard port of 127.0.0.1 unless a test aims it at its responder.
    plataforma::DefinirDestinoUdp(QStringLiteral("127.0.0.1"), 9);
    plataforma::DefinirLocalUdp(QStringLiteral("127.0.0.1"), 0);
    plataforma::DefinirEscalaPausa(0.0);
    // Time-outs as the program arms them: a loaded machine delays loopback replies by
    // hundreds of milliseconds, and a test that is not about a time-out must never see one.
    TimeoutsNominais();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    dialogos_.Limpar();
    anterior_ = plataforma::DialogosDefinidos();
    plataforma::DefinirDialogos(&dialogos_);
    plataforma::ResetarEstado();
    // Real hashes at a test-sized cost: every fixture's fresh register hashes the built-in
    // passwords again, and under the sanitizers a thousand rounds each took about 6 % of the
    // whole suite's processor time.
    DefinirIteracoesHashSenha(32);
    VigiarLacos();
}

// No loop of a test runs this long but a hung one (the suite's longest takes a few seconds under
// the sanitizers on a loaded machine).
constexpr int kPrazoLacoMs = 6 * kPrazoEventoMs;

void TesteAmbiente::VigiarLacos() {
    delete vigiaDeLacos_;
    vigiaDeLacos_ = new QTimer;
    QObject::connect(vigiaDeLacos_, &QTimer::timeout, vigiaDeLacos_,
                     [desde = QElapsedTimer(), avisado = false]() mutable {
        if (!LacoEmAndamento()) {
            desde.invalidate();
            return;
        }
        if (!desde.isValid())
            desde.start();
        if (desde.elapsed() < kPrazoLacoMs)
            return;
        if (!std::exchange(avisado, true))
            ADD_FAILURE() << "um laço de sondagem ficou mais de " << kPrazoLacoMs / 1000
                          << " s na pilha: parado pelo prazo do teste";
        // What every loop of the program looks at to go on; the hooks that kept it busy go.
        EncerrarGanchos();
        PararLacoNaLinha();
        EstadoLeitura = kLeituraSair;
    });
    vigiaDeLacos_->start(250);
}

void TesteAmbiente::TearDown() {
    delete vigiaDeLacos_;
    vigiaDeLacos_ = nullptr;
    EXPECT_EQ(dialogos_.Pendentes(), 0) << "diálogos esperados que não apareceram";
    plataforma::DefinirDialogos(anterior_);
    plataforma::LimparPortasModbus();
    plataforma::LimparUdp();
    QDir::setCurrent(diretorioAnterior_);
    QLocale::setDefault(QLocale::c());
}

void TimeoutsCurtos(int ms) {
    plataforma::DefinirEscalaTimeout(0.0);
    plataforma::DefinirPisoTimeout(ms);
}

void TimeoutsNominais() {
    plataforma::DefinirEscalaTimeout(1.0);
    plataforma::DefinirPisoTimeout(200);
    plataforma::EncurtarTimeoutDe(nullptr, 0);
    SimuladoresComTimeoutCurto().clear();
}

void TimeoutsCurtosSemResposta(std::initializer_list<Simulador*> simuladores, int ms) {
    SimuladoresComTimeoutCurto() = QList<Simulador*>(simuladores);
    plataforma::EncurtarTimeoutDe(
        [](const QByteArray& quadro) {
            const QTcpSocket* s = Conexao().ClientSocket;
            const QString par = s->peerAddress().toString();
            for (Simulador* sim : SimuladoresComTimeoutCurto()) {
                if (sim->Endereco() == par && sim->Porta() == s->peerPort())
                    return sim->DeixaSemResposta(quadro);
            }
            return false;
        },
        ms);
}

QString TesteAmbiente::Caminho(const QString& relativo) const {
    return relativo.isEmpty() ? pasta_.path() : pasta_.filePath(relativo);
}

void TesteAmbiente::LimparEntreCasos(std::initializer_list<Simulador*> simuladores, unsigned limpar) {
    EXPECT_EQ(dialogos_.Pendentes(), 0) << "diálogos esperados que não apareceram";
    if (limpar & kFecharSocket)
        Conexao().ClientSocket->abort();
    if (limpar & kEsvaziarCadastro) {
        ASSERT_NE(DataModule1, nullptr);
        plataforma::TTabela* t = DataModule1->Tablemedidor;
        while (!t->IsEmpty())
            ASSERT_TRUE(t->Delete());
    }
    for (Simulador* s : simuladores)
        s->LimparRequisicoes();
    dialogos_.Limpar();
}

LocaleFixo::LocaleFixo(const QLocale& locale) : anterior_(QLocale()) { QLocale::setDefault(locale); }
LocaleFixo::~LocaleFixo() { QLocale::setDefault(anterior_); }

} // namespace teste
