#include "core/DataModule.h"

TDataModule1* DataModule1 = nullptr;

TDataModule1::TDataModule1(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DataModule1"));
}

TDataModule1::~TDataModule1() = default;

#include "moc_DataModule.cpp"
