// Base fixture of the program's tests: its own temporary folder as program folder, current
// directory, settings file and database; program-wide state reset; scripted dialogs; pauses
// at scale 0 and time-outs at their nominal values; the pt_BR locale.
#pragma once

#include "support/DialogosRoteiro.h"

#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <string>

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
    void VigiarLacos();
    // Fails the test and stops the loops of a polling loop that stays on the stack for longer
    // than any test's loop may: a loop the test counts on a hook to stop would otherwise hang
    // the suite when the fault keeps the hook from firing.
    QTimer* vigiaDeLacos_ = nullptr;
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

// Pins the TZ environment variable for the scope.
class FusoFixo {
public:
    explicit FusoFixo(const char* tz) {
        if (const char* atual = std::getenv("TZ"))
            anterior_ = atual;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~FusoFixo() {
        if (anterior_)
            setenv("TZ", anterior_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> anterior_;
};

} // namespace teste
