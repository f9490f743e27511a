// Period reset of one device.
#pragma once

#include <QDialog>

class TFormZerarumP1P2 : public QDialog {
    Q_OBJECT
public:
    explicit TFormZerarumP1P2(QWidget* parent = nullptr);
    ~TFormZerarumP1P2() override;
};

extern TFormZerarumP1P2* FormZerarumP1P2;
