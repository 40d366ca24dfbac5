#pragma once

// Fills dlib's face descriptor network from converted TF.js tensors and writes
// it in dlib's model format. The tensors come in the order the TF.js port
// lists them: from the input to the output, per convolution its filters
// (height, width, in, out) and bias, per folded batch norm its scale and
// shift, and last the 256x128 fully connected matrix.

#include "TfjsWeights.h"

#include <string>
#include <vector>

namespace facemodel {

class DlibFaceNetWriter
{
public:
    // Shapes the network expects, in tensor order (for checks and tests).
    static std::vector<std::vector<long>> expectedShapes();
    // The TF.js port's tensor names, in the same order: per convolution
    // "<layer>/conv/filters" and "<layer>/conv/bias", then its folded batch
    // norm "<layer>/scale/weights" and "<layer>/scale/biases"; last "fc".
    // Each tensor must carry the name of the layer it fills, so a reordered
    // manifest fails instead of converting silently.
    static std::vector<std::string> expectedNames();

    // Builds the network and writes it to outPath (through a temporary file,
    // so a failed run leaves no half-written model). Returns the number of
    // layers filled; throws std::runtime_error when the tensors do not fit:
    // a name that is not the one of the layer it would fill, a shape that is
    // not the layer's, a scale whose size is not the channel count of the
    // convolution before it.
    static size_t write(const std::vector<Tensor> &tensors, const std::string &outPath);
};

} // namespace facemodel
