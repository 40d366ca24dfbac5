#include "SortFilterRegistration.h"

#include "AllOfFilter.h"
#include "AnyOfFilter.h"
#include "ContainsFilter.h"
#include "FilterPattern.h"
#include "RangeFilter.h"
#include "RegExpFilter.h"
#include "RoleSorter.h"
#include "SortFilterProxy.h"
#include "ValueFilter.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace sortfilter {

void registerTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const char* uri = "SortFilterProxyModel";
    qmlRegisterType<SortFilterProxy>(uri, 0, 2, "SortFilterProxyModel");
    qmlRegisterUncreatableType<Filter>(uri, 0, 2, "Filter", QStringLiteral("Filter is abstract"));
    qmlRegisterUncreatableType<Sorter>(uri, 0, 2, "Sorter", QStringLiteral("Sorter is abstract"));
    qmlRegisterType<ValueFilter>(uri, 0, 2, "ValueFilter");
    qmlRegisterType<RangeFilter>(uri, 0, 2, "RangeFilter");
    qmlRegisterType<RegExpFilter>(uri, 0, 2, "RegExpFilter");
    qmlRegisterType<ContainsFilter>(uri, 0, 2, "ContainsFilter");
    qmlRegisterType<AnyOfFilter>(uri, 0, 2, "AnyOf");
    qmlRegisterType<AllOfFilter>(uri, 0, 2, "AllOf");
    qmlRegisterType<RoleSorter>(uri, 0, 2, "RoleSorter");
    qmlRegisterSingletonType<FilterPattern>(uri, 0, 2, "FilterPattern", &FilterPattern::create);
}

} // namespace sortfilter

// Run when the application object is created, as a start-up routine.
static void registerSortFilterTypes()
{
    sortfilter::registerTypes();
}
Q_COREAPP_STARTUP_FUNCTION(registerSortFilterTypes)

// Nothing in a program refers to this file, so a static library would lose
// it at link time; the library's link options name this symbol as undefined,
// which makes the linker keep the file and with it the start-up routine.
extern "C" void brevanta_sortfilter_keep()
{
}
