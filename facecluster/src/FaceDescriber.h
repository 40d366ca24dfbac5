#pragma once

#include "FaceTypes.h"

#include <memory>

namespace facecluster {

// Computes one descriptor per chip, in order. One object serves one thread at
// a time (a network is not shareable); each worker thread takes its own clone.
class FaceDescriber
{
public:
    virtual ~FaceDescriber() = default;
    virtual std::vector<FaceDescriptor> describe(const std::vector<FaceChip> &chips) = 0;
    virtual std::unique_ptr<FaceDescriber> clone() const = 0;
};

} // namespace facecluster
