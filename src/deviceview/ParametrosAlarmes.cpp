/*
 * Reads the alarm parameters block by block and spreads each reply over the edits, radio buttons
 * and check boxes of the alarm window. A table gives the registers of each block and up to three
 * fields in it, and pointers to members let one loop serve the whole table. A block's bytes are
 * shown once its reply has the full length. The rows for the second alarm stand last, so the
 * sub-model decides how far the loop goes by a plain count.
 */
#include "deviceview/ParametrosAlarmes.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "platform/Dialogos.h"
#include "tariffs/Parametros.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

namespace {

// How a field is taken from the reply: a big-endian word at a byte offset, or the device's
// three-byte float at a byte offset.
enum class Tipo { Palavra, Float3 };

// The offset counts bytes, not registers: the second register of a block starts at 2.
struct Campo {
    QLineEdit* TFormParametros::*edit = nullptr;   // none: the slot is unused
    Tipo tipo;
    int deslocamento;
};

struct Leitura {
    int registro;
    int quantidade;
    // A row that lists fewer than three fields leaves the other slots with a null edit, which the
    // loops below skip.
    Campo campos[3];
    bool supervisao = false;   // 40008: the mode byte and the supervision bits
};

// A word is shown unscaled, bytes 0x01 0x2C giving 300. A float gets two decimals in the default
// locale, without group separators.
QString Texto(const uint8_t* dados, const Campo& c) {
    const uint8_t* p = dados + c.deslocamento;
    if (c.tipo == Tipo::Palavra)
        return QString::number(p[0] << 8 | p[1]);
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(static_cast<double>(LerFloat3(p[0], p[1], p[2])), 'f', 2);
}

// Mode 0 selects RadioButtonFF and any other value RadioButtonFN. The array order is the bit
// order: 0x05 has bits 0 and 2 set and checks CheckBoxSobU and CheckBoxSobF.
void Supervisao(TFormParametros* f, const uint8_t* dados) {
    (dados[0] == 0 ? f->RadioButtonFF : f->RadioButtonFN)->setChecked(true);
    QCheckBox* caixas[] = {f->CheckBoxSobU, f->CheckBoxSubU, f->CheckBoxSobF,
                           f->CheckBoxSubF, f->CheckBoxSobI, f->CheckBoxSobC};
    for (int bit = 0; bit < 6; ++bit)
        caixas[bit]->setChecked((dados[1] >> bit) & 1);
}

using F = TFormParametros;
constexpr Tipo W = Tipo::Palavra;
constexpr Tipo F3 = Tipo::Float3;

} // namespace

bool LerParametrosAlarmes(QWidget*, bool interativo) {
    TFormParametros* f = FormParametros;
    if (!f)
        return false;
    // The order matters, since the loop cuts the table by count. In 40008 the first register feeds
    // Supervisao, so its three words start at byte 2. A float takes three bytes of a register
    // pair: 40026 has them at 0 and 4, and bytes 3 and 7 go unread.
    const Leitura leituras[] = {
        {40058, 2, {{&F::EditRetF, W, 0}, {&F::EditRetS, W, 2}}},
        {40008, 4, {{&F::EditU, W, 2}, {&F::EditI, W, 4}, {&F::EditP, W, 6}}, true},
        {40018, 1, {{&F::EditSobUHis, W, 0}}},
        {40025, 1, {{&F::EditSubUHis, W, 0}}},
        {40034, 2, {{&F::EditSobFHis, F3, 0}}},
        {40044, 2, {{&F::EditSubFHis, F3, 0}}},
        {40052, 1, {{&F::EditSobIHis, W, 0}}},
        {40057, 1, {{&F::EditSobCHis, W, 0}}},
        {40012, 3, {{&F::EditSobU1, W, 0}, {&F::EditSobU1Ret, F3, 2}}},
        {40019, 3, {{&F::EditSubU1, W, 0}, {&F::EditSubU1Ret, F3, 2}}},
        {40026, 4, {{&F::EditSobF1, F3, 0}, {&F::EditSobF1Ret, F3, 4}}},
        {40036, 4, {{&F::EditSubF1, F3, 0}, {&F::EditSubF1Ret, F3, 4}}},
        {40046, 3, {{&F::EditSobI1, W, 0}, {&F::EditSobI1Ret, F3, 2}}},
        {40053, 2, {{&F::EditSobC1, W, 0}, {&F::EditSobC1Ret, W, 2}}},
        {40015, 3, {{&F::EditSobU2, W, 0}, {&F::EditSobU2Ret, F3, 2}}},
        {40022, 3, {{&F::EditSubU2, W, 0}, {&F::EditSubU2Ret, F3, 2}}},
        {40030, 4, {{&F::EditSobF2, F3, 0}, {&F::EditSobF2Ret, F3, 4}}},
        {40040, 4, {{&F::EditSubF2, F3, 0}, {&F::EditSubF2Ret, F3, 4}}},
        {40049, 3, {{&F::EditSobI2, W, 0}, {&F::EditSobI2Ret, F3, 2}}},
        {40055, 2, {{&F::EditSobC2, W, 0}, {&F::EditSobC2Ret, W, 2}}},
    };
    // Rows 0 to 13 are read on every sub-model. A row added to the table must move this count, the
    // 20 below, or both.
    constexpr int kLeiturasAlarme1 = 14;
    const int quantas = VersaoAtual == 1 || VersaoAtual == 4 ? 20 : kLeiturasAlarme1;

    if (interativo)
        plataforma::CursorEspera(true);
    for (int i = 0; i < quantas; ++i) {
        const Leitura& l = leituras[i];
        // Sixteen bytes are enough for the longest block, 4 registers or 8 bytes.
        uint8_t dados[16] = {};
        int32_t r = kSemResposta;
        // The range is tested before the cast, which would turn 256 into unit 0 and ask another
        // device. Out of range, r keeps kSemResposta and takes the failure path.
        if (EnderecoAtual >= 0 && EnderecoAtual <= 255)
            r = LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), l.registro, l.quantidade, dados, sizeof dados);
        // A short reply counts as a failure too. Its count is not an error code, so it is reported
        // as kSemResposta.
        if (r != l.quantidade) {
            if (interativo) {
                plataforma::CursorEspera(false);
                MostrarErro(r < 0 ? r : kSemResposta);
                return false;
            }
            // Nothing from an earlier reply stands in for this one.
            for (const Campo& c : l.campos)
                if (c.edit)
                    (f->*c.edit)->setText(QString());
            continue;
        }
        if (l.supervisao)
            Supervisao(f, dados);
        for (const Campo& c : l.campos)
            if (c.edit)
                (f->*c.edit)->setText(Texto(dados, c));
    }
    if (interativo)
        plataforma::CursorEspera(false);
    return true;
}
