// Partitioned mass-memory configuration window (model 161 with sub-model 49): partitioning
// into ten areas named by TAGs, start mode and start time, interval, storage mode, up to ten
// instantaneous or mean quantities and the device clock, read when the window opens and
// programmed by "&Alterar".
#pragma once

#include "platform/Instancia.h"

#include <QByteArray>
#include <QDate>
#include <QDialog>
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>
#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QHideEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTimeEdit;
class QTimer;

constexpr int kTagsParticionada = 10;

// The six bytes of a TAG (holding registers 44001 + 3 (i - 1)): kind (0 "CT", 1 "ET", 2 "EP",
// 255 none), then one decimal digit a byte, the bytes after the last digit 0.
struct RegistroTag {
    uint8_t tipo = 255;
    std::array<uint8_t, 5> digitos{};
};
RegistroTag DecodificarTag(const QByteArray& bytes);
// The number as the window shows it: each digit byte in hexadecimal without leading zero.
QString TextoTag(const RegistroTag& tag);
// The image of a kind and a typed number; nothing when the number is longer than five
// characters or holds anything but decimal digits.
std::optional<QByteArray> ImagemTag(int tipo, const QString& numero);

// Start date and time of recording (44111 to 44113): day, month, two-digit year, hour,
// minute and 0, all BCD.
QByteArray ImagemHorarioInicio(const QDate& data, const QTime& hora);
// The date and time those bytes hold; each nothing when its bytes are not a valid one.
std::optional<QDate> DataHorarioInicio(const QByteArray& bytes);
std::optional<QTime> HoraHorarioInicio(const QByteArray& bytes);

class TFormMemoriaMassaParticionada : public QDialog {
    Q_OBJECT
public:
    explicit TFormMemoriaMassaParticionada(QWidget* parent = nullptr);
    ~TFormMemoriaMassaParticionada() override;

    QGroupBox* GroupBoxParticao = nullptr;
    QRadioButton* RadioPartSim = nullptr;
    QRadioButton* RadioPartNao = nullptr;
    QLabel* LabelModoInicio = nullptr;
    QComboBox* ComboBoxModoInicio = nullptr;
    QGroupBox* GroupBoxHorarioInicio = nullptr;
    QLabel* LabelDataModoHorario = nullptr;
    QDateEdit* DateTimePickerDataModoHorario = nullptr;
    QLabel* LabelHoraModoHorario = nullptr;
    QTimeEdit* DateTimePickerHoraModoHorario = nullptr;
    QGroupBox* GroupBoxArmazenamento = nullptr;
    QLabel* LabelIA = nullptr;
    QLineEdit* EditIA = nullptr;
    QLabel* LabelMinutos = nullptr;
    QRadioButton* RadioButtonLinear = nullptr;
    QRadioButton* RadioButtonCircular = nullptr;
    QGroupBox* GroupBoxRelogio = nullptr;
    QRadioButton* RadioButtonPC = nullptr;
    QRadioButton* RadioButtonManual = nullptr;
    QLabel* LabelData = nullptr;
    QDateEdit* DateTimePickerData = nullptr;
    QLabel* LabelHora = nullptr;
    QTimeEdit* DateTimePickerHora = nullptr;
    QRadioButton* RadioButtonInstantaneas = nullptr;
    QRadioButton* RadioButtonMedias = nullptr;
    QLabel* LabelDisponiveisInstantaneas = nullptr;
    QListWidget* ListBoxDisponiveisInstantaneas = nullptr;
    QLabel* LabelDisponiveisMedios = nullptr;
    QListWidget* ListBoxDisponiveisMedios = nullptr;
    QLabel* LabelSelecionados = nullptr;
    QListWidget* ListBoxSelecionados = nullptr;
    QPushButton* BitBtnAdiciona = nullptr;
    QPushButton* BitBtnRemove = nullptr;
    QPushButton* BitBtnRemoveTodos = nullptr;
    QPushButton* BitBtnUp = nullptr;
    QPushButton* BitBtnDown = nullptr;
    QGroupBox* GroupBoxTags = nullptr;
    std::array<QLabel*, kTagsParticionada> LabelTAG{};
    std::array<QComboBox*, kTagsParticionada> ComboBoxTAG{};   // ComboBoxTAG1 .. ComboBoxTAG10
    std::array<QLineEdit*, kTagsParticionada> EditTAG{};       // EditTAG1 .. EditTAG10
    QPushButton* BitBtnAlterar = nullptr;
    QPushButton* BitBtnCancelar = nullptr;
    QTimer* Timer = nullptr;

    // Showing: the seven readers in order, each whatever the others returned.
    void FormShow();
    bool LerParticao();
    bool LerModoInicio();
    bool LerIntervalo();
    bool LerModoArmazenamento();
    bool LerHorarioInicio();
    bool LerGrandezas();
    bool LerTags();
    void HabilitarRelogio();
    void HabilitarTags(bool todas);

    // Handlers.
    void RadioPartSimClick();
    void RadioPartNaoClick();
    void RadioButtonPCClick();
    void RadioButtonManualClick();
    void TimerTimer();
    void ComboBoxModoInicioChange();
    void RadioButtonInstantaneasClick();
    void RadioButtonMediasClick();
    void BitBtnAdicionaClick();
    void BitBtnRemoveClick();
    void BitBtnRemoveTodosClick();
    void BitBtnUpClick();
    void BitBtnDownClick();
    void BitBtnAlterarClick();
    void BitBtnCancelarClick();

    // Programming steps; false after they showed their message.
    bool GravarRelogio();
    bool GravarParticao();
    bool GravarModoInicio();
    bool GravarHorarioInicio();
    bool GravarIntervalo();
    bool GravarModoArmazenamento();
    bool GravarGrandezas();
    bool GravarTags();

    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QListWidget* ListaDoTipo() const;
    void EscolherParticao(QRadioButton* opcao);
    bool ConferirEntradas();
    void Ocupar(bool ocupada);

    int intervalo_ = 0;   // the interval checked before the first write
    bool ocupada_ = false;
};

extern plataforma::Instancia<TFormMemoriaMassaParticionada> FormMemoriaMassaParticionada;
