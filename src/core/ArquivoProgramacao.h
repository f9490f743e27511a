// Programming files: a device programming image kept on disk as lines of hexadecimal values,
// closed by the CRC-16 of a span of the image (high byte first). The programming windows
// (tariff periods, multi-tariff, supervision, daily events) share the format, its dialogs and
// its messages; each supplies its image, its length L and the span S of the CRC.
//
// Layout: the L image bytes, then the CRC high and low byte, each as "%.2X"; one blank between
// neighbours, CR LF before every 16th value, nothing after the last. Read back as C's "%X"
// reads: any white space between values, either case, any number of digits (the low eight
// bits count).
#pragma once

#include "platform/Dialogos.h"

#include <QString>
#include <cstdint>

class QWidget;

// What writing a file came to.
struct ResultadoGravacaoProgramacao {
    bool criado = false;     // the file could be created (or replaced) for writing
    bool escrito = false;    // every value reached the file
    bool fechado = false;    // and it was closed without error
    bool Gravado() const { return criado && escrito && fechado; }
};

enum class ResultadoLeituraProgramacao {
    Carregado,      // the first L bytes of the buffer are the image
    NaoAberto,      // the file could not be opened
    PoucosValores,  // the file ended before L + 2 values
    Corrompido,     // the stored CRC differs from the computed one
};

// The file's text for an image of `tamanho` (L) bytes with the CRC over its first `span` (S).
QByteArray TextoArquivoProgramacao(const uint8_t* imagem, int tamanho, int span);

// Writes the image to the file; an earlier file is replaced only when the whole text was
// written and closed. Nothing is shown.
ResultadoGravacaoProgramacao GravarArquivoProgramacao(const QString& caminho, const uint8_t* imagem, int tamanho,
                                                      int span);

// Reads L + 2 values into `buffer` (capacity L + 2) and checks the CRC over the first S
// bytes. A value the reading cannot take (text that is no hexadecimal number) leaves it and
// every later value 0, as the C reading does; the CRC then decides.
ResultadoLeituraProgramacao LerValoresProgramacao(const QByteArray& texto, int tamanho, int span, uint8_t* buffer);
ResultadoLeituraProgramacao LerArquivoProgramacao(const QString& caminho, int tamanho, int span, uint8_t* buffer);

// ---- Dialogs and messages, the same in every programming window -------------------------

// The save dialog ("Salvar Programa"); an empty text when cancelled.
QString EscolherArquivoGravacaoProgramacao(QWidget* pai);
// The open dialog; `titulo` may be empty (the system's own title). Empty when cancelled.
QString EscolherArquivoLeituraProgramacao(QWidget* pai, const QString& titulo);

// Reports a save: "Erro ao gerar arquivo de registros!", "Erro ao gravar arquivo de
// registros!", "Erro de arquivo!" or "Programação salva!". True when the file was saved.
bool InformarGravacaoProgramacao(QWidget* pai, const ResultadoGravacaoProgramacao& resultado);

// Captions and icons of a window's load messages (the texts are the format's).
struct LegendasLeituraProgramacao {
    QString naoAberto = QStringLiteral("AVISO");
    plataforma::Icone iconeNaoAberto = plataforma::Icone::Aviso;
    QString poucosValores = QStringLiteral("AVISO");
    plataforma::Icone iconePoucosValores = plataforma::Icone::Aviso;
    QString corrompido = QStringLiteral("ERRO");
    plataforma::Icone iconeCorrompido = plataforma::Icone::Erro;
    QString carregado = QStringLiteral("Aviso");
    plataforma::Icone iconeCarregado = plataforma::Icone::Informacao;
};

// Shows the failure of a load; true (and nothing shown) when the file was loaded.
bool InformarFalhaLeituraProgramacao(QWidget* pai, ResultadoLeituraProgramacao resultado,
                                     const LegendasLeituraProgramacao& legendas = {});
// "Arquivo Carregado", after the window took the image.
void InformarArquivoCarregado(QWidget* pai, const LegendasLeituraProgramacao& legendas = {});
