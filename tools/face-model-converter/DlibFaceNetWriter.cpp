/*
 * Builds the face descriptor network in memory, copies a flat list of tensors into its layers and
 * saves the result. `write` first has `prepare` allocate all parameters, then runs one fill step
 * per layer with parameters, from input to output. The steps share a `Cursor`, which hands out the
 * tensors one by one and remembers the channel count of the last convolution for the scale and
 * shift that follow. The name list, the shape list and the fill steps must all keep the same
 * order.
 */
#include "DlibFaceNetWriter.h"

#include "FaceRecognitionNet.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace facemodel {
namespace {

using Net = facecluster::FaceRecognitionNet;

// Picks out dlib convolutions whatever their filter count, size, stride or padding, so one branch
// can handle them all.
template <class L> struct IsCon : std::false_type {};
template <long N, long R, long C, int SY, int SX, int PY, int PX>
struct IsCon<dlib::con_<N, R, C, SY, SX, PY, PX>> : std::true_type {};

using FcLayer = dlib::fc_<128, dlib::FC_NO_BIAS>;

// The layers of the TF.js port with parameters, input to output: the stem,
// then two convolutions per residual block.
std::vector<std::string> layerNames()
{
    // The stem and 14 blocks of two convolutions make 29 names.
    std::vector<std::string> layers{"conv32_down"};
    for (const char *block : {"conv32_1", "conv32_2", "conv32_3", "conv64_down", "conv64_1", "conv64_2", "conv64_3",
                              "conv128_down", "conv128_1", "conv128_2", "conv256_down", "conv256_1", "conv256_2",
                              "conv256_down_out"}) {
        layers.push_back(std::string(block) + "/conv1");
        layers.push_back(std::string(block) + "/conv2");
    }
    return layers;
}

// One step per layer with parameters, in input-to-output order; each takes
// its tensors from the cursor, which checks every name against the one the
// step's layer expects.
struct Cursor
{
    const std::vector<Tensor> &tensors;
    const std::vector<std::string> names = DlibFaceNetWriter::expectedNames();
    // Index into both `tensors` and `names`; after the last step it is also the number of tensors
    // used.
    size_t next = 0;
    long lastConvFilters = 0; // channels of the convolution filled last

    const Tensor &take()
    {
        if (next >= tensors.size())
            throw std::runtime_error("too few tensors for the network");
        const Tensor &tensor = tensors[next];
        // Positions past the end of the name list skip the name check.
        if (next < names.size() && tensor.name != names[next])
            throw std::runtime_error("tensor " + std::to_string(next) + " is " + tensor.name + " but fills "
                                     + names[next] + ": the manifest's order is not the network's");
        ++next;
        return tensor;
    }
};

void fail(const Tensor &t, const std::string &what)
{
    throw std::runtime_error("tensor " + t.name + ": " + what);
}

// Takes two tensors, filters before bias. The layer's parameters must already be allocated,
// because their size is part of the check.
template <class Con>
void fillCon(Con &layer, Cursor &cursor)
{
    dlib::tensor &params = layer.get_layer_params();
    const Tensor &filters = cursor.take();
    const Tensor &bias = cursor.take();
    if (filters.shape.size() != 4)
        fail(filters, "a convolution needs a 4-dimensional filter");
    const long H = filters.shape[0], W = filters.shape[1], I = filters.shape[2], O = filters.shape[3];
    // The layer gives its height, width and filter count directly; the input channels are tied
    // down by the total size. For the stem that is 7 * 7 * 3 * 32 weights plus 32 biases, 4736 in
    // all.
    if (H != layer.nr() || W != layer.nc() || O != layer.num_filters() || filters.values.size() != size_t(H * W * I * O)
        || params.size() != size_t(H * W * I * O + O) || bias.values.size() != size_t(O))
        fail(filters, "does not fit the convolution layer");
    // Example for the stem's 7x7x3x32 filters with o = 5, c = 2, y = 3, x = 1: the value at TF.js
    // index ((3 * 7 + 1) * 3 + 2) * 32 + 5 = 2181 goes to dlib index ((5 * 3 + 2) * 7 + 3) * 7 + 1
    // = 855.
    float *d = params.host();
    // TF.js stores filters as height, width, in, out; dlib as out, in, row, column.
    for (long o = 0; o < O; ++o)
        for (long c = 0; c < I; ++c)
            for (long y = 0; y < H; ++y)
                for (long x = 0; x < W; ++x)
                    d[((o * I + c) * H + y) * W + x] = filters.values[((y * W + x) * I + c) * O + o];
    // dlib keeps the biases in the same block, right behind the filters.
    std::copy(bias.values.begin(), bias.values.end(), d + H * W * I * O);
    cursor.lastConvFilters = O;
}

void fillAffine(dlib::affine_ &layer, Cursor &cursor)
{
    const Tensor &gamma = cursor.take();
    const Tensor &beta = cursor.take();
    const long k = long(gamma.values.size());
    if (k == 0 || beta.values.size() != gamma.values.size())
        fail(gamma, "scale and shift differ in size");
    // The layer's own size is not consulted, since the whole layer is replaced below; the
    // preceding convolution is what the scale has to match.
    if (k != cursor.lastConvFilters)
        fail(gamma, "scales " + std::to_string(k) + " channels, the convolution before it gives "
                        + std::to_string(cursor.lastConvFilters));
    // affine_ offers no writable parameters; its own serialised form
    // ("affine_2": params, gamma and beta aliases, mode, disabled) sets them.
    dlib::resizable_tensor params(2 * k);
    // One block of 2 * k values: gamma in the first half, beta in the second. The aliases below
    // only describe a 1 x k window each.
    std::copy(gamma.values.begin(), gamma.values.end(), params.host());
    std::copy(beta.values.begin(), beta.values.end(), params.host() + k);
    dlib::alias_tensor gammaAlias(1, k), betaAlias(1, k);
    std::ostringstream out;
    // The order and types written here must be exactly those that affine_'s deserialize reads
    // back, including the mode as an int.
    dlib::serialize("affine_2", out);
    dlib::serialize(params, out);
    dlib::serialize(gammaAlias, out);
    dlib::serialize(betaAlias, out);
    dlib::serialize(int(dlib::CONV_MODE), out);
    dlib::serialize(false, out);
    std::istringstream in(out.str());
    deserialize(layer, in); // a friend of affine_, found by argument lookup
}

void fillFc(dlib::tensor &params, Cursor &cursor)
{
    const Tensor &weights = cursor.take();
    // TF.js [in, out] row-major is dlib's (inputs x outputs) layout.
    if (params.size() != weights.values.size())
        fail(weights, "does not fit the fully connected layer");
    // The layer has no bias, so the matrix is the whole parameter block and needs no reordering.
    std::copy(weights.values.begin(), weights.values.end(), params.host());
}

// The network with every layer's parameters allocated: affine layers in
// per-channel mode (the folded batch norms), convolutions set up by one
// forward pass, since con_ allocates its parameters only then.
void prepare(Net &net)
{
    // The mode has to be set before the forward pass, which sizes gamma and beta by it: one value
    // per channel in CONV_MODE.
    dlib::visit_computational_layers(net, [](auto &layer) {
        if constexpr (std::is_same_v<std::decay_t<decltype(layer)>, dlib::affine_>)
            layer = dlib::affine_(dlib::CONV_MODE);
    });
    // The pixel values do not matter; the pass serves only to give the layers their sizes.
    dlib::matrix<dlib::rgb_pixel> grey(150, 150);
    grey = dlib::rgb_pixel(128, 128, 128);
    net(grey);
}

// Each step holds a reference to a layer inside `net`, so the network must stay in place until the
// steps have run. Layers of other types, which take no tensors, add no step.
std::vector<std::function<void(Cursor &)>> fillSteps(Net &net)
{
    std::vector<std::function<void(Cursor &)>> steps;
    dlib::visit_computational_layers(net, [&steps](auto &layer) {
        using L = std::decay_t<decltype(layer)>;
        if constexpr (std::is_same_v<L, dlib::affine_>)
            steps.push_back([&layer](Cursor &c) { fillAffine(layer, c); });
        else if constexpr (std::is_same_v<L, FcLayer>)
            steps.push_back([&layer](Cursor &c) { fillFc(layer.get_layer_params(), c); });
        else if constexpr (IsCon<L>::value)
            steps.push_back([&layer](Cursor &c) { fillCon(layer, c); });
    });
    // dlib visits from the output to the input; the tensors run the other way.
    std::reverse(steps.begin(), steps.end());
    return steps;
}

} // namespace

// Four names per convolution and one for the last matrix: 29 * 4 + 1 = 117.
std::vector<std::string> DlibFaceNetWriter::expectedNames()
{
    std::vector<std::string> names;
    // The parts stand in the order in which `fillCon` and then `fillAffine` take them; change one
    // only together with the other.
    for (const std::string &layer : layerNames())
        for (const char *part : {"/conv/filters", "/conv/bias", "/scale/weights", "/scale/biases"})
            names.push_back(layer + part);
    names.push_back("fc");
    return names;
}

std::vector<std::vector<long>> DlibFaceNetWriter::expectedShapes()
{
    Net net;
    prepare(net);
    std::vector<std::vector<long>> shapes;
    // Grouped by layer so that the reversal below turns the layers round but keeps filters before
    // bias and scale before shift.
    std::vector<std::vector<std::vector<long>>> perLayer;
    dlib::visit_computational_layers(net, [&perLayer](auto &layer) {
        using L = std::decay_t<decltype(layer)>;
        if constexpr (std::is_same_v<L, dlib::affine_>) {
            const long k = long(layer.get_gamma().size());
            perLayer.push_back({{k}, {k}});
        } else if constexpr (std::is_same_v<L, FcLayer>) {
            // With 128 outputs and no bias, 32768 parameters mean 256 inputs.
            perLayer.push_back({{long(layer.get_layer_params().size() / 128), 128}});
        } else if constexpr (IsCon<L>::value) {
            const dlib::tensor &p = layer.get_layer_params();
            const long o = layer.num_filters(), h = layer.nr(), w = layer.nc();
            // The layer does not state its input channels, so they come from the parameter count
            // without the biases: for the stem (4736 - 32) / (32 * 7 * 7) = 3.
            const long i = long(p.size() - size_t(o)) / (o * h * w);
            perLayer.push_back({{h, w, i, o}, {o}});
        }
    });
    std::reverse(perLayer.begin(), perLayer.end());
    for (const auto &layer : perLayer)
        shapes.insert(shapes.end(), layer.begin(), layer.end());
    return shapes;
}

size_t DlibFaceNetWriter::write(const std::vector<Tensor> &tensors, const std::string &outPath)
{
    Net net;
    prepare(net);
    const auto steps = fillSteps(net);
    Cursor cursor{tensors};
    for (const auto &step : steps)
        step(cursor);
    // A surplus is noticed only here, because the steps stop taking tensors once each layer is
    // filled.
    if (cursor.next != tensors.size()) {
        std::ostringstream msg;
        msg << "the network takes " << cursor.next << " tensors, the weights hold " << tensors.size();
        throw std::runtime_error(msg.str());
    }
    // Drops what the forward pass in `prepare` left behind and keeps the parameters.
    net.clean();
    // The temporary file lies beside the target, so the rename stays within one folder. The
    // target's name appears only after the whole network has been serialised.
    const std::string tmpPath = outPath + ".part";
    try {
        dlib::serialize(tmpPath) << net;
    } catch (const std::exception &e) {
        std::remove(tmpPath.c_str());
        throw std::runtime_error("cannot write " + outPath + ": " + e.what());
    }
    if (std::rename(tmpPath.c_str(), outPath.c_str()) != 0) {
        std::remove(tmpPath.c_str());
        throw std::runtime_error("cannot write " + outPath);
    }
    return steps.size();
}

} // namespace facemodel
