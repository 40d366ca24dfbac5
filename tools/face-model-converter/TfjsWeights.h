#pragma once

// Reads the weights of a TF.js model: a JSON manifest that lists the tensors
// (name, shape, dtype, optional 8-bit quantisation) and the binary shards that
// hold their values back to back in manifest order.

#include <string>
#include <vector>

namespace facemodel {

struct Tensor
{
    std::string name;
    std::vector<long> shape;
    std::vector<float> values;
};

class TfjsWeights
{
public:
    // Reads the manifest and the shards it names (relative to the manifest's
    // folder). Throws std::runtime_error with a message naming the file or the
    // tensor when something does not fit.
    static std::vector<Tensor> read(const std::string &manifestPath);

    // The same from a manifest text and the concatenated shard bytes.
    static std::vector<Tensor> parse(const std::string &manifestText, const std::vector<unsigned char> &data);
};

} // namespace facemodel
