// Meter front-panel emulator: the panel's state machine (plain logic, no widgets) and the
// window that shows it and feeds it the keyboard.
#pragma once

#include "platform/Instancia.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QFrame;
class QHideEvent;
class QKeyEvent;
class QLabel;
class QShowEvent;
class QTimer;

// Lamp colours, 0xRRGGBB.
namespace coremulador {
constexpr uint32_t kVerdeEscuro = 0x004000;
constexpr uint32_t kLima = 0x00FF00;
constexpr uint32_t kAzul = 0x0080FF;
constexpr uint32_t kMarinho = 0x000080;
constexpr uint32_t kLampada9 = 0x800040;
} // namespace coremulador

// The front panel: three keys (D, W, Z), a three-field display, six single digits with a
// decimal point and nine lamps. A key acts when it is released, unless it took part in a
// chord (a second key pressed while another is held); a chord acts when its second key goes
// down, and the chord state lasts until every key is up again.
class PainelEmulador {
public:
    enum class Tecla { D = 0, W = 1, Z = 2 };

    // Menus: 0 instantaneous, 1 energies, 2 functions, 5 digit editing; 3, 4, 6 to 9 are
    // sub-modes entered from a screen with the D key.
    enum : int { kMenuInstantaneo = 0, kMenuEnergia = 1, kMenuFuncao = 2, kMenuDigito = 5 };

    PainelEmulador();

    // ---- Events
    void Mostrar();                    // the window was shown
    void Pressionar(Tecla tecla);      // key down; a repeated key-down of a held key is ignored
    void Soltar(Tecla tecla);          // key up
    void FimEsperaFuncao();            // the hold of the function chord has lasted its time
    void Piscar();                     // one blink step
    void SoltarTodas();                // the window stopped seeing the keyboard

    // ---- What the window's timers must do
    bool EsperandoFuncao() const { return esperandoFuncao_; }   // measuring the W+Z hold
    bool Piscando() const { return piscando_; }
    bool Presa(Tecla tecla) const { return presa_[static_cast<int>(tecla)]; }
    bool EmAcorde() const { return acorde_; }

    // ---- Panel state
    int menu = 0;
    int tela = 0;              // screen, 0 to 38
    int paridade = 0;          // which screen of a pair, 0 or 1
    int posicao = 0;           // digit position being edited, 0 (none) to 6
    int opcao = 0;             // option of sub-modes 3, 4, 7 and 9
    int contadorA = 0;         // 0 to 3 (sub-mode 6)
    int contadorB = 1;         // 1 to 4 (screen 32)
    bool alterado = false;     // a digit was changed
    bool confirmado = false;   // acknowledgement on screen 38
    bool programacao = false;  // lamps blink in the programming pattern
    bool fase = false;         // blink phase

    // ---- Display
    QString cabecalho;                 // Label1
    QString valor1, valor2;            // Label2, Label3
    bool valoresVisiveis = true;
    int digitos[6] = {0, 0, 0, 0, 0, 0};
    bool digitoVisivel[6] = {false, false, false, false, false, false};
    bool pontoVisivel = false;
    uint32_t lampadas[9];              // lamps 1 to 9

private:
    void Sozinha(Tecla tecla);
    void Acorde(Tecla primeira, Tecla segunda);
    void TeclaD();
    void TeclaW();
    void TeclaZ();
    void VirarPar();
    void AvancarPosicao(int ultima);
    void MudarDigito(int passo);
    void MenuInstantaneo();
    void MenuEnergia();
    void EncerrarEsperaFuncao(bool completa);
    void MostrarVisorDoAcorde();
    void LampadasAcesas();

    bool presa_[3] = {false, false, false};
    int soma_ = 0;                     // sum of the codes of the keys held down
    bool acorde_ = false;
    Tecla primeira_ = Tecla::D;        // first key of the current chord
    bool esperandoFuncao_ = false;
    bool piscando_ = false;
};

// A round lamp of the panel (and the display's decimal point).
class TShape : public QWidget {
public:
    explicit TShape(QWidget* parent = nullptr);
    uint32_t Cor() const { return cor_; }
    void DefinirCor(uint32_t rgb);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    uint32_t cor_ = coremulador::kVerdeEscuro;
};

class TFormEmulador : public QDialog {
    Q_OBJECT
public:
    explicit TFormEmulador(QWidget* parent = nullptr);
    ~TFormEmulador() override;

    // Handlers. Keys come as Qt key codes; the numeric keypad's 6, 8 and 2 (with the
    // keypad modifier) stand for D, W and Z.
    void FormShow();
    void FormActivate();
    void FormClose();
    void FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
    void FormKeyUp(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
    void TimerTimer();
    void TimerPiscaTimer();

    const PainelEmulador& Painel() const { return painel_; }

    QFrame* ImagePainel = nullptr;     // the panel picture
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LabelD1 = nullptr;
    QLabel* LabelD2 = nullptr;
    QLabel* LabelD3 = nullptr;
    QLabel* LabelD4 = nullptr;
    QLabel* LabelD5 = nullptr;
    QLabel* LabelD6 = nullptr;
    TShape* ShapePonto = nullptr;
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    TShape* Shape3 = nullptr;
    TShape* Shape4 = nullptr;
    TShape* Shape5 = nullptr;
    TShape* Shape6 = nullptr;
    TShape* Shape7 = nullptr;
    TShape* Shape8 = nullptr;
    TShape* Shape9 = nullptr;
    QTimer* Timer = nullptr;           // hold of the function chord, 2000 ms, one shot
    QTimer* TimerPisca = nullptr;      // blink, 400 ms

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;

private:
    // Copies the panel state to the controls and the timers.
    void Atualizar();

    PainelEmulador painel_;
    QLabel* digitos_[6] = {};
    TShape* lampadas_[9] = {};
};

extern plataforma::Instancia<TFormEmulador> FormEmulador;
