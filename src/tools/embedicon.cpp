// Build tool: turns the icon's PNG pictures (rendered from its SVG) into a C++ source of
// plain pixel arrays, so that the program shows its icon without decoding an image at run
// time: Qt's image reader would load every image-format plugin installed to find a
// reader, the SVG one among them.
//
// usage: ravix_embedicon OUTPUT.cpp PICTURE.png...
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fputs("usage: ravix_embedicon OUTPUT.cpp PICTURE.png...\n", stderr);
        return 2;
    }
    QString body;
    QTextStream out(&body);
    out << "// Made by ravix_embedicon from the icon's rendered pictures; do not edit.\n"
           "#include \"clockiconpixels.h\"\n\n"
           "namespace ravix {\n\nnamespace {\n\n";
    QStringList entries;
    for (int i = 2; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "ravix_embedicon: %s is not a square picture\n", argv[i]);
            return 1;
        }
        const int size = image.width();
        out << "const unsigned int kPixels" << size << "[] = {";
        for (int y = 0; y < size; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < size; ++x)
                out << ((x % 8) ? " " : "\n    ") << "0x"
                    << QString::number(line[x], 16).rightJustified(8, u'0') << ',';
        }
        out << "\n};\n\n";
        entries << QStringLiteral("    {%1, kPixels%1},\n").arg(size);
    }
    out << "const IconPicture kPictures[] = {\n"
        << entries.join(QString()) << "};\n\n} // namespace\n\n"
        << "std::span<const IconPicture> clockIconPictures()\n{\n    return kPictures;\n}\n\n} // namespace "
           "ravix\n";
    out.flush();
    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(body.toUtf8()) < 0) {
        std::fprintf(stderr, "ravix_embedicon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
