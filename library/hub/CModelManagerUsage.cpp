// The hub's usage events: which top-level navigation node was opened, and
// which Auto Sort options a run started with.

#include "hub/CModelManager.h"

#include "base/CGlobalValue.h"
#include "base/analytics.h"
#include "hub/CNaviTreeItem.h"
#include "hub/CNaviTreeModel.h"
#include "records/SNaviNodeData.h"

// Every opening of a top-level node counts, the first row ("Brevanta
// Gallery") too.
void CModelManager::countNavigation(const QModelIndex& index) const
{
    if (!index.isValid() || index.parent().isValid())
        return;
    const CNaviTreeItem* item = m_naviModel->itemFromIndex(index);
    if (!item || !item->getData())
        return;
    analytics::instance()->insertFuncEvent(QStringLiteral("navigation"), item->getData()->name);
}

void CModelManager::countClassify(bool dealInBackground) const
{
    const CGlobalValue* global = CGlobalValue::instance();
    analytics* counter = analytics::instance();
    const QString category = counter->ec_classify();
    if (global->face())
        counter->insertFuncEvent(category, QStringLiteral("face"));
    if (global->addr())
        counter->insertFuncEvent(category, QStringLiteral("place"));
    if (global->date())
        counter->insertFuncEvent(category, QStringLiteral("date"));
    if (global->feat())
        counter->insertFuncEvent(category, QStringLiteral("featured"));
    if (dealInBackground)
        counter->insertFuncEvent(category, QStringLiteral("is_Background_run"));
}
