// Multi-tariff readings window: the last closing and the readings of the four tariff posts for
// period 1 (closed) and period 2 (in progress), read again every 4 seconds while the window is
// open; four commands that restart the periods or close one, sent at the end of a completed pass.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QHideEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QTimer;
class QWidget;

// A reading pass is running.
extern uint8_t LendoPeriodos;
// Pending commands: restart period 1, period 2, both, close a period.
struct PedidosMultiTarifacaoT {
    uint8_t ReiniciarP1 = 0;
    uint8_t ReiniciarP2 = 0;
    uint8_t ReiniciarP1P2 = 0;
    uint8_t RealizarFechamento = 0;
};
extern PedidosMultiTarifacaoT PedidosMultiTarifacao;

// Sets the label to the k-prefixed unit (magnitude 1 or more, factor 1) or the plain one
// (factor 1000) of its family ("kWh"/"Wh", "kVArh"/"VArh", "kW"/"W"); another caption stays
// and the factor is 1.
double AjustarUnidade(QLabel* rotulo, double magnitude);
// The last closing's six bytes (year - 2000, month, day, hour, minute, second) as the window
// shows it, or "Leitura inválida".
QString TextoUltimoFechamento(const uint8_t* bytes);

class TFormLeituraMultiTarifacao : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeituraMultiTarifacao(QWidget* parent = nullptr);
    ~TFormLeituraMultiTarifacao() override;

    QLineEdit* EditModeloDesc = nullptr;
    QLineEdit* EditNSerie = nullptr;
    QLineEdit* EditFirmware = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetFechado = nullptr;
    QWidget* TabSheetAndamento = nullptr;
    QLineEdit* EditUltimoFechamento = nullptr;
    // Row 24·(period - 1) + 6·post + quantity (EA+, ER+, EA-, ER-, MDA, DA).
    std::array<QLineEdit*, 48> Valores{};
    std::array<QLabel*, 48> Unidades{};
    QPushButton* BitBtnSair = nullptr;
    QPushButton* btReiniciarP1 = nullptr;
    QPushButton* btReiniciarP2 = nullptr;
    QPushButton* btReiniciarP1P2 = nullptr;
    QPushButton* btRealizarFechamento = nullptr;
    QTimer* TimerLeituras = nullptr;

    // Handlers.
    void FormShow();
    void FormClose();
    void TimerLeiturasTimer();
    void BitBtnSairClick();
    void btReiniciarP1Click();
    void btReiniciarP2Click();
    void btReiniciarP1P2Click();
    void btRealizarFechamentoClick();

    bool LerPeriodos();
    void EnviarComandoPendente();
    void HabilitarBotoes(bool habilitar);

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void done(int resultado) override;

private:
    void PedirComando(const QString& pergunta, uint8_t& pedido);
    void MostrarValor(int linha, const uint8_t* bytes);
};

extern plataforma::Instancia<TFormLeituraMultiTarifacao> FormLeituraMultiTarifacao;
