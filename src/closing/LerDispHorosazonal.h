// Closing-register reading window.
#pragma once

#include <QDialog>

class TFormLerDispHorosazonal : public QDialog {
    Q_OBJECT
public:
    explicit TFormLerDispHorosazonal(QWidget* parent = nullptr);
    ~TFormLerDispHorosazonal() override;
};

extern TFormLerDispHorosazonal* FormLerDispHorosazonal;
