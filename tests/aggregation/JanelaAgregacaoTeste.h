// Fixture of the aggregation-memory tests: a current model-161 device on the simulator, the
// aggregation window and the utility-file window, and the device's status blocks.
#pragma once

#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "core/Exportacao.h"

#include <QCheckBox>
#include <cstdint>
#include <initializer_list>

namespace teste_agregacao {

using teste::Simulador;

inline constexpr uint8_t kUnidade = 7;
inline constexpr int kSerie = 3579;

inline int Pedidos(const Simulador& sim, uint8_t funcao) {
    int n = 0;
    for (const auto& r : sim.Requisicoes())
        if (r.funcao == funcao) ++n;
    return n;
}

// The two-period status block (input 33931): quantities, records in progress and finished,
// the two files and the record counts of files 0 to 18 (100 + file).
inline void DefinirStatusPeriodos(Simulador& sim, int16_t grandezas, int16_t andamento, int16_t finalizados,
                                  uint8_t arquivo1 = 3, uint8_t arquivo2 = 4) {
    sim.DefinirInput(kUnidade, 33931, uint16_t(grandezas));
    sim.DefinirInput(kUnidade, 33932, uint16_t(andamento));
    sim.DefinirInput(kUnidade, 33933, uint16_t(finalizados));
    sim.DefinirInput(kUnidade, 33934, uint16_t(arquivo1 << 8 | arquivo2));
    for (int i = 0; i < 19; ++i) sim.DefinirInput(kUnidade, 33935 + i, uint16_t(100 + i));
}

// The week status block (input 33915) of 8 or 4 weeks: quantities, finished weeks, the slot
// files (20 + slot), the records of the week in progress and the per-file counts (200 + i).
inline void DefinirStatusSemanas(Simulador& sim, int semanas, int16_t grandezas, int16_t finalizadas,
                                 int16_t andamento) {
    sim.DefinirInput(kUnidade, 33915, uint16_t(grandezas));
    sim.DefinirInput(kUnidade, 33916, uint16_t(finalizadas));
    for (int s = 0; s < semanas; s += 2) sim.DefinirInput(kUnidade, 33917 + s / 2, uint16_t((20 + s) << 8 | (21 + s)));
    const int depois = 33917 + semanas / 2;
    sim.DefinirInput(kUnidade, depois, uint16_t(andamento));
    for (int i = 0; i < 60; ++i) sim.DefinirInput(kUnidade, depois + 1 + i, uint16_t(200 + i));
}

class JanelaAgregacao : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        janela_ = Form_Ler_MM = new TForm_Ler_MM();
        concessionaria_ = FormLeituraConcessionaria = new TFormLeituraConcessionaria();
        DiretorioExportacao = pasta_.filePath(QStringLiteral("exportar"));
    }
    void TearDown() override {
        delete janela_;
        Form_Ler_MM = nullptr;
        delete concessionaria_;
        FormLeituraConcessionaria = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // The current device: model 161, sub-model `versao`, connection type `tipo`.
    Simulador& Preparar(int versao, int tipo = 0) {
        Simulador& sim = SimuladoAtual(kUnidade, kSerie, 161, versao, 0);
        teste::Atual()->TipoLigacao = tipo;
        return sim;
    }
    void Mostrar() { janela_->show(); }
    void Fechar() { janela_->reject(); }

    // Enabled and checked states of the eight week boxes, as "1"/"0" strings.
    static QString Habilitadas(QCheckBox* const (&caixas)[8]) {
        QString s;
        for (QCheckBox* c : caixas) s += c->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    static QString Marcadas(QCheckBox* const (&caixas)[8]) {
        QString s;
        for (QCheckBox* c : caixas) s += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    TForm_Ler_MM* janela_ = nullptr;
    TFormLeituraConcessionaria* concessionaria_ = nullptr;
};

} // namespace teste_agregacao
