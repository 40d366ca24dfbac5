#pragma once

#include <QLoggingCategory>

// Debug output of the slideshow: templates, title styles, music jobs. Off by
// default, on with QT_LOGGING_RULES="brevanta.slideshow.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcSlideshow)
