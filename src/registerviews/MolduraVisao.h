// What the live register views share around their values: the toolbar with the communication
// switch and "Fechar", the identity row, and the five-panel status bar whose last panel is
// the communication LED.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class QDialog;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPixmap;
class QToolButton;
class QWidget;

// The LED: a label showing one of its two pictures. Each blink flips its phase; it is lit
// only on a blink asked lit that falls on the lit phase.
class LedVisao {
public:
    explicit LedVisao(QLabel* rotulo);
    void Piscar(bool ligado);
    bool Aceso() const { return aceso_; }
    bool Fase() const { return fase_ != 0; }
    void ZerarFase() { fase_ = 0; }

private:
    QLabel* rotulo_;
    uint8_t fase_ = 0;
    bool aceso_ = false;
};

// The switch's hints ("short|long").
extern const QString kDicaVisaoLigada;
extern const QString kDicaVisaoDesligada;

// A hint "short|long": the short text is the tooltip, the long one the status tip.
void DicaVisao(QWidget* w, const QString& dica);

// A display-only value field (bold, read-only, disabled).
QLineEdit* CampoVisao(QWidget* pai, const QString& nome, int largura = 76);
// A caption or unit label.
QLabel* RotuloVisao(QWidget* pai, const QString& nome, const QString& texto = {}, int largura = 0);

struct MolduraVisao {
    QFrame* PanelBotoes = nullptr;
    QToolButton* Desligado = nullptr;   // the idle picture
    QToolButton* Ligado = nullptr;      // the polling picture
    QLabel* Label1Ligadesliga = nullptr;
    QToolButton* SpeedButtonFechar = nullptr;
    QLabel* LabelEndereco = nullptr;
    QLineEdit* EditEnd = nullptr;
    QLabel* LabelDescricao = nullptr;
    QLineEdit* EditDescr = nullptr;
    QLabel* LabelSerie = nullptr;
    QLineEdit* EditNSerie = nullptr;
    QWidget* Identidade = nullptr;
    QFrame* StatusBar = nullptr;
    QLabel* Paineis[4] = {};
    QLabel* PainelLed = nullptr;

    // Builds the controls on `janela`; the two pictures get the names given.
    void Criar(QDialog* janela, const char* nomeDesligado, const char* nomeLigado);
    // The captions and hints every view sets at creation.
    void Legendas();
    // The idle look (idle picture, its hint) and the polling look.
    void MostrarDesligado();
    void MostrarLigado();
    bool LigadoVisivel() const;
    // A tool button of the toolbar at x, `largura` wide.
    QToolButton* Botao(const char* nome, const QString& texto, int x, int largura);

    QString Painel(int painel) const;
    void DefinirPainel(int painel, const QString& texto);
};


class QGridLayout;

// The value fields and labels of a view, created by name and found by name.
class CamposVisao {
public:
    // nullptr for a name the view does not have.
    QLineEdit* Edit(const QString& nome) const;
    QLabel* Rotulo(const QString& nome) const;

protected:
    QLineEdit* NovoEdit(QWidget* pai, const QString& nome);
    QLabel* NovoRotulo(QWidget* pai, const QString& nome, const QString& texto = {});
    // Column headings over the value and unit columns of columns `primeira`.. of the grid.
    void Cabecalhos(QGridLayout* g, QWidget* pai, int linha, int primeira, std::initializer_list<const char*> nomes,
                    std::initializer_list<const char*> titulos);
    // A row: its caption, then "Edit<codigo><c>" and (with unidade) "Label<codigo><c>" with
    // `texto` for the columns de..ate (column c at grid columns 1 + 2c and 2 + 2c).
    void Linha(QGridLayout* g, QWidget* pai, int linha, const char* rotulo, const char* codigo, int de, int ate,
               bool unidade, const QString& texto = {});
    // Under the phase columns, from grid row `linha`: the headings of the line voltages,
    // then the rows of the line voltages and of the voltage and current THD.
    void LinhasEntreFases(QGridLayout* g, QWidget* pai, int linha, std::initializer_list<const char*> titulos);
    // One caption, field and unit label (none when `unidade` is nullptr) from grid column `coluna`.
    void Campo(QGridLayout* g, QWidget* pai, int linha, int coluna, const char* rotulo, const char* edit,
               const char* unidade, const char* texto = "", int largura = 0);
    // Captions by name.
    void Legendar(std::initializer_list<std::pair<const char*, const char*>> legendas) const;
    void LimparEdits(std::initializer_list<const char*> exceto = {}) const;

private:
    QHash<QString, QLineEdit*> edits_;
    QHash<QString, QLabel*> rotulos_;
};
