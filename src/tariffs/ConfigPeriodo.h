// Tariff-period window: the time-of-use settings a meter keeps in its holding registers
// (tariff start times, closing days, dates without distinction, holidays) and its clock; read
// from the current device, programmed into it or into every device at once, kept in files.
#pragma once

#include "platform/Instancia.h"
#include "tariffs/ImagemPeriodos.h"

#include <QDialog>
#include <QSpinBox>
#include <array>
#include <cstdint>

class QCheckBox;
class QDateEdit;
class QHideEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QStatusBar;
class QTimeEdit;
class QTimer;

// 1 once the window's first showing has read the device (whatever came of it); never reset
// while the program runs.
extern uint8_t LeituraInicialFeita;

// A day spin edit: its arrows move within its range only, and it cannot be typed in, but it
// shows any value a device or a file puts there.
class SpinDia : public QSpinBox {
public:
    SpinDia(QWidget* pai, int minimo, int maximo, int inicial);
    void stepBy(int passos) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    int minimo_;
    int maximo_;
};

// A date picker with its own tick box.
class SeletorData : public QWidget {
public:
    explicit SeletorData(QWidget* pai);
    bool Marcada() const;
    void DefinirMarcada(bool marcada);
    QDate Data() const;
    void DefinirData(const QDate& data);
    QCheckBox* Marca() const { return marca_; }
    QDateEdit* Edicao() const { return data_; }

private:
    QCheckBox* marca_;
    QDateEdit* data_;
};

class TFormConfPeriodo : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfPeriodo(QWidget* parent = nullptr);
    ~TFormConfPeriodo() override;

    // "Relógio "
    QRadioButton* RadioButtonConfigPeriodoPC = nullptr;
    QRadioButton* RadioButtonConfigPeriodoManual = nullptr;
    QLabel* LabelConfigPeriodoData = nullptr;
    QDateEdit* DateTimePickerConfigPeriodoData = nullptr;
    QLabel* LabelConfigPeriodoHora = nullptr;
    QTimeEdit* DateTimePickerConfigPeriodoHora = nullptr;
    // "Horários de Tarifação"
    QCheckBox* CheckBoxHorario = nullptr;
    QTimeEdit* DateTimePickerPonta = nullptr;
    QTimeEdit* DateTimePickerFPI = nullptr;
    QTimeEdit* DateTimePickerFPC = nullptr;
    // "Dia e Hora do Fechamento": general, then January (0) to December (11).
    SpinDia* CSpinEditFechamentoGeral = nullptr;
    QTimeEdit* DateTimePickerFechamentoGeral = nullptr;
    std::array<SpinDia*, kMeses> CSpinEditFechamento{};
    std::array<QTimeEdit*, kMeses> DateTimePickerFechamento{};
    // "Data sem Distinção" and "Feriados do Ano": index 0 is number 1.
    QCheckBox* CheckBoxHabDSD = nullptr;
    std::array<SeletorData*, kDatasSemDistincao> DateTimePickerDSD{};
    QCheckBox* CheckBoxHabFeriado = nullptr;
    std::array<SeletorData*, kFeriados> DateTimePickerFeriado{};
    // Bottom row.
    QPushButton* ConfigPeriodoCarregar = nullptr;
    QPushButton* ConfigPeriodoSalvarComo = nullptr;
    QPushButton* BitBtnConfigPeriodosLer = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtnConfigPeriodoAlterar = nullptr;
    QPushButton* BitBtnConfigPeriodoCancelar = nullptr;
    QStatusBar* StatusBarConfigPeriodo = nullptr;
    QTimer* Timer = nullptr;

    // Handlers.
    void FormShow();
    void FormClose();
    void RadioButtonConfigPeriodoPCClick();
    void RadioButtonConfigPeriodoManualClick();
    void CheckBoxHorarioClick();
    void CheckBoxHabDSDClick();
    void CheckBoxHabFeriadoClick();
    void TimerTimer();
    void BitBtnConfigPeriodoCancelarClick();
    void BitBtnConfigPeriodosLerClick();
    void BitBtnConfigPeriodoAlterarClick();
    void BitBtn1Click();
    void ConfigPeriodoSalvarComoClick();
    void ConfigPeriodoCarregarClick();

    // The text of the status bar's one panel.
    QString TextoStatus() const;
    // What the window shows, as the register image takes it.
    ConteudoPeriodos Conteudo() const;
    // Fills the window from a register image, field by field; stops at an impossible time or
    // date with its error message and returns false.
    bool Preencher(const ImagemPeriodosBytes& imagem);
    // A read, a programming or a file operation is running.
    bool Ocupada() const { return ocupada_; }

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    class Ocupacao;
    void CriarControles();
    void HabilitarRelogioManual(bool habilitar);
    void AplicarRegraFechamento();
    void AplicarBotoes();
    void DefinirStatus(const QString& texto);
    // The read of "Ler", also the first showing's (which ends without the message box).
    void LerPeriodos();
    // The 19 writes of a programming to `unidade`, ending with `textoFinal` in the status bar.
    void Programar(uint8_t unidade, const QString& textoFinal);
    bool RecusarDiaSemBCD(const ConteudoPeriodos& conteudo);

    QLabel* painelStatus_ = nullptr;
    bool ocupada_ = false;
};

extern plataforma::Instancia<TFormConfPeriodo> FormConfPeriodo;
