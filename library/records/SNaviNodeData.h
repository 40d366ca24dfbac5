#pragma once

#include <QList>
#include <QString>

struct SImageModelData;

// The payload of one navigation node.
struct SNaviNodeData
{
    QString name;  // display name; also the path component that finds the node
    QString image; // icon key of a top-level node, or avatar key of a person
    QString flags; // words the view reads as substrings ("canDelete", "avatar", "$Tag$")
    QList<SImageModelData*> images; // the node's photos, not owned
};
