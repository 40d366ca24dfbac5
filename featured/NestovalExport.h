/*
 * Gives marked symbols default visibility while NESTOVAL_BUILDING is defined, and otherwise
 * expands to nothing.
 */
#pragma once

#if defined(NESTOVAL_BUILDING)
#define NESTOVAL_EXPORT __attribute__((visibility("default")))
#else
#define NESTOVAL_EXPORT
#endif
