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

    // Builds the network and writes it to outPath (through a temporary file,
    // so a failed run leaves no half-written model). Returns the number of
    // layers filled; throws std::runtime_error when the tensors do not fit.
    static size_t write(const std::vector<Tensor> &tensors, const std::string &outPath);
};

} // namespace facemodel
