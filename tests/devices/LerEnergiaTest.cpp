// The energy window end to end: the main window's command, the page of boxes filled from
// simulated devices on 127.0.0.x, navigation, the pauses between devices and the ways the
// window closes.
#include "LacoJanelaTeste.h"

#include "core/DispositivoAtual.h"
#include "platform/Tempo.h"

#include <QKeyEvent>
#include <QMutex>
#include <QPushButton>
#include <QToolButton>
#include <cstring>

namespace {

using teste::Falha;
using teste::RequisicaoRegistrada;

// Four floats as a device sends them: least significant byte first, or most significant
// byte first (a device whose float-order register says so).
QByteArray Floats(std::initializer_list<float> valores, bool msbPrimeiro = false) {
    QByteArray b;
    for (float v : valores) {
        char p[4];
        std::memcpy(p, &v, 4);
        for (int i = 0; i < 4; ++i)
            b.append(msbPrimeiro ? p[3 - i] : p[i]);
    }
    return b;
}

int Leituras(const teste::Simulador& sim, uint16_t endereco) {
    int n = 0;
    for (const RequisicaoRegistrada& r : sim.Requisicoes())
        n += r.funcao == 4 && r.endereco == endereco;
    return n;
}

QString PrimeiraLinha(const QString& texto) { return texto.section(QLatin1Char('\n'), 0, 0); }

class LerEnergia : public teste::LacoJanelaTeste {};

TEST_F(LerEnergia, PaginaComValoresErroEDispositivoInalcancavel) {
    auto& a = Dispositivo(2, 1, 11, 1);
    a.DefinirInputBytes(1, 30053, Floats({1234.5f, 12.25f, 0.0f, 0.5f}));
    // Model 176: its own unit id, energies from 30201, floats in the order of 42901.
    auto& b = Dispositivo(3, 5, 22, 176);
    b.DefinirHolding(5, 42901, 0x0123);
    b.DefinirInputBytes(5, 30201, Floats({2500000.0f, 3.0f, 7.5f, 1000.0f}, true));
    auto& c = Dispositivo(4, 1, 33, 1);
    c.DefinirFalha(Falha::Excecao, 2, -1, 4);
    Cadastrar({11, a.Endereco(), 1, 0, 0, 1, QStringLiteral("Entrada")});
    Cadastrar({22, b.Endereco(), 176, 0, 0, 5, QStringLiteral("Caldeira")});
    Cadastrar({33, c.Endereco(), 1, 0, 0, 1, QStringLiteral("Bomba")});
    Cadastrar({44, Inalcancavel(5), 1, 0, 0, 1, QStringLiteral("Desligado")});
    // The main window's socket is on another device than the first of the page.
    Clicar(2);
    ASSERT_TRUE(SocketAtivo());
    DefinirUltimoIP(a.Endereco());
    // A page kept from a longer register starts within this one.
    PrimeiroDispositivoPagina = 10;

    bool navegou = false;
    bool fechou = false;
    Rodar([] { FormMain->BitBtnLerEnergiaClick(); },
          [&] {
              if (fechou)
                  return;
              ASSERT_TRUE(FormLerEnergia->isVisible());
              EXPECT_FALSE(FormMain->isVisible());
              // Every device shown, then the first one read again: the loop went round.
              if (Leituras(a, 52) < 2 || Quadro(4).isEmpty())
                  return;
              if (!navegou) {
                  // Four devices fit one page: every move is refused.
                  for (QToolButton* botao : {FormLerEnergia->SpeedButtonPrimeiro, FormLerEnergia->SpeedButtonAnterior,
                                             FormLerEnergia->SpeedButtonProximo, FormLerEnergia->SpeedButtonUltimo})
                      botao->click();
                  EXPECT_EQ(dialogos_.Bips(), 4);
                  EXPECT_EQ(PrimeiroDispositivoPagina, 0);
                  navegou = true;
              }
              fechou = true;
              FormLerEnergia->BitBtnFechar->click();
          });

    EXPECT_EQ(Quadro(1), QStringLiteral("127.0.0.2\nEntrada\n"
                                        "EA+ 1234,500 kWh   EA-    0,000 kWh  \n"
                                        "ER+   12,250 kVArh ER-    0,500 kVArh"));
    EXPECT_EQ(Quadro(2), QStringLiteral("127.0.0.3\nCaldeira\n"
                                        "EA+ 2500,000 MWh   EA-    7,500 kWh  \n"
                                        "ER+    3,000 kVArh ER- 1000,000 kVArh"));
    EXPECT_EQ(Quadro(3), QStringLiteral("127.0.0.4\nBomba\nERRO DE COMUNICAÇÃO"));
    EXPECT_EQ(Quadro(4), QStringLiteral("127.0.0.5\nDesligado"));
    EXPECT_EQ(Quadro(5), QString());

    // Back in the main window on the current device, the one clicked before, however the
    // loop went from device to device.
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_FALSE(FormLerEnergia->isVisible());
    EXPECT_TRUE(FormMain->isVisible());
    EXPECT_EQ(IPAtual, c.Endereco());
    EXPECT_EQ(NSerieAtual, 33);
    EXPECT_EQ(Medidor()->FieldByName(QStringLiteral("NSerie")).AsInteger(), 33);
    EXPECT_TRUE(SocketAtivo());
}

TEST_F(LerEnergia, OrdemDosFloatsDeCadaDispositivo) {
    // Two devices of model 144, sub-model 255: firmware 24 tells its float order in 40301
    // (most significant byte first), firmware 23 has no such register and sends its floats
    // least significant byte first. Each is read in its own order, whichever is current.
    auto& novo = Dispositivo(2, 1, 11, 144, 255, 24);
    novo.DefinirHolding(1, 40301, 0x0123);
    novo.DefinirInputBytes(1, 30053, Floats({1234.5f, 12.25f, 0.0f, 0.5f}, true));
    auto& antigo = Dispositivo(3, 1, 22, 144, 255, 23);
    antigo.DefinirInputBytes(1, 30053, Floats({2.0f, 3.0f, 7.5f, 1000.0f}));
    Cadastrar({11, novo.Endereco(), 144, 255, 24, 1, QStringLiteral("Novo")});
    Cadastrar({22, antigo.Endereco(), 144, 255, 23, 1, QStringLiteral("Antigo")});
    DefinirUltimoIP(novo.Endereco());
    const auto LeiturasOrdem = [](const teste::Simulador& sim) {
        int n = 0;
        for (const RequisicaoRegistrada& r : sim.Requisicoes())
            n += r.funcao == 3 && r.endereco == 300;
        return n;
    };

    for (int atual : {0, 1}) {
        SCOPED_TRACE(atual == 0 ? "firmware 24 atual" : "firmware 23 atual");
        Clicar(atual);
        novo.LimparRequisicoes();
        antigo.LimparRequisicoes();
        bool fechou = false;
        Rodar([] { FormMain->BitBtnLerEnergiaClick(); },
              [&] {
                  // Both shown, then the first read again: each device read at least once.
                  if (fechou || Leituras(novo, 52) < 2 || Quadro(2).isEmpty())
                      return;
                  fechou = true;
                  FormLerEnergia->BitBtnFechar->click();
              });
        ASSERT_TRUE(fechou);
        EXPECT_EQ(Quadro(1), QStringLiteral("127.0.0.2\nNovo\n"
                                            "EA+ 1234,500 kWh   EA-    0,000 kWh  \n"
                                            "ER+   12,250 kVArh ER-    0,500 kVArh"));
        EXPECT_EQ(Quadro(2), QStringLiteral("127.0.0.3\nAntigo\n"
                                            "EA+    2,000 kWh   EA-    7,500 kWh  \n"
                                            "ER+    3,000 kVArh ER- 1000,000 kVArh"));
        EXPECT_GE(LeiturasOrdem(novo), 1);
        EXPECT_EQ(LeiturasOrdem(antigo), 0);
        LimparEntreCasos({&novo, &antigo}, kFecharSocket);
    }
}

TEST_F(LerEnergia, NavegacaoCom30DispositivosEPaginaMantidaEntreAberturas) {
    auto& primeiro = Dispositivo(2, 1, 1, 1);
    Cadastrar({1, primeiro.Endereco(), 1, 0, 0, 1, QStringLiteral("D1")});
    QStringList ips{primeiro.Endereco()};
    for (int i = 2; i <= 30; ++i) {
        ips << Inalcancavel(10 + i);
        Cadastrar({i, ips.back(), 1, 0, 0, 1, QStringLiteral("D%1").arg(i)});
    }
    Clicar(0);
    DefinirUltimoIP(primeiro.Endereco());
    // Box n of the page whose first device is `inicio` (1-based) shows device inicio + n - 1.
    const auto Pagina = [&](int inicio) {
        return PrimeiraLinha(Quadro(1)) == ips[inicio - 1] && PrimeiraLinha(Quadro(24)) == ips[inicio + 22];
    };
    const auto Tecla = [](QEvent::Type tipo, int tecla, Qt::KeyboardModifiers mod) {
        QKeyEvent evento(tipo, tecla, mod);
        QCoreApplication::sendEvent(FormLerEnergia->Memo(5), &evento);
    };

    int passo = 0;
    Rodar([] { FormMain->BitBtnLerEnergiaClick(); },
          [&] {
              switch (passo) {
              case 0:
                  if (!Pagina(1))
                      return;
                  FormLerEnergia->SpeedButtonPrimeiro->click();
                  FormLerEnergia->SpeedButtonAnterior->click();
                  EXPECT_EQ(dialogos_.Bips(), 2);
                  FormLerEnergia->SpeedButtonUltimo->click();
                  EXPECT_EQ(PrimeiroDispositivoPagina, 6);
                  // The boxes are emptied at once; the new page starts in box 1.
                  for (int n = 1; n <= TFormLerEnergia::kQuadros; ++n)
                      EXPECT_EQ(Quadro(n), QString()) << n;
                  ++passo;
                  return;
              case 1:
                  if (!Pagina(7))
                      return;
                  FormLerEnergia->SpeedButtonProximo->click();
                  EXPECT_EQ(dialogos_.Bips(), 3);
                  FormLerEnergia->SpeedButtonAnterior->click();
                  EXPECT_EQ(PrimeiroDispositivoPagina, 5);
                  ++passo;
                  return;
              case 2:
                  if (!Pagina(6))
                      return;
                  // The window sees the keys before the box that has them; letters act only
                  // while Ctrl is held.
                  Tecla(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
                  Tecla(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier);
                  EXPECT_EQ(PrimeiroDispositivoPagina, 5);
                  Tecla(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
                  Tecla(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
                  Tecla(QEvent::KeyRelease, Qt::Key_B, Qt::ControlModifier);
                  Tecla(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
                  EXPECT_EQ(PrimeiroDispositivoPagina, 4);
                  Tecla(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier);
                  EXPECT_EQ(PrimeiroDispositivoPagina, 4);
                  ++passo;
                  return;
              default:
                  if (Pagina(5))
                      FormLerEnergia->BitBtnFechar->click();
              }
          });
    EXPECT_EQ(passo, 3);

    // The page survives closing: the next opening starts on it.
    EXPECT_EQ(PrimeiroDispositivoPagina, 4);
    QString primeiraCaixa;
    Rodar([] { FormMain->BitBtnLerEnergiaClick(); },
          [&] {
              if (Quadro(1).isEmpty())
                  return;
              primeiraCaixa = PrimeiraLinha(Quadro(1));
              FormLerEnergia->BitBtnFechar->click();
          });
    EXPECT_EQ(primeiraCaixa, ips[4]);
}

TEST_F(LerEnergia, PausaDepoisDoModelo176EMaiorQueDepoisDosOutros) {
    // The energy reads, device by device, in the order they arrived.
    QMutex trava;
    QList<int> chegadas;
    const auto Observar = [&](int qual) {
        return [&, qual](const RequisicaoRegistrada& r) {
            if (r.funcao != 4)
                return;
            QMutexLocker bloqueio(&trava);
            chegadas.append(qual);
        };
    };
    auto& a = Dispositivo(2, 5, 176, 176, 0, 0, Observar(0));
    a.DefinirHolding(5, 42901, 0x3210);
    auto& b = Dispositivo(3, 1, 1, 1, 0, 0, Observar(1));
    Cadastrar({176, a.Endereco(), 176, 0, 0, 5});
    Cadastrar({1, b.Endereco(), 1, 0, 0, 1});

    const auto Chegadas = [&] {
        QMutexLocker bloqueio(&trava);
        return chegadas;
    };
    // Each pause step the loop asks for, with the reads done before it and whether the
    // window was closed by then.
    struct Passo {
        int lidas;
        bool fechado;
    };
    QList<Passo> passos;
    bool fechado = false;
    plataforma::ObservarPausas([&](int ms) {
        if (ms == 60)
            passos.append({int(Chegadas().size()), fechado});
    });
    // Real (scaled) steps, so that the window can be closed in the middle of a pause.
    plataforma::DefinirEscalaPausa(0.2);
    bool limpo = false;
    Rodar(
        [&] {
            FormLerEnergia->show();
            EstadoLeitura = kLeituraEmLaco;
            LerEnergiaTodos(FormLerEnergia);
        },
        [&] {
            // Once the second device was read, box 1 is emptied here: when it fills again,
            // the 176 has been read a second time and its pause runs. Close then.
            const int lidas = int(Chegadas().size());
            if (!limpo && lidas >= 2) {
                FormLerEnergia->Memo(1)->clear();
                limpo = true;
            } else if (limpo && !fechado && lidas >= 3 && !Quadro(1).isEmpty()) {
                fechado = true;
                FormLerEnergia->BitBtnFechar->click();
            }
        });
    plataforma::DefinirEscalaPausa(0);
    plataforma::ObservarPausas(nullptr);

    const auto c = Chegadas();
    ASSERT_GE(c.size(), 3);
    ASSERT_EQ(c[0], 0);
    ASSERT_EQ(c[1], 1);
    ASSERT_EQ(c[2], 0);
    const auto Passos = [&passos](int lidas, bool depoisDeFechar) {
        int n = 0;
        for (const Passo& p : passos)
            n += p.lidas == lidas && p.fechado == depoisDeFechar;
        return n;
    };
    // From one device's read to the next one's: the pause after the 176 holds 26 steps of
    // 60 ms, the one after another model 2.
    EXPECT_EQ(Passos(1, false), 26);
    EXPECT_EQ(Passos(2, false), 2);
    // Closing cuts the pause short: no step after it, fewer than 26 before.
    ASSERT_TRUE(fechado);
    EXPECT_LT(Passos(3, false), 26);
    EXPECT_EQ(Passos(3, true), 0);
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
}

TEST_F(LerEnergia, QualquerFechamentoParaOLaco) {
    struct Caso {
        const char* nome;
        std::function<void()> fechar;
    };
    QWidget outra;
    const Caso casos[] = {
        {"Fechar", [] { FormLerEnergia->BitBtnFechar->click(); }},
        {"Esc",
         [] {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(FormLerEnergia, &esc);
         }},
        {"outra janela ativada",
         [&outra] {
             outra.show();
             outra.activateWindow();
         }},
    };
    auto& selecionado = Dispositivo(2, 1, 1, 1);
    auto& lido = Dispositivo(3, 1, 2, 160);
    Cadastrar({1, selecionado.Endereco(), 1, 0, 0, 1});
    Cadastrar({2, lido.Endereco(), 160, 0, 0, 1});
    Clicar(0);
    DefinirUltimoIP(selecionado.Endereco());

    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        outra.hide();
        int lidasAoFechar = -1;
        Rodar([] { FormMain->BitBtnLerEnergiaClick(); },
              [&] {
                  if (lidasAoFechar >= 0 || Leituras(lido, 200) < 2)
                      return;
                  FormLerEnergia->activateWindow();
                  lidasAoFechar = Leituras(lido, 200);
                  caso.fechar();
              });
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
        EXPECT_FALSE(FormLerEnergia->isVisible());
        EXPECT_TRUE(FormMain->isVisible());
        EXPECT_EQ(IPAtual, selecionado.Endereco());
        // Nothing more was read once the window closed (a request on its way then counts).
        EXPECT_LE(Leituras(lido, 200), lidasAoFechar + 1);
    }
}

// The energy loop talks to each device as itself: every request a device gets carries its own
// unit id, whether the window is closed midway or a device stays silent on the way. Afterwards
// the current device is the one it was, field by field, the grid is back on its row and the
// last selected address is the one it was.
TEST_F(LerEnergia, CadaDispositivoComoEleEOAtualComoEra) {
    enum class Modo { FechadaNoMeio, UmMudo };
    for (const Modo modo : {Modo::FechadaNoMeio, Modo::UmMudo}) {
        SCOPED_TRACE(modo == Modo::FechadaNoMeio ? "fechada no meio" : "um mudo no caminho");
        const TresDispositivos t = TresComOSegundoAtual(modo == Modo::UmMudo);
        bool fechou = false;
        Rodar(
            [] {
                FormLerEnergia->show();
                EstadoLeitura = kLeituraEmLaco;
                LerEnergiaTodos(FormLerEnergia);
            },
            [&] {
                // Midway: the second device shown, the third one's turn. Silent: once the
                // silent one has had its turn and the first is read again.
                const bool pronto = modo == Modo::FechadaNoMeio
                                        ? !Quadro(2).isEmpty()
                                        : Quadro(3).endsWith(QStringLiteral("ERRO DE COMUNICAÇÃO")) &&
                                              Leituras(*t.sim[0], 200) >= 2;
                if (fechou || !pronto)
                    return;
                fechou = true;
                FormLerEnergia->BitBtnFechar->click();
            });
        ASSERT_TRUE(fechou);
        ConferirAtualComoEra(t);
        for (int i = 0; i < 3; ++i) {
            const QList<RequisicaoRegistrada> recebidas = t.sim[i]->Requisicoes();
            for (const RequisicaoRegistrada& r : recebidas)
                EXPECT_EQ(r.unidade, t.unidade[i]) << t.sim[i]->Endereco().toStdString() << " function " << int(r.funcao);
            if (i < 2 || modo == Modo::UmMudo) {
                EXPECT_GE(Leituras(*t.sim[i], 200), 1) << t.sim[i]->Endereco().toStdString();
            }
        }
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
    }
}

} // namespace
