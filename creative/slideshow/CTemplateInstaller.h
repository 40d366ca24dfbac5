#pragma once

#include <QString>

// Puts the slideshow templates that come with the program into the user's
// configuration folder: at first start, and whenever a template is missing.
class CTemplateInstaller
{
public:
    // The folder the program's templates come from: $BREVANTA_TEMPLATES when
    // set, else the installed share/brevanta/templates beside the program,
    // else the set-up's generated templates/ of the source tree; "" when none
    // holds templates.
    static QString sourceFolder();

    // Copies every template folder ("Title/n", "StartEnd/n") and font file
    // that resDir lacks from source; templates already there are kept as the
    // user has them. Returns the number of items copied.
    static int installMissing(const QString& source, const QString& resDir);
};
