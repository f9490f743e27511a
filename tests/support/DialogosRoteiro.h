// Scripted dialog facade for tests: each expected dialog is answered in order, what was
// shown is recorded, and a dialog nobody expected fails the test at once (it is answered
// with Cancel / empty, so nothing ever blocks).
#pragma once

#include "platform/Dialogos.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QDialog;

namespace teste {

struct DialogoMostrado {
    enum Tipo { Mensagem, AbrirArquivo, SalvarArquivo, EscolherPasta, PerguntarTexto, Modal, Impressao, ImpressaoDireta };
    Tipo tipo = Mensagem;
    QString titulo;
    QString texto;            // message text, input label, file filter or window object name
    plataforma::Icone icone = plataforma::Icone::Nenhum;
    int botoes = 0;
    QString proposta{};       // file dialogs: the name or folder proposed
    QString sufixo{};         // save dialog: the default suffix
};

class DialogosRoteiro final : public plataforma::FachadaDialogos {
public:
    // Expectations, consumed in order. `contem`, when not empty, must occur in the text shown.
    DialogosRoteiro& EsperarMensagem(int resposta = plataforma::BotaoOk, const QString& contem = {});
    // The same, with `aoMostrar` run while the box is up (inspect the window at that moment).
    DialogosRoteiro& EsperarMensagem(int resposta, const QString& contem, std::function<void()> aoMostrar);
    DialogosRoteiro& EsperarArquivo(const QString& caminho);   // open or save; "" = cancelled
    DialogosRoteiro& EsperarPasta(const QString& pasta);       // "" = cancelled
    DialogosRoteiro& EsperarTexto(const QString& resposta, bool ok = true);
    // A modal window: the action runs with the window shown (fill fields, press buttons) and
    // returns the window's result; the window is hidden afterwards.
    DialogosRoteiro& EsperarModal(std::function<int(QDialog*)> acao);
    DialogosRoteiro& EsperarModal(int resultado);
    // A printout's preview and print dialog: `aoVisualizar` runs while the preview is shown
    // (inspect what the document holds), then the print dialog is confirmed or cancelled. A
    // confirmed document is printed to PDF in memory (see Impressos); nothing reaches a printer.
    DialogosRoteiro& EsperarImpressao(bool confirmar, std::function<void()> aoVisualizar = {});
    // A document printed without preview or dialog: printed to PDF in memory (see Impressos).
    DialogosRoteiro& EsperarImpressaoDireta();

    const QList<DialogoMostrado>& Mostrados() const { return mostrados_; }
    QStringList TextosMensagens() const;
    // The PDF of each confirmed or direct printout, in order.
    const QList<QByteArray>& Impressos() const { return impressos_; }
    int Bips() const { return bips_; }
    int Pendentes() const { return static_cast<int>(roteiro_.size()) - proximo_; }
    bool CursorEsperaLigado() const { return cursorEspera_; }
    void Limpar();

    // FachadaDialogos
    int Mensagem(QWidget* pai, const QString& titulo, const QString& texto, plataforma::Icone icone,
                 int botoes) override;
    void Bip() override { ++bips_; }
    QString AbrirArquivo(QWidget* pai, const QString& titulo, const QString& pasta,
                         const QString& filtro) override;
    QString SalvarArquivo(QWidget* pai, const QString& titulo, const QString& caminho, const QString& filtro,
                          const QString& sufixoPadrao) override;
    QString EscolherPasta(QWidget* pai, const QString& titulo, const QString& pasta) override;
    bool PerguntarTexto(QWidget* pai, const QString& titulo, const QString& rotulo, QString& valor,
                        bool senha) override;
    int MostrarModal(QDialog* janela) override;
    void CursorEspera(bool ligado) override { cursorEspera_ = ligado; }
    plataforma::ResultadoImpressao VisualizarEImprimir(QWidget* pai, const QString& titulo, const QPageLayout& layout,
                                                       const plataforma::DesenhoDocumento& desenhar) override;
    plataforma::ResultadoImpressao ImprimirSemDialogo(QWidget* pai, const QString& titulo, const QPageLayout& layout,
                                                      const plataforma::DesenhoDocumento& desenhar) override;

private:
    struct Passo {
        DialogoMostrado::Tipo tipo;
        int resposta = 0;
        bool ok = true;
        QString texto;
        std::function<int(QDialog*)> acao;
    };
    const Passo* Proximo(const DialogoMostrado& mostrado, std::initializer_list<DialogoMostrado::Tipo> tipos);
    bool ImprimirEmPdf(const QPageLayout& layout, const plataforma::DesenhoDocumento& desenhar);

    QList<Passo> roteiro_;
    int proximo_ = 0;
    QList<DialogoMostrado> mostrados_;
    QList<QByteArray> impressos_;
    int bips_ = 0;
    bool cursorEspera_ = false;
};

} // namespace teste
