#include "platform/Dialogos.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace plataforma {

namespace {

QMessageBox::Icon IconeQt(Icone icone) {
    switch (icone) {
    case Icone::Informacao: return QMessageBox::Information;
    case Icone::Aviso: return QMessageBox::Warning;
    case Icone::Erro: return QMessageBox::Critical;
    case Icone::Pergunta: return QMessageBox::Question;
    case Icone::Nenhum: break;
    }
    return QMessageBox::NoIcon;
}

// Windows-style filters ("Texto|*.txt|Todos|*.*") become Qt filters ("Texto (*.txt);;Todos (*.*)").
QString FiltroQt(const QString& filtro) {
    if (!filtro.contains(QLatin1Char('|')))
        return filtro;
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList saida;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString padroes = partes[i + 1];
        padroes.replace(QLatin1Char(';'), QLatin1Char(' '));
        saida << QStringLiteral("%1 (%2)").arg(partes[i], padroes);
    }
    return saida.join(QStringLiteral(";;"));
}

class DialogosQt final : public FachadaDialogos {
public:
    int Mensagem(QWidget* pai, const QString& titulo, const QString& texto, Icone icone,
                 int botoes) override {
        QMessageBox caixa(IconeQt(icone), titulo, texto, QMessageBox::NoButton, pai);
        caixa.setWindowFlag(Qt::WindowStaysOnTopHint);
        struct Par { int nosso; QMessageBox::StandardButton qt; const char* texto; };
        static const Par pares[] = {
            {BotaoOk, QMessageBox::Ok, "OK"},          {BotaoCancelar, QMessageBox::Cancel, "Cancelar"},
            {BotaoSim, QMessageBox::Yes, "Sim"},       {BotaoNao, QMessageBox::No, "Não"},
            {BotaoAbortar, QMessageBox::Abort, "Abortar"}, {BotaoRepetir, QMessageBox::Retry, "Repetir"},
            {BotaoIgnorar, QMessageBox::Ignore, "Ignorar"},
        };
        if (botoes == 0)
            botoes = BotaoOk;
        for (const Par& p : pares) {
            if (botoes & p.nosso)
                caixa.addButton(p.qt)->setText(QString::fromUtf8(p.texto));
        }
        const int escolhido = caixa.exec();
        for (const Par& p : pares) {
            if (escolhido == p.qt)
                return p.nosso;
        }
        return (botoes & BotaoCancelar) ? BotaoCancelar : BotaoNao;
    }

    void Bip() override { QApplication::beep(); }

    QString AbrirArquivo(QWidget* pai, const QString& titulo, const QString& pasta,
                         const QString& filtro) override {
        return QFileDialog::getOpenFileName(pai, titulo, pasta, FiltroQt(filtro));
    }

    QString SalvarArquivo(QWidget* pai, const QString& titulo, const QString& caminho,
                          const QString& filtro) override {
        return QFileDialog::getSaveFileName(pai, titulo, caminho, FiltroQt(filtro));
    }

    QString EscolherPasta(QWidget* pai, const QString& titulo, const QString& pasta) override {
        return QFileDialog::getExistingDirectory(pai, titulo, pasta);
    }

    bool PerguntarTexto(QWidget* pai, const QString& titulo, const QString& rotulo, QString& valor,
                        bool senha) override {
        bool ok = false;
        const QString resposta = QInputDialog::getText(
            pai, titulo, rotulo, senha ? QLineEdit::Password : QLineEdit::Normal, valor, &ok);
        if (ok)
            valor = resposta;
        return ok;
    }

    int MostrarModal(QDialog* janela) override { return janela ? janela->exec() : QDialog::Rejected; }

    void CursorEspera(bool ligado) override {
        if (ligado)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
    }
};

DialogosQt& Padrao() {
    static DialogosQt fachada;
    return fachada;
}

FachadaDialogos* atual = nullptr;

} // namespace

FachadaDialogos& Dialogos() { return atual ? *atual : Padrao(); }
void DefinirDialogos(FachadaDialogos* fachada) { atual = fachada; }

} // namespace plataforma
