// Pictures of the pages and the toolbar, found by name in the resources.
#include "helpview.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace trellane::help {

QString picturepath(const QString& name, Lang lang)
{
    const QString base = QStringLiteral(":/help/pictures/") + name;
    const QString lname = base + (lang == Lang::german ? "-de" : "-en");
    // An edition's own picture before the common one; a screenshot (.png)
    // before a drawing (.svg).
    for (const QString& p : {lname + ".png", lname + ".svg", base + ".png", base + ".svg"}) {
        if (QFile::exists(p)) {
            return p;
        }
    }
    return {};
}

QPixmap picture(const QString& name, Lang lang, int maxwidth)
{
    const QString path = picturepath(name, lang);
    if (path.isEmpty()) {
        return {};
    }
    if (path.endsWith(".png")) {
        QPixmap pm(path);
        if (maxwidth > 0 && pm.width() > maxwidth) {
            pm = pm.scaledToWidth(maxwidth, Qt::SmoothTransformation);
        }
        return pm;
    }
    QSvgRenderer svg(path);
    if (!svg.isValid()) {
        return {};
    }
    QSize size = svg.defaultSize();
    if (maxwidth > 0 && size.width() > maxwidth) {
        size = QSize(maxwidth, size.height() * maxwidth / size.width());
    }
    if (size.isEmpty()) {
        return {};
    }
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p);
    p.end();
    return QPixmap::fromImage(img);
}

}  // namespace trellane::help
