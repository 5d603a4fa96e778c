#include "Brand/Art/WordmarkArt.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.value(1) == QLatin1String("wordmark")) {
        for (const QPainterPath &g : WordmarkArt::glyphs())
            out << WordmarkArt::outlineText(g) << "\n";
        return 0;
    }
    if (args.value(1) == QLatin1String("wordmark-preview")) {
        QImage img(1600, 400, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(5, 6, 5));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(60, 60);
        p.scale(2, 2);
        p.setPen(QColor(60, 60, 60));
        p.drawRect(QRectF(0, 0, 740, 164));
        p.setPen(Qt::NoPen);
        int i = 0;
        for (QPainterPath g : WordmarkArt::glyphs()) {
            g.setFillRule(Qt::OddEvenFill);
            p.fillPath(g, i++ < 2 ? QColor(Qt::white) : QColor(0x8E, 0xF0, 0x12));
        }
        p.end();
        img.save(args.value(2));
        return 0;
    }
    return 2;
}
