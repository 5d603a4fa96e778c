#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The file icon of an application bundle: the picture its information
// dictionary names (CFBundleIconFile in Contents/Resources), or the generic
// application tile when it has none that can be read.
class GameIcon : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(bool generic READ generic NOTIFY pathChanged)
    QML_ELEMENT

public:
    explicit GameIcon(QQuickItem *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &path);
    Q_SIGNAL void pathChanged();

    bool generic() const { return m_image.isNull(); }

    void paint(QPainter *painter) override;

    // The bundle's own icon; a null image when it names none or it cannot be read.
    static QImage bundleIcon(const QString &bundle);

private:
    QString m_path;
    QImage m_image;
};
