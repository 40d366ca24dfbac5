/*
 * Turns a JSON manifest and its binary shards into named float tensors. `read` loads the manifest,
 * joins the shards into one buffer and passes both to `parse`, which decodes entry after entry.
 * One running byte offset links the entries, so their order in the manifest decides which bytes
 * each gets, and at the end it must equal the buffer's size.
 */
#include "TfjsWeights.h"

#include <json/json.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace facemodel {
namespace {

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keeps the trailing slash: "a/m.json" gives "a/", while a bare "m.json" gives an empty string, so
// shards are then looked up in the working directory.
std::string folderOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Json::Value parseJson(const std::string &text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
        throw std::runtime_error("manifest is not JSON: " + errors);
    if (!root.isArray())
        throw std::runtime_error("manifest is not a list of weight groups");
    return root;
}

// Reads one tensor at `offset` and moves `offset` past it, ready for the next entry.
Tensor decodeTensor(const Json::Value &entry, const std::vector<unsigned char> &data, size_t &offset)
{
    Tensor t;
    t.name = entry["name"].asString();
    // Starting at 1 makes an empty shape a single value; a dimension of 0 gives a tensor without
    // values.
    long count = 1;
    for (const auto &dim : entry["shape"]) {
        t.shape.push_back(dim.asInt64());
        count *= dim.asInt64();
    }
    if (count < 0)
        throw std::runtime_error("negative shape in " + t.name);
    t.values.resize(static_cast<size_t>(count));

    const Json::Value &quant = entry["quantization"];
    if (!quant.isNull()) {
        if (quant["dtype"].asString() != "uint8")
            throw std::runtime_error("unsupported quantisation of " + t.name);
        if (offset + t.values.size() > data.size())
            throw std::runtime_error("weights end inside " + t.name);
        const float scale = quant["scale"].asFloat();
        const float min = quant["min"].asFloat();
        // One byte per value: with scale 0.5 and min -1, byte 255 becomes 126.5.
        for (size_t i = 0; i < t.values.size(); ++i)
            t.values[i] = data[offset + i] * scale + min;
        offset += t.values.size();
        return t;
    }
    if (entry["dtype"].asString() != "float32")
        throw std::runtime_error("unsupported dtype of " + t.name);
    const size_t bytes = t.values.size() * sizeof(float);
    if (offset + bytes > data.size())
        throw std::runtime_error("weights end inside " + t.name);
    // Copied bytewise, since a quantised tensor before this one can leave the offset at a position
    // not aligned for floats.
    std::memcpy(t.values.data(), data.data() + offset, bytes);
    offset += bytes;
    return t;
}

} // namespace

std::vector<Tensor> TfjsWeights::parse(const std::string &manifestText, const std::vector<unsigned char> &data)
{
    const Json::Value root = parseJson(manifestText);
    std::vector<Tensor> tensors;
    size_t offset = 0;
    for (const auto &group : root)
        for (const auto &entry : group["weights"])
            tensors.push_back(decodeTensor(entry, data, offset));
    // Bytes left over mean that manifest and shards do not belong together.
    if (offset != data.size()) {
        std::ostringstream msg;
        msg << "weights hold " << data.size() << " bytes, the manifest describes " << offset;
        throw std::runtime_error(msg.str());
    }
    return tensors;
}

std::vector<Tensor> TfjsWeights::read(const std::string &manifestPath)
{
    const std::string text = readFile(manifestPath);
    const Json::Value root = parseJson(text);
    std::vector<unsigned char> data;
    for (const auto &group : root)
        for (const auto &shard : group["paths"]) {
            // Shards lie beside the manifest; a name that leads elsewhere is refused.
            if (shard.asString().find('/') != std::string::npos)
                throw std::runtime_error("shard name outside the model folder: " + shard.asString());
            // The shards of all groups are joined before decoding, so a tensor may begin in one
            // shard and end in the next.
            const std::string bytes = readFile(folderOf(manifestPath) + shard.asString());
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
    return parse(text, data);
}

} // namespace facemodel
