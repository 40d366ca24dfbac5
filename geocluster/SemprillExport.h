#pragma once

// Semprill is built with hidden visibility; only what carries this mark is
// part of the library's interface.
#if defined(SEMPRILL_BUILDING)
#define SEMPRILL_EXPORT __attribute__((visibility("default")))
#else
#define SEMPRILL_EXPORT
#endif
