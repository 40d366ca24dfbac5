#pragma once

#include <QString>

// One file of a date group in the device import window.
struct ImportData
{
    bool selected = true;    // chosen for transfer
    bool isImported = false; // changed only through its role
    QString id;              // device object identifier
    QString name;            // file name on the device
    QString path;            // local thumbnail file; empty when the device gave none
    QString dtime;           // never filled
    int size = 0;            // bytes
};
