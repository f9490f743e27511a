// The live register views' common window: its frame (toolbar, identity row, status bar with
// the LED), the communication switch, the polling loop, the error stop and the way out.
#pragma once

#include "registerviews/MolduraVisao.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class TJanelaVisao : public QDialog, public CamposVisao {
    Q_OBJECT
public:
    ~TJanelaVisao() override;

    MolduraVisao Moldura;

    QString PainelStatus(int painel) const { return Moldura.Painel(painel); }
    bool LedAceso() const;
    void SpeedButtonFecharClick();
    // Esc leaves as "Fechar" does.
    void reject() override;
    virtual void FormShow() = 0;
    // Idle look and the main window's hint handler back.
    void FormClose();

protected:
    TJanelaVisao(const char* nome, const QString& legenda, QWidget* parent);

    // The window's "communication off" byte (1 while it does not poll).
    virtual uint8_t& Desligada() = 0;
    // One blink of the LED (lit only on the lit phase of a lit blink).
    virtual void Piscar(bool ligado);

    // The frame with the two switch pictures named so; both pictures run Alternar.
    void CriarMoldura(const char* desligado, const char* ligado, std::function<void()> alternar);
    // The layout, top to bottom: toolbar, identity row, `conteudo`, status bar.
    void Montar(std::initializer_list<QWidget*> conteudo);
    // Opening: idle look and the identity row.
    void MostrarIdentidade(int32_t serie, const QString& endereco, const QString& descricao);
    // The switch: on (true; the caller runs the loop) or, from inside the running loop, off
    // after the pass in progress (false).
    bool Ligar();
    // Runs `passada` after the pending events for as long as the loop is on and it returns true.
    void Laco(const std::function<bool()>& passada);
    // The error stop: idle, "STATUS: Erro de comunicação", the request's message, loop ended.
    void PararComErro(int32_t codigo);

    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    std::unique_ptr<LedVisao> led_;
};
