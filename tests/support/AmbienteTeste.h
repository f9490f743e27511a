// Base fixture of the program's tests: its own temporary folder as program folder, current
// directory, settings file and database; program-wide state reset; scripted dialogs; pauses
// at scale 0 and time-outs scaled down to their floor; the pt_BR locale.
#pragma once

#include "support/DialogosRoteiro.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>

namespace teste {

class Simulador;

class TesteAmbiente : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Absolute path of a file or folder inside the test's temporary folder.
    QString Caminho(const QString& relativo = {}) const;

    // Clean-up between the rows of a table test, so each row is checked against what it
    // caused alone: every dialog the row before expected must have appeared; then the
    // dialog script and record, the request logs of the simulators given and, as asked,
    // the client socket (closed) and the device register (emptied) start afresh. Wrap in
    // ASSERT_NO_FATAL_FAILURE where a register that cannot be emptied must stop the test.
    enum Limpeza : unsigned { kFecharSocket = 1, kEsvaziarCadastro = 2 };
    void LimparEntreCasos(std::initializer_list<Simulador*> simuladores = {}, unsigned limpar = 0);

    QTemporaryDir pasta_;
    DialogosRoteiro dialogos_;

private:
    QString diretorioAnterior_;
    plataforma::FachadaDialogos* anterior_ = nullptr;
};

// Pins the default locale for the scope (pt_BR has "," as decimal separator, C has ".").
class LocaleFixo {
public:
    explicit LocaleFixo(const QLocale& locale);
    ~LocaleFixo();

private:
    QLocale anterior_;
};

} // namespace teste
