// Multi-tariff table window: reads, edits and programs the multi-tariff table of the current
// device, shows its multi-tariff status word, and keeps the table in programming files.
#pragma once

#include "platform/Instancia.h"
#include "tariffs/ImagemMultiTarifacao.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QCloseEvent;
class QShowEvent;
class QTabWidget;
class QTimeEdit;
class QTimer;
class QWidget;
class SpinDia;

class TFormMultiTarifacao : public QDialog {
    Q_OBJECT
public:
    explicit TFormMultiTarifacao(QWidget* parent = nullptr);
    ~TFormMultiTarifacao() override;

    // Top panel.
    QComboBox* CBMultiTarifa = nullptr;
    QLineEdit* EditModeloDesc = nullptr;
    QLineEdit* EditNSerie = nullptr;
    QLineEdit* EditFirmware = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* TabSheetInicial = nullptr;
    QWidget* TabSheetFechamento = nullptr;
    QWidget* TabSheetFeriados = nullptr;
    QWidget* TabSheetSemDistincao = nullptr;
    QWidget* TabSheetStatus = nullptr;
    // "Horários": HoraPonta, HoraForaPonta, HoraReservadoC, HoraReservadoD.
    std::array<QTimeEdit*, kHorasMultiTarifacao> Horas{};
    QCheckBox* CBReservadoC = nullptr;
    QCheckBox* CBReservadoD = nullptr;
    // "Fechamentos": Geral, then January to December.
    std::array<SpinDia*, kFechamentosMultiTarifacao> DataFechamento{};
    std::array<QTimeEdit*, kFechamentosMultiTarifacao> HoraFechamento{};
    // The 35 date entries: DataSD1..5, then DataFeriado1..30.
    std::array<QCheckBox*, kDatasMultiTarifacao> CBAtivo{};
    std::array<QDateEdit*, kDatasMultiTarifacao> Data{};
    std::array<QCheckBox*, kDatasMultiTarifacao> CBAnual{};
    // "Status"
    QLabel* LabelStatusRTC = nullptr;
    QLabel* LabelStatusFeriados = nullptr;
    QLabel* LabelStatusFechamento = nullptr;
    QLabel* LabelStatusHorarios = nullptr;
    QLabel* LabelStatusFeriadosDsdFds = nullptr;
    QLabel* LabelStatusHorarioC = nullptr;
    QLabel* LabelStatusHorarioD = nullptr;
    QLabel* LabelStatusArmazenamento = nullptr;
    // Buttons.
    QPushButton* BitBtnLer = nullptr;
    QPushButton* BitBtnAlterar = nullptr;
    QPushButton* ConfigPeriodoSalvarComo = nullptr;
    QPushButton* ConfigPeriodoCarregar = nullptr;
    QPushButton* BitBtnCancelar = nullptr;
    QTimer* TimerLeituras = nullptr;

    // Handlers.
    void FormShow();
    void TimerLeiturasTimer();
    void BitBtnLerClick();
    void BitBtnAlterarClick();
    void ConfigPeriodoSalvarComoClick();
    void ConfigPeriodoCarregarClick();
    void BitBtnCancelarClick();
    void FormClose();

    // Reads the table and the status word into the controls; true when every request succeeded.
    bool LerMultiTarifacao();
    // Off: the busy cursor and the four commands disabled; on: back.
    void HabilitarComandos(bool habilitar);

    ConteudoMultiTarifacao Conteudo() const;
    void Mostrar(const ConteudoMultiTarifacao& conteudo);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void done(int resultado) override;

private:
    void MostrarHoras(const uint8_t* bytes);
    void MostrarFechamentos(const uint8_t* bytes);
    void MostrarDatas(const uint8_t* bytes, int primeira, int quantidade);
    void MostrarStatus(uint8_t alto, uint8_t baixo);

    bool ocupada_ = false;
};

extern plataforma::Instancia<TFormMultiTarifacao> FormMultiTarifacao;
