/*
 * Binds each kind number to a name and one drawing function: the number is simply the row's index
 * in kModules. Inserting or moving a row therefore renumbers other kinds, and with them the icon
 * files named by number and the kinds the tests ask for. The noise that the bar masks draw on is
 * computed here too.
 */
#include "TransitionFamilies.h"
#include "TransitionModule.h"

#include <iterator>

using namespace transitions;

namespace {

constexpr float kHard = 0.02f; // a crisp edge, a few pixels wide
// A band of 0.3 of the mask's time range shows as a broad gradient; Scan1 and Scan2 use the same
// masks as Wipedown and Wiperight and differ from them only in this.
constexpr float kSoft = 0.3f;

STransitionModule mask(const char* name, float (*reveal)(float, float, float), float softness = kHard)
{
    return {name, reveal, nullptr, softness};
}

STransitionModule draw(const char* name, void (*compose)(const cv::Mat&, const cv::Mat&, float, cv::Mat&))
{
    // Softness belongs to the edge of a mask, so a composed kind carries 0.
    return {name, nullptr, compose, 0.0f};
}

// The kinds in the order of the slideshow view's list.
const STransitionModule kModules[] = {
    draw("None", cut),
    draw("Fadein", crossFade),
    mask("Wipeup", wipeUp),
    mask("Wipedown", wipeDown),
    mask("Wipeleft", wipeLeft),
    mask("Wiperight", wipeRight),
    draw("Pushup", pushUp),
    draw("Pushdown", pushDown),
    draw("Pushright", pushRight),
    draw("Pushleft", pushLeft),
    mask("RowMerge", rowMerge),
    mask("RowSplit", rowSplit),
    mask("ColMerge", colMerge),
    mask("ColSplit", colSplit),
    mask("BilateralExpansion", bilateral),
    mask("Scan1", wipeDown, kSoft),
    mask("Scan2", wipeRight, kSoft),
    mask("Hor Shutter", horShutter),
    mask("Ver Shutter", verShutter),
    mask("CrossShutter", crossShutter),
    draw("Flash", flash),
    mask("WipeRightDown", wipeRightDown),
    mask("WipeRightUp", wipeRightUp),
    mask("CentraltoOut", boxOut),
    mask("OuttoCentral", boxIn),
    draw("CentralZoomIn", zoomIn),
    draw("CentralZoomOut", zoomOut),
    mask("Windmill1", windmillCw),
    mask("Windmill2", windmillCcw),
    draw("DownthenUp", downThenUp),
    draw("UpthenDown", upThenDown),
    draw("LeftthenRight", leftThenRight),
    draw("RightthenLeft", rightThenLeft),
    draw("DissolveWhite", dissolveWhite),
    draw("DissolveBlack", dissolveBlack),
    mask("Bar1", barsColumns, 0.0f),
    mask("Bar2", barsRows, 0.0f),
    mask("CrossSplit", crossSplit),
    mask("CrossMerge", crossMerge),
    draw("MoveUp", moveUp),
    draw("MoveDown", moveDown),
    draw("MoveRight", moveRight),
    draw("MoveLeft", moveLeft),
    mask("Circle", circle),
    mask("V-shapeRight", vRight),
    mask("V-shapeLeft", vLeft),
    mask("V-shapeUp", vUp),
    mask("V-shapeDown", vDown),
    mask("Heart", heart),
    mask("Hor Ripples", horRipples),
    mask("Ver Ripples", verRipples),
    mask("SweepUp", sweepUp),
    mask("SweepOut", sweepOut),
};

} // namespace

const STransitionModule* transitionModule(int kind)
{
    if (kind < 0 || kind >= transitionModuleCount())
        return nullptr;
    // Points into the static table, so the caller may keep the pointer and must not free it.
    return &kModules[kind];
}

int transitionModuleCount() { return static_cast<int>(std::size(kModules)); }

float transitionNoise(unsigned x, unsigned y)
{
    // A small integer hash (after Thomas Wang's): good enough to look random.
    unsigned h = x * 0x8da6b343u ^ y * 0xd8163841u;
    h = (h ^ 61u) ^ (h >> 16);
    h *= 9u;
    h ^= h >> 4;
    h *= 0x27d4eb2du;
    h ^= h >> 15;
    // Keeps the low 24 bits, which a float holds exactly: the largest result is 16777215 /
    // 16777216, so rounding never reaches 1.
    return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}
