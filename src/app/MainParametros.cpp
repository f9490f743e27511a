#include "app/MainParametros.h"

#include "devices/Zerar.h"

#include "app/CamposCanaisMM.h"
#include "app/Main.h"
#include "core/Cadastro.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Modelos.h"
#include "core/Password.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "devices/Serial.h"
#include "deviceview/ConfiguracaoMM.h"
#include "deviceview/EstadoDispositivo.h"
#include "deviceview/NomesCanais.h"
#include "deviceview/Relacoes.h"
#include "platform/Dialogos.h"
#include "platform/Tabela.h"
#include "programming/alteraOld.h"
#include "reading/PomekLer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace {

void Mostrar(QWidget* w, bool v) {
    if (w)
        w->setVisible(v);
}
void Mostrar(QAction* a, bool v) {
    if (a)
        a->setVisible(v);
}
// Visibility as the view sets it, whether or not the window is on screen.
bool Visivel(const QWidget* w) { return w && !w->isHidden(); }

// The controls that the read-only login disabled: nothing here enables them again.
bool BloqueadoPeloLogin(const QObject* o) {
    if (!AcessoRestrito)
        return false;
    return FormMain && FormMain->ControlesRestritos().contains(const_cast<QObject*>(o));
}
void Habilitar(QAction* a, bool v) {
    if (a)
        a->setEnabled(v && !BloqueadoPeloLogin(a));
}
void Habilitar(QWidget* w, bool v) {
    if (w)
        w->setEnabled(v && !BloqueadoPeloLogin(w));
}

QLabel* RotuloCanal(int slot) { return static_cast<QLabel*>(CamposCanaisMM[51 + slot]); }
QLineEdit* EditCanal(int slot) { return static_cast<QLineEdit*>(CamposCanaisMM[slot]); }

QString Versao(double valor) {
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return DecimalParaPonto(local.toString(valor, 'f', 1));
}

uint8_t Unidade() { return static_cast<uint8_t>(EnderecoCadastro); }
bool UnidadeValida() { return EnderecoCadastro >= 0 && EnderecoCadastro <= 255; }

// The register's current row; a blank one (all zero) when the register is closed or empty.
cadastro::LinhaMedidor Linha() {
    plataforma::TTabela* t = DataModule1 ? DataModule1->Tablemedidor : nullptr;
    return t && t->Active() && !t->IsEmpty() ? cadastro::LerLinha(t) : cadastro::LinhaMedidor{};
}

void ProcessarMensagens() { QCoreApplication::processEvents(); }

// Groups of menu items shown and hidden together.
void MostrarItensRegistros(TFormMain* m, bool v) {
    for (QAction* a : {m->InputRegisterInt16, m->BarraInt16, m->InputRegisterUint16, m->BarraUint16, m->FormatoINT16,
                       m->FormatoUINT16})
        Mostrar(a, v);
}
void MostrarTelaCustomizada(TFormMain* m, bool v) {
    for (QAction* a : {m->telacustomizada1, m->Telacustomizada2, m->BarraTelaCustom})
        Mostrar(a, v);
}
void MostrarSupervisao(TFormMain* m, bool v) {
    for (QAction* a : {m->ProgSupervisao, m->MenuListaProgSupervisao, m->BarraProgSupervisao})
        Mostrar(a, v);
}
void MostrarFormatoUtilidade(TFormMain* m, bool v) {
    for (QAction* a : {m->Int16Coravel1, m->FormatoInt16Coravel, m->BarraInt16Coravel})
        Mostrar(a, v);
}
void MostrarModulo(TFormMain* m, bool v) {
    for (QAction* a : {m->DravikSocNovosComandos1, m->BarraDravikSocNovosComandos1})
        Mostrar(a, v);
}
// The mass-memory group of the newer families.
void MostrarGrupoMemoria(TFormMain* m, bool v) {
    Mostrar(m->MenuMM, v);
    for (QWidget* w : {static_cast<QWidget*>(m->BevelMemo), static_cast<QWidget*>(m->ScrollBoxMM),
                       static_cast<QWidget*>(m->LabelMemoria), static_cast<QWidget*>(m->LabelIA),
                       static_cast<QWidget*>(m->EditIA), static_cast<QWidget*>(m->LabelTempo),
                       static_cast<QWidget*>(m->LabelMA), static_cast<QWidget*>(m->EditGravacao)})
        Mostrar(w, v);
    Habilitar(m->BitBtnLerMM, v);
}

// Reset boxes: the reset window's choices enabled; synchronisation offered.
void RegraZerar(TFormMain* m) {
    if (FormZerarUm) {
        for (QCheckBox* c : {FormZerarUm->CheckBoxDA, FormZerarUm->CheckBoxDS, FormZerarUm->CheckBoxEAPos,
                             FormZerarUm->CheckBoxEANeg, FormZerarUm->CheckBoxERPos, FormZerarUm->CheckBoxERNeg,
                             FormZerarUm->CheckBoxMax})
            c->setEnabled(true);
    }
    Mostrar(m->MenuSincronizar, true);
    Mostrar(m->MenuDispAlarmes, false);
    Mostrar(m->MenuEmulador, false);
}

// KE of models 147 and 148: hidden with sub-model 3 from firmware 11 and sub-model 7 from 10.
bool KEVisivel147(int versao, int firmware) {
    return !((firmware >= 11 && versao == 3) || (firmware >= 10 && versao == 7));
}

bool Em(int valor, std::initializer_list<int> lista) {
    for (int v : lista)
        if (v == valor)
            return true;
    return false;
}

void Reiniciar(TFormMain* m) {
    for (QAction* a : {m->ConfigTarifacao, m->ConfigTarifacao1, m->BarraTarifacao, m->EnergiaseDemandasPerodo1,
                       m->Fechamento1, m->MenuMinimoseMaximos, m->Horimetro, m->Partidas, m->HorosazonalDownload,
                       m->BarraHoroDown, m->ListaDispHorosazonalDownload, m->MainMenuProgTipoEDP, m->BarraTipoEDP,
                       m->PopMenuProgTipoEDP, m->PopMenuPresetdasentradasdigitais,
                       m->MainMenuPresetdasentradasdigitais, m->BarraPresetEDP, m->PopMenuProgEventos,
                       m->MainMenuProgEventos, m->BarraProgEventos})
        Mostrar(a, false);
    Mostrar(m->ButtonConfigTarifacao, false);
    MostrarTelaCustomizada(m, false);
    MostrarItensRegistros(m, false);
    MostrarFormatoUtilidade(m, false);
    MostrarModulo(m, false);
    MostrarSupervisao(m, false);
    if (FormPomekLer) {
        Mostrar(FormPomekLer->SpeedButtonSupervisao, false);
        Mostrar(FormPomekLer->SpeedButtonAgregAgrup, false);
    }
    m->LabelTPFC->setText(QStringLiteral("TP"));
    m->LabelTC->setText(QStringLiteral("TC"));
    for (QWidget* w : {static_cast<QWidget*>(m->LabelTPFC), static_cast<QWidget*>(m->EditTPFC),
                       static_cast<QWidget*>(m->LabelSerie), static_cast<QWidget*>(m->EditSerie),
                       static_cast<QWidget*>(m->LabelTC), static_cast<QWidget*>(m->EditTC),
                       static_cast<QWidget*>(m->LabelKE), static_cast<QWidget*>(m->EditKE),
                       static_cast<QWidget*>(m->LabelTL), static_cast<QWidget*>(m->EditTL),
                       static_cast<QWidget*>(m->LabelTI), static_cast<QWidget*>(m->EditTI),
                       static_cast<QWidget*>(m->LabelSerial1), static_cast<QWidget*>(m->EditSerial1)})
        Mostrar(w, true);
    Mostrar(m->LabelSerial2, false);
    Mostrar(m->EditSerial2, false);
    for (QAction* a : {m->MenuAdicionaDisp, m->MenuProgIP, m->MenuProgIPviaMAC, m->MenuMaxUI})
        Habilitar(a, true);
    for (QAction* a : {m->ConfiguraodeIP1, m->menuCoilLinkCheck, m->menuForcaEnvioNuvem, m->MenuMultitarifacao,
                       m->MultiTarifacaoLeitura})
        Mostrar(a, false);
    Mostrar(m->LabelHardware, false);
    Mostrar(m->EditVersaoHardware, false);
}

void SubModelo160(TFormMain* m) {
    const int v = VersaoAtual;
    const auto outros = [m] {
        Mostrar(m->qualidadedeenergia, true);
        Mostrar(m->MenuMM, false);
    };
    if (Em(v, {1, 17, 32})) {
        Mostrar(m->LabelMemoria, true);
        Habilitar(m->MenuMemoConfig, true);
    } else if (v == 19) {
        Mostrar(m->LabelTC, false);
        Mostrar(m->LabelTI, false);
        Mostrar(m->LabelMemoria, true);
        Habilitar(m->MenuMemoConfig, true);
        Habilitar(m->mmAgreg, false);
        Habilitar(m->ArquivosConcessionaria, false);
    } else if (v == 5) {
        Mostrar(m->LabelTC, false);
        Mostrar(m->LabelTI, false);
        Mostrar(m->LabelMemoria, false);
        Habilitar(m->MenuMemo, false);
        Habilitar(m->mmAgreg, true);
        Mostrar(m->LabelMA, false);
        Mostrar(m->EditGravacao, false);
    } else if (Em(v, {4, 6, 7, 8, 23, 24, 39, 40, 48, 50, 51})) {
        Mostrar(m->LabelTC, true);
        Mostrar(m->LabelMemoria, false);
        Habilitar(m->MenuMemo, false);
        Habilitar(m->mmAgreg, true);
        Mostrar(m->LabelMA, false);
        Mostrar(m->EditGravacao, false);
        outros();
    } else {
        outros();
        Mostrar(m->LabelMemoria, true);
        Habilitar(m->MenuMemo, true);
        Mostrar(m->LabelTC, true);
        Mostrar(m->LabelTI, true);
        Habilitar(m->mmAgreg, false);
        Habilitar(m->ArquivosConcessionaria, false);
    }
}

void RamoModelo(TFormMain* m) {
    const int modelo = ModeloAtual;
    const int versao = VersaoAtual;
    const int fw = FirmwareAtual;
    const QString minutos = QStringLiteral("minutos");
    switch (modelo) {
    case 147:
    case 148: {
        if (modelo == 148) {
            Mostrar(m->qualidadedeenergia, false);
            Mostrar(m->MenuMM, true);
        }
        Mostrar(m->LabelTC, true);
        Mostrar(m->LabelKE, KEVisivel147(versao, fw));
        Mostrar(m->LabelTL, true);
        Mostrar(m->LabelTI, true);
        Mostrar(m->LabelSerial1, false);
        if (modelo == 147) {
            Mostrar(m->LabelMemoria, false);
            Habilitar(m->MenuMemoConfig, false);
        } else {
            Mostrar(m->LabelMemoria, true);
            Habilitar(m->MenuMemoConfig, true);
            RotuloCanal(7)->setEnabled(true);
            EditCanal(7)->setBackgroundRole(QPalette::Base);
            m->LabelTempo->setText(minutos);
        }
        Habilitar(m->MenuEventos, false);
        RegraZerar(m);
        Mostrar(m->ConfiguraodeIP1, true);
        Mostrar(m->MenuProgIP, false);
        MostrarItensRegistros(m, true);
        MostrarTelaCustomizada(m, modelo == 147 || versao != 1);
        if (modelo == 148)
            MostrarModulo(m, LoginNormal == 0 && fw >= 10 && versao == 1);
        break;
    }
    case 152:
        Mostrar(m->qualidadedeenergia, false);
        Mostrar(m->LabelTI, true);
        Mostrar(m->LabelTL, true);
        Mostrar(m->LabelTC, true);
        Mostrar(m->LabelKE, false);
        Mostrar(m->LabelSerial1, false);
        Mostrar(m->LabelMemoria, false);
        Habilitar(m->MenuMemoConfig, false);
        RotuloCanal(7)->setEnabled(false);
        EditCanal(7)->setBackgroundRole(QPalette::Base);
        m->LabelTempo->setText(minutos);
        Habilitar(m->MenuEventos, false);
        RegraZerar(m);
        MostrarItensRegistros(m, versao == 255);
        MostrarTelaCustomizada(m, true);
        MostrarSupervisao(m, true);
        Mostrar(m->Horimetro, true);
        Mostrar(m->Partidas, true);
        if (FormPomekLer)
            Mostrar(FormPomekLer->SpeedButtonSupervisao, true);
        break;
    case 160:
    case 161: {
        SubModelo160(m);
        Mostrar(m->MnimoseMximos1, modelo == 161 && Em(versao, {255, 2, 4, 32, 39, 40, 48, 49}));
        Mostrar(m->LabelKE, false);
        Mostrar(m->LabelTL, true);
        Mostrar(m->LabelSerial1, false);
        m->LabelTempo->setText(minutos);
        Habilitar(m->MenuEventos, true);
        RegraZerar(m);
        if (FormPomekLer)
            Mostrar(FormPomekLer->SpeedButtonAgregAgrup, true);
        const bool semComandos = Em(versao, {1, 17, 19});
        for (QAction* a : {m->MenuEnergias, m->MenuDemandas, m->MenuMaxDem, m->MenuSincronizar})
            Habilitar(a, !semComandos);
        Habilitar(m->BitBtnZerarUm, !semComandos);
        if (!semComandos) {
            Mostrar(m->qualidadedeenergia, true);
            Mostrar(m->MenuMM, false);
        }
        Mostrar(m->MenuMaxUI, false);
        Mostrar(m->ConfiguraodeIP1, true);
        break;
    }
    case 176:
        Mostrar(m->qualidadedeenergia, false);
        Mostrar(m->LabelSerial1, true);
        Mostrar(m->EditKE, false);
        Mostrar(m->LabelKE, false);
        m->LabelTempo->setText(minutos);
        if (FormPomekLer)
            Mostrar(FormPomekLer->SpeedButtonAgregAgrup, fw >= 47);
        Mostrar(m->ConfiguraodeIP1, true);
        if (fw >= 90)
            Mostrar(m->MenuMultitarifacao, true);
        break;
    case 242:
    case 247:
        Mostrar(m->qualidadedeenergia, false);
        Habilitar(m->MenuEventos, false);
        Mostrar(m->MenuSincronizar, true);
        Mostrar(m->LabelKE, true);
        Mostrar(m->LabelSerial1, true);
        Mostrar(m->MenuDispAlarmes, false);
        Mostrar(m->MenuEmulador, false);
        Mostrar(m->LabelMA, false);
        Mostrar(m->EditGravacao, false);
        m->LabelTempo->setText(minutos);
        Mostrar(m->LabelMemoria, fw >= 28);
        if (fw >= 60)
            Mostrar(m->MenuMultitarifacao, true);
        break;
    case 243:
    case 244:
    case 245:
    case 246:
    case 248:
    case 249:
    case 250: {
        const bool dc = modelo == 244;
        const bool par243 = modelo == 243 || modelo == 248;
        Mostrar(m->qualidadedeenergia, false);
        Habilitar(m->MenuEventos, false);
        Mostrar(m->MenuSincronizar, !dc);
        Mostrar(m->MenuMM, true);
        if (dc)
            Habilitar(m->MenuMaxUI, false);
        Mostrar(m->LabelKE, par243 || dc);
        Mostrar(m->LabelSerial1, true);
        Mostrar(m->MenuDispAlarmes, false);
        Mostrar(m->MenuEmulador, false);
        Mostrar(m->LabelMA, !dc);
        Mostrar(m->EditGravacao, true);
        m->LabelTempo->setText(minutos);
        Mostrar(m->LabelMemoria, true);
        if (!dc) {
            if (fw >= (par243 ? 21 : 12))
                Mostrar(m->MenuMultitarifacao, true);
            if (ModeloVersaoHardware(modelo, fw)) {
                Mostrar(m->LabelHardware, true);
                Mostrar(m->EditVersaoHardware, true);
            }
        }
        break;
    }
    default: break;
    }
}

void RotulosRelacoes(TFormMain* m) {
    const int modelo = ModeloAtual;
    const int versao = VersaoAtual;
    if (modelo == 68) {
        Mostrar(m->LabelKE, false);
        Mostrar(m->LabelTL, false);
        Mostrar(m->LabelTI, false);
    } else if (Em(modelo, {96, 115, 116, 128, 114})) {
        Mostrar(m->LabelKE, true);
        Mostrar(m->LabelTL, versao == 82);
        Mostrar(m->LabelTI, modelo != 114);
    } else if (modelo == 144) {
        Mostrar(m->LabelKE, versao != 3);
        Mostrar(m->LabelTL, true);
        Mostrar(m->LabelTI, true);
    } else if (modelo >= 145 && modelo <= 151) {
        Mostrar(m->LabelKE, modelo == 147 || modelo == 148 ? KEVisivel147(versao, FirmwareAtual) : true);
        Mostrar(m->LabelTL, true);
        Mostrar(m->LabelTI, true);
    } else if (Em(modelo, {152, 160, 161, 242, 243, 245, 246, 247, 248, 249, 250})) {
        Mostrar(m->LabelTL, true);
        Mostrar(m->LabelTI, true);
    } else if (modelo == 244) {
        Mostrar(m->LabelTL, false);
    }
}

void EstadosDerivados(TFormMain* m) {
    Mostrar(m->EditTC, Visivel(m->LabelTC));
    Mostrar(m->EditKE, Visivel(m->LabelKE));
    Mostrar(m->EditTL, Visivel(m->LabelTL));
    Mostrar(m->EditTI, Visivel(m->LabelTI));
    Mostrar(m->EditSerial1, Visivel(m->LabelSerial1));
    Mostrar(m->EditSerial2, Visivel(m->LabelSerial2));
    const bool memoria = Visivel(m->LabelMemoria);
    for (QWidget* w : {static_cast<QWidget*>(m->BevelMemo), static_cast<QWidget*>(m->ScrollBoxMM),
                       static_cast<QWidget*>(m->LabelIA), static_cast<QWidget*>(m->EditIA),
                       static_cast<QWidget*>(m->LabelTempo), static_cast<QWidget*>(m->BitBtnRelogio)})
        Mostrar(w, memoria);
    if (Em(ModeloAtual, {160, 161, 242, 247}))
        Mostrar(m->BitBtnRelogio, true);
    Habilitar(m->BitBtnLerMM, memoria);
    Habilitar(m->MenuMemoLer, ModeloAtual == 161 && Em(VersaoAtual, {5, 6, 8, 24}) ? true : memoria);
    Habilitar(m->MenuMemo, m->MenuMemoLer->isEnabled());
    Habilitar(m->MenuMemoZerar, m->MenuMemoConfig->isEnabled());
    Mostrar(m->BitBtnLerEventos, m->MenuEventos->isEnabled());
}

// False when the storage-pause state could not be read: the rest of the view is not
// refreshed then.
bool PausaArmazenamento(TFormMain* m) {
    const bool temPausa =
        ModeloAtual == 161 && ((VersaoAtual == 50 && FirmwareAtual >= 15) || (VersaoAtual == 51 && FirmwareAtual >= 13));
    if (!temPausa) {
        m->BitBtnPausarArmazenamento->setEnabled(false);
        m->BitBtnPausarArmazenamento->hide();
        ProcessarMensagens();
        return true;
    }
    uint8_t b[2] = {};
    const int32_t r = UnidadeValida() ? LerHoldingRegisters(Unidade(), 40007, 1, b, sizeof b) : kSemResposta;
    if (r != 1) {
        plataforma::CursorEspera(false);
        MostrarErro(r < 0 ? r : kSemResposta);
        plataforma::Mensagem(m, QStringLiteral("AVISO"), QStringLiteral("Falha na leitura do Pausar armazenamento!"),
                             plataforma::Icone::Erro);
        return false;
    }
    m->BitBtnPausarArmazenamento->setText((b[1] & 0x20) ? QStringLiteral("Liberar") : QStringLiteral("Pausar"));
    m->BitBtnPausarArmazenamento->setEnabled(true);
    m->BitBtnPausarArmazenamento->show();
    ProcessarMensagens();
    return true;
}

void RecursosFamiliaNova(TFormMain* m) {
    const int modelo = ModeloAtual;
    const int fw = FirmwareAtual;
    const uint8_t* r = RecursosDispositivo;
    if (ModeloFamiliaTavik(modelo)) {
        LerEstadoArmazenamento();
        Mostrar(m->LabelMA, false);
        Mostrar(m->EditGravacao, false);
        Mostrar(m->MenuMMConfigurar, r[11] == 0 && fw >= 60);
        if (fw >= 60 && r[1]) {
            Mostrar(m->MenuMM, true);
            for (QWidget* w : {static_cast<QWidget*>(m->BevelMemo), static_cast<QWidget*>(m->ScrollBoxMM),
                               static_cast<QWidget*>(m->LabelMemoria), static_cast<QWidget*>(m->LabelIA),
                               static_cast<QWidget*>(m->EditIA), static_cast<QWidget*>(m->LabelTempo)})
                Mostrar(w, true);
            Habilitar(m->BitBtnLerMM, true);
        } else {
            Mostrar(m->MenuMM, false);
            Mostrar(m->BevelMemo, true);
            Mostrar(m->ScrollBoxMM, true);
            Mostrar(m->LabelMemoria, true);
            Habilitar(m->BitBtnLerMM, false);
            Mostrar(m->LabelIA, false);
            Mostrar(m->EditIA, false);
            Mostrar(m->LabelTempo, false);
        }
        Mostrar(m->MultiTarifacaoLeitura, r[15] != 0);
        if (fw >= 51)
            Mostrar(m->menuForcaEnvioNuvem, true);
    } else if (ModeloFamiliaLumbra(modelo) || modelo == 244) {
        if (modelo == 244) {
            LerEstadoDispositivoLumbraDC();
        } else {
            LerEstadoDispositivoLumbra();
            Mostrar(m->menuCoilLinkCheck, r[14] != 0);
            Mostrar(m->MultiTarifacaoLeitura, r[15] != 0);
        }
        Mostrar(m->MenuMMConfigurar, !(r[0] && r[11]));
        MostrarGrupoMemoria(m, r[1] != 0);
        const int minimo = modelo == 244 ? 22 : (modelo == 243 || modelo == 248 ? 29 : 21);
        if (fw >= minimo)
            Mostrar(m->menuForcaEnvioNuvem, true);
    } else if (modelo == 176) {
        Habilitar(m->MenuProgIPviaMAC, false);
        if (fw < 30)
            Habilitar(m->MenuProgIP, false);
        if (!SocketAtivo())
            ConectarDispositivo();
        const bool conectado = SocketAtivo();
        if (conectado)
            LerEstadoDispositivo();
        Mostrar(m->MenuMMConfigurar, !(fw >= 38 && r[0] && r[11]));
        if (fw >= 81 && r[14])
            Mostrar(m->menuCoilLinkCheck, true);
        for (QWidget* w : {static_cast<QWidget*>(m->LabelSerial2), static_cast<QWidget*>(m->EditSerial2)})
            Mostrar(w, false);
        for (QAction* a : {m->MenuDispAlarmes, m->MenuEmulador, m->qualidadedeenergia})
            Mostrar(a, false);
        Mostrar(m->BitBtnRelogio, true);
        MostrarGrupoMemoria(m, r[1] && conectado);
        if (r[11] && conectado)
            for (QWidget* w : {static_cast<QWidget*>(m->BevelMemo), static_cast<QWidget*>(m->ScrollBoxMM),
                               static_cast<QWidget*>(m->LabelMemoria), static_cast<QWidget*>(m->LabelIA),
                               static_cast<QWidget*>(m->EditIA), static_cast<QWidget*>(m->LabelTempo)})
                Mostrar(w, true);
        if (fw >= 90 && r[15])
            Mostrar(m->MultiTarifacaoLeitura, true);
        if (fw >= 94)
            Mostrar(m->menuForcaEnvioNuvem, true);
        ProcessarMensagens();
        Mostrar(m->BitBtnLerEventos, false);
        if (SocketAtivo() && UnidadeValida()) {
            uint8_t b[2] = {};
            if (LerInputRegisters(Unidade(), 38102, 1, b, sizeof b) == 1 && b[0] == 1) {
                m->setWindowTitle(QStringLiteral("Fendro - Solar"));
                Mostrar(m->LabelSerial2, false);
                Mostrar(m->EditSerial2, false);
                if (FormPomekLer) {
                    Mostrar(FormPomekLer->SpeedButtonDelta, false);
                    Mostrar(FormPomekLer->SpeedButtonSolar, true);
                    FormPomekLer->SpeedButtonSolar->move(383, FormPomekLer->SpeedButtonSolar->y());
                    Mostrar(FormPomekLer->LabelKE, false);
                    Mostrar(FormPomekLer->EditKE, false);
                }
                if (FormAlteraOld) {
                    Mostrar(FormAlteraOld->LabelCorrente, false);
                    Mostrar(FormAlteraOld->CheckBoxInverter, false);
                }
            }
        }
    }
}

int QuantidadeCanais(TFormMain* m) {
    const int modelo = ModeloAtual;
    const int fw = FirmwareAtual;
    int n = Visivel(m->LabelMemoria) ? 10 : -1;
    if ((modelo == 176 && fw >= 66) || (modelo == 242 && fw >= 25) || (modelo >= 243 && modelo <= 250))
        n = 20;
    if (ModeloCanaisMM50(modelo, fw))
        n = 50;
    return n;
}

void Identidade(TFormMain* m) {
    m->EditModelo->setText(NomeModelo(true, ModeloAtual));
    uint8_t b[256] = {};
    const int32_t r = UnidadeValida() ? ReqLerSlaveId(Unidade(), b, sizeof b) : kSemResposta;
    m->EditVersao->setText(Versao((r == 4 ? b[2] : FirmwareAtual) / 10.0));
    if (ModeloVersaoHardware(ModeloAtual, FirmwareAtual)) {
        uint8_t h[16] = {};
        const int32_t rh = LerParametroPorSerie(static_cast<uint32_t>(NSerieAtual), 0x5C, 2, h, sizeof h);
        // The length byte of a whole reply is 8 plus the data carried.
        m->EditVersaoHardware->setText(rh - 8 >= 2 ? Versao(h[1] / 10.0) : QString());
    }
    m->EditSerie->setText(QString::asprintf("%.7d", NSerieAtual));
    m->EditEndereco->setText(IPAtual);
    m->EditDescricao->setText(DescricaoAtual);
    m->LabelTPFC->setText(QStringLiteral("TP"));
}

void CanaisClassicos(TFormMain* m) {
    const int modelo = ModeloAtual;
    if (!Visivel(m->LabelMemoria) || (modelo >= 242 && modelo <= 250))
        return;
    if (Em(modelo, {160, 161, 176})) {
        if (SocketAtivo()) {
            LerConfiguracaoMM();
        } else {
            const cadastro::LinhaMedidor linha = Linha();
            m->EditIA->setText(QString::number(linha.IA));
            for (int i = 1; i <= 10; ++i)
                NomesCanaisMM[i].Nome = NomeCanalMMNG(linha.G_NG[size_t(i - 1)]);
        }
        return;
    }
    m->EditIA->setText(QString::number(IAAtual));
    const bool comDicas = modelo == 146 || modelo == 148;
    const cadastro::LinhaMedidor linha = Linha();
    for (int i = 1; i <= 10; ++i) {
        const auto codigo = static_cast<uint8_t>(linha.G[size_t(i - 1)]);
        const bool nomeado = i <= 6 || RotuloCanal(i)->isEnabled();
        NomesCanaisMM[i].Nome = nomeado ? NomeCanalMMCadastro(codigo, modelo, VersaoAtual, FirmwareAtual) : QString();
        const bool descrito = i <= 6 || comDicas;
        NomesCanaisMM[i].Descricao =
            descrito ? DescricaoCanalMMCadastro(codigo, modelo, VersaoAtual, FirmwareAtual) : QString();
    }
}

void TextoSerial(TFormMain* m) {
    if (!Visivel(m->EditSerial1))
        return;
    // Without the device's settings the field stays empty rather than showing another
    // device's.
    if (!FormSerial || !CarregarParametrosSerial(FormSerial)) {
        m->EditSerial1->setText(QString());
        return;
    }
    static const char* const velocidades[] = {"9600", "19200", "38400", "57600"};
    static const char* const formatos[] = {" 8N1", " 8N2", " 8O1", " 8E1"};
    const int v = FormSerial->RadioGroupVelocidade->ItemIndex();
    const int f = FormSerial->RadioGroupFormato->ItemIndex();
    QString texto;
    if (v >= 0 && v < 4)
        texto = QLatin1String(velocidades[v]);
    if (f >= 0 && f < 4)
        texto += QLatin1String(formatos[f]);
    m->EditSerial1->setText(texto);
}

void ModoGravacao(TFormMain* m) {
    const int modelo = ModeloAtual;
    const int versao = VersaoAtual;
    if (Em(modelo, {160, 161, 176}) || ModeloFamiliaLumbra(modelo)) {
        const int registro = 40007 + DeslocamentoRegistros(modelo, versao);
        if (modelo == 160 || modelo == 161)
            Mostrar(m->EditGravacao, !(modelo == 161 && Em(versao, {4, 5, 6, 7, 8, 23, 24})));
        const int mascara = ModeloFamiliaLumbra(modelo) ? 2 : 4;
        QString texto;
        uint8_t b[2] = {};
        if (SocketAtivo() && UnidadeValida() && LerHoldingRegisters(Unidade(), registro, 1, b, sizeof b) == 1)
            texto = (b[0] & mascara) == mascara ? QStringLiteral("Linear") : QStringLiteral("Circular");
        m->EditGravacao->setText(texto);
    } else if ((modelo == 147 || modelo == 148) && versao == 1) {
        Mostrar(m->EditGravacao, true);
        m->EditGravacao->setText(QStringLiteral("Circular"));
    } else if (ModeloFamiliaTavik(modelo)) {
        Mostrar(m->EditGravacao, false);
        m->EditGravacao->setText(QString());
    } else {
        const int modo = static_cast<uint8_t>(Linha().Gravacao);
        Mostrar(m->EditGravacao, modo == 0 || modo == 1);
        m->EditGravacao->setText(modo == 0 ? QStringLiteral("Circular") : modo == 1 ? QStringLiteral("Linear") : QString());
    }
}

void Etiqueta(TFormMain* m) {
    if (!(ModeloAtual == 161 && VersaoAtual == 48)) {
        Mostrar(m->LabelDescricaoTag, false);
        Mostrar(m->EditDescricaoTag, false);
        return;
    }
    Mostrar(m->LabelDescricaoTag, true);
    m->LabelDescricaoTag->setEnabled(true);
    m->EditDescricaoTag->setEnabled(false);
    QString etiqueta;
    if (SocketAtivo()) {
        uint8_t b[16] = {};
        if (UnidadeValida() && LerHoldingRegisters(Unidade(), 43301, 8, b, sizeof b) == 8) {
            // Device texts are bytes in ISO-8859-1; the tag is the first fifteen.
            etiqueta = QString::fromLatin1(reinterpret_cast<const char*>(b), 15);
            Mostrar(m->EditDescricaoTag, true);
        } else {
            Mostrar(m->LabelDescricaoTag, false);
            Mostrar(m->EditDescricaoTag, false);
        }
    }
    m->EditDescricaoTag->setText(etiqueta);
}

} // namespace

void MostrarParametros() {
    // Every request of the view goes to the current device's unit id.
    EnderecoCadastro = EnderecoAtual;
    TFormMain* m = FormMain;
    if (!m)
        return;
    Reiniciar(m);
    RamoModelo(m);
    if (FormZerarUm) {
        FormZerarUm->CheckBoxMDA->setEnabled(FormZerarUm->CheckBoxDA->isEnabled());
        FormZerarUm->CheckBoxMDS->setEnabled(FormZerarUm->CheckBoxDS->isEnabled());
    }
    RotulosRelacoes(m);
    EstadosDerivados(m);
    if (!PausaArmazenamento(m))
        return;
    RecursosFamiliaNova(m);
    const int canais = QuantidadeCanais(m);
    if (canais > 0)
        ExibirCamposCanaisMM(m, canais);
    ProcessarMensagens();
    Identidade(m);
    CanaisClassicos(m);

    LerRelacoesTransformacao(m);
    if (Visivel(m->LabelMemoria)) {
        if (ModeloFamiliaTavik(ModeloAtual))
            LerCanaisMMTavik(m);
        else if (ModeloFamiliaLumbra(ModeloAtual))
            LerCanaisMMLumbra(m);
        else if (ModeloAtual == 244)
            LerCanaisMMLumbraDC(m);
        PreencherCamposCanaisMM(m);
        ProcessarMensagens();
    }
    TextoSerial(m);
    ModoGravacao(m);
    Etiqueta(m);

    Mostrar(m->LabelMA, Visivel(m->EditGravacao));
    Mostrar(m->BarraEmulador, m->MenuEmulador->isVisible());
    Mostrar(m->MenuLog, m->MenuEmulador->isVisible());
    if (!SocketAtivo()) {
        plataforma::Mensagem(m, QStringLiteral("AVISO"), QStringLiteral("O dispositivo esta desconectado!"),
                             plataforma::Icone::Aviso);
        m->DefinirPainelStatus(1, QStringLiteral("Desconectado"));
        plataforma::CursorEspera(false);
    }
}

bool LerRelacoesTransformacao(TFormMain* janela) {
    if (!janela)
        return false;
    const std::optional<RelacoesLidas> lidas = LerRelacoes();
    if (!lidas)
        return false;
    janela->EditKE->setText(lidas->KE);
    // The panel's change handler puts the leading zero in front of a one-digit type.
    janela->EditTL->setText(lidas->TL);
    janela->EditTI->setText(lidas->TI);
    janela->EditTPFC->setText(lidas->TP);
    janela->EditTC->setText(lidas->TC);

    if (FormPomekLer && FormPomekLer->isVisible()) {
        FormPomekLer->EditTP->setText(janela->EditTPFC->text());
        FormPomekLer->EditTC->setText(janela->EditTC->text());
        FormPomekLer->EditKE->setText(janela->EditKE->text());
        FormPomekLer->EditTL->setText(janela->EditTL->text());
        FormPomekLer->EditTI->setText(janela->EditTI->text());
    }
    if (FormAlteraOld && FormAlteraOld->isVisible()) {
        FormAlteraOld->EditTP->setText(janela->EditTPFC->text());
        FormAlteraOld->EditTC->setText(janela->EditTC->text());
        FormAlteraOld->EditKE->setText(janela->EditKE->text());
        FormAlteraOld->EditTI->setText(janela->EditTI->text());
        // The items begin with the two-digit code; no match leaves the last one selected.
        QComboBox* lista = FormAlteraOld->ComboBoxTL;
        const QString tl = janela->EditTL->text();
        for (int i = 0; i < lista->count(); ++i) {
            lista->setCurrentIndex(i);
            if (lista->currentText().left(2) == tl)
                break;
        }
    }
    return true;
}
