// Energy reading of all registered devices: the window shows the four total energies of 24
// devices at a time and the loop keeps cycling through the register until the window closes.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace cadastro {
struct LinhaMedidor;
}

class QEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TFormLerEnergia : public QDialog {
    Q_OBJECT
public:
    static constexpr int kQuadros = 24;   // boxes on a page: three columns by eight rows

    explicit TFormLerEnergia(QWidget* parent = nullptr);
    ~TFormLerEnergia() override;

    // Box n (1 to 24, Memo1 to Memo24); nullptr outside that range.
    QPlainTextEdit* Memo(int n) const;

    QLabel* ImageLed1 = nullptr;   // the two LED pictures take turns at every device read
    QLabel* ImageLed2 = nullptr;
    QToolButton* SpeedButtonPrimeiro = nullptr;
    QToolButton* SpeedButtonAnterior = nullptr;
    QToolButton* SpeedButtonProximo = nullptr;
    QToolButton* SpeedButtonUltimo = nullptr;
    QPushButton* igHelpButton1 = nullptr;
    QPushButton* BitBtnFechar = nullptr;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormKeyDown(int tecla);
    void FormKeyUp(int tecla);
    void SpeedButtonPrimeiroClick();
    void SpeedButtonAnteriorClick();
    void SpeedButtonProximoClick();
    void SpeedButtonUltimoClick();
    void BitBtnFecharClick();
    void BitBtnSairClick();   // the window lost the focus to another window
    void FormClose();

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MoverPagina(int32_t primeiro);
    void VerificarDesativacao();

    QPlainTextEdit* memos_[kQuadros] = {};
    bool ctrl_ = false;       // Ctrl is held (tracked by its own key-down and key-up)
    bool ativada_ = false;    // the window has been the active one since it was shown
};

extern plataforma::Instancia<TFormLerEnergia> FormLerEnergia;

// Register addresses in table order, shared by the energy window and the commands that walk
// every registered device. Empty until PreencherListaIPsEnergia() first fills it; from then
// on it holds kMaxIPsEnergia entries, those after the last row empty.
inline constexpr int kMaxIPsEnergia = 32768;
extern std::vector<QString> ListaIPsEnergia;
extern uint32_t TotalDispositivosEnergia;

// Moves the register to its first row and refills the list and the count from it. When
// `linhas` is given it receives the rows listed, at the same index. Rows beyond the
// list's capacity are left out (the count stays the register's). False when the register
// is not open.
bool PreencherListaIPsEnergia(std::vector<cadastro::LinhaMedidor>* linhas = nullptr);

// Index in ListaIPsEnergia of the first device of the page; kept across openings of the
// window (the restart of every device sets it back to 0).
extern int32_t PrimeiroDispositivoPagina;
// 1 while the page in progress is still the one requested; navigation sets it to 0.
extern uint8_t PaginaValida;
// Lines built for one device before they go into its box.
extern QStringList LinhasEnergia;

// The loop: pages of 24 devices for as long as EstadoLeitura is 0 (and the window is open),
// each device talked to as itself (a conversation with its row's device); the current device
// stays as it was and the register's cursor comes back to its row.
void LerEnergiaTodos(TFormLerEnergia* janela);
// Connects the client socket to `ip`, the device being read (three attempts, given up when
// EstadoLeitura is 1); true when the socket is connected.
bool ConectarEnergia(const QString& ip);
// Reads the energies of the register's current row's device, with that row's model, sub-model,
// firmware and unit id, into LinhasEnergia; the current device is not touched.
void LerEnergiaDispositivo(TFormLerEnergia* janela);
// Closes the client socket and waits until it is closed.
void DesconectarEnergia();
// Replaces the lines of box n + 1 (n from 0 to 23) by LinhasEnergia, then empties it.
void MostrarQuadroEnergia(TFormLerEnergia* janela, int n);
void LimparQuadrosEnergia(TFormLerEnergia* janela);
