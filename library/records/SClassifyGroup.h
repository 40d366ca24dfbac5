#pragma once

#include <QList>
#include <QString>

struct SImageModelData;

// One Auto Sort result group: a month, a place or the featured photos.
struct SClassifyGroup
{
    QString name;                  // "yyyy-MM", a city, "other" or "recommends"
    QList<SImageModelData*> items; // not owned
};
