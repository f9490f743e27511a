// Entry point of every test executable: an offscreen QApplication, then GoogleTest.
#include <gtest/gtest.h>

#include "support/DialogosRoteiro.h"
#include "support/Espera.h"

#include <QApplication>

namespace {

// A test's hooks end with it, run or not: none fires in a later test, on objects gone.
class FimDosGanchos final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { teste::EncerrarGanchos(); }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Outside a fixture no dialog is expected: one that appears fails the test instead of
    // blocking the run on an invisible window.
    teste::DialogosRoteiro nenhumDialogo;
    plataforma::DefinirDialogos(&nenhumDialogo);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FimDosGanchos);
    const int resultado = RUN_ALL_TESTS();
    plataforma::DefinirDialogos(nullptr);
    return resultado;
}
