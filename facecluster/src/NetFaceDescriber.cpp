/*
 * Loads the descriptor network from a file and runs it on face chips; clone() copies the loaded
 * network in memory, so a new worker does not read the file again.
 */
#include "NetFaceDescriber.h"

#include "FaceRecognitionNet.h"

namespace facecluster {

struct NetFaceDescriber::Impl
{
    FaceRecognitionNet net;
};

NetFaceDescriber::NetFaceDescriber() : d(new Impl) {}
NetFaceDescriber::~NetFaceDescriber() = default;

std::shared_ptr<NetFaceDescriber> NetFaceDescriber::load(const std::string &path, std::string &error)
{
    std::shared_ptr<NetFaceDescriber> describer(new NetFaceDescriber);
    try {
        dlib::deserialize(path) >> describer->d->net;
    } catch (const std::exception &e) {
        error = e.what();
        return nullptr;
    }
    return describer;
}

std::vector<FaceDescriptor> NetFaceDescriber::describe(const std::vector<FaceChip> &chips)
{
    if (chips.empty())
        return {};
    // The second argument is the mini-batch size: all chips go through the network together, so
    // memory use grows with their number.
    return d->net(chips, chips.size());
}

std::unique_ptr<FaceDescriber> NetFaceDescriber::clone() const
{
    std::unique_ptr<NetFaceDescriber> copy(new NetFaceDescriber);
    copy->d->net = d->net;
    return copy;
}

} // namespace facecluster
