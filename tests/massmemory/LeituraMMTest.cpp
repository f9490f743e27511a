// The mass-memory reading window end to end against the device simulator on loopback: the
// columns it shows, the channel refresh, the control-block phase, the record loops with
// their checksums and retries, the resume of an interrupted download, stop and close.
#include "BlocoControleTeste.h"
#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "core/Exportacao.h"
#include "core/DispositivoAtual.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/RegrasModelo.h"
#include "core/Selecao.h"
#include "deviceview/ConfiguracaoMM.h"
#include "deviceview/EstadoDispositivo.h"
#include "massmemory/DownloadMM.h"
#include "massmemory/LeituraMM.h"
#include "platform/BarraStatus.h"
#include "platform/Grade.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <bit>
#include <utility>
#include <vector>

namespace {

using teste::Controle;
using teste::Falha;
using teste::Simulador;

constexpr uint8_t kUnidade = 1;
constexpr int kSerie = 4321;
const QString kPerguntaRetomar = QStringLiteral("Deseja continuar o processo de onde parou?");
const QString kSemFio = QStringLiteral("wifi demora significativamente mais");
const QString kBlocoControle = QStringLiteral("Erro ao ler bloco de controle!");

// A record of C values of W bytes: stamp and values from `semente`, then its checksum
// (wrong by one when `certo` is false).
QByteArray Registro(int canais, int largura, int semente, bool certo = true) {
    QByteArray r;
    // Five stamp bytes come before the values. Three channels of three bytes give 14 bytes, the
    // checksum makes 15 and the padding 16, that is eight registers.
    for (int i = 0; i < 5 + canais * largura; ++i)
        r.append(char(semente + i));
    // Summed before the append, so the checksum covers the stamp and the values but not itself.
    const uint8_t soma = ChecksumMM(reinterpret_cast<const uint8_t*>(r.constData()), static_cast<int>(r.size()));
    r.append(char(certo ? soma : soma + 1));
    // Registers hold two bytes, so an odd length needs a filler. It follows the checksum and takes
    // no part in the sum.
    if (r.size() % 2)
        r.append('\0');
    return r;
}

// Ten bytes, high byte first: two for the block count, one for the channels, three for the total,
// two for the first block and two for the records per block. Controle242(2, 3, 5, 2, 4) gives 00
// 02 03 00 00 05 00 02 00 04.
QByteArray Controle242(int blocos, int canais, int total, int primeiro, int porBloco) {
    QByteArray b;
    b.append(char(blocos >> 8)).append(char(blocos)).append(char(canais));
    b.append(char(total >> 16)).append(char(total >> 8)).append(char(total));
    b.append(char(primeiro >> 8)).append(char(primeiro)).append(char(porBloco >> 8)).append(char(porBloco));
    return b;
}

class LeituraMM : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        // The reading window is created after the base set-up and deleted before the base
        // tear-down, so it lives wholly inside the environment that the base class provides.
        JanelaPrincipalTeste::SetUp();
        FormLerMM = new TFormLerMM();
    }
    void TearDown() override {
        delete FormLerMM;
        // The window is reached through a global pointer, which must not keep the address of the
        // deleted object.
        FormLerMM = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // Tests that loop over several models empty simuladores_ at the end of a case, so each case
    // must call this again and take a new reference.
    Simulador& Preparar(int modelo, int versao = 0, int firmware = 0) {
        return SimuladoAtual(kUnidade, kSerie, modelo, versao, firmware, QStringLiteral("Painel 3"));
    }

    // Model 146/148 memory: `blocos` files of `porBloco` records from block `primeiro`.
    static void MemoriaClassica(Simulador& sim, int blocos, int porBloco, int total, int primeiro, int canais = 3,
                                const std::vector<int>& contagens = {}) {
        // The announced total is independent of what the blocks hold. That lets a test stop a
        // download early (total 1, three records) or announce more than exists (total 9, three
        // records).
        sim.DefinirInputBytes(kUnidade, 30257, Controle(blocos, canais, total, primeiro));
        for (int b = 0; b < blocos; ++b) {
            // A non-empty list of counts replaces porBloco and must have an entry for each block,
            // as the access is unchecked.
            const int n = contagens.empty() ? porBloco : contagens[static_cast<size_t>(b)];
            sim.DefinirInput(kUnidade, 30261 + b, static_cast<uint16_t>(n));
            // The seed 16 * b + r gives neighbouring records different bytes: record 1 of block 2
            // starts at 33. Blocks with more than 16 records would begin to repeat the seeds of
            // the next block.
            for (int r = 0; r < n; ++r)
                sim.DefinirRegistroInteiro(kUnidade, static_cast<uint16_t>(b), static_cast<uint16_t>(r),
                                           Registro(canais, 3, 16 * b + r));
        }
    }

    TStringGrid* Grade() const { return FormLerMM->StringGrid; }
    // The checksum is the last column, whose index depends on how many channels are shown, so it
    // is worked out at each call.
    QString Cs(int linha) const { return Grade()->Cells(Grade()->ColCount() - 1, linha); }

    // (file, record) of every record read (function 20), the probe of record 0 of file 0
    // included.
    static std::vector<std::pair<int, int>> Lidos(const Simulador& sim) {
        // In a Modbus TCP request for function 20 the file number is in bytes 10 and 11 and the
        // record number in 12 and 13, high byte first. The casts to uint8_t keep a byte of 0x80 or
        // more from turning negative.
        std::vector<std::pair<int, int>> r;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 20)
                r.emplace_back(uint8_t(q.bytes[10]) << 8 | uint8_t(q.bytes[11]),
                               uint8_t(q.bytes[12]) << 8 | uint8_t(q.bytes[13]));
        return r;
    }
    // A register of 0 counts every request of the function, which suits function 7, as that one
    // carries no address.
    static int Pedidos(const Simulador& sim, uint8_t funcao, int registro) {
        int n = 0;
        // The leading digit of the register number names its table and the address on the wire
        // counts from zero: 30257 becomes 257 - 1 = 256.
        for (const auto& q : sim.Requisicoes())
            n += q.funcao == funcao && (registro == 0 || q.endereco == registro % 10000 - 1);
        return n;
    }
};

using Lista = std::vector<std::pair<int, int>>;

// A record whose checksum stays wrong is read three times, then kept in the grid with "ERRO", and
// the download goes on to the next one.
TEST_F(LeituraMM, RegistroComChecksumErradoLidoTresVezes) {
    Simulador& sim = Preparar(146);
    MemoriaClassica(sim, 1, 2, 2, 0);
    // Replaces the good record 0 that MemoriaClassica has just stored, so this line must come
    // after it.
    sim.DefinirRegistroInteiro(kUnidade, 0, 0, Registro(3, 3, 7, false));
    FormLerMM->FormShow();
    // Cleared after the window is shown, so the list below holds the download's requests alone.
    sim.LimparRequisicoes();
    FormLerMM->SpeedButtonLerClick();

    EXPECT_EQ(Lidos(sim), (Lista{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}}));   // probe, three reads, next
    EXPECT_EQ(Grade()->RowCount(), 3);
    EXPECT_EQ(Cs(1), QStringLiteral("ERRO"));
    EXPECT_EQ(Cs(2), QStringLiteral("OK"));
    EXPECT_EQ(Grade()->Cells(0, 1), QStringLiteral("1"));
    EXPECT_EQ(Grade()->Cells(0, 2), QStringLiteral("2"));
    // The bad record counts in the total as well.
    EXPECT_EQ(FormLerMM->StatusBar->Texto(1), QStringLiteral("Total: 2"));
    EXPECT_EQ(dialogos_.Bips(), 1);   // the end of the download
    // From here on the window must be back at rest: flag down, button enabled, normal cursor,
    // gauge gone and red light on.
    EXPECT_FALSE(LeituraMMEmCurso);
    EXPECT_TRUE(FormLerMM->SpeedButtonLer->isEnabled());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    EXPECT_FALSE(FormLerMM->StatusBar->GaugeNaTela());
    EXPECT_TRUE(FormLerMM->StatusBar->LedVermelhoAceso());
}

TEST_F(LeituraMM, UmaLinhaNaoPerguntaMaisPerguntaENaoCorta) {
    Simulador& sim = Preparar(146);
    // The block holds three records but the total says one, so the download must stop at the
    // total.
    MemoriaClassica(sim, 1, 3, 1, 0);
    FormLerMM->FormShow();
    FormLerMM->SpeedButtonLerClick();
    FormLerMM->SpeedButtonLerClick();   // one data row is no resume point
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    // A freshly shown grid also has two rows, the titles and a blank one, so this count cannot
    // tell an interrupted download from a new grid.
    EXPECT_EQ(Grade()->RowCount(), 2);

    // With three records in the grid the next click has something to resume, and the question
    // appears.
    MemoriaClassica(sim, 1, 3, 3, 0);
    FormLerMM->SpeedButtonLerClick();
    ASSERT_EQ(Grade()->RowCount(), 4);

    // "No" cuts the grid to row 1 before anything is read: the one record goes there.
    MemoriaClassica(sim, 1, 3, 1, 0);
    // The answer is queued before the click, because the dialog opens and is answered while the
    // click is still running.
    dialogos_.EsperarMensagem(plataforma::BotaoNao, kPerguntaRetomar);
    sim.LimparRequisicoes();
    FormLerMM->SpeedButtonLerClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().value(0).icone, plataforma::Icone::Aviso);
    EXPECT_EQ(Grade()->RowCount(), 2);
    EXPECT_EQ(Grade()->Cells(0, 1), QStringLiteral("1"));
    // The first entry is the probe and the second the record itself: answering "No" starts again
    // at block 0, record 0.
    EXPECT_EQ(Lidos(sim), (Lista{{0, 0}, {0, 0}}));
}

TEST_F(LeituraMM, RetomaNoBlocoSeguinteEDaAVolta) {
    Simulador& sim = Preparar(146);
    // Three blocks of three with block 1 first, so the reading order is 1, 2, 0.
    MemoriaClassica(sim, 3, 3, 9, 1);
    FormLerMM->FormShow();
    Grade()->SetRowCount(5);   // four rows of an interrupted download
    dialogos_.EsperarMensagem(plataforma::BotaoSim, kPerguntaRetomar);
    sim.LimparRequisicoes();
    FormLerMM->SpeedButtonLerClick();

    // The four rows shown are the three of block 1 and the first of block 2, so after the probe
    // reading resumes at block 2, record 1. It then wraps round to block 0 for the last three.
    EXPECT_EQ(Lidos(sim), (Lista{{0, 0}, {2, 1}, {2, 2}, {0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(Pedidos(sim, 4, 30262), 1);   // the scan: block 1, then block 2
    EXPECT_EQ(Pedidos(sim, 4, 30263), 1);
    EXPECT_EQ(Pedidos(sim, 4, 30261), 1);   // entering block 0
    // Title row, four earlier rows and five new ones.
    EXPECT_EQ(Grade()->RowCount(), 10);
    // The numbering goes on from the rows already there instead of starting again at 1.
    EXPECT_EQ(Grade()->Cells(0, 5), QStringLiteral("5"));
    EXPECT_EQ(Grade()->Cells(0, 9), QStringLiteral("9"));
    EXPECT_EQ(Cs(9), QStringLiteral("OK"));
}

TEST_F(LeituraMM, RetomadaAlemDoQueOsBlocosGuardamTerminaComBip) {
    Simulador& sim = Preparar(146);
    // Three blocks hold three records (one empty), the grid shows five, the total says nine.
    MemoriaClassica(sim, 3, 0, 9, 0, 3, {1, 0, 2});
    FormLerMM->FormShow();
    // Title row plus five records, two more than the blocks hold, so the scan can find no place to
    // resume.
    Grade()->SetRowCount(6);
    dialogos_.EsperarMensagem(plataforma::BotaoSim, kPerguntaRetomar);
    sim.LimparRequisicoes();
    FormLerMM->SpeedButtonLerClick();
    EXPECT_EQ(Lidos(sim), (Lista{{0, 0}}));   // the probe only
    // Three count reads for three blocks: the scan makes one turn and gives up. Without that limit
    // it would circle for ever, as the sum of the counts never reaches five.
    EXPECT_EQ(Pedidos(sim, 4, 30261) + Pedidos(sim, 4, 30262) + Pedidos(sim, 4, 30263), 3);
    EXPECT_EQ(dialogos_.Bips(), 1);
    EXPECT_FALSE(LeituraMMEmCurso);

    // A fresh walk stops after one turn too, passing the empty block over.
    LimparEntreCasos({&sim});
    // Showing the window cuts the grid back to a blank row, so the following click starts afresh
    // and asks nothing.
    FormLerMM->FormShow();
    FormLerMM->SpeedButtonLerClick();
    EXPECT_EQ(Lidos(sim), (Lista{{0, 0}, {0, 0}, {2, 0}, {2, 1}}));
    // Title row and the three existing records, although nine were announced.
    EXPECT_EQ(Grade()->RowCount(), 4);
    EXPECT_EQ(dialogos_.Bips(), 1);
}

TEST_F(LeituraMM, Modelo128RecomecaDoPrimeiro) {
    Simulador& sim = Preparar(128);
    QByteArray controle;
    // This model announces its total low byte first: 02 00 is two records. The two bytes after it
    // enter the checksum as well: 02 + 00 + 55 + 66 = BD in hexadecimal.
    controle.append(char(2)).append(char(0)).append(char(0x55)).append(char(0x66));
    controle.append(char(ChecksumMM(reinterpret_cast<const uint8_t*>(controle.constData()), 4))).append('\0');
    sim.DefinirInputBytes(kUnidade, 30257, controle);
    // Records of this model are read from input registers, one register number for each record,
    // and not as file records with function 20.
    sim.DefinirInputInteiro(kUnidade, 30258, Registro(6, 3, 1));
    sim.DefinirInputInteiro(kUnidade, 30259, Registro(6, 3, 2, false));
    FormLerMM->FormShow();
    Grade()->SetRowCount(5);
    dialogos_.EsperarMensagem(plataforma::BotaoSim, kPerguntaRetomar);
    sim.LimparRequisicoes();
    FormLerMM->SpeedButtonLerClick();
    // Comparing the whole list shows that the question was the only message, even though record 2
    // keeps a wrong checksum.
    EXPECT_EQ(dialogos_.TextosMensagens(), QStringList{kPerguntaRetomar});

    // Despite the answer "Yes" the first record is read again. The second is tried three times
    // because its checksum never fits.
    EXPECT_EQ(Pedidos(sim, 4, 30258), 1);
    EXPECT_EQ(Pedidos(sim, 4, 30259), 3);
    // The five rows set by hand shrink to the titles and the two records of this download.
    EXPECT_EQ(Grade()->RowCount(), 3);
    EXPECT_EQ(Grade()->Cells(0, 1), QStringLiteral("1"));
    EXPECT_EQ(Cs(1), QStringLiteral("OK"));
    EXPECT_EQ(Cs(2), QStringLiteral("ERRO"));
}

TEST_F(LeituraMM, Modelo128ChecksumDoControleErradoTresVezes) {
    Simulador& sim = Preparar(128);
    // The four data bytes sum to 02 but the checksum byte is 00, so each attempt to read the block
    // fails the test.
    sim.DefinirInputBytes(kUnidade, 30257, QByteArray::fromHex("020000000000"));
    FormLerMM->FormShow();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de leitura!\n\nLimpe a memória de massa."));
    sim.LimparRequisicoes();
    FormLerMM->SpeedButtonLerClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(Pedidos(sim, 4, 30257), 3);
    // After the third bad checksum the download ends without asking for the status or for a
    // record.
    EXPECT_EQ(Pedidos(sim, 7, 0) + Pedidos(sim, 4, 30258), 0);
    EXPECT_FALSE(LeituraMMEmCurso);
}

TEST_F(LeituraMM, MemoriaVaziaEStatus) {
    struct Caso {
        int total;
        uint8_t status;
        bool vazia;
        const char* painel;
    };
    // The top bit of the status alone decides the text: 0x80 reports a failure, while 0x7F, with
    // all the other bits set, is still "OK".
    const Caso casos[] = {
        {0, 0x80, true, "STATUS: Memória com falha"},
        {0, 0x00, true, "STATUS: Memória OK"},
        {1, 0x80, false, "STATUS: Memória com falha"},
        {1, 0x7F, false, "STATUS: Memória OK"},
    };
    Simulador& sim = Preparar(160);
    for (const Caso& c : casos) {
        // Packs both inputs into one number for the failure message: total 1 with status 0x7F
        // shows as 1127.
        SCOPED_TRACE(c.total * 1000 + c.status);
        LimparEntreCasos({&sim});
        // The analysers keep the control block at 33931. It fills four registers here, so the
        // record count of block 0 follows at 33935.
        sim.DefinirInputBytes(kUnidade, 33931, Controle(1, 3, c.total, 0));
        sim.DefinirInput(kUnidade, 33935, 1);
        sim.DefinirRegistroInteiro(kUnidade, 0, 0, Registro(3, 3, 40));
        sim.DefinirStatusExcecao(kUnidade, c.status);
        FormLerMM->FormShow();
        if (c.vazia)
            dialogos_.EsperarMensagem(plataforma::BotaoOk,
                                      QStringLiteral("Memória de massa vazia!\n\nAguarde intervalo de armazenamento."));
        FormLerMM->SpeedButtonLerClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        if (c.vazia) {
            EXPECT_EQ(dialogos_.Mostrados().value(0).icone, plataforma::Icone::Informacao);
            EXPECT_EQ(dialogos_.Mostrados().value(0).titulo, QStringLiteral("Atenção"));
        }
        // The memory status is shown even when the memory is empty and no record follows.
        EXPECT_EQ(FormLerMM->StatusBar->Texto(0), QString::fromUtf8(c.painel));
        // An empty memory leaves row 1 blank; otherwise the single record fills it.
        EXPECT_EQ(Cs(1), c.vazia ? QString() : QStringLiteral("OK"));
        EXPECT_EQ(dialogos_.Bips(), 1);
        EXPECT_FALSE(LeituraMMEmCurso);
    }
}

TEST_F(LeituraMM, Excecao8NaSondaTresVezes) {
    Simulador& sim = Preparar(146);
    MemoriaClassica(sim, 1, 2, 2, 0);
    // Refuses function 20 with exception 8 for the whole of the first part; -1 sets no limit,
    // whereas the second part below gives a number of refusals.
    sim.DefinirFalha(Falha::Excecao, 8, -1, 20);
    FormLerMM->FormShow();
    // Exception 8 reaches the user as code -9.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Código -9: ILEGAL_OPERATION!"));
    sim.LimparRequisicoes();
    FormLerMM->SpeedButtonLerClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // Three passes, each a first control-block read and a probe; no second read, no record.
    EXPECT_EQ(Pedidos(sim, 4, 30257), 3);
    // The number of probes is left open, as the request layer may repeat a refused request. What
    // matters is that each one asks for file 0, record 0.
    for (const auto& lido : Lidos(sim))
        EXPECT_EQ(lido, std::make_pair(0, 0));
    EXPECT_EQ(Pedidos(sim, 7, 0), 0);
    EXPECT_EQ(Grade()->Cells(0, 1), QString());
    EXPECT_FALSE(LeituraMMEmCurso);

    // One refusal only: the next pass goes on.
    LimparEntreCasos({&sim});
    // Six refusals use up the tries of a single probe, so the first pass fails and the second
    // finds the device answering.
    sim.DefinirFalha(Falha::Excecao, 8, 6, 20);
    FormLerMM->FormShow();
    FormLerMM->SpeedButtonLerClick();
    EXPECT_EQ(Grade()->RowCount(), 3);
    EXPECT_EQ(Cs(2), QStringLiteral("OK"));
}

TEST_F(LeituraMM, BlocoDeControleRecusado) {
    struct Caso {
        const char* nome;
        int modelo, firmware;
        bool falhaLeitura;
        QByteArray controle;
        int registro;
    };
    // Two limits are tested: at most 50 channels, and a first block below the block count, since
    // blocks are numbered from 0. With three blocks, 3 is therefore already out of range.
    const Caso casos[] = {
        {"242-250, primeira leitura falha", 243, 10, true, Controle242(1, 3, 1, 0, 1), 33931},
        {"242-250, C acima de 50", 248, 10, false, Controle242(1, 200, 1, 0, 1), 33931},
        {"146, C = 200", 146, 0, false, Controle(1, 200, 1, 0), 30257},
        {"176, C = 51", 176, 70, false, Controle(1, 51, 1, 0), 33931},
        // Records announced in a block the device does not have.
        {"176, primeiro bloco 190 de 131", 176, 70, false, Controle(131, 2, 5, 190), 33931},
        {"146, primeiro bloco 3 de 3", 146, 0, false, Controle(3, 2, 5, 3), 30257},
        {"243, primeiro bloco 2 de 2", 243, 10, false, Controle242(2, 3, 5, 2, 4), 33931},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Preparar(c.modelo, 0, c.firmware);
        sim.DefinirInputBytes(kUnidade, c.registro, c.controle);
        // Makes the read of the control block itself fail; the stored content then plays no part.
        if (c.falhaLeitura)
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 4, c.registro);
        FormLerMM->FormShow();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, kBlocoControle);
        sim.LimparRequisicoes();
        FormLerMM->SpeedButtonLerClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        EXPECT_EQ(dialogos_.Mostrados().value(0).titulo, QStringLiteral("Erro"));
        EXPECT_EQ(dialogos_.Mostrados().value(0).icone, plataforma::Icone::Erro);
        // Not even the probe is sent: the block is judged before any file record is requested.
        EXPECT_TRUE(Lidos(sim).empty());
        EXPECT_FALSE(LeituraMMEmCurso);
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        LimparEntreCasos({&sim}, kFecharSocket | kEsvaziarCadastro);
        // Each case runs against a device of its own, so the old one goes once its socket and
        // register row are cleared. The reference `sim` must not be used after this line.
        simuladores_.clear();
    }
}

TEST_F(LeituraMM, PerguntaSemFioSoQuandoOEnderecoConfere) {
    struct Caso {
        const char* nome;
        int modelo, firmware;
        bool confere;
        bool falha;
        bool pergunta;
    };
    // The question needs three things at once: a model and firmware that have it, a successful
    // read of 43111 and an address equal to the current one. For the 176 the firmware limit is 66.
    const Caso casos[] = {
        {"243, endereço igual", 243, 10, true, false, true},
        {"176 fw 66, endereço igual", 176, 66, true, false, true},
        {"176 fw 65: não pergunta", 176, 65, true, false, false},
        {"243, endereço diferente", 243, 10, false, false, false},
        {"243, leitura falha", 243, 10, true, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Preparar(c.modelo, 0, c.firmware);
        // 127.0.0.2 with byte 3 first: registers hold bytes 2 0 | 0 127.
        sim.DefinirHoldingBytes(kUnidade, 43111, QByteArray::fromHex(c.confere ? "0200007F" : "0300007F"));
        // A failed address read counts as no match: no question and no error message, and the
        // download continues.
        if (c.falha)
            sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 43111);
        FormLerMM->FormShow();
        // No records are prepared, so a download that gets past this point ends with the
        // empty-memory message. That message is how the test recognises that the question was
        // skipped.
        if (c.pergunta)
            dialogos_.EsperarMensagem(plataforma::BotaoNao, kSemFio);
        else
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória de massa vazia!"));
        sim.LimparRequisicoes();
        FormLerMM->SpeedButtonLerClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        // Answering "No" ends the download before the control block is read, so that read appears
        // exactly in the cases without a question.
        EXPECT_EQ(Pedidos(sim, 4, 33931) > 0, !c.pergunta);
        if (c.pergunta) {
            EXPECT_EQ(dialogos_.Mostrados().value(0).icone, plataforma::Icone::Aviso);
            EXPECT_EQ(dialogos_.Mostrados().value(0).botoes, plataforma::BotaoSim | plataforma::BotaoNao);
        }
        EXPECT_FALSE(LeituraMMEmCurso);
        LimparEntreCasos({&sim}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
}

TEST_F(LeituraMM, CanaisDoModelo160TitulamAProximaExibicao) {
    Simulador& sim = Preparar(160);
    // The interval comes first, then ten channel codes. 0xFFFF in slot 3 ends the list, so the
    // codes after it must leave slots 3 to 10 unnamed although 10, 12 and the others are valid by
    // themselves.
    const uint16_t palavras[] = {900, 2, 4, 0xFFFF, 10, 12, 14, 16, 18, 20, 22};
    for (int i = 0; i < 11; ++i)
        sim.DefinirHolding(kUnidade, 42101 + i, palavras[i]);
    FormLerMM->FormShow();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória de massa vazia!"));
    FormLerMM->SpeedButtonLerClick();
    EXPECT_EQ(FormLerMM->EditIA->text(), QStringLiteral("900"));
    // The memory is empty, yet the names are there: the channel refresh does not depend on finding
    // records.
    EXPECT_EQ(NomesCanaisMM[1].Nome, QStringLiteral("U"));
    EXPECT_EQ(NomesCanaisMM[2].Nome, QStringLiteral("UFF 1-2"));
    for (int i = 3; i <= 10; ++i)
        EXPECT_TRUE(NomesCanaisMM[i].Nome.isEmpty()) << i;
    EXPECT_EQ(principal::DicaCanalMM(1), QStringLiteral("U: Tensão Trifásica (V)"));
    // An ended slot keeps the description "0" that the code lookup gives for an unnamed channel.
    EXPECT_EQ(principal::DicaCanalMM(3), QStringLiteral("0"));

    // The columns are built when the window is shown, so the refreshed names appear only now:
    // three fixed columns, two channels and the checksum.
    FormLerMM->FormShow();
    EXPECT_EQ(Grade()->ColCount(), 6);
    EXPECT_EQ(Grade()->Cells(3, 0), QStringLiteral("U"));
    EXPECT_EQ(Grade()->Cells(4, 0), QStringLiteral("UFF 1-2"));
    EXPECT_EQ(Grade()->Cells(5, 0), QStringLiteral("CS"));
    // The column under the mouse shows its slot's description in panel 0.
    FormLerMM->StringGridMouseMove(Grade()->columnViewportPosition(4) + 2, 5);
    // Column 4 belongs to slot 2 (column - 2), whose code 4 is the voltage between phases 1 and 2.
    EXPECT_EQ(FormLerMM->StatusBar->Texto(0), QStringLiteral("U12: Tensão Fase-Fase 1-2 (V)"));
}

TEST_F(LeituraMM, LeiauteDaConfiguracaoPorModelo) {
    struct Caso {
        const char* nome;
        int modelo, firmware;
        bool bancoB;
        int registro, registros;
        QByteArray dados;
        const char* intervalo;
        const char* slot1;
    };
    // Byte order is the point here. The second bank and model 128 send the interval low byte
    // first, so 84 03 is 0x0384 = 900. Model 146 reads the same bytes high byte first, 0x8403 =
    // 33795. Likewise 22 00 in the second bank is code 34, shown as P.
    const Caso casos[] = {
        {"176 fw 70", 176, 70, false, 42101, 21, QByteArray::fromHex("0384" "0002"), "900", "U"},
        {"176 fw 50, segundo banco", 176, 50, true, 43421, 11, QByteArray::fromHex("8403" "2200"), "900", "P"},
        {"176 fw 50 sem os recursos", 176, 50, false, 42101, 11, QByteArray::fromHex("0384" "0022"), "900", "P"},
        {"128", 128, 0, false, 40257, 4, QByteArray::fromHex("8403" "02"), "900", "U"},
        {"146", 146, 0, false, 40257, 6, QByteArray::fromHex("8403" "04"), "33795", "I"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Preparar(c.modelo, 0, c.firmware);
        { auto atual_ = teste::Atual(); atual_->Recursos[0] = atual_->Recursos[11] = c.bancoB; }
        sim.DefinirHoldingBytes(kUnidade, c.registro, c.dados);
        FormLerMM->FormShow();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Memória de massa vazia!"));
        if (c.modelo == 128) {
            // Model 128 verifies its control block. Four zero bytes sum to 0, so the checksum 00
            // fits and the total of 0 leads to the empty-memory message instead of a checksum
            // error.
            QByteArray controle = QByteArray::fromHex("00000000");
            controle.append('\0').append('\0');
            sim.DefinirInputBytes(kUnidade, 30257, controle);
        }
        sim.LimparRequisicoes();
        FormLerMM->SpeedButtonLerClick();
        EXPECT_EQ(dialogos_.Pendentes(), 0);
        // The configuration read (after the wireless check's 43111, where there is one).
        int leituras = 0;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 3 && q.endereco != 43111 - 40001) {
                EXPECT_EQ(q.endereco, c.registro - 40001);
                EXPECT_EQ(q.quantidade, c.registros);
                ++leituras;
            }
        // The checks inside the loop would pass if no configuration were read at all; this count
        // rules that out and also excludes a second read.
        EXPECT_EQ(leituras, 1);
        EXPECT_EQ(FormLerMM->EditIA->text(), QString::fromLatin1(c.intervalo));
        EXPECT_EQ(NomesCanaisMM[1].Nome, QString::fromLatin1(c.slot1));
        EXPECT_EQ(NumCanaisMM, c.firmware >= 66 ? 20 : 10);
        LimparEntreCasos({&sim}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
}

TEST_F(LeituraMM, ColunasDoMotorEValoresSobOProprioSlot) {
    Simulador& sim = Preparar(148, 1, 10);
    // Naming slot 2 alone shows that model, version and firmware are not enough: the three motor
    // columns also need a name in slot 1.
    NomesCanaisMM[2].Nome = QStringLiteral("U");
    FormLerMM->FormShow();
    EXPECT_EQ(Grade()->Cells(3, 0), QString());   // no motor columns without slot 1's name
    EXPECT_EQ(Grade()->Cells(4, 0), QStringLiteral("U"));
    NomesCanaisMM[1].Nome = QStringLiteral("Dravik");
    FormLerMM->FormShow();
    EXPECT_EQ(Grade()->Cells(3, 0), QStringLiteral("Erro Dravik"));
    // The same channel that stood in column 4 now starts at 6, behind the three motor columns.
    EXPECT_EQ(Grade()->Cells(6, 0), QStringLiteral("U"));

    // Model 148 with code 100 (no name) in slot 10: the ten values keep columns 3 to 12.
    LimparEntreCasos({&sim}, kFecharSocket | kEsvaziarCadastro);
    simuladores_.clear();
    // Version 0 has no motor module, so the columns follow the general rule.
    Simulador& outro = Preparar(148, 0, 10);
    // Two interval bytes, then one byte for each channel: codes 2, 4 and so on up to 18 for slots
    // 1 to 9, and 100 for slot 10.
    QByteArray config = QByteArray::fromHex("000F");
    for (int slot = 1; slot <= 9; ++slot)
        config.append(char(2 * slot));
    config.append(char(100));
    outro.DefinirHoldingBytes(kUnidade, 40257, config);
    MemoriaClassica(outro, 1, 1, 1, 0, 10);
    FormLerMM->FormShow();
    FormLerMM->SpeedButtonLerClick();   // the names are refreshed for the next showing
    FormLerMM->FormShow();
    // Slot 10 has no name, so the grid ends after slot 9: 3 + 9 + 1 columns.
    EXPECT_EQ(Grade()->ColCount(), 13);
    EXPECT_EQ(Grade()->Cells(11, 0), QStringLiteral("U2"));   // slot 9, code 18
    FormLerMM->SpeedButtonLerClick();
    // The records carry ten values, one more than the named columns. The download widens the grid
    // and moves the checksum to column 13; otherwise the tenth value would land in the checksum
    // column.
    EXPECT_EQ(Grade()->ColCount(), 14);
    EXPECT_EQ(Grade()->Cells(12, 0), QString());
    EXPECT_EQ(Grade()->Cells(13, 0), QStringLiteral("CS"));
    EXPECT_EQ(Grade()->Cells(13, 1), QStringLiteral("OK"));
    for (int col = 3; col <= 12; ++col)
        EXPECT_FALSE(Grade()->Cells(col, 1).isEmpty()) << col;
}

using teste::QuandoChegarem;

TEST_F(LeituraMM, PararSoDevolveOsBotoesQuandoODownloadVolta) {
    Simulador& sim = Preparar(146);
    MemoriaClassica(sim, 2, 1, 2, 0);
    FormLerMM->FormShow();
    sim.LimparRequisicoes();
    // Requests: configuration, control block, probe, control block, status, count of block 0,
    // record 0, count of block 1 (held while the stop is pressed).
    sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, 30262);
    bool durante = false;
    // The action runs when the eighth request arrives, while SpeedButtonLerClick below has not
    // returned yet. This reproduces a user pressing buttons in the middle of a download.
    QuandoChegarem(sim, 8, [&] {
        FormLerMM->SpeedButtonPararClick();
        // The stop is only a request at this moment. The gauge goes and the red light comes on at
        // once, but the button stays disabled and both busy signs stay set until the download loop
        // has returned.
        durante = !FormLerMM->SpeedButtonLer->isEnabled() && LeituraMMEmCurso && FormLerMM->Baixando() &&
                  !FormLerMM->StatusBar->GaugeNaTela() && FormLerMM->StatusBar->LedVermelhoAceso();
        FormLerMM->FormKeyDown(Qt::Key_Control);
        FormLerMM->FormKeyDown(Qt::Key_R);   // no second download inside the first
        // The reply to the count of block 1 is held until here. Without the release the download
        // would go on waiting for it.
        sim.LiberarRetida();
    });
    FormLerMM->SpeedButtonLerClick();
    EXPECT_TRUE(durante);
    EXPECT_FALSE(FormLerMM->Baixando());
    EXPECT_TRUE(FormLerMM->SpeedButtonLer->isEnabled());
    EXPECT_FALSE(LeituraMMEmCurso);
    EXPECT_EQ(Grade()->Cells(0, 1), QStringLiteral("1"));
    // The record read before the stop stays, and the one in block 1 is never requested.
    EXPECT_EQ(Grade()->RowCount(), 2);
    // One probe and one record also show that Ctrl+R during the download did not start another.
    EXPECT_EQ(Lidos(sim), (Lista{{0, 0}, {0, 0}}));
}

TEST_F(LeituraMM, FecharDuranteODownloadFechaQuandoEleVolta) {
    Simulador& sim = Preparar(146);
    MemoriaClassica(sim, 2, 1, 2, 0);
    // Uses show() rather than a direct FormShow(), because the test needs a window that is really
    // visible to see when it closes.
    FormLerMM->show();
    sim.LimparRequisicoes();
    sim.DefinirFalhaNoEndereco(Falha::Reter, 0, 1, 4, 30262);
    bool abertaDurante = false;
    QuandoChegarem(sim, 8, [&] {
        FormLerMM->SpeedButtonFecharClick();
        // Still open right after the click: closing must wait, since the download running further
        // up the call stack still uses the window.
        abertaDurante = FormLerMM->isVisible();
        sim.LiberarRetida();
    });
    FormLerMM->SpeedButtonLerClick();
    EXPECT_TRUE(abertaDurante);
    EXPECT_FALSE(FormLerMM->isVisible());
    // The record that arrived before the close remains in the grid.
    EXPECT_EQ(Grade()->RowCount(), 2);
    // The closed download leaves state 1, the value that Ctrl+S must not set while nothing is
    // running.
    EXPECT_EQ(EstadoLeitura, 1);
}

TEST_F(LeituraMM, TeclasComCtrl) {
    Simulador& sim = Preparar(146);
    MemoriaClassica(sim, 1, 1, 1, 0);
    FormLerMM->FormShow();
    FormLerMM->FormKeyDown(Qt::Key_R);   // without Ctrl: nothing
    EXPECT_EQ(Grade()->Cells(0, 1), QString());
    // Key events arrive one at a time, so the window remembers Ctrl in a flag and tests it when
    // the letter comes.
    FormLerMM->FormKeyDown(Qt::Key_Control);
    FormLerMM->FormKeyDown(Qt::Key_S);   // idle: nothing
    EXPECT_NE(EstadoLeitura, 1);
    FormLerMM->FormKeyDown(Qt::Key_R);
    EXPECT_EQ(Cs(1), QStringLiteral("OK"));
    // The end of the download cleared the Ctrl flag: only a new Ctrl key-down sets it.
    EXPECT_FALSE(CtrlPressionadoMM);
    // Blanks the block number so that a new download would show by filling it again. With one data
    // row no resume question could interfere.
    Grade()->SetCells(0, 1, QString());
    FormLerMM->FormKeyDown(Qt::Key_R);
    EXPECT_EQ(Grade()->Cells(0, 1), QString());
}

TEST_F(LeituraMM, ExibicaoCopiaOCabecalhoDaJanelaPrincipal) {
    Preparar(146);
    FormMain->EditIA->setText(QStringLiteral("15"));
    FormMain->EditGravacao->setText(QStringLiteral("Contínuo"));
    // Hidden state is copied along with the texts: the reading window must hide its own field and
    // the label beside it.
    FormMain->EditGravacao->hide();
    FormLerMM->FormShow();
    // The serial number is padded with zeros to seven digits.
    EXPECT_EQ(FormLerMM->EditNSerie->text(), QStringLiteral("0004321"));
    EXPECT_EQ(FormLerMM->EditEnd->text(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(FormLerMM->EditDescr->text(), QStringLiteral("Painel 3"));
    EXPECT_EQ(FormLerMM->EditIA->text(), QStringLiteral("15"));
    // isHidden() is used because this window was never shown; isVisible() would be false for the
    // field in either case.
    EXPECT_TRUE(FormLerMM->EditGravacao->isHidden());
    EXPECT_TRUE(FormLerMM->LabelMA->isHidden());
    EXPECT_EQ(FormLerMM->StatusBar->Texto(0), QStringLiteral("STATUS:"));
    EXPECT_EQ(FormLerMM->StatusBar->Texto(1), QStringLiteral("Total:"));
    EXPECT_EQ(Grade()->RowCount(), 2);
    EXPECT_EQ(EnderecoLeituraMM, kUnidade);
    EXPECT_TRUE(FormLerMM->windowTitle().endsWith(QStringLiteral("- Memória de Massa - Leitura")));
    // Showing the field again checks the other direction: a second FormShow must undo the hiding
    // and bring the text across.
    FormMain->EditGravacao->show();
    FormLerMM->FormShow();
    EXPECT_FALSE(FormLerMM->EditGravacao->isHidden());
    EXPECT_EQ(FormLerMM->EditGravacao->text(), QStringLiteral("Contínuo"));
}


// ---- Record decoding.

// A record whose values are given (W = 3: the three upper bytes of each float).
QByteArray RegistroValores(const QByteArray& carimbo, const std::vector<float>& valores, int largura) {
    QByteArray r = carimbo;
    for (float v : valores) {
        // Works on the bit pattern, low byte first. With three bytes the lowest is dropped: 230.5
        // is 0x43668000 and is sent as 80 66 43. A value with bits in that lowest byte would lose
        // precision.
        const uint32_t bits = std::bit_cast<uint32_t>(v);
        if (largura == 4)
            r.append(char(bits));
        r.append(char(bits >> 8)).append(char(bits >> 16)).append(char(bits >> 24));
    }
    r.append(char(ChecksumMM(reinterpret_cast<const uint8_t*>(r.constData()), static_cast<int>(r.size()))));
    if (r.size() % 2)
        r.append('\0');
    return r;
}
const QByteArray kCarimbo = QByteArray::fromHex("3045D29124");   // 31/12/24 12:45:30

TEST_F(LeituraMM, NGUsaOsCodigosLidosNoRefresco) {
    // Fixes the decimal comma, which the expected texts below rely on whatever the machine's own
    // settings are.
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // A model 146 left its G1 = 200 behind; the analyser's own code (3000) scales.
    teste::Atual()->CanaisMM[0] = 200;
    Simulador& sim = Preparar(160);
    // Register 42101 holds the interval, so 42102 and 42103 are the codes of channels 1 and 2.
    sim.DefinirHolding(kUnidade, 42102, 3000);
    sim.DefinirHolding(kUnidade, 42103, 2);
    sim.DefinirInputBytes(kUnidade, 33931, Controle(1, 2, 1, 0));
    sim.DefinirInput(kUnidade, 33935, 1);
    sim.DefinirRegistroInteiro(kUnidade, 0, 0, RegistroValores(kCarimbo, {1234.0f, 230.5f}, 3));
    FormLerMM->FormShow();
    FormLerMM->SpeedButtonLerClick();
    EXPECT_EQ(Grade()->Cells(1, 1), QStringLiteral("31/12/24"));
    EXPECT_EQ(Grade()->Cells(2, 1), QStringLiteral("12:45:30"));
    // Code 3000 divides by 100, so 1234.0 becomes 12,340. Code 2 in the next column leaves 230.5
    // as it is.
    EXPECT_EQ(Grade()->Cells(3, 1), QStringLiteral("12,340"));
    EXPECT_EQ(Grade()->Cells(4, 1), QStringLiteral("230,500"));
    EXPECT_EQ(Cs(1), QStringLiteral("OK"));
}

TEST_F(LeituraMM, FamiliaPorFirmwareECodigosPorRegistro) {
    teste::LocaleFixo c(QLocale::c());
    struct Caso {
        const char* nome;
        int modelo, firmware, largura, canais;
        int leituras42112, leituras42201;
    };
    // With four-byte values register 42112 is read once for each record, which gives two for the
    // 176. From firmware 67 the 242 does the same with 42201; at 66 that register is left alone.
    const Caso casos[] = {
        {"176 fw 87: 3 bytes", 176, 87, 3, 2, 0, 0},
        {"176 fw 88: 4 bytes", 176, 88, 4, 2, 2, 0},
        // One read of each more by the channel refresh of 242 and 247.
        {"242 fw 66: sem 42201", 242, 66, 4, 8, 3, 0},
        {"242 fw 67: 42201 por registro", 242, 67, 4, 8, 3, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Preparar(c.modelo, 0, c.firmware);
        // The model decides which of the two control-block layouts the simulator must hold.
        const bool serie = ModeloSerie242(c.modelo);
        sim.DefinirInputBytes(kUnidade, 33931, serie ? Controle242(1, c.canais, 2, 0, 2) : Controle(1, c.canais, 2, 0));
        // For the classic layout this is the count of block 0. The 242 layout is five registers
        // long and ends here with its records per block, also 2, so the write changes nothing
        // there.
        sim.DefinirInput(kUnidade, 33935, 2);
        std::vector<float> valores(static_cast<size_t>(c.canais), 2.5f);
        for (int r = 0; r < 2; ++r)
            sim.DefinirRegistroInteiro(kUnidade, 0, static_cast<uint16_t>(r), RegistroValores(kCarimbo, valores, c.largura));
        FormLerMM->FormShow();
        sim.LimparRequisicoes();
        FormLerMM->SpeedButtonLerClick();
        EXPECT_EQ(Pedidos(sim, 3, 42112), c.leituras42112);
        EXPECT_EQ(Pedidos(sim, 3, 42201), c.leituras42201);
        // Checks the second record, so a wrong value width or record size for the firmware would
        // show here.
        EXPECT_EQ(Grade()->Cells(3, 2), QStringLiteral("2.500"));
        EXPECT_EQ(Cs(2), QStringLiteral("OK"));
        LimparEntreCasos({&sim}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
}

TEST_F(LeituraMM, QuatroBytesCodigosDos11Aos20SeguemDeUmRegistroAoOutro) {
    teste::LocaleFixo c(QLocale::c());
    Simulador& sim = Preparar(243, 0, 10);
    sim.DefinirInputBytes(kUnidade, 33931, Controle242(1, 12, 2, 0, 2));
    std::vector<float> valores(12, 0.5f);
    for (int r = 0; r < 2; ++r)
        sim.DefinirRegistroInteiro(kUnidade, 0, static_cast<uint16_t>(r), RegistroValores(kCarimbo, valores, 4));
    sim.DefinirHolding(kUnidade, 42112, 4000);   // channel 11: harmonic, × 100
    sim.DefinirHolding(kUnidade, 42113, 210);    // channel 12: demand, × 1000 below 1
    // The channel refresh (six tries) and the first record's code read (six more) fail: that
    // record's channels 11 and 12 stay unscaled.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, 12, 3, 42112);
    FormLerMM->FormShow();
    FormLerMM->SpeedButtonLerClick();
    // Column 13 is channel 11. The value is still shown when its code could not be read, merely
    // without scaling.
    EXPECT_EQ(Grade()->Cells(13, 1), QStringLiteral("0.500"));
    EXPECT_EQ(Grade()->Cells(14, 1), QStringLiteral("0.500"));
    // The second record reads the codes successfully: 0.5 × 100 = 50 for the harmonic and 0.5 ×
    // 1000 = 500 for the demand.
    EXPECT_EQ(Grade()->Cells(13, 2), QStringLiteral("50.000"));
    EXPECT_EQ(Grade()->Cells(14, 2), QStringLiteral("500.000"));
    EXPECT_EQ(Grade()->Cells(3, 2), QStringLiteral("0.500"));   // channels 1 to 10 unscaled
}

TEST_F(LeituraMM, FalhaDeConversaoMarcaInvalido) {
    teste::LocaleFixo c(QLocale::c());
    // Its only mantissa bit is bit 8, so the value stays a NaN when a three-byte record drops the
    // lowest byte.
    const float kSinal = std::bit_cast<float>(0x7F800100u);   // a signalling NaN
    struct Caso {
        const char* nome;
        int modelo, firmware, canais, largura, falha;
        int primeiroExtra = 0;   // 4-byte: channels after 20 on
    };
    // A `falha` of 0 means that no value is broken: all 25 channels must then appear as plain
    // numbers.
    const Caso casos[] = {
        {"antigo C = 6, canal 3", 146, 0, 6, 3, 3},
        {"4 bytes C = 20, canal 15", 243, 10, 20, 4, 15},
        {"4 bytes C = 25, extras", 243, 34, 25, 4, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Simulador& sim = Preparar(k.modelo, 0, k.firmware);
        std::vector<float> valores;
        // Each channel carries its own number, so a value in the wrong column is noticed at once.
        for (int i = 1; i <= k.canais; ++i)
            valores.push_back(i == k.falha ? kSinal : float(i));
        if (k.modelo == 146) {
            sim.DefinirInputBytes(kUnidade, 30257, Controle(1, k.canais, 1, 0));
            sim.DefinirInput(kUnidade, 30261, 1);
        } else {
            sim.DefinirInputBytes(kUnidade, 33931, Controle242(1, k.canais, 1, 0, 1));
        }
        sim.DefinirRegistroInteiro(kUnidade, 0, 0, RegistroValores(kCarimbo, valores, k.largura));
        FormLerMM->FormShow();
        FormLerMM->SpeedButtonLerClick();
        const int ultima = Grade()->ColCount() - 1;
        EXPECT_EQ(ultima, k.canais + 3);
        for (int ch = 1; ch <= k.canais; ++ch) {
            QString esperado;
            // A broken value marks channels 1 to 10 as "Inválido" together, wherever it stands.
            // Beyond 10, channels before it keep their values and the rest stay blank: with
            // channel 15 broken, 11 to 14 show numbers and 15 to 20 nothing.
            if (k.falha == 0 || (ch <= 10 && k.falha > 0))
                esperado = k.falha ? QStringLiteral("Inválido") : QStringLiteral("%1.000").arg(ch);
            else if (ch < k.falha)
                esperado = QStringLiteral("%1.000").arg(ch);
            EXPECT_EQ(Grade()->Cells(ch + 2, 1), esperado) << "canal " << ch;
        }
        // The checksum covers the bytes and not their meaning, so a record with a value that
        // cannot be converted is still "OK".
        EXPECT_EQ(Cs(1), QStringLiteral("OK"));
        LimparEntreCasos({&sim}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
}

TEST_F(LeituraMM, Modelo128EscalaPelosCodigosDoDispositivo) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        const char* nome;
        QByteArray registro;
        uint8_t codigo3;
        QStringList esperado;   // columns 1 to 9
    };
    // Five stamp bytes and six values of three bytes make 23.
    QByteArray dez = QByteArray(23, '\0');
    // Channel 3 starts at 5 + 2 × 3 = 11. The bytes 00 20 41 are the upper three of 0x41200000,
    // the float 10.0.
    dez[11] = 0x00;
    dez[12] = 0x20;
    dez[13] = 0x41;   // channel 3: 10.0
    dez.append(char(ChecksumMM(reinterpret_cast<const uint8_t*>(dez.constData()), 23)));
    const QString Z = QStringLiteral("0,000");
    // All FF fails the checksum, since 23 × 255 leaves E9 and not FF, but the row is still decoded
    // and shown. All zeros has a valid checksum with an invalid date. Code 202 divides 10.0 by 10,
    // whereas code 150 leaves it unchanged.
    const Caso casos[] = {
        {"FF", QByteArray(24, char(0xFF)), 0, {"ERRO", "ERRO", "NAN", "NAN", "NAN", "NAN", "NAN", "NAN", "ERRO"}},
        {"zeros", QByteArray(24, '\0'), 0, {" INVÁLIDO", "00:00:00", Z, Z, Z, Z, Z, Z, "OK"}},
        {"THD", dez, 202, {" INVÁLIDO", "00:00:00", Z, Z, "1,000", Z, Z, Z, "OK"}},
        {"LSTS", dez, 150, {" INVÁLIDO", "00:00:00", Z, Z, "10,000", Z, Z, Z, "OK"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Simulador& sim = Preparar(128);
        // The interval 0F 00 is 15, low byte first. Six one-byte codes follow, and only the third
        // varies.
        QByteArray config = QByteArray::fromHex("0F00");
        config.append('\0').append('\0').append(char(c.codigo3)).append(QByteArray(3, '\0'));
        sim.DefinirHoldingBytes(kUnidade, 40257, config);
        // One record. The bytes sum to 1, which is the checksum appended next, and a zero fills
        // the last register.
        QByteArray controle = QByteArray::fromHex("01000000");
        controle.append(char(1)).append('\0');
        sim.DefinirInputBytes(kUnidade, 30257, controle);
        sim.DefinirInputInteiro(kUnidade, 30258, c.registro);
        FormLerMM->FormShow();
        FormLerMM->SpeedButtonLerClick();
        QStringList linha;
        // Starts at column 1, leaving out the block number.
        for (int col = 1; col < Grade()->ColCount(); ++col)
            linha << Grade()->Cells(col, 1);
        EXPECT_EQ(linha, c.esperado);
        LimparEntreCasos({&sim}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
}

// ---- Text export.

TEST_F(LeituraMM, ExportaCabecalhoDescricoesEGrade) {
    Simulador& sim = Preparar(161, 48);
    // The tag field is 16 bytes padded with zeros; the export must end at the padding and write
    // just "ABC".
    sim.DefinirHoldingBytes(kUnidade, 43301, QByteArray("ABC") + QByteArray(13, '\0'));
    // With this field hidden the export must leave out its line; the expected text goes from the
    // interval straight to the blank lines.
    FormMain->EditGravacao->hide();
    FormMain->EditIA->setText(QStringLiteral("15"));
    FormLerMM->FormShow();
    ASSERT_EQ(Grade()->ColCount(), 4);
    // Longer than the 15 characters of a column, to show that a title is padded when short but not
    // cut when long.
    Grade()->SetCells(1, 0, QStringLiteral("Título bem comprido"));
    const QString caminho = Caminho(QStringLiteral("mm.txt"));
    dialogos_.EsperarArquivo(caminho);
    FormLerMM->SpeedButtonLerGravarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().value(0).texto,
              QStringLiteral("Text File (*.txt)|*.txt|Comma-Separated Values (*.csv)|*.csv"));
    // The name proposed in the export folder.
    ASSERT_FALSE(DiretorioExportacao.isEmpty());
    EXPECT_EQ(dialogos_.Mostrados().value(0).proposta, QDir(DiretorioExportacao).filePath(QStringLiteral("Memo")));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Cells are padded to 15 characters and separated by semicolons, the checksum column to 5. The
    // blank data row is written too, as spaces.
    const QString esperado = FormLerMM->LabelSerie->text() + QStringLiteral(": 0004321\r\n") +
                             FormLerMM->LabelEndereco->text() + QStringLiteral(": 127.0.0.2\r\n") +
                             QStringLiteral("Descrição TAG: ABC\r\n") + FormLerMM->LabelDescricao->text() +
                             QStringLiteral(": Painel 3\r\n") + FormLerMM->LabelIA->text() +
                             QStringLiteral(": 15\r\n\r\n\r\n") +
                             QStringLiteral("Bloco          ;Título bem comprido;Hora           ;CS   \r\n") +
                             QStringLiteral("               ;               ;               ;     \r\n");
    // The file is Latin-1 with CR LF line ends, so "í" takes a single byte and the comparison is
    // byte for byte.
    EXPECT_EQ(f.readAll(), esperado.toLatin1());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

TEST_F(LeituraMM, ExportaUmaDescricaoPorColunaEAvisaDaFalha) {
    Preparar(146);
    NomesCanaisMM[1].Nome = QStringLiteral("U");
    NomesCanaisMM[2].Nome = QStringLiteral("I");
    principal::DefinirDicaCanalMM(1, QStringLiteral("U: Tensão Trifásica (V)"));
    principal::DefinirDicaCanalMM(2, QStringLiteral("I: Corrente Trifásica (A)"));
    FormMain->EditGravacao->show();
    FormMain->EditGravacao->setText(QStringLiteral("Circular"));
    FormLerMM->FormShow();
    const QString caminho = Caminho(QStringLiteral("mm.csv"));
    dialogos_.EsperarArquivo(caminho);
    FormLerMM->SpeedButtonLerGravarClick();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at LF leaves the CR at the end of each piece, which is why the expected lines
    // below carry it.
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_GE(linhas.size(), 9);
    EXPECT_EQ(linhas[4], (FormLerMM->LabelMA->text() + QStringLiteral(": Circular\r")).toLatin1());
    EXPECT_EQ(linhas[5], QByteArray("\r"));
    EXPECT_EQ(linhas[6], QStringLiteral("U: Tensão Trifásica (V)\r").toLatin1());
    EXPECT_EQ(linhas[7], QStringLiteral("I: Corrente Trifásica (A)\r").toLatin1());
    EXPECT_EQ(linhas[8], QByteArray("\r"));

    dialogos_.Limpar();
    // The folder does not exist, so opening the file fails after the dialog has already returned a
    // path.
    dialogos_.EsperarArquivo(Caminho(QStringLiteral("nao/existe/mm.txt")));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
    FormLerMM->SpeedButtonLerGravarClick();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    // Entry 0 is the file dialog, so the warning is entry 1.
    EXPECT_EQ(dialogos_.Mostrados().value(1).titulo, QStringLiteral("Aviso"));
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    EXPECT_FALSE(LeituraMMEmCurso);
}

// The device is gone when the next download starts: the window says so, shows nothing of
// the earlier download as if it had just been read, and refuses to save an empty grid.
TEST_F(LeituraMM, DispositivoAusenteNaoDeixaRegistroAntigoNemSalva) {
    teste::LocaleFixo c(QLocale::c());
    struct Caso {
        const char* nome;
        int modelo, firmware;
    };
    const Caso casos[] = {{"146: refresco de canais", 146, 0}, {"243: canais do Lumbra", 243, 10}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Simulador& sim = Preparar(k.modelo, 0, k.firmware);
        if (k.modelo == 146) {
            MemoriaClassica(sim, 1, 1, 1, 0);
        } else {
            sim.DefinirInputBytes(kUnidade, 33931, Controle242(1, 2, 1, 0, 1));
            sim.DefinirRegistroInteiro(kUnidade, 0, 0, RegistroValores(kCarimbo, {2.5f, 2.5f}, 4));
        }
        FormLerMM->FormShow();
        FormLerMM->SpeedButtonLerClick();
        // The first download must really fill row 1; otherwise the later check for blank cells
        // would prove nothing.
        ASSERT_EQ(Grade()->Cells(0, 1), QStringLiteral("1"));
        ASSERT_TRUE(dialogos_.Mostrados().isEmpty());

        sim.Parar();
        // No text is given: the assertions below fix the number of dialogs and the error icon, not
        // the wording.
        dialogos_.EsperarMensagem(plataforma::BotaoOk);
        FormLerMM->SpeedButtonLerClick();
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
        EXPECT_EQ(Grade()->RowCount(), 2);
        // Every cell is checked, the block number and checksum included, as a leftover in any of
        // them would pass for new data.
        for (int col = 0; col < Grade()->ColCount(); ++col)
            EXPECT_TRUE(Grade()->Cells(col, 1).isEmpty()) << col;
        // The save button stays enabled, so the refusal has to come from its click handler.
        EXPECT_TRUE(FormLerMM->SpeedButtonLerGravar->isEnabled());

        // Saving is refused: no file dialog, the read error instead.
        LimparEntreCasos({});
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de Leitura!"));
        FormLerMM->SpeedButtonLerGravarClick();
        // A single dialog, the message itself, proves that no file name was asked for.
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
        EXPECT_FALSE(LeituraMMEmCurso);
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        simuladores_.clear();
    }
}

// The device goes away in the middle of a download: the failure is shown, the records read
// before it stay and are the device's, so they can still be saved.
TEST_F(LeituraMM, DispositivoQueSomeNoMeioGuardaOQueFoiLido) {
    Simulador& sim = Preparar(146);
    MemoriaClassica(sim, 1, 3, 3, 0);
    FormLerMM->FormShow();
    sim.LimparRequisicoes();
    // Requests: configuration, control block, probe, control block, status, count of block 0,
    // record 0, record 1 (held while the device goes away).
    sim.DefinirFalhaNoRegistroArquivo(Falha::Reter, 0, 1, 0, 1);
    // The device stops with its answer to the eighth request still held, so record 1 is lost in
    // the middle of the exchange.
    QuandoChegarem(sim, 8, [&sim] { sim.Parar(); });
    dialogos_.EsperarMensagem(plataforma::BotaoOk);
    FormLerMM->SpeedButtonLerClick();
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
    // Title row and record 0: the failed record leaves no half-filled row behind.
    EXPECT_EQ(Grade()->RowCount(), 2);
    EXPECT_EQ(Grade()->Cells(0, 1), QStringLiteral("1"));
    EXPECT_EQ(Cs(1), QStringLiteral("OK"));
    EXPECT_EQ(dialogos_.Bips(), 1);   // the error's, not the end of a download
    EXPECT_FALSE(LeituraMMEmCurso);

    LimparEntreCasos({});
    const QString caminho = Caminho(QStringLiteral("parcial.txt"));
    dialogos_.EsperarArquivo(caminho);
    FormLerMM->SpeedButtonLerGravarClick();
    // The file dialog was reached, so the failed download does not block saving the way an empty
    // grid does.
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_TRUE(QFile::exists(caminho));
}

} // namespace
