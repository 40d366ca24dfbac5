/*
 * Supplies face tests with input: paths of stored pictures and models, and new pictures derived
 * from stored portraits with OpenCV. Stored files are found through BREVANTA_SOURCE_DIR, while the
 * models link and config.json go into the current folder, which the tests share. Derived pictures
 * are written to disk and handed back as paths.
 */
#include "FaceFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace facefixtures {
namespace {

QString sourceDir()
{
    return QString::fromLocal8Bit(qgetenv("BREVANTA_SOURCE_DIR"));
}

cv::Mat read(const QString &path)
{
    return cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_COLOR);
}

QString write(const cv::Mat &image, const QString &path)
{
    cv::imwrite(QFile::encodeName(path).toStdString(), image);
    return path;
}

} // namespace

QString fixture(const QString &name)
{
    return sourceDir() + "/facecluster/tests/fixtures/" + name;
}

QString modelsDir()
{
    const QString dir = sourceDir() + "/models";
    // Both files must be present; one alone counts as not provisioned. Callers check for the empty
    // result first, because landmarksModel and descriptorModel append to it unconditionally.
    if (!QFileInfo::exists(dir + "/dlib_face_recognition_resnet_model_v1.dat")
        || !QFileInfo::exists(dir + "/shape_predictor_68_face_landmarks.dat"))
        return QString();
    return dir;
}

QString landmarksModel()
{
    return modelsDir() + "/shape_predictor_68_face_landmarks.dat";
}

QString descriptorModel()
{
    return modelsDir() + "/dlib_face_recognition_resnet_model_v1.dat";
}

bool linkModelsHere()
{
    const QString dir = modelsDir();
    if (dir.isEmpty())
        return false;
    // QFile::link fails when the name already exists, so an existing entry counts as success and
    // several tests can call this in one folder.
    return QFileInfo::exists("models") || QFile::link(dir, "models");
}

void writeConfig(const QByteArray &content)
{
    QFile file("config.json");
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

QStringList variants(const QString &photo, const QString &dir)
{
    const cv::Mat image = read(photo);
    const QString base = dir + "/" + QFileInfo(photo).completeBaseName();
    cv::Mat mirrored, lit;
    cv::flip(image, mirrored, 1);
    // Type -1 keeps the pixel type. Each channel gains 45 and saturates: 100 becomes 145, 230
    // becomes 255.
    image.convertTo(lit, -1, 1.0, 45.0);
    // A tighter crop that keeps the whole face.
    const int dx = image.cols / 10, dy = image.rows / 12;
    // A 300x300 portrait loses 30 columns and 25 rows on each side, leaving 240x250.
    const cv::Mat cropped = image(cv::Rect(dx, dy, image.cols - 2 * dx, image.rows - 2 * dy)).clone();
    return {write(image, base + "_plain.jpg"), write(mirrored, base + "_mirrored.jpg"), write(lit, base + "_lit.jpg"),
            write(cropped, base + "_cropped.png")};
}

QString groupPhoto(const QString &left, const QString &right, const QString &path, bool mirrored)
{
    const int height = 300;
    auto scaled = [height](const cv::Mat &m) {
        cv::Mat out;
        // hconcat needs equal heights. The width keeps the aspect ratio: 400x600 becomes 400 * 300
        // / 600 = 200 columns.
        cv::resize(m, out, cv::Size(m.cols * height / m.rows, height), 0, 0, cv::INTER_AREA);
        return out;
    };
    cv::Mat joined;
    cv::hconcat(scaled(read(left)), scaled(read(right)), joined);
    if (mirrored)
        cv::flip(joined, joined, 1);
    return write(joined, path);
}

} // namespace facefixtures
