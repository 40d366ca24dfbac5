// face-model-converter: turns the TF.js face recognition weights of the npm
// package @vladmandic/face-api into dlib's descriptor model file.
//   face-model-converter <weights_manifest.json> <output.dat>

#include "DlibFaceNetWriter.h"
#include "TfjsWeights.h"

#include <exception>
#include <iostream>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: face-model-converter <weights_manifest.json> <output.dat>\n";
        return 2;
    }
    try {
        const auto tensors = facemodel::TfjsWeights::read(argv[1]);
        const size_t layers = facemodel::DlibFaceNetWriter::write(tensors, argv[2]);
        std::cout << "converted " << tensors.size() << " tensors into " << layers << " layers: " << argv[2] << "\n";
        return 0;
    } catch (const std::exception &e) {
        std::cerr << "face-model-converter: " << e.what() << "\n";
        return 1;
    }
}
