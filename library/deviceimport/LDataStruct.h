#pragma once

#include <QString>

class ItemInfoModel;

// One date group of the device import window; the group owns its model.
struct LDataStruct
{
    QString time;         // the date key
    int num = 0;          // files in the group
    int selectedNum = 0;  // entries appended, like num
    bool selectedAll = true;
    ItemInfoModel* model = nullptr;
};
