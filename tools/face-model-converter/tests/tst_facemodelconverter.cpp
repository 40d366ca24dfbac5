// The converter: TF.js weights are decoded (8-bit quantised and float) and land
// in the right dlib layers, in dlib's filter order; bad input gives an error.

#include "DlibFaceNetWriter.h"
#include "FaceRecognitionNet.h"
#include "TestMain.h"
#include "TfjsWeights.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <fstream>

using facemodel::DlibFaceNetWriter;
using facemodel::Tensor;
using facemodel::TfjsWeights;
using Net = facecluster::FaceRecognitionNet;

namespace {

// A value that tells the tensor and the element apart.
float marker(size_t tensor, size_t element)
{
    // Element 300 of tensor 116 gives 116.3. The fraction repeats every 1000 elements, so two
    // elements that far apart in one tensor look alike.
    return float(tensor) + float(element % 1000) / 1000.0f;
}

// A complete set that the writer accepts, with the right names, shapes and order. The failure
// tests start from it and spoil one thing at a time.
std::vector<Tensor> syntheticTensors()
{
    std::vector<Tensor> tensors;
    const auto shapes = DlibFaceNetWriter::expectedShapes();
    const auto names = DlibFaceNetWriter::expectedNames();
    for (size_t t = 0; t < shapes.size(); ++t) {
        Tensor tensor;
        tensor.name = names.at(t);
        tensor.shape = shapes[t];
        long count = 1;
        for (long d : tensor.shape)
            count *= d;
        tensor.values.resize(size_t(count));
        for (size_t i = 0; i < tensor.values.size(); ++i)
            tensor.values[i] = marker(t, i);
        tensors.push_back(std::move(tensor));
    }
    return tensors;
}

} // namespace

// A slot ending in `_data` supplies the rows for the slot of the same name without that ending.
class TestFaceModelConverter : public QObject
{
    Q_OBJECT

private slots:
    void decodesQuantisedAndFloatTensors()
    {
        // Tensor a takes one byte per value and b four, so the data must hold 4 + 8 = 12 bytes.
        const std::string manifest = R"([{"paths":["w.bin"],"weights":[
            {"name":"a","shape":[2,2],"dtype":"float32","quantization":{"dtype":"uint8","scale":0.5,"min":-1}},
            {"name":"b","shape":[2],"dtype":"float32"}]}])";
        std::vector<unsigned char> data = {0, 1, 2, 255};
        const float floats[2] = {1.25f, -3.5f};
        data.resize(4 + sizeof floats);
        // The floats begin right behind the four quantised bytes, which also checks that the
        // offset moved by bytes and not by floats.
        std::memcpy(data.data() + 4, floats, sizeof floats);

        const auto tensors = TfjsWeights::parse(manifest, data);
        QCOMPARE(tensors.size(), size_t(2));
        QCOMPARE(tensors[0].shape, (std::vector<long>{2, 2}));
        // byte * 0.5 - 1 for 0, 1, 2 and 255. All results are exact in binary, so comparing floats
        // for equality works.
        QCOMPARE(tensors[0].values, (std::vector<float>{-1.0f, -0.5f, 0.0f, 126.5f}));
        QCOMPARE(tensors[1].values, (std::vector<float>{1.25f, -3.5f}));
    }

    void refusesBadWeights_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<int>("bytes");
        // Four floats need 16 bytes; the first two rows miss that by four bytes either way.
        const QString one = R"([{"weights":[{"name":"a","shape":[4],"dtype":"float32"}]}])";
        QTest::newRow("too few bytes") << one << 12;
        QTest::newRow("bytes left over") << one << 20;
        // The byte count plays no part here, as parsing the text fails first.
        QTest::newRow("not JSON") << "[{" << 16;
        // Valid JSON with an object at the top; with no data there is no size mismatch to report
        // instead.
        QTest::newRow("not a list") << R"({"weights":[]})" << 0;
        // Eight bytes would be just right for four 16-bit values, so the type is what gets
        // refused, not the size.
        QTest::newRow("unknown quantisation")
            << R"([{"weights":[{"name":"a","shape":[4],"dtype":"float32","quantization":{"dtype":"uint16","scale":1,"min":0}}]}])"
            << 8;
    }

    void refusesBadWeights()
    {
        QFETCH(QString, manifest);
        QFETCH(int, bytes);
        QVERIFY_EXCEPTION_THROWN(TfjsWeights::parse(manifest.toStdString(), std::vector<unsigned char>(size_t(bytes))),
                                 std::runtime_error);
    }

    void readsShardsBesideTheManifest()
    {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString() + "/";
        // The stream is a temporary: it closes, and so flushes, at the end of the statement,
        // before `read` opens the file.
        std::ofstream(folder + "m.json") << R"([{"paths":["w.bin"],"weights":[{"name":"a","shape":[1],"dtype":"float32"}]}])";
        const float value = 2.5f;
        std::ofstream(folder + "w.bin", std::ios::binary).write(reinterpret_cast<const char *>(&value), sizeof value);
        const auto tensors = TfjsWeights::read(folder + "m.json");
        QCOMPARE(tensors.at(0).values.at(0), 2.5f);

        // The slash in the shard name makes `read` throw before it opens any shard.
        std::ofstream(folder + "evil.json") << R"([{"paths":["../w.bin"],"weights":[]}])";
        QVERIFY_EXCEPTION_THROWN(TfjsWeights::read(folder + "evil.json"), std::runtime_error);
        QVERIFY_EXCEPTION_THROWN(TfjsWeights::read(folder + "missing.json"), std::runtime_error);
    }

    void networkTakesTheTensorsOfTheTfjsPort()
    {
        // 29 convolutions (filters and bias), 29 folded batch norms (scale and
        // shift) and the final 256x128 matrix.
        const auto shapes = DlibFaceNetWriter::expectedShapes();
        // 29 * 2 + 29 * 2 + 1 = 117.
        QCOMPARE(shapes.size(), size_t(117));
        // Height, width, input channels, filters: the stem reads the three colours.
        QCOMPARE(shapes.front(), (std::vector<long>{7, 7, 3, 32}));
        QCOMPARE(shapes.back(), (std::vector<long>{256, 128}));
        // The port's own names, one per tensor.
        const auto names = DlibFaceNetWriter::expectedNames();
        QCOMPARE(names.size(), shapes.size());
        QCOMPARE(names.front(), std::string("conv32_down/conv/filters"));
        // Four names per convolution: index 7 = 4 * 1 + 3 is the last part of the second one.
        QCOMPARE(names.at(7), std::string("conv32_1/conv1/scale/biases"));
        // 115 = 4 * 28 + 3 closes the 29th convolution, which leaves index 116 for the matrix.
        QCOMPARE(names.at(115), std::string("conv256_down_out/conv2/scale/biases"));
        QCOMPARE(names.back(), std::string("fc"));
    }

    void writesALoadableModelWithParametersInPlace()
    {
        QTemporaryDir dir;
        const std::string out = dir.path().toStdString() + "/net.dat";
        const auto tensors = syntheticTensors();
        // Layers are counted, not tensors: 29 convolutions, 29 affine layers and the matrix.
        QCOMPARE(DlibFaceNetWriter::write(tensors, out), size_t(59));

        // A fresh network, so the values checked below can only come from the file.
        Net net;
        dlib::deserialize(out) >> net;

        // The first convolution: TF.js (h, w, in, out) became dlib (out, in, h, w).
        const dlib::tensor &first = dlib::layer<Net::num_layers - 2>(net).layer_details().get_layer_params();
        // dlib numbers layers from the output and the input layer has the last index, so
        // `num_layers - 2` is the first convolution.
        const long H = 7, W = 7, I = 3, O = 32;
        // Samples the first and last filter, channel and row and some between, enough to expose
        // swapped axes.
        for (long o : {0L, 5L, 31L})
            for (long c : {0L, 2L})
                for (long y : {0L, 3L, 6L}) {
                    // Lets the column vary with filter and row. For o = 31, c = 2, y = 6 it is 37
                    // % 7 = 2: dlib index 4699 must hold TF.js element 4319, marker 0.319.
                    const long x = (o + y) % W;
                    const float got = first.host()[((o * I + c) * H + y) * W + x];
                    QCOMPARE(got, marker(0, size_t(((y * W + x) * I + c) * O + o)));
                }
        QCOMPARE(first.host()[H * W * I * O + 7], marker(1, 7)); // bias

        // The batch norm after it: per channel, gamma then beta.
        auto &affine = dlib::layer<Net::num_layers - 3>(net).layer_details();
        // The mode is part of the saved layer, so it has to come back as per-channel.
        QCOMPARE(affine.get_mode(), dlib::CONV_MODE);
        QCOMPARE(affine.get_gamma().size(), size_t(32));
        // Tensors 2 and 3 are the stem's scale and shift, so the values are 2.004 and 3.004.
        QCOMPARE(affine.get_gamma().host()[4], marker(2, 4));
        QCOMPARE(affine.get_beta().host()[4], marker(3, 4));

        // The last matrix, 256 inputs by 128 outputs, row-major as in TF.js.
        const dlib::tensor &fc = dlib::layer<1>(net).layer_details().get_layer_params();
        // Exactly the matrix: a bias would add 128 values.
        QCOMPARE(fc.size(), size_t(256 * 128));
        // Element 300 = 2 * 128 + 44 belongs to input 2 and output 44.
        QCOMPARE(fc.host()[300], marker(116, 300));
    }

    void refusesTensorsThatDoNotFit()
    {
        QTemporaryDir dir;
        const std::string out = dir.path().toStdString() + "/net.dat";
        auto tensors = syntheticTensors();
        // Without "fc" the last step finds the cursor at the end of the list.
        tensors.pop_back();
        QVERIFY_EXCEPTION_THROWN(DlibFaceNetWriter::write(tensors, out), std::runtime_error);
        tensors = syntheticTensors();
        // With 118 tensors every step succeeds, and the final count is what refuses the set.
        tensors.push_back(tensors.back());
        QVERIFY_EXCEPTION_THROWN(DlibFaceNetWriter::write(tensors, out), std::runtime_error);
        tensors = syntheticTensors();
        // The name still fits, so the check against the convolution layer has to catch this one.
        tensors[0].shape = {3, 7, 7, 32};
        tensors[0].values.resize(3 * 7 * 7 * 32 - 1);
        QVERIFY_EXCEPTION_THROWN(DlibFaceNetWriter::write(tensors, out), std::runtime_error);
        // Filling comes before writing, so none of these failures may leave an output file.
        QVERIFY(!std::ifstream(out).good());
    }

    // Shapes alone cannot tell two 32-channel blocks apart: the names do.
    void refusesAReorderedManifest_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("two blocks swapped") << 0 << "is conv32_2/conv1/conv/filters but fills conv32_1/conv1/conv/filters";
        QTest::newRow("scale before its convolution") << 1 << "is conv32_1/conv1/scale/weights but fills conv32_1/conv1/conv/filters";
        QTest::newRow("scale of another size") << 2 << "scales 16 channels, the convolution before it gives 32";
    }

    void refusesAReorderedManifest()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const std::string out = dir.path().toStdString() + "/net.dat";
        auto tensors = syntheticTensors();
        if (kind == 0) {
            // Tensors 4 to 7 belong to conv32_1/conv1 and 12 to 15 to conv32_2/conv1. Their shapes
            // agree, so only the names give the swap away.
            std::swap_ranges(tensors.begin() + 4, tensors.begin() + 8, tensors.begin() + 12);
        } else if (kind == 1) {
            // Puts the scale and shift of conv32_1/conv1 ahead of its filters and bias.
            std::swap_ranges(tensors.begin() + 4, tensors.begin() + 6, tensors.begin() + 6);
        } else {
            // Both shrink alike and keep their names, so they pass the comparison with each other
            // and fail only against the stem's 32 channels.
            for (size_t t : {2, 3}) {
                tensors[t].shape = {16};
                tensors[t].values.resize(16);
            }
        }
        try {
            DlibFaceNetWriter::write(tensors, out);
            QFAIL("converted a manifest that does not fit");
        } catch (const std::runtime_error &e) {
            // The text is compared too, since any other failure would throw the same exception
            // type.
            QVERIFY2(QString::fromStdString(e.what()).contains(message), e.what());
        }
        QVERIFY(!std::ifstream(out).good());
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestFaceModelConverter)
#include "tst_facemodelconverter.moc"
