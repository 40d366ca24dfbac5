#pragma once

namespace sortfilter {

// Registers the QML module "SortFilterProxyModel" 0.2. Nothing needs to call
// it: linking the library queues it as a start-up routine of the
// application object. Calling it again does nothing.
void registerTypes();

} // namespace sortfilter
