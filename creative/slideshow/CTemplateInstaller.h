#pragma once

#include <QString>

// Puts the slideshow templates that come with the program into the user's
// configuration folder: at first start, whenever a template or one of its
// files is missing (a copy cut short is completed at the next start), and
// when the program brings a new version of them.
class CTemplateInstaller
{
public:
    // The folder the program's templates come from: $BREVANTA_TEMPLATES when
    // set, else the installed share/brevanta/templates beside the program,
    // else the set-up's generated templates/ of the source tree; "" when none
    // holds templates.
    static QString sourceFolder();

    // Copies into resDir every file of the template folders ("Title/n",
    // "StartEnd/n") and fonts of source that resDir lacks; files already there
    // are kept as the user has them, unless source's ".version" differs from
    // the one installed, which replaces them all. Each file is copied under a
    // hidden name and renamed into place, so a file that is there is whole.
    // Returns the number of template folders and font files copied into.
    static int installMissing(const QString& source, const QString& resDir);
};
