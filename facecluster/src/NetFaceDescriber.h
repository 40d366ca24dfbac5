#pragma once

#include "FaceDescriber.h"

#include <string>

namespace facecluster {

// The ResNet descriptor network. The loaded network is kept once per process;
// each clone owns a copy of it, since evaluating changes its buffers.
class NetFaceDescriber : public FaceDescriber
{
public:
    ~NetFaceDescriber() override;

    // Null when the file is missing or not the descriptor network.
    static std::shared_ptr<NetFaceDescriber> load(const std::string &path, std::string &error);

    std::vector<FaceDescriptor> describe(const std::vector<FaceChip> &chips) override;
    std::unique_ptr<FaceDescriber> clone() const override;

private:
    NetFaceDescriber();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace facecluster
