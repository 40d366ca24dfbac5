#pragma once

#include "picsInfo.h"

#include <string>
#include <vector>

// One place group handed back by alDBSCAN. Created by the library with new;
// the caller owns it from then on and frees it with delete. The photo
// pointers are the caller's own records, never copied or freed here.
struct recInfo
{
    std::vector<picsInfo *> pics;
    std::string name; // the city as the geocoding reply gives it (UTF-8), or "other"
};
