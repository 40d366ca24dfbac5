#pragma once

#include <QtGlobal>

#if defined(HARNWICK_BUILD)
#define HARNWICK_EXPORT Q_DECL_EXPORT
#else
#define HARNWICK_EXPORT Q_DECL_IMPORT
#endif
