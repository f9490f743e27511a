// Base fixture of the program's tests: its own temporary folder as program folder, current
// directory, settings file and database; program-wide state reset; scripted dialogs; pauses
// at scale 0 and time-outs scaled down to their floor; the pt_BR locale.
#pragma once

#include "support/DialogosRoteiro.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace teste {

class TesteAmbiente : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Absolute path of a file or folder inside the test's temporary folder.
    QString Caminho(const QString& relativo = {}) const;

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
