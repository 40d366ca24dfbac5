// Renders the interface's SVG drawings into the PNG files the QML pages name.
// Build: g++ -std=c++17 -fPIC render.cpp $(pkg-config --cflags --libs Qt5Svg Qt5Gui) -o render
// Use:   ./render in.svg out.png [width height]
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: render in.svg out.png [width height]\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "not a valid drawing: %s\n", argv[1]);
        return 1;
    }
    QSize size = renderer.defaultSize();
    if (argc >= 5)
        size = QSize(atoi(argv[3]), atoi(argv[4]));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
