// The data module: owner of the device register.
#pragma once

#include <QObject>

class TDataModule1 : public QObject {
    Q_OBJECT
public:
    explicit TDataModule1(QObject* parent = nullptr);
    ~TDataModule1() override;
};

extern TDataModule1* DataModule1;
