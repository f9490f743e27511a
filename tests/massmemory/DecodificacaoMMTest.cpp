// The motor-module status cells of model 148 with sub-model 1.
#include "core/DispositivoAtual.h"
#include "massmemory/DecodificacaoMM.h"
#include "platform/Grade.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

namespace {

class EstadoDravik : public teste::TesteAmbiente {};

TEST_F(EstadoDravik, CelulasDoModuloDoMotor) {
    struct Caso {
        uint8_t b0, b1, b2;
        const char* erro;
        const char* modo;
        const char* status;
    };
    // The third byte decides first. With 15 the cells are taken from the other two bytes; with 0,
    // 1 or 2 one text fills all three cells, and 14 gives "UNKNOW" throughout.
    const Caso casos[] = {
        {0x85, 0x31, 15, "Conexão", "Check", "Watch Load"},
        {0x00, 0x00, 0, "Module Init", "Module Init", "Module Init"},
        {0x00, 0x00, 1, "Erro Com", "Erro Com", "Erro Com"},
        {0x00, 0x00, 2, "Module Fail", "Module Fail", "Module Fail"},
        {0x00, 0x00, 14, "UNKNOW", "UNKNOW", "UNKNOW"},
        {0x30, 0x76, 15, "UNKNOW", "UNKNOW", "UNKNOW"},
        {0x90, 0x07, 15, "UNKNOW", "Error Com", "No data"},
        {0x40, 0x54, 15, "Aplicação", "Monitor", "Stop"},
    };
    for (const Caso& c : casos) {
        TStringGrid grade;
        // Three fixed columns, three for the motor, nine for slots 2 to 10 and the checksum make
        // 16.
        grade.SetColCount(16);
        grade.SetRowCount(2);
        DecodificacaoMM d;
        d.grade = &grade;
        d.modelo = 148;
        d.versao = 1;
        d.firmware = 10;
        d.motor = true;
        // The motor module counts as channel 1, so two channels leave one ordinary value.
        d.canais = 2;
        // Five stamp bytes, three motor bytes, then 00 80 3F, the upper bytes of the float 1.0.
        // The zeros after it include the checksum place, which no assertion here looks at.
        uint8_t registro[16] = {0x30, 0x45, 0xD2, 0x91, 0x24, c.b0, c.b1, c.b2, 0x00, 0x80, 0x3F};
        DecodificarRegistroMM(d, registro, 1);
        EXPECT_EQ(grade.Cells(3, 1), QString::fromUtf8(c.erro)) << int(c.b2);
        EXPECT_EQ(grade.Cells(4, 1), QString::fromUtf8(c.modo)) << int(c.b1);
        EXPECT_EQ(grade.Cells(5, 1), QString::fromUtf8(c.status)) << int(c.b1);
        EXPECT_FALSE(grade.Cells(6, 1).isEmpty());   // channel 2 in column 6
        EXPECT_TRUE(grade.Cells(7, 1).isEmpty());
    }
}

} // namespace
