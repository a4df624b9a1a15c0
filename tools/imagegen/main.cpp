// Build-time tool: renders the image strips of the manifest into a folder with their resource list.
// Usage: k9_imagegen <manifest.txt> <output folder>
#include "ImageManifest.h"
#include "ImageRenderer.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: k9_imagegen <manifest.txt> <output folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ImageGen::Manifest manifest;
    QString error;
    if (!ImageGen::readManifest(QString::fromLocal8Bit(argv[1]), &manifest, &error) ||
        !ImageGen::writeImages(manifest, QString::fromLocal8Bit(argv[2]), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
