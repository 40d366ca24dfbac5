#pragma once

// The face photos of tests/fixtures (see SOURCES there), their variants made
// at test time, and the provisioned models, for the tests that need real faces.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <tuple>

namespace facefixtures {

// facecluster/tests/fixtures/<name> in the source tree.
QString fixture(const QString &name);

// The source tree's models/ folder, or an empty string when the models were
// not provisioned (scripts/provision-models.sh).
QString modelsDir();
QString landmarksModel();
QString descriptorModel();

// Links ./models in the current folder to the provisioned models, as the
// program's working folder has them. False when they are missing.
bool linkModelsHere();

// Writes ./config.json with the given first line.
void writeConfig(const QByteArray &content);

// Variants of one portrait, written into dir: the photo itself, mirrored,
// re-lit and cropped. Returns their paths.
QStringList variants(const QString &photo, const QString &dir);

// Two portraits side by side (scaled to one height), mirrored when asked.
QString groupPhoto(const QString &left, const QString &right, const QString &path, bool mirrored);

// The number of operations the clustering class C exports. Static data that
// points at each of them: the link fails if the library lacks one.
template <typename C>
std::size_t exportedOperations()
{
    static const auto operations = std::make_tuple(
        &C::photoClusteringByFace_v2, &C::photoClusteringByFace, &C::getclassifyResults, &C::getGroupPhoto,
        &C::getClosedPeople, &C::faceDetection_v2, &C::faceDetection, static_cast<C &(C::*)(const C &)>(&C::operator=));
    return std::get<0>(operations) ? std::tuple_size<decltype(operations)>::value : 0;
}

} // namespace facefixtures
