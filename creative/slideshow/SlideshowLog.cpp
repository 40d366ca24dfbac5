/*
 * Defines the logging category behind the header's declaration.
 */
#include "slideshow/SlideshowLog.h"

// QtInfoMsg keeps info, warning and critical messages on by default.
Q_LOGGING_CATEGORY(lcSlideshow, "brevanta.slideshow", QtInfoMsg)
