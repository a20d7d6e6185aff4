// Renders the tool's scalable icon to the PNG sizes of the icon theme.
// Usage: vdxicon ICON.svg SIZE OUTPUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication App(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: vdxicon ICON.svg SIZE OUTPUT.png\n");
    return 2;
  }
  QSvgRenderer Renderer(QString::fromLocal8Bit(argv[1]));
  const int Size = QByteArray(argv[2]).toInt();
  if (!Renderer.isValid() || Size <= 0) {
    std::fprintf(stderr, "vdxicon: cannot render %s at %s pixels\n", argv[1], argv[2]);
    return 3;
  }
  QImage Image(Size, Size, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  Renderer.render(&Painter);
  Painter.end();
  return Image.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 3;
}
